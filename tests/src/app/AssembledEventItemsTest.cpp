// An event played inside levels, in the game as `tillbrook` starts it: an event of the Vegetables
// kind, declared in this file alone (in place of the game's own while the test runs), puts its gems on the round's cards; a
// card's gem is collected with the tap that plays it, an undo gives it back to the card, and after the round the map's order of
// popups shows the event's starting popup and its badge in the HUD tells the gems collected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/AppManager.h"
#include "game/table/CardStorage.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/EventItems.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "round/endround/GUIUndoManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// Only this file's test runs the event; in the other tests of the program it has no type.
bool armed = false;

// Every suitable card of the field gets one gem.
class Gems : public BaseGameItemsManager {
 public:
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Vegetables; }
  int32_t GetTotalCardsCount() const override {
    const auto storage = CardStorageOf();
    if (!storage) return 0;
    const auto& field = storage->GetCards(TypesOfCardPlaces::FIELD);
    return static_cast<int32_t>(
        std::count_if(field.begin(), field.end(), [this](const CardPtr& c) { return c && IsCardSuitableForFeature(*c); }));
  }
  int32_t GetPoints() override { return 1; }
};

class VegetablesRound : public BaseItemsOnCardsGameManager {
 public:
  VegetablesRound() { SetItemsManager(std::make_shared<Gems>()); }
  LiveOpsEventType EventType() const override { return LiveOpsEventType::Vegetables; }
};

class TestVegetables : public BaseCalendarEventManager, public IHasGameManager, public IHasEndGameHandler {
 public:
  LiveOpsEventType EventType() const override { return armed ? LiveOpsEventType::Vegetables : LiveOpsEventType::None; }
  bool IsCurrentMetaGameEventActive() const override { return armed; }
  bool NeedToShowStartingFlow() const override { return armed && !startSeen; }
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override {
    part_ = std::make_shared<VegetablesRound>();
    return part_;
  }
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return part_; }
  void DestroyGameManager() override { part_.reset(); }
  void OnEndGame(GameSessionModel&) override {
    if (part_) collected += part_->CollectedItems();
  }
  VegetablesRound* Round() const { return part_.get(); }

  int32_t collected = 0;
  bool startSeen = false;

 private:
  std::shared_ptr<VegetablesRound> part_;
};

const LiveOpsEventRegistration kVegetables("TestVegetables",
                                           [](const LiveOpsEventContext&) { return std::make_shared<TestVegetables>(); });

// The event's badge: the gems collected so far.
class GemsBadge : public BaseEventBadge {
 public:
  std::shared_ptr<TestVegetables> event;
  Platform::Handle<Platform::TextLabel> count;
  void UpdateTime(int64_t seconds) override {
    BaseEventBadge::UpdateTime(seconds);
    if (auto* label = count.get(); label && event) label->SetText(std::to_string(event->collected));
  }
};

MetaGameEventBadgeFactory badges;

// Its popups on the map: the starting one (its dialog is not built: it completes at once, seen) and
// its slot in the HUD.
EventPresenterSet TestFlows(const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
  auto event = std::dynamic_pointer_cast<TestVegetables>(manager);
  BaseCalendarEventBadgeContainer* slot = nullptr;
  if (context.hud && event) {
    Platform::SceneObject* old = context.hud->Find("VegetablesSlot");
    if (old) Platform::SceneObject::Destroy(old);
    auto object = Platform::SceneObject::Create("VegetablesSlot", context.hud);
    slot = object->AddComponent<BaseCalendarEventBadgeContainer>();
    badges.Register("VegetablesBadge", [event](Platform::SceneObject* parent) {
      auto b = Platform::SceneObject::Create("VegetablesBadge", parent);
      auto* badge = b->AddComponent<GemsBadge>();
      badge->event = event;
      auto label = Platform::SceneObject::Create("Count", b.get());
      badge->count = Platform::SceneObject::HandleOf(label->AddComponent<Platform::TextLabel>());
      return b;
    });
    slot->Init(manager, context.timeManager, &badges);
  }
  EventPresenterSet set;
  set.starting = std::make_shared<BaseEventStartingPresenter>(manager, slot, [event]() -> std::shared_ptr<IBaseDialogMediator> {
    if (event) event->startSeen = true;
    return nullptr;
  });
  return set;
}

