// The dialog queue and the forced stack: who shows when, what returns after a close, and the
// situations that would otherwise leave the queue stuck for good.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"

namespace FrameworkTest {
namespace {

class DialogsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B", "C", "F1", "F2"}) RegisterTemplate(*w.dialogs, name);
    w.Step();  // the manager's Init
  }

  TestDialog* Queue(const std::string& name) { return w.dialogs->ShowDialog<TestDialog, TestData>(name, TestData{}); }
  TestDialog* Force(const std::string& name) { return w.dialogs->ShowForceDialog<TestDialog, TestData>(name, TestData{}); }

  // Shows the current dialog to the end of its appear (its show step runs at the end of the frame).
  void Appear() {
    w.Step();
    FinishParts(w.Current());
  }
  // Closes the current dialog and lets its disappear end; the next dialog's show step runs.
  void CloseCurrent() {
    TestDialog* d = w.Current();
    ASSERT_NE(d, nullptr);
    d->RequestToClose(false);
    // The manager's own close path: the view reports "CLOSE" to whoever listens; without a mediator
    // the test closes the view as the base mediator would.
    d->Close();
    FinishParts(d);
    w.Step();
  }

  World w;
};

TEST_F(DialogsManagerTest, QueuedDialogsShowOneAtATimeInRequestOrder) {
  TestDialog* a = Queue("A");
  TestDialog* b = Queue("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(w.CurrentName(), "A");
  EXPECT_FALSE(a->IsStarted()) << "the show step waits for the end of the frame";
  Appear();
  EXPECT_TRUE(a->IsStarted());
  EXPECT_FALSE(b->IsStarted());
  EXPECT_FALSE(b->gameObject().activeInHierarchy()) << "a waiting dialog is parked";
  CloseCurrent();
  EXPECT_EQ(w.CurrentName(), "B");
  EXPECT_TRUE(b->IsStarted());
  CloseCurrent();
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
  EXPECT_EQ(w.dialogs->QueuedCount(), 0u);
}

// What waits for the screen to be clear of dialogs is called once the last one has gone: not while
// one leaves (its disappear still playing), not when another waits behind it, never once dropped.
TEST_F(DialogsManagerTest, WhatWaitsForNoDialogsIsCalledOnceTheLastOneHasGone) {
  int calls = 0;
  auto none = w.dialogs->WhenNoDialogs([&] { ++calls; });
  EXPECT_EQ(calls, 1) << "at once with no dialog";

  TestDialog* a = Queue("A");
  Queue("B");
  Appear();
  auto clear = w.dialogs->WhenNoDialogs([&] { ++calls; });
  auto dropped = w.dialogs->WhenNoDialogs([&] { calls += 100; });
  dropped = {};
  a->RequestToClose(false);
  a->Close();
  EXPECT_TRUE(w.dialogs->IsAnyDialogUpOrWaiting()) << "A leaves: its disappear waits for its part";
  FinishParts(a);
  w.Step();
  EXPECT_EQ(calls, 1) << "B waited behind A and shows now";
  EXPECT_TRUE(w.dialogs->IsAnyDialogUpOrWaiting());
  FinishParts(w.Current());
  CloseCurrent();
  EXPECT_FALSE(w.dialogs->IsAnyDialogUpOrWaiting());
  EXPECT_EQ(calls, 2) << "called once the last dialog has gone, and not by the dropped wait";
  Queue("C");
  Appear();
  CloseCurrent();
  EXPECT_EQ(calls, 2) << "called once";
}

TEST_F(DialogsManagerTest, AfterACloseTheLastForcedDialogReturnsFirstThenTheFirstQueued) {
  Queue("A");
  Appear();
  // Behind A: B and C queued; F1 then F2 forced over whatever is shown.
  Queue("B");
  Queue("C");
  Force("F1");
  Appear();
  Force("F2");
  Appear();
  EXPECT_EQ(w.dialogs->GetDialoguesInQueue(), (std::vector<std::string>{"F1", "F2", "A", "B", "C"}));

  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    order.push_back(w.CurrentName());
    FinishParts(w.Current());  // the appear of a dialog that came back
    CloseCurrent();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"F2", "F1", "A", "B", "C"}));
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
}

