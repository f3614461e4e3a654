// Undo over the round's log, on a log built by hand: which actions a step takes back, which it
// only drops, where it stops, where the cards go back to, and what the rules make available.
#include <gtest/gtest.h>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "economy/Currency.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Engine.h"
#include "round/endround/StreakAction.h"
#include "round/endround/UndoManager.h"
#include "round/endround/UndoRules.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

class UndoWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
    for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK, TypesOfCardPlaces::CLOUD,
                       TypesOfCardPlaces::NEXT_PATTERNS})
      storage->RegisterCardPlace(place);
    log.Start(true);
    undo = std::make_shared<UndoManager>(storage, &log);
    undo->OnUndoAction.Add([this](const BaseAction::ActionPtr& a) { undone.push_back(a->type); });
    // A covering card 1 over card 2, both on the field; deck card 3.
    top = Make(1, TypesOfCardPlaces::FIELD);
    below = Make(2, TypesOfCardPlaces::FIELD);
    top->Model()->locks = {2};
    below->Model()->lockedBy = {1};
    deckCard = Make(3, TypesOfCardPlaces::DECK);
    Log(std::make_shared<CardAction>(CardPtr(), "PREPARING_IS_COMPLETED", Priority::MINOR));
  }

  CardPtr Make(int32_t id, TypesOfCardPlaces place) {
    auto model = std::make_shared<CardModel>(id);
    auto card = storage->CreateCard(model, nullptr);
    storage->PopCard(card, place);
    return card;
  }
  void Log(BaseAction::ActionPtr a) { log.AddAction(std::move(a)); }
  // The drop of the top card as the field logs it: the card on the open deck, the card below freed.
  void Drop(std::any data = {}) {
    storage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
    below->RemoveLock(1, Mechanics::NONE);
    Log(std::make_shared<CardAction>(top, std::move(data), "DROP_CARD_FROM_FIELD", Priority::MINOR));
  }
  std::vector<std::string> Types() const {
    std::vector<std::string> out;
    for (int64_t i = 0; i < log.GetActionsCount(); ++i) out.push_back(log.GetActionAt(i)->type);
    return out;
  }

  Platform::Engine engine;
  ActionManager log;
  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<UndoManager> undo;
  std::vector<std::string> undone;
  CardPtr top, below, deckCard;
};

TEST_F(UndoWalkTest, RightAfterTheStartNothingIsUndone) {
  EXPECT_FALSE(undo->rules().HasAction());
  undo->DetectUndoCardActions();
  EXPECT_TRUE(undone.empty());
  EXPECT_EQ(log.GetActionsCount(), 1);
}

TEST_F(UndoWalkTest, ADropGoesBackWithItsEventsAndTheRestIsOnlyDropped) {
  Drop();
  EXPECT_TRUE(below->Unlocked());
  Log(std::make_shared<StreakAction>(StreakPurposeState{}, StreakPurposeState{}, "SHOW_POINT", Priority::MINOR));
  Log(std::make_shared<StreakAction>(std::any(), "SHOW_STREAK_CONGRATS_POPUP", Priority::MINOR));           // set A
  Log(std::make_shared<CurrencyAction>(Currency(0, 5), "CARD_FLYING_COINS", std::any(), Priority::MINOR));  // set A
  Log(std::make_shared<GameEventAction>(GameEventType::CollectCard));
  EXPECT_TRUE(undo->rules().HasCardActionAvailableForUndo());
  undo->DetectUndoCardActions();
  EXPECT_EQ(undone, (std::vector<std::string>{"CollectCard", "SHOW_POINT", "DROP_CARD_FROM_FIELD"}));
  EXPECT_EQ(Types(), std::vector<std::string>{"PREPARING_IS_COMPLETED"});
  TypesOfCardPlaces place;
  ASSERT_TRUE(storage->TryGetPlaceOfCard(1, place));
  EXPECT_EQ(place, TypesOfCardPlaces::FIELD);
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::FIELD), top);
  EXPECT_FALSE(below->Unlocked());  // covered again
}

TEST_F(UndoWalkTest, APurposeChangeGoesBackBeforeItsPointAndItsDrop) {
  Drop();
  Log(std::make_shared<StreakAction>(StreakPurposeState{}, StreakPurposeState{}, "SHOW_POINT", Priority::MAJOR));
  Log(std::make_shared<StreakAction>(std::any(), "TAKE_COINS_AND_CHANGE_PURPOSE", Priority::MAJOR));
  Log(std::make_shared<CurrencyAction>(Currency(0, 75), "ADD_FROM_STREAK_REWARD", std::any(), Priority::MINOR));
  undo->DetectUndoCardActions();
  EXPECT_EQ(undone, (std::vector<std::string>{"TAKE_COINS_AND_CHANGE_PURPOSE", "SHOW_POINT", "DROP_CARD_FROM_FIELD"}));
}

