// The slot screen's parts that play without the event: the machine's reels run to a spin's stops
// with the suspense on the last reel for a pair, and the board screens' first-time tips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "events/slots/SlotsScreen.h"
#include "liveops/kits/tournaments/TournamentBoardTips.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

constexpr float kSlotsScreenPartsFrame = 1.0f / 60;

// A machine with three reels under its own engine. The last symbol is a plain one named
// tournamentPoints, so that key is valid in the stops although no reward of that type is given
// here.
struct Machine {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("Screen");
  SlotMachineView* view = SlotMachineView::Build(
      *root, {Slots::SlotSymbol::Of({RewardTypes::coins, 100, {}}), Slots::SlotSymbol::Of({RewardTypes::freeUndo, 1, {}}),
              Slots::SlotSymbol::Plain("tournamentPoints")});
  void Run(float seconds) {
    // Stops a hair early so that rounding in the added frames does not cause one step too many.
    for (float t = 0; t < seconds - 1e-4f; t += kSlotsScreenPartsFrame) engine.Step(kSlotsScreenPartsFrame);
  }
  // Dereferences the handle unchecked, so it is for reels that still exist.
  Slots::SlotLine& Line(size_t i) { return *view->_slotLines[i].get(); }
};

TEST(SlotMachineView, ALongerLastReelRollsLongerWithMoreTurns) {
  struct Case {
    std::array<std::string, 3> stops;
    bool longer;
    size_t lastSectors;
    float lastDuration;
  };
  const SlotMachineSettings settings;
  // The longer roll adds two turns and one second to the last reel only: six sectors become eight
  // and 1.7 seconds become 2.7. The first reel keeps six in both cases.
  for (const Case& c :
       {Case{{"coins", "freeUndo", "tournamentPoints"}, false, 6, 1.7f}, Case{{"coins", "coins", "freeUndo"}, true, 8, 2.7f}}) {
    Machine m;
    int stopped = 0;
    // The suspense is passed in as a flag; the test states it beside the stops instead of
    // expecting the view to find the pair.
    m.view->ShowSlotsAnimations(c.stops, settings, c.longer, [&] { ++stopped; });
    EXPECT_EQ(m.Line(0)._sectors.size(), 6u);
    EXPECT_EQ(m.Line(2)._sectors.size(), c.lastSectors) << c.stops[0] << " " << c.stops[1];
    EXPECT_FLOAT_EQ(m.Line(2).run().duration, c.lastDuration);
    EXPECT_EQ(m.view->lights.get()->Clip(), SlotMachineView::LIGHTS_SPIN);
    // The first reels stop while the last still rolls; the callback waits for the last.
    m.Run(settings.lines[1].delayStart + settings.lines[1].duration + 0.05f);
    EXPECT_FALSE(m.Line(0).Running());
    EXPECT_FALSE(m.Line(1).Running());
    EXPECT_TRUE(m.Line(2).Running());
    EXPECT_EQ(stopped, 0);
    // This wait is the last reel's whole delay and duration on top of the time already run, so the
    // reel has surely stopped. The count of one also shows that the callback comes once for the
    // machine and not once per reel.
    m.Run(settings.lines[2].delayStart + c.lastDuration);
    EXPECT_EQ(stopped, 1);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m.Line(i).ShownKey(), c.stops[i]);
  }
}

TEST(SlotMachineView, TheWonSymbolLightsOnEachReelInTurn) {
  Machine m;
  m.view->ShowSlotsAnimations({"freeUndo", "freeUndo", "freeUndo"}, SlotMachineSettings{}, true, nullptr);
  // Four seconds outlast even the lengthened last reel, so the win starts on reels at rest.
  m.Run(4);
  m.view->ShowSlotsRewardItemAnimation("freeUndo", 0.15f);
  // The 0.15 is the gap between neighbouring reels. At 0.1 seconds only the first is lit, and at
  // 0.4 the third, due after two gaps at 0.3, is lit as well.
  m.Run(0.1f);
  EXPECT_EQ(m.Line(0).GetIcon("freeUndo")->Clip(), SlotItemIcon::kShow);
  EXPECT_NE(m.Line(1).GetIcon("freeUndo")->Clip(), SlotItemIcon::kShow);
  m.Run(0.3f);
  EXPECT_EQ(m.Line(2).GetIcon("freeUndo")->Clip(), SlotItemIcon::kShow);
  EXPECT_EQ(m.Line(2).GetIcon("coins")->Clip(), SlotItemIcon::kShade);
}