// While armed the kind's popups on the map are this file's (the game's own vegetables come back after).
struct EventItemsArmed {
  std::optional<EventPresentersMaker> shipped;
  EventItemsArmed() {
    armed = true;
    if (const EventPresentersMaker* own = EventPresenterTypes::Find("Vegetables")) shipped = *own;
    EventPresenterTypes::Unregister("Vegetables");
    EventPresenterTypes::Register("Vegetables", TestFlows);
  }
  ~EventItemsArmed() {
    armed = false;
    EventPresenterTypes::Unregister("Vegetables");
    if (shipped) EventPresenterTypes::Register("Vegetables", *shipped);
  }
};

std::shared_ptr<TestVegetables> Event() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<TestVegetables>(modules.front()->ManagerOfType("TestVegetables"))
                             : nullptr;
}

TEST(AssembledEventItems, GemsOnTheCardsAreCollectedByTapsGivenBackByUndoAndCountedOnTheMap) {
  EventItemsArmed armedHere;
  AssembledGame game;
  ASSERT_TRUE(game.Start(1));
  GamePlayer& player = game.player();
  RadevoGameScreen* round = player.Round();
  ASSERT_NE(round, nullptr);
  const auto event = Event();
  ASSERT_TRUE(event);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  VegetablesRound* gems = event->Round();
  ASSERT_NE(gems, nullptr) << "the round made the event's in-level part";
  ASSERT_FALSE(gems->ItemsManager()->ItemsMap().empty()) << "gems lie on the field's cards";

  // A card with a gem that the open card takes; draws until one comes.
  const auto storage = round->cardStorage();
  auto playable = [&]() -> CardPtr {
    for (const auto& c : round->unlockedCardManager()->GetAvailableNeighborCardsForHand())
      if (c && c->IsTouchEnabled() && c->IsActive() && gems->IsSameLiveopsCard(*c)) return c;
    return nullptr;
  };
  CardPtr card = playable();
  for (int draws = 0; !card && draws < 20; ++draws) {
    CardPtr deckTop;
    ASSERT_TRUE(storage->TryGetLastCard(TypesOfCardPlaces::DECK, deckTop));
    ASSERT_TRUE(player.TapCard(deckTop));
    ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
    card = playable();
  }
  ASSERT_TRUE(card) << "no card with a gem came to be played";
  EXPECT_TRUE(card->extraFeature().IconShown()) << "the card shows its gem";

  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(gems->CollectedItems(), 1);
  EXPECT_FALSE(card->extraFeature().IconShown()) << "the gem went with the card";

  ASSERT_TRUE(round->undoButton()->OnClick());
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(gems->CollectedItems(), 0) << "the undo gives the gem back";
  EXPECT_TRUE(card->extraFeature().IconShown()) << "the gem is back on its card";

  ASSERT_TRUE(player.TapCard(card));
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 10));
  EXPECT_EQ(gems->CollectedItems(), 1);

  // The rest of the round won through the developer panel, and the map back.
  ASSERT_NE(round->endGameManager(), nullptr);
  round->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_GE(event->collected, 1) << "the round's gems are counted at its end";
  RadevoLevelMapScreen* map = player.Map();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(map->presentersOrder(), nullptr);
  std::vector<std::string> order;
  for (const auto& p : map->presentersOrder()->LastOrder()) order.push_back(p->ClassName());
  EXPECT_NE(std::find(order.begin(), order.end(), "Tillbrook.Game.BaseEventStartingPresenter"), order.end())
      << "the event's start is in the after-game flow";
  EXPECT_EQ(order.front(), "Tillbrook.Game.LockHudPresenter");
  EXPECT_EQ(order.back(), "Tillbrook.Game.UnlockHudPresenter");
  EXPECT_TRUE(event->startSeen) << "its popup took its turn and did not hold the queue";
  EXPECT_FALSE(map->hud()->ButtonsLocked()) << "the map's input is free once the popups are done";

  Platform::SceneObject* slot = map->hud()->gameObject().Find("VegetablesSlot");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->activeSelf()) << "the running event's badge is on the map";
  ASSERT_TRUE(player.StepUntil([&] { return slot->GetComponentInChildren<GemsBadge>(true) != nullptr; }, 60));
  player.Step(2);
  auto* badge = slot->GetComponentInChildren<GemsBadge>(true);
  ASSERT_NE(badge, nullptr);
  ASSERT_NE(badge->count.get(), nullptr);
  EXPECT_EQ(badge->count->text(), std::to_string(event->collected));
}

}  // namespace