TEST_F(UndoWalkTest, ADrawGoesBackOnTopOfTheDeck) {
  storage->PopCard(deckCard, TypesOfCardPlaces::OPEN_DECK);
  Log(std::make_shared<CardAction>(deckCard, "MOVE_CARD_FROM_DECK_TO_OPEN_DECK", Priority::MINOR));
  undo->DetectUndoCardActions();
  EXPECT_EQ(undone, std::vector<std::string>{"MOVE_CARD_FROM_DECK_TO_OPEN_DECK"});
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::DECK), deckCard);
  EXPECT_FALSE(storage->HasAnyCards(TypesOfCardPlaces::OPEN_DECK));
}

TEST_F(UndoWalkTest, ExtraCardsStayAndTheWalkGoesOnToTheActionBefore) {
  Drop();
  auto extra = Make(4, TypesOfCardPlaces::DECK);
  Log(std::make_shared<CardAction>(extra, "ADD_CARDS_TO_DECK", Priority::MINOR));
  undo->DetectUndoCardActions();
  EXPECT_EQ(undone, std::vector<std::string>{"DROP_CARD_FROM_FIELD"});
  EXPECT_EQ(storage->GetLastCard(TypesOfCardPlaces::DECK), extra);
}

TEST_F(UndoWalkTest, NeverBehindAWildCardTaken) {
  Drop();
  Log(std::make_shared<CardAction>(CardPtr(), "GET_WILD_CARD", Priority::MINOR));
  EXPECT_FALSE(undo->rules().HasAction());
  undo->DetectUndoCardActions();
  EXPECT_TRUE(undone.empty());
  EXPECT_EQ(log.GetActionsCount(), 3);
}

TEST_F(UndoWalkTest, ATornadoDropIsDroppedAndHidesTheButtonWhileItIsLatest) {
  Drop();  // an ordinary drop before it
  auto second = Make(5, TypesOfCardPlaces::FIELD);
  storage->PopCard(second, TypesOfCardPlaces::CLOUD);
  CardActionData tornado;
  tornado.DropCardReason = DropCardReason::Tornado;
  Log(std::make_shared<CardAction>(second, std::any(tornado), "DROP_CARD_FROM_FIELD", Priority::MINOR));
  EXPECT_FALSE(undo->rules().HasCardActionAvailableForUndo());
  undo->DetectUndoCardActions();
  // The tornado's drop left the log without being undone; the ordinary drop was undone.
  EXPECT_EQ(undone, std::vector<std::string>{"DROP_CARD_FROM_FIELD"});
  TypesOfCardPlaces place;
  ASSERT_TRUE(storage->TryGetPlaceOfCard(5, place));
  EXPECT_EQ(place, TypesOfCardPlaces::CLOUD);
  ASSERT_TRUE(storage->TryGetPlaceOfCard(1, place));
  EXPECT_EQ(place, TypesOfCardPlaces::FIELD);
}

TEST_F(UndoWalkTest, WhatTheUndoPostsIsLoggedAfterItAndNeverUndoneLater) {
  Drop();
  Log(std::make_shared<GameEventAction>(GameEventType::CollectCard));
  storage->PopCard(deckCard, TypesOfCardPlaces::OPEN_DECK);
  Log(std::make_shared<CardAction>(deckCard, "MOVE_CARD_FROM_DECK_TO_OPEN_DECK", Priority::MINOR));
  // A listener takes back its count of the draw with a -1 event, as the streak does.
  bool posted = false;
  undo->OnUndoAction.Add([&](const BaseAction::ActionPtr& a) {
    if (a->type == "MOVE_CARD_FROM_DECK_TO_OPEN_DECK") {
      log.AddAction(std::make_shared<GameEventAction>(GameEventType::CollectStreak, GameEventActionPayload{"", -1}));
      posted = true;
    }
  });
  undo->DetectUndoCardActions();
  ASSERT_TRUE(posted);
  EXPECT_EQ(undone, std::vector<std::string>{"MOVE_CARD_FROM_DECK_TO_OPEN_DECK"});
  EXPECT_EQ(Types().back(), "CollectStreak");  // handled once the step was over
  undone.clear();
  undo->DetectUndoCardActions();
  // The undo's own -1 is dropped, not undone; the drop before it goes back with its event.
  EXPECT_EQ(undone, (std::vector<std::string>{"CollectCard", "DROP_CARD_FROM_FIELD"}));
}

// The undo class of a kind is what its descriptor says: a kind declared here, in no list of the
// undo rules, is walked over, taken back, chained or guarded exactly as its descriptor asks.
struct UndoClassCase {
  const char* name;
  ActionKind kind;
  std::vector<std::string> undone;  // by one undo step over [start, ordinary drop, the kind]
  std::vector<std::string> left;    // the log after that step
  bool buttonAvailable;             // the undo button right before the step
};

class UndoClassTest : public UndoWalkTest, public ::testing::WithParamInterface<UndoClassCase> {
 protected:
  void SetUp() override {
    UndoWalkTest::SetUp();
    kind = GetParam().kind;
    ASSERT_TRUE(ActionKinds::Register(kind));
  }
  void TearDown() override { ActionKinds::Unregister(kind); }
  ActionKind kind;
};

