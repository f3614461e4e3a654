// Doors and keys: the key holders a door gets, the keys collected by drops, the chain of doors
// moving the field from pattern to pattern, the door's view and the flying key, and the starter
// levels won by a bot that knows the values.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/mechanics/DoorMechanicRules.h"
#include "round/mechanics/DoorMechanicsView.h"
#include "src/round/mechanics/MechanicRoundSupport.h"

namespace Tillbrook::Game {
namespace {

using namespace MechanicRoundTesting;

int32_t ErrorsLogged(const std::function<void()>& run) {
  Platform::LogCapture capture;
  run();
  int32_t errors = 0;
  for (const auto& line : capture.Lines())
    if (line.level == Platform::LogLevel::Error &&
        line.message.find("No possible key holders for pattern id = 4") != std::string::npos)
      ++errors;
  return errors;
}

// The key holders a door gets when it becomes current: the ones it holds plus distinct candidates
// it does not hold yet, as many as are missing; a door short of candidates gets what there is and
// the error is logged once.
TEST(Doors, AMissingKeyGoesToADistinctCandidateNotHeldYet) {
  struct Case {
    int32_t target;
    std::vector<int32_t> held, candidates;
    bool last;
    size_t keys;            // key holders afterwards
    std::set<int32_t> may;  // where the drawn keys may go
    int32_t errors;
  };
  const Case cases[] = {
      {3, {5}, {8, 8, 9}, false, 3, {8, 9}, 0},  // the worked example: 5, then 8 and 9 in some order
      {2, {8}, {8, 9}, false, 2, {9}, 0},        // a held card is no candidate again
      {3, {}, {4, 4}, false, 1, {4}, 1},         // fewer candidates than keys: what there is, and the error
      {2, {}, {}, false, 0, {}, 1},              // none at all
      {2, {1, 2, 3}, {7}, false, 3, {}, 0},      // already holding more: nothing drawn
      {2, {}, {1, 2}, true, 0, {}, 0},           // the last door never gets keys
  };
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    Platform::Random::InitState(seed);
    for (const auto& c : cases) {
      DoorPatternModel door;
      door.Id = 4;
      door.targetCountOfKey = c.target;
      door.KeyCardsIds = c.held;
      door.possibleKeyHolders = c.candidates;
      door.lastDoor = c.last;
      const int32_t errors = ErrorsLogged([&] { DoorMechanicRules::SetMissingKey(door); });
      EXPECT_EQ(door.KeyCardsIds.size(), c.keys) << c.target << " keys, seed " << seed;
      EXPECT_EQ(errors, c.errors);
      const std::set<int32_t> distinct(door.KeyCardsIds.begin(), door.KeyCardsIds.end());
      EXPECT_EQ(distinct.size(), door.KeyCardsIds.size()) << "no card holds two keys of one door";
      for (size_t i = c.held.size(); i < door.KeyCardsIds.size(); ++i) EXPECT_TRUE(c.may.count(door.KeyCardsIds[i]));
    }
  }
}

TEST(Doors, AKeyCountsOnceAndTheLastOneOpensTheDoor) {
  DoorPatternModel door;
  door.targetCountOfKey = 2;
  door.KeyCardsIds = {3, 7};
  const std::pair<int32_t, int32_t> steps[] = {{5, -1}, {3, 0}, {3, -1}, {7, 1}};
  for (const auto& [card, answer] : steps) EXPECT_EQ(DoorMechanicRules::TryAddKey(door, card), answer) << card;
  EXPECT_TRUE(door.Unlocked);
  EXPECT_EQ(door.Remains(), 0);
  EXPECT_TRUE(door.KeyCardsIds.empty());
}

// The starter levels with doors: each passes the level check and is won by the bot; every step is
// undone once and played again (the table after the undo being the table before it), except the
// one that opened a door: undo never goes behind a pattern change, and the door stays open.
TEST(Doors, EachStarterLevelIsWonRoomByRoomWithAnUndoOfEveryStep) {
  Platform::Engine engine;
  for (const std::string name : {"door_1", "door_2"}) {
    SCOPED_TRACE(name);
    EndRoundTesting::World world(100000);
    const auto started = StartStarterLevel(world, name);
    ASSERT_NE(started, nullptr);
    EndRoundTesting::Round& round = *started;
    auto door = ModelOf<DoorMechanicRules>(round, Mechanics::DOOR);
    ASSERT_TRUE(door);
    const int32_t doors = static_cast<int32_t>(door->Doors.size());
    int steps = 0;
    while (!round.driver->Table().Cleared() && steps < 60) {
      const std::string before = Snapshot(*round.driver);
      const auto current = door->CurrentDoorPattern();
      const int32_t remains = current->Remains();
      auto first = KnowingStep(round);
      ASSERT_TRUE(first && first->delivered()) << "stuck at " << before;
      ++steps;
      if (round.driver->Table().Cleared()) break;
      if (door->CurrentDoorPattern() != current) continue;  // a door opened: the next room is in
      round.Undo();
      EXPECT_EQ(Snapshot(*round.driver), before) << "step " << steps << " undone";
      EXPECT_EQ(door->CurrentDoorPattern()->Remains(), std::min(remains, current->Remains())) << "undo returns no key";
      auto again = KnowingStep(round);
      ASSERT_TRUE(again && again->delivered());
    }
    round.Finish();
    EXPECT_TRUE(round.driver->Table().Cleared()) << round.driver->DescribeTable();
    EXPECT_EQ(round.screen()->fieldManager()->CurrentPatternId(), doors) << "every room was played";
    EXPECT_TRUE(door->CurrentDoorPattern()->lastDoor);
    const auto keys = Logged(*round.driver, MechanicActionTypes::DOOR_ANIMATION);
    int32_t opened = 0;
    for (const auto& k : keys) opened += k->featureActionInfo->MechanicsState == DoorMechanicRules::kDoorOpened;
    EXPECT_EQ(opened, doors - 1) << "each door but the last opened once";
    EXPECT_EQ(static_cast<int32_t>(Logged(*round.driver, MechanicActionTypes::SHOW_DOOR_APPEARING_ANIMATION).size()), doors - 1);
  }
}

// A key's drop is followed by its key step, with the card's layout place and world place; the drop
// of the last key opens the door: the next door is current (its keys placed) before that step.
TEST(Doors, TheLastKeysStepComesAfterTheNextDoorIsCurrent) {
  Platform::Engine engine;
  EndRoundTesting::World world(100000);
  EndRoundTesting::Round round(world, ReadMechanicLevel("door_2"));
  ASSERT_TRUE(round.started);
  auto door = ModelOf<DoorMechanicRules>(round, Mechanics::DOOR);
  ASSERT_TRUE(door);
  const auto first = door->CurrentDoorPattern();
  EXPECT_EQ(first->KeyCardsIds.size(), 4u) << "the one held and the three candidates";
  std::optional<int32_t> nextDoorKeysWhenStepped;
  const auto id = round.driver->actionManager().AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) {
    if (a->type == MechanicActionTypes::DOOR_ANIMATION && a->featureActionInfo->MechanicsState == 1)
      nextDoorKeysWhenStepped = static_cast<int32_t>(door->CurrentDoorPattern()->KeyCardsIds.size());
  });
  for (int32_t card : {4, 1, 2}) {
    const auto tap = round.driver->TapCard(card);
    ASSERT_TRUE(tap.delivered());
    EXPECT_TRUE(tap.Logged(MechanicActionTypes::DOOR_ANIMATION)) << card;
  }
  const auto keys = Logged(*round.driver, MechanicActionTypes::DOOR_ANIMATION);
  ASSERT_EQ(keys.size(), 3u);
  const auto& info = *keys.back()->featureActionInfo;
  EXPECT_EQ(info.MechanicsType, Mechanics::DOOR);
  EXPECT_EQ(info.MechanicsState, 0);
  EXPECT_FLOAT_EQ(info.Position.x, 0.0f) << "card 2's layout place";
  EXPECT_FLOAT_EQ(info.Position.y, 1.6f);
  ASSERT_NE(keys.back()->DataAs<FlyingKeyData>(), nullptr);
  EXPECT_EQ(first->Remains(), 1);
  ASSERT_TRUE(round.driver->TapCard(3).delivered());
  ASSERT_TRUE(nextDoorKeysWhenStepped.has_value());
  EXPECT_EQ(*nextDoorKeysWhenStepped, 1) << "the second door held its key when the first one's last key flew";
  EXPECT_NE(door->CurrentDoorPattern(), first);
  round.driver->actionManager().RemoveListenerOfAdding(typeid(CardAction), id);
  // A card that holds no key sends nothing.
  const auto tap = round.driver->TapCard(5);
  ASSERT_TRUE(tap.delivered());
  EXPECT_FALSE(tap.Logged(MechanicActionTypes::DOOR_ANIMATION));
}