TEST_F(DialogsManagerTest, ADialogHiddenByAForcedOneComesBackWithItsShowAfterForcedEvent) {
  TestDialog* a = Queue("A");
  Appear();
  int afterForced = 0;
  a->onShowAfterForced.Add([&] { ++afterForced; });
  TestDialog* f = Force("F1");
  EXPECT_EQ(w.CurrentName(), "F1");
  EXPECT_TRUE(a->IsAlreadyShown()) << "A played its hide";
  EXPECT_FALSE(a->IsClosed()) << "hidden by a forced dialog is not closed";
  Appear();
  EXPECT_TRUE(f->IsStarted());
  CloseCurrent();
  EXPECT_EQ(w.CurrentName(), "A");
  EXPECT_EQ(afterForced, 1);
  // A is a working dialog again: its close goes through.
  FinishParts(a);
  CloseCurrent();
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
}

// Without the mend, the queued dialog is force-hidden before it ever opened (closed), its pending show
// still shows it, and once the forced dialog has gone it can never be closed: the queue hangs.
TEST_F(DialogsManagerTest, AForcedRequestInTheFrameOfAQueuedOneParksItUnclosed) {
  TestDialog* a = Queue("A");
  TestDialog* f = Force("F1");  // same frame: A's show step has not run
  EXPECT_FALSE(a->IsClosed());
  EXPECT_FALSE(w.dialogs->HasPendingShow(a));
  Appear();
  EXPECT_EQ(w.CurrentName(), "F1");
  EXPECT_TRUE(f->IsStarted());
  EXPECT_FALSE(a->IsStarted()) << "A is not shown behind the forced dialog";
  EXPECT_FALSE(a->gameObject().activeInHierarchy());
  CloseCurrent();
  ASSERT_EQ(w.CurrentName(), "A");
  FinishParts(a);
  EXPECT_TRUE(a->IsStarted());
  EXPECT_FALSE(a->IsClosed());
  CloseCurrent();
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr) << "the queue moved on: nothing is stuck";
}

// Without the mend, the closing dialog is parked where its disappear never ends, and comes back later
// closed and unclosable.
TEST_F(DialogsManagerTest, ADialogClosingWhenAForcedOneComesIsFinishedAtOnce) {
  TestDialog* a = Queue("A");
  Appear();
  a->RequestToClose(false);
  a->Close();  // its disappear now waits for its part
  ASSERT_TRUE(a->IsClosed());
  int hidden = 0;
  w.dialogs->DialogHiddenEvent.Add([&] { ++hidden; });
  Force("F1");
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(w.dialogs->QueuedCount(), 0u) << "A was removed";
  EXPECT_TRUE(a->gameObject().IsDestroyPending());
  Appear();
  EXPECT_EQ(w.CurrentName(), "F1");
  CloseCurrent();
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
  EXPECT_EQ(w.dialogs->ForcedCount() + w.dialogs->QueuedCount(), 0u);
}

// Without the mend a dialog with nothing that animates never reports its disappear, and stays the
// current dialog for good.
TEST_F(DialogsManagerTest, AHideWithNothingToWaitForCompletesAtOnce) {
  TemplateSpec bare;
  bare.parts = 0;
  RegisterTemplate(*w.dialogs, "Bare", bare);
  TestDialog* bareDialog = w.dialogs->ShowDialog<TestDialog, TestData>("Bare", TestData{});
  TestDialog* b = Queue("B");
  w.Step();
  ASSERT_TRUE(bareDialog->IsStarted());
  EXPECT_FALSE(bareDialog->IsAppearing()) << "nothing to show: the appear is over at once";
  int disappeared = 0;
  bareDialog->onDisappearAnimationCompleted.Add([&](BaseDialog*) { ++disappeared; });
  bareDialog->Close();
  EXPECT_EQ(disappeared, 1);
  EXPECT_EQ(w.CurrentName(), "B");
  w.Step();
  EXPECT_TRUE(b->IsStarted());
}