constexpr const char* kTestKind = "TEST_KIND_OF_THIS_FILE";
const std::string kStart = CardActionTypes::PREPARING_IS_COMPLETED;
const std::string kDrop = CardActionTypes::DROP_CARD_FROM_FIELD;

TEST_P(UndoClassTest, OneStepFollowsTheDescriptor) {
  Drop();
  auto extra = Make(6, TypesOfCardPlaces::CLOUD);
  Log(std::make_shared<CardAction>(extra, kTestKind, Priority::MINOR));
  EXPECT_EQ(undo->rules().HasCardActionAvailableForUndo(), GetParam().buttonAvailable);
  undo->DetectUndoCardActions();
  EXPECT_EQ(undone, GetParam().undone);
  EXPECT_EQ(Types(), GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, UndoClassTest,
    ::testing::Values(
        UndoClassCase{"PlainIsTakenBackAlone", ActionKind{.type = kTestKind}, {kTestKind}, {kStart, kDrop}, true},
        UndoClassCase{
            "NeverUndoneIsDroppedAndTheWalkGoesOn", ActionKind{.type = kTestKind, .neverUndone = true}, {kDrop}, {kStart}, true},
        UndoClassCase{"WithPreviousTakesTheDropAlong",
                      ActionKind{.type = kTestKind, .undoWithPrevious = true},
                      {kTestKind, kDrop},
                      {kStart},
                      true},
        UndoClassCase{"NeverUndoneWithPreviousIsOnlyDropped",
                      ActionKind{.type = kTestKind, .neverUndone = true, .undoWithPrevious = true},
                      {kDrop},
                      {kStart},
                      true},
        UndoClassCase{"MakingTheButtonAvailableIsTakenBackAlone",
                      ActionKind{.type = kTestKind, .makesUndoAvailable = true},
                      {kTestKind},
                      {kStart, kDrop},
                      true},
        UndoClassCase{
            "AnEdgeIsNeverCrossed", ActionKind{.type = kTestKind, .undoEdge = true}, {}, {kStart, kDrop, kTestKind}, false},
        UndoClassCase{"AnOrdinaryDropKindIsTakenBack",
                      ActionKind{.type = kTestKind, .makesUndoAvailable = true, .undoOnlyAsOrdinaryDrop = true},
                      {kTestKind},
                      {kStart, kDrop},
                      true}),
    [](const ::testing::TestParamInfo<UndoClassCase>& info) { return std::string(info.param.name); });

// A drop by a booster is not an ordinary drop: a kind that counts only as an ordinary drop is
// then dropped from the log and keeps the button hidden while it is the latest.
TEST_F(UndoWalkTest, AKindThatCountsOnlyAsAnOrdinaryDropSkipsABoosterDrop) {
  const ActionKind kind{.type = kTestKind, .makesUndoAvailable = true, .undoOnlyAsOrdinaryDrop = true};
  ASSERT_TRUE(ActionKinds::Register(kind));
  Drop();
  CardActionData firework;
  firework.DropCardReason = DropCardReason::Firework;
  Log(std::make_shared<CardAction>(Make(7, TypesOfCardPlaces::CLOUD), std::any(firework), kTestKind, Priority::MINOR));
  EXPECT_FALSE(undo->rules().HasCardActionAvailableForUndo());
  undo->DetectUndoCardActions();
  EXPECT_EQ(undone, std::vector<std::string>{kDrop});
  ActionKinds::Unregister(kind);
}

TEST(UndoRulesTest, AnActionWithoutTypeIsUndoneAloneAndAGameEventTakesThePreviousAlong) {
  UndoRules rules(nullptr);
  BaseAction untyped("", Priority::MINOR);
  EXPECT_TRUE(rules.AvailableForUndo(untyped));
  EXPECT_FALSE(rules.NeedUndoPreviousAction(untyped));
  GameEventAction event(GameEventType::WinStreak);
  EXPECT_TRUE(rules.NeedUndoPreviousAction(event));
  EXPECT_FALSE(rules.HasAction());
}

TEST(ActionKindsTest, AKindIsDeclaredOnce) {
  const ActionKind first{.type = kTestKind};
  const ActionKind second{.type = kTestKind, .neverUndone = true};
  ASSERT_TRUE(ActionKinds::Register(first));
  EXPECT_FALSE(ActionKinds::Register(second));
  EXPECT_EQ(ActionKinds::Find(kTestKind), &first);
  ActionKinds::Unregister(second);  // not the registered one: changes nothing
  EXPECT_EQ(ActionKinds::Find(kTestKind), &first);
  ActionKinds::Unregister(first);
  EXPECT_EQ(ActionKinds::Find(kTestKind), nullptr);
  EXPECT_FALSE(ActionKinds::Of(kTestKind).neverUndone);
}

}  // namespace
}  // namespace Tillbrook::Game
