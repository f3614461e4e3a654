// The two ways a round's cards move: the same taps in the instant mode and in the real one (clips
// and tweens on the frame clock) end in the same table, step after step, undo included; in the real
// mode every queue drains and the pile keepers agree with the model after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "game/table/CardStorage.h"
#include "platform/engine/Engine.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardClips.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "src/round/animation/BundledCardClips.h"
#include "src/round/table/RoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

using Testing::LevelPath;

std::string Describe(const TableCard& c) {
  std::ostringstream out;
  out << c.id << ":" << c.value << (c.faceUp ? "^" : "v") << (c.touchable ? "t" : "-");
  return out.str();
}

// The table as a player sees it: every card's pile, face, touch, shown state and place.
std::string Snapshot(RoundDriver& driver) {
  const TableState t = driver.Table();
  std::ostringstream out;
  out << "field";
  for (const auto& c : t.field) out << " " << Describe(c);
  out << " | deck";
  for (const auto& c : t.deck) out << " " << Describe(c);
  out << " | open " << (t.openCard ? Describe(*t.openCard) : "-") << " x" << t.openDeckCount;
  auto storage = driver.screen()->cardStorage();
  out << " | places";
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK}) {
    const CardList& cards = storage->GetCards(place);
    for (size_t i = 0; i < cards.size(); ++i) {
      const auto& c = cards[i];
      // Only the top of the open deck shows; the cards under it lie hidden on the pile.
      const bool shown = place != TypesOfCardPlaces::OPEN_DECK || i + 1 == cards.size();
      const auto p = c->WorldPosition();
      out << " " << c->Model()->id << "@" << std::lround(p.x * 100) << "," << std::lround(p.y * 100)
          << (c->IsActive() == shown ? "" : "!shown") << "r" << std::lround(c->RotationZ());
    }
  }
  return out.str();
}

// What the keepers know matches the model: the registered deck cards are the deck's cards, none
// flies, and the open deck's shown top is the model's top.
void ExpectKeepersMatchTheModel(RoundDriver& driver, const std::string& step) {
  auto storage = driver.screen()->cardStorage();
  auto& deck = CardsInDeckAnimationManager::Instance();
  EXPECT_TRUE(deck.CardsInFlying().empty()) << step;
  CardList registered = deck.AllCards();
  CardList model = storage->GetCards(TypesOfCardPlaces::DECK);
  auto byId = [](const CardPtr& a, const CardPtr& b) { return a->Model()->id < b->Model()->id; };
  std::sort(registered.begin(), registered.end(), byId);
  std::sort(model.begin(), model.end(), byId);
  EXPECT_EQ(registered, model) << step;
  auto& open = CardsInOpenDeckAnimationManager::Instance();
  EXPECT_TRUE(open.CardsInFlying().empty()) << step;
  const CardList& openDeck = storage->GetCards(TypesOfCardPlaces::OPEN_DECK);
  if (!openDeck.empty()) {
    EXPECT_EQ(open.LastActiveCard(), openDeck.back()) << step;
  }
  EXPECT_FALSE(driver.screen()->IsAnimating()) << step;
}

struct Played {
  std::vector<std::string> tables;
  std::vector<std::string> log;
};

// The greedy player's moves, with an undo after every fifth; the table after each settled step.
Played Play(CardAnimationMode mode, int level, bool checkKeepers) {
  RoundDriverOptions options;
  options.seed = 5;
  options.animationMode = mode;
  options.frameSeconds = 1.0f / 60.0f;
  options.maxSettleFrames = 60 * 30;
  if (mode == CardAnimationMode::Real) {
    // The clips the bundle ships: the real mode runs on their timing.
    std::string error;
    EXPECT_TRUE(Testing::LoadBundledCardClips(&error)) << error;
  }
  RoundDriver driver(options);
  Played played;
  EXPECT_TRUE(driver.LoadLevelFile(LevelPath(level)));
  EXPECT_TRUE(driver.Start());
  played.tables.push_back(Snapshot(driver));
  if (checkKeepers) ExpectKeepersMatchTheModel(driver, "after the start");
  int moves = 0;
  while (auto r = driver.PlayGreedyStep()) {
    if (!r->delivered()) {
      ADD_FAILURE() << "move " << moves << " refused (" << static_cast<int>(r->outcome) << ")\n" << driver.DescribeTable();
      break;
    }
    // The deck refuses a second draw within its guard time (of the wall clock): such a tap logs
    // nothing and changes nothing, in either mode.
    if (r->actions.empty()) continue;
    played.tables.push_back(Snapshot(driver));
    if (checkKeepers) ExpectKeepersMatchTheModel(driver, "after move " + std::to_string(moves));
    if (++moves > 120) break;
  }
  played.log = driver.LogLines();
  return played;
}

class CardMovesModes : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    CardAnimationConfigs::SetMode(CardAnimationMode::Instant);
    CardClips::Reset();
  }
  Platform::Engine engine;
};

TEST_P(CardMovesModes, TheSameTapsEndInTheSameTableStepByStep) {
  const Played instant = Play(CardAnimationMode::Instant, GetParam(), false);
  const Played real = Play(CardAnimationMode::Real, GetParam(), true);
  EXPECT_EQ(instant.log, real.log);
  EXPECT_EQ(instant.tables.size(), real.tables.size());
  for (size_t i = 0; i < std::min(instant.tables.size(), real.tables.size()); ++i)
    EXPECT_EQ(instant.tables[i], real.tables[i]) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, CardMovesModes, ::testing::Values(1, 3),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace Tillbrook::Game
