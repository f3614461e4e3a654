// An event type declared in this file alone joins the game as `tillbrook` starts it: the
// application's live-ops module makes its manager, the round attaches its in-level part at the
// level's start and the event hears the round end, with no list of events edited anywhere.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "round/table/GameScreen.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr const char* kType = "TestBeacons";

class BeaconPart : public LiveOpsGameManager {
 public:
  void Init(const LiveOpsRoundContext& context) override { cards = context.cardStorage; }
  bool IsAvailable() const override { return true; }
  void Destroy() override {}
  std::shared_ptr<CardStorage> cards;
};

class BeaconEvent : public LiveopsEventManager, public IHasGameManager, public IHasLevelStartHandler, public IHasEndGameHandler {
 public:
  bool IsCurrentMetaGameEventActive() const override { return true; }
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override {
    part = std::make_shared<BeaconPart>();
    return part;
  }
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return part; }
  void DestroyGameManager() override { part.reset(); }
  void OnLevelStart() override { ++levelStarts; }
  void OnEndGame(GameSessionModel&) override { ++roundEnds; }

  std::shared_ptr<BeaconPart> part;
  int levelStarts = 0;
  int roundEnds = 0;
};

// The managers this file's event type was asked to make, the last one kept.
int made = 0;
std::weak_ptr<BeaconEvent> lastMade;

const LiveOpsEventRegistration kBeacons(kType, [](const LiveOpsEventContext& context) {
  ++made;
  auto event = std::make_shared<BeaconEvent>();
  lastMade = event;
  return event;
});

TEST(AssembledEvent, AnEventDeclaredInItsOwnFileIsMadeByTheGameAndTakesPartInItsRound) {
  made = 0;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  ASSERT_EQ(modules.size(), 1u) << "the composition root builds one live-ops module";
  EXPECT_EQ(made, 1);
  const std::shared_ptr<BeaconEvent> event = lastMade.lock();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(modules.front()->ManagerOfType(kType), event);

  // The round that waits for the player started with the event's part attached to its table.
  EXPECT_EQ(event->levelStarts, 1);
  ASSERT_NE(event->part, nullptr);
  EXPECT_NE(event->part->cards, nullptr);
  EXPECT_EQ(event->roundEnds, 0);

  ASSERT_TRUE(game.PlayRoundToItsEnd());
  EXPECT_EQ(event->roundEnds, 1) << "the event hears the end of the round once";
  EXPECT_EQ(event->part, nullptr) << "the round's screen detaches the event's part when it goes";
}

}  // namespace
