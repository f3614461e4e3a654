// The goals counted over a round's game events: each tracker's rule as a table of events and the
// progress they leave, completion at the target, undo of card drops counting every goal back, and
// the slots (a type nothing counts leaves the slot's tracker in place; a slot keeps one tracker).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "game/table/IUndoManager.h"
#include "liveops/GameEventTrackers.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using G = GameEventType;

// The undone action is all that listeners get, so what to count back has to be worked out from it.
class TestUndo : public DummyUndoManager {
 public:
  void Undo(const BaseAction::ActionPtr& action) { OnUndoAction.Invoke(action); }
};

// The manager reaches the queue through a lambda that holds this, so a Goals must stay where it
// was built. queue is declared before the manager and so outlives it.
struct Goals {
  ActionManager queue;
  std::shared_ptr<TestUndo> undo = std::make_shared<TestUndo>();
  GameEventManager manager{[this] { return &queue; }};
  Goals() {
    queue.Start(true);
    // The undo source is set before Resubscribe; a later change of source repeats the two calls in
    // this order.
    manager.InjectDependencies(undo);
    manager.Resubscribe();
  }
  void Post(G type, std::string filter = {}, int32_t amount = 1) {
    queue.AddAction(std::make_shared<GameEventAction>(type, GameEventActionPayload{std::move(filter), amount}));
  }
  // The type has to be one the manager makes a tracker for, as the pointer is used at once. The
  // manager keeps the tracker, so the reference must not be used once the slot has been given
  // another or destroyed.
  GameEventTrackerBase& Track(G type, int32_t slot, std::string filter, int32_t target, int32_t current = 0) {
    GameEventTrackerBase* t = manager.CreateTracker(type, slot);
    EXPECT_NE(t, nullptr);
    t->InitTracker(filter, target, current, false);
    t->StartTracking();
    return *t;
  }
  // A card dropped from the field as the round posts it: the drop, then its four game events.
  BaseAction::ActionPtr Drop(CARD_TYPE type, CARD_SUIT suit, CARD_RANK rank) {
    // Every type gets a suit and a rank, the wild card included, so its drop posts the same four
    // events as a regular card's.
    auto model = std::make_shared<CardModel>(1);
    model->cardType = type;
    model->SetCardValue(std::make_shared<CardValueModel>(suit, rank));
    auto card = std::make_shared<BaseCard>();
    card->SetModel(model);
    auto drop = std::make_shared<CardAction>(card, "DROP_CARD_FROM_FIELD", Priority::MINOR);
    queue.AddAction(drop);
    const CardValueModel& v = *model->cardValue;
    Post(G::CollectCardOfColor, std::string(ColorName(v.color)));
    Post(G::CollectCardOfRank, std::string(RankName(v.rank)));
    Post(G::CollectCardOfSuit, std::string(SuitName(v.suit)));
    Post(G::CollectCard);
    return drop;
  }
};

// The amount is not always a gain: a streak event carries its size as text in filter and may come
// with -1, and 0 on WinStreak ends the run.
struct Event {
  G type;
  std::string filter;
  int32_t amount;
};
struct TrackerCase {
  const char* name;
  G goal;
  std::string filter;
  int32_t target;
  std::vector<Event> events;
  int32_t amount;
  bool completed;
};