TEST(SlotMachineView, ThePointsCountUpUnderTheReels) {
  Machine m;
  m.view->UpdatePointsView(120);
  EXPECT_TRUE(m.view->pointCounter.get()->activeSelf());
  // Halfway through, the shown number must be strictly between the ends, which proves that it
  // counts and does not jump. The second wait overshoots the end, and the number must rest on 120
  // and not run past it.
  m.Run(SlotMachineView::kPointsCountTime / 2);
  EXPECT_GT(m.view->ShownPoints(), 0);
  EXPECT_LT(m.view->ShownPoints(), 120);
  m.Run(SlotMachineView::kPointsCountTime);
  EXPECT_EQ(m.view->ShownPoints(), 120);
}

// Records the learning actions as they enter the queue, so a test can inspect the steps without a
// tutorial on screen. The listener is added before the queue starts.
struct Tips {
  Platform::Engine engine;
  ActionManager queue;
  std::vector<std::shared_ptr<LearningActions>> queued;
  std::shared_ptr<Platform::SceneObject> target = Platform::SceneObject::Create("Target");
  Tips() {
    queue.AddListenerOfAdding<LearningActions>(
        [this](const BaseAction::ActionPtr& a) { queued.push_back(std::dynamic_pointer_cast<LearningActions>(a)); });
    queue.Start(true);
  }
  // All three tips share one anchor, so hiding that object affects each of them. Their order here
  // is the order in which they are queued.
  std::vector<BoardTip> Three() const {
    return {{LearningActionTypes::SHOW_SLOT_POINTS_COUNTER_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_CURRENCY_COUNTER,
             TipTemplates::kSlotsPointCounterHint, target->handle(), "a"},
            {LearningActionTypes::SHOW_SLOT_LEADERBOARD_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_LEADERBOARD,
             TipTemplates::kSlotsLeaderboardHint, target->handle(), "b"},
            {LearningActionTypes::SHOW_SLOT_BET_HINT, Knowledge::SLOTS_SPOTLIGHT_ON_BET_BUTTON, TipTemplates::kSlotsBetButtonHint,
             target->handle(), "c"}};
  }
};

TEST(BoardTips, OnlyTheTipsNotLearnedAreQueuedAfterThePauseAndTheLastOneEndsTheLesson) {
  Tips t;
  int ended = 0;
  const auto learned = [](Knowledge k) { return k == Knowledge::SLOTS_SPOTLIGHT_ON_LEADERBOARD; };
  EXPECT_TRUE(QueueBoardTips(
      t.queue, t.Three(), learned, nullptr, nullptr, [&] { ++ended; }, 1.5f));
  // One pause and two tips: the leaderboard tip counts as learned and is left out without leaving
  // a gap. The pause is a learning action as well, so it is entry 0 and the tips start at 1.
  ASSERT_EQ(t.queued.size(), 3u);
  EXPECT_EQ(t.queued[0]->type, FXAction::TIME_INTERVAL);
  EXPECT_EQ(t.queued[1]->knowledge, Knowledge::SLOTS_SPOTLIGHT_ON_CURRENCY_COUNTER);
  EXPECT_EQ(t.queued[2]->knowledge, Knowledge::SLOTS_SPOTLIGHT_ON_BET_BUTTON);
  EXPECT_EQ(t.queued[2]->type, LearningActionTypes::SHOW_SLOT_BET_HINT);
  // The tip's hint names its template at its anchor; a hidden anchor shows nothing.
  const auto* data = t.queued[1]->DataAs<ShowTipToTargetData>();
  ASSERT_TRUE(data && data->GetHintData);
  EXPECT_EQ(data->GetHintData(t.queued[1]->type).hintTemplateName, TipTemplates::kSlotsPointCounterHint);
  // The hint is worked out when it is asked for, not when the tip is queued, so hiding the anchor
  // afterwards still takes effect and the template name comes back empty.
  t.target->SetActive(false);
  EXPECT_TRUE(data->GetHintData(t.queued[1]->type).hintTemplateName.empty());
  EXPECT_FALSE(data->EndedCallback) << "only the last tip ends the lesson";
  ShowTipToTargetData last = *t.queued[2]->DataAs<ShowTipToTargetData>();
  ASSERT_TRUE(last.EndedCallback);
  // The test calls the callback itself in place of the tip's end. It belongs to the last tip
  // actually queued, so the lesson would end even if the final tips of the list were already
  // learned.
  last.EndedCallback();
  EXPECT_EQ(ended, 1);
}

TEST(BoardTips, AllLearnedQueuesNothingAndEndsAtOnce) {
  Tips t;
  int ended = 0;
  // The false result tells the caller that nothing was queued, not even the pause. The end
  // callback has already run by the time the call returns, so a caller waiting for it is not left
  // hanging.
  EXPECT_FALSE(QueueBoardTips(
      t.queue, t.Three(), [](Knowledge) { return true; }, nullptr, nullptr, [&] { ++ended; }, 2));
  EXPECT_TRUE(t.queued.empty());
  EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace Tillbrook::Game