TEST_F(DialogsManagerTest, ACloseWhileAppearingFinishesTheAppearThenHides) {
  TestDialog* a = Queue("A");
  w.Step();
  ASSERT_TRUE(a->IsAppearing());
  int appeared = 0, jobs = 0;
  a->onAppearAnimationCompleted.Add([&](BaseDialog*) { ++appeared; });
  a->onJobCompleted.Add([&](BaseDialog*) { ++jobs; });
  a->Close();
  EXPECT_EQ(appeared, 1);
  EXPECT_EQ(jobs, 1);
  EXPECT_FALSE(a->IsAppearing());
}

TEST_F(DialogsManagerTest, LockScreenConditionsCountBothLists) {
  struct Case {
    int forced, queued;
    bool expected;
  };
  for (const Case& c : {Case{1, 1, true}, Case{1, 0, false}, Case{0, 1, false}, Case{0, 2, true}}) {
    w.dialogs->Clear();
    for (int i = 0; i < c.queued; ++i) Queue("A");
    for (int i = 0; i < c.forced; ++i) Force("F1");
    EXPECT_EQ(w.dialogs->CheckLockScreenConditions(), c.expected) << c.forced << " forced, " << c.queued << " queued";
  }
}

TEST_F(DialogsManagerTest, MissingAndWrongTemplatesFailWithoutThrowingAndLeaveTheQueueIdle) {
  TemplateSpec wrong;
  wrong.wrongClass = true;
  RegisterTemplate(*w.dialogs, "Wrong", wrong);
  Platform::LogCapture log;
  TestDialog* missing = nullptr;
  TestDialog* wrongView = nullptr;
  EXPECT_NO_THROW(missing = Queue("Nowhere"));
  EXPECT_NO_THROW(wrongView = (w.dialogs->ShowForceDialog<TestDialog, TestData>("Wrong", TestData{})));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(wrongView, nullptr);
  EXPECT_TRUE(log.Contains("Fail to create dialog : Nowhere"));
  EXPECT_TRUE(log.Contains("Fail to create dialog : Wrong"));
  EXPECT_TRUE(log.Contains("Created dialog<TestDialog> is null! "));
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
  EXPECT_EQ(w.dialogs->QueuedCount() + w.dialogs->ForcedCount(), 0u);
  // An empty name never makes anything either.
  EXPECT_FALSE(w.dialogs->factory->IsAvailableDialog(""));
  EXPECT_EQ(Queue(""), nullptr);
}

TEST_F(DialogsManagerTest, TheSameTemplateTwiceMakesTwoViews) {
  TestDialog* first = Queue("A");
  TestDialog* second = Queue("A");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(w.dialogs->QueuedCount(), 2u);
}

TEST_F(DialogsManagerTest, ClearDestroysEveryDialogAndHidesTheBackdrop) {
  TestDialog* a = Queue("A");
  Appear();
  ASSERT_TRUE(w.shadow->IsActive());
  TestDialog* b = Queue("B");
  TestDialog* f = Force("F1");
  w.dialogs->Clear();
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr);
  EXPECT_EQ(w.dialogs->QueuedCount() + w.dialogs->ForcedCount(), 0u);
  for (TestDialog* d : {a, b, f}) EXPECT_TRUE(d->gameObject().IsDestroyPending());
  EXPECT_FALSE(w.shadow->gameObject().activeSelf());
  w.Step(2);
  EXPECT_FALSE(w.shadow->IsActive());
}

TEST_F(DialogsManagerTest, TheBackdropStaysUpForAWholeChainAndFadesAfterTheLast) {
  Queue("A");
  Queue("B");
  Appear();
  EXPECT_TRUE(w.shadow->IsActive());
  CloseCurrent();
  EXPECT_TRUE(w.shadow->IsActive()) << "the next dialog of the chain keeps the backdrop";
  FinishParts(w.Current());
  CloseCurrent();
  w.Step(2);
  EXPECT_FALSE(w.shadow->IsActive());
  EXPECT_FALSE(w.shadow->IsVisible());
}

}  // namespace
}  // namespace FrameworkTest