// A streak goal compares the size in the filter with its target: 4 leaves a target of 5 at 0, and
// 5 jumps to it in one step. The -1 event leaves a goal still at 0 where it is, and x6 counts as
// no size. A plain win adds up 1 + 1 + 1 = 3 over the bets, while the x2 goal takes 1 of the same
// three events.
TEST(GameEventTrackers, EachGoalCountsItsOwnEvents) {
  const std::vector<TrackerCase> cases{
      {"cards",
       G::CollectCard,
       "",
       10,
       {{G::CollectCard, "", 1}, {G::CollectCardOfSuit, "HEARTS", 1}, {G::CollectCard, "", 1}},
       2,
       false},
      {"red cards ignore black ones and other types",
       G::CollectCardOfColor,
       "RED",
       5,
       {{G::CollectCardOfColor, "RED", 1}, {G::CollectCardOfColor, "BLACK", 1}, {G::CollectCardOfSuit, "RED", 1}},
       1,
       false},
      {"the rank's case counts",
       G::CollectCardOfRank,
       "ACE",
       3,
       {{G::CollectCardOfRank, "ace", 1}, {G::CollectCardOfRank, "ACE", 1}},
       1,
       false},
      {"hearts to the target",
       G::CollectCardOfSuit,
       "HEARTS",
       2,
       {{G::CollectCardOfSuit, "HEARTS", 1}, {G::CollectCardOfSuit, "HEARTS", 1}},
       2,
       true},
      {"a plain win counts every bet",
       G::WinLevel,
       "",
       5,
       {{G::WinLevel, "", 1}, {G::WinLevelBetX2, "", 1}, {G::WinLevelBetX3, "", 1}},
       3,
       false},
      {"a bet goal counts its bet alone",
       G::WinLevelBetX2,
       "",
       5,
       {{G::WinLevel, "", 1}, {G::WinLevelBetX2, "", 1}, {G::WinLevelBetX3, "", 1}},
       1,
       false},
      {"a streak of five jumps and is undone",
       G::CollectStreakWithSize,
       "",
       5,
       {{G::CollectStreakWithSize, "4", 1}, {G::CollectStreakWithSize, "5", 1}},
       5,
       true},
      {"a streak goal's undo takes it back",
       G::CollectStreakWithSize,
       "",
       6,
       {{G::CollectStreakWithSize, "6", -1}, {G::CollectStreakWithSize, "x6", 1}},
       0,
       false},
      {"a loss ends the wins in a row",
       G::WinStreak,
       "",
       3,
       {{G::WinStreak, "", 1}, {G::WinStreak, "", 1}, {G::WinStreak, "", 0}},
       0,
       false},
      {"no upper clamp, progress passes the target",
       G::CollectGoldFromLevels,
       "",
       10,
       {{G::CollectGoldFromLevels, "", 25}},
       25,
       true},
      {"event currencies",
       G::CollectEventCurrencyDices,
       "",
       100,
       {{G::CollectEventCurrencyDices, "", 30}, {G::CollectEventCurrencySlots, "", 30}},
       30,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Goals goals;
    GameEventTrackerBase& tracker = goals.Track(c.goal, 1, c.filter, c.target);
    int completions = 0;
    // Subscribed before the first event, so a completion on any of them is counted.
    const auto done = tracker.CompletedEvent.Subscribe([&completions] { ++completions; });
    for (const auto& e : c.events) goals.Post(e.type, e.filter, e.amount);
    EXPECT_EQ(tracker.CurrentAmount(), c.amount);
    EXPECT_EQ(completions, c.completed ? 1 : 0);
    EXPECT_EQ(tracker.IsTracking(), !c.completed) << "a tracker stops at its goal";
  }
}

// A run at 2 of 5 is reset by amount 0, and the listener hears 0 twice, so it must bear a repeated
// value. It subscribes after Track, which keeps anything told during the set-up out of the list.
TEST(GameEventTrackers, AWinStreakResetTellsItsProgressTwice) {
  Goals goals;
  GameEventTrackerBase& wins = goals.Track(G::WinStreak, 1, "", 5, 2);
  std::vector<int32_t> told;
  const auto progress = wins.ProgressChangedEvent.Subscribe([&told](int32_t a) { told.push_back(a); });
  goals.Post(G::WinStreak, "", 0);
  EXPECT_EQ(told, (std::vector<int32_t>{0, 0}));
}

// The tracker is made without Track because InitTracker itself raises CompletedEvent when given 3
// of 3, so the listener has to be there first. StartTracking is never called, and the card posted
// afterwards leaves the 3 as it is.
TEST(GameEventTrackers, ProgressAtTheTargetCompletesAtOnceAndStopsTracking) {
  Goals goals;
  GameEventTrackerBase* tracker = goals.manager.CreateTracker(G::CollectCard, 1);
  int completions = 0;
  const auto done = tracker->CompletedEvent.Subscribe([&completions] { ++completions; });
  tracker->InitTracker("", 3, 3, true);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tracker->completeProcessed);
  goals.Post(G::CollectCard);
  EXPECT_EQ(tracker->CurrentAmount(), 3) << "not tracking before it is started";
}

struct UndoCase {
  const char* name;
  CARD_TYPE type;
  int32_t afterUndo;  // the goals' progress once the second drop is undone
};