// In the window: the door comes in with its counter, a mark on each key holder, the key flies and
// the counter counts down while it flies, the door opens and the next one comes in 1.2 s later;
// the last room shows the sign, and its appearance does not hold the mechanic queue.
TEST(DoorViews, TheDoorCountsItsKeysOpensAndTheLastRoomShowsItsSign) {
  Platform::Engine engine;
  ViewRound round(ReadMechanicLevel("door_1"));
  ASSERT_TRUE(round.started);
  ASSERT_TRUE(round.driver->Settle());
  auto* view = round.View<DoorMechanicsView>(Mechanics::DOOR);
  ASSERT_NE(view, nullptr);
  DoorView* door = view->doorView();
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->gameObject().activeInHierarchy());
  EXPECT_EQ(door->CounterText(), "2");
  EXPECT_EQ(door->CurrentAnimation(), DoorView::APPEAR);
  EXPECT_FALSE(door->LastPatternSignShown());
  EXPECT_EQ(view->ShownKeyMarks(), 2);

  ASSERT_TRUE(round.driver->TapCard(1).delivered());
  ASSERT_TRUE(round.driver->TapCard(2).delivered());  // a key
  // The tap plays out: the key has flown and the counter changed with its pulse.
  EXPECT_EQ(door->CounterText(), "1");
  EXPECT_EQ(door->CounterPulses(), 1);
  ASSERT_TRUE(round.driver->Settle());
  EXPECT_EQ(view->ShownKeyMarks(), 1);

  ASSERT_TRUE(round.driver->TapCard(3).delivered());
  ASSERT_TRUE(round.driver->TapCard(4).delivered());  // the last key: the door opens
  bool unlocked = false;
  for (int i = 0; i < 60 && !unlocked; ++i) {
    engine.Step(0.05f);
    unlocked = door->CurrentAnimation() == DoorView::UNLOCK;
  }
  EXPECT_TRUE(unlocked);
  ASSERT_TRUE(round.driver->Settle());
  EXPECT_TRUE(door->LastPatternSignShown()) << "the second room is the last";
  EXPECT_EQ(door->Model(), round.Model<DoorMechanicRules>(Mechanics::DOOR)->CurrentDoorPattern());
  EXPECT_EQ(view->ShownKeyMarks(), 0);
  // The last room plays on: the mechanic queue is not held by the sign's appearance.
  for (int32_t card : {5, 6, 7, 8}) ASSERT_TRUE(round.driver->TapCard(card).delivered()) << card;
  ASSERT_TRUE(round.driver->Settle());
  EXPECT_TRUE(round.driver->Table().Cleared());
}

}  // namespace
}  // namespace Tillbrook::Game
