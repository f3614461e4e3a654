// The slot run's flows on the map: the start introduces the run once and asks for the machine's
// screen; the progress flow asks for it and, once it opened, waits for the points to move; the
// ending books what a level left pending.
#include <gtest/gtest.h>

#include "SlotsWorld.h"
#include "events/slots/SlotsPresenters.h"

namespace Tillbrook::Game {
namespace {

using SlotsTest::World;

struct FlowWorld : World {
  int opened = 0;
  bool screen = true;
  FlowWorld() {
    SlotsHooks hooks;
    hooks.actions = [this] { return &queue; };
    hooks.openMachine = [this] {
      if (screen) ++opened;
      return screen;
    };
    services->Provide(std::move(hooks));
  }
};

TEST(SlotsPresenters, TheStartIntroducesTheRunOnceAndBringsTheMachine) {
  FlowWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  auto progress = std::make_shared<SlotsProgressPresenter>(event, nullptr);
  SlotsStartingPresenter start(event, nullptr, progress);
  ASSERT_TRUE(start.NeedToAutoshow());
  start.Show();
  EXPECT_TRUE(w.Record().introShowed);
  EXPECT_TRUE(event->IsLearned(Knowledge::SLOTS_INTRODUCING_DIALOG));
  EXPECT_EQ(w.Sent("learning"), 1);
  EXPECT_EQ(w.opened, 1);
  EXPECT_FALSE(start.NeedToAutoshow()) << "once per run";
}

TEST(SlotsPresenters, TheInvitationBackWaitsForThePointsToMoveOnceTheMachineOpened) {
  FlowWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  event->MarkIntroShowed();
  event->ChangeCurrency(200);
  event->AddPoints(30);
  ASSERT_TRUE(event->NeedToShowProgressFlow()) << "the points moved and 200 pays nine spins of 10";
  SlotsProgressPresenter progress(event, nullptr);
  w.screen = false;
  progress.Show();
  EXPECT_TRUE(event->NeedToShowProgressFlow()) << "without a screen nothing was seen";
  w.screen = true;
  progress.Show();
  EXPECT_EQ(w.opened, 1);
  EXPECT_FALSE(event->NeedToShowProgressFlow());
}

TEST(SlotsPresenters, TheEndingBooksWhatALevelLeftPending) {
  FlowWorld w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  w.Record().pendingCollectedCurrency = 25;
  SlotsEndingPresenter ending(event, nullptr);
  ending.Show();
  EXPECT_EQ(w.Record().currentCollectedCurrency, 25);
  EXPECT_EQ(w.Record().pendingCollectedCurrency, 0);
}

}  // namespace
}  // namespace Tillbrook::Game