// Both drops are the king of hearts, which all four goals match, so each stands at 2. Undoing the
// second brings them to 1, but after a wild card all four stay at 2, the plain card goal included.
TEST(GameEventTrackers, UndoingADropCountsEveryGoalOfTheCardBack) {
  const std::vector<UndoCase> cases{
      {"a regular card", CARD_TYPE::REGULAR_CARD, 1},
      {"a bomb card", CARD_TYPE::BOMB_CARD, 1},
      {"a wild card has no suit or rank to count back", CARD_TYPE::WILD_CARD, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Goals goals;
    GameEventTrackerBase& cards = goals.Track(G::CollectCard, 1, "", 10);
    GameEventTrackerBase& red = goals.Track(G::CollectCardOfColor, 2, "RED", 10);
    GameEventTrackerBase& hearts = goals.Track(G::CollectCardOfSuit, 3, "HEARTS", 10);
    GameEventTrackerBase& kings = goals.Track(G::CollectCardOfRank, 4, "KING", 10);
    goals.Drop(CARD_TYPE::REGULAR_CARD, CARD_SUIT::HEARTS, CARD_RANK::KING);
    const auto second = goals.Drop(c.type, CARD_SUIT::HEARTS, CARD_RANK::KING);
    for (auto* t : {&cards, &red, &hearts, &kings}) EXPECT_EQ(t->CurrentAmount(), 2);
    goals.undo->Undo(second);
    for (auto* t : {&cards, &red, &hearts, &kings}) EXPECT_EQ(t->CurrentAmount(), c.afterUndo);
    // Other undone actions take nothing back.
    goals.undo->Undo(std::make_shared<CardAction>(CardPtr(), "DROP_CARD_FROM_FIELD", Priority::MINOR));
    // Progress is taken back by the undo of the drop. If the game event's own undo counted as
    // well, one card would be taken back twice.
    goals.undo->Undo(std::make_shared<GameEventAction>(G::CollectCard));
    EXPECT_EQ(cards.CurrentAmount(), c.afterUndo);
  }
}

// Trackers live through the change of source: the progress of 1 is kept, and a drop made before
// the change can still be undone through the new source.
TEST(GameEventTrackers, AnUndoSourceOfAnEarlierScreenIsLetGoOnResubscribe) {
  Goals goals;
  GameEventTrackerBase& cards = goals.Track(G::CollectCard, 1, "", 10);
  const auto drop = goals.Drop(CARD_TYPE::REGULAR_CARD, CARD_SUIT::CLUBS, CARD_RANK::TWO);
  auto next = std::make_shared<TestUndo>();
  goals.manager.InjectDependencies(next);
  goals.manager.Resubscribe();
  goals.undo->Undo(drop);
  EXPECT_EQ(cards.CurrentAmount(), 1) << "the old round's undo is no longer heard";
  next->Undo(drop);
  EXPECT_EQ(cards.CurrentAmount(), 0);
  goals.Post(G::CollectCard);
  EXPECT_EQ(cards.CurrentAmount(), 1) << "one registration after resubscribing: counted once";
}

// Two refused creations leave the slot's tracker counting from 1 to 2. A successful one replaces
// it with a tracker that starts at 0, so the next card leaves 1, not 3.
TEST(GameEventTrackers, ASlotKeepsOneTrackerAndATypeNothingCountsLeavesItAsItWas) {
  Goals goals;
  GameEventTrackerBase& first = goals.Track(G::CollectCard, 7, "", 10);
  goals.Post(G::CollectCard);
  EXPECT_EQ(first.CurrentAmount(), 1);
  {
    Platform::LogCapture capture;
    EXPECT_EQ(goals.manager.CreateTracker(G::CollectEventCurrencySquirrelMarket, 7), nullptr);
    EXPECT_EQ(goals.manager.CreateTracker(G::LiveOpsEvents, 7), nullptr);
    EXPECT_TRUE(capture.Contains("keeps its tracker"));
  }
  // Stops the test unless the slot still holds the very same tracker, since first is read again
  // just below.
  ASSERT_EQ(goals.manager.Tracker(7), &first);
  goals.Post(G::CollectCard);
  EXPECT_EQ(first.CurrentAmount(), 2) << "the slot's tracker still counts";
  GameEventTrackerBase& second = goals.Track(G::CollectCard, 7, "", 10);
  goals.Post(G::CollectCard);
  EXPECT_EQ(second.CurrentAmount(), 1);
  EXPECT_TRUE(goals.manager.TryDestroyTracker(7));
  // The slot is empty by now, which is answered with false.
  EXPECT_FALSE(goals.manager.TryDestroyTracker(7));
}

}  // namespace
}  // namespace Tillbrook::Game
