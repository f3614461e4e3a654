// The start-of-screen presenter queue: insertion order, one at a time, the walk from the front after
// each completion, and presenters that would never complete.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/StartViewManager.h"

namespace FrameworkTest {
namespace {

// A presenter that shows when told it has something and completes when the test says.
class ScriptedPresenter : public BasePresenterWithAutoshow {
 public:
  ScriptedPresenter(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) { SetCanAutoshow(true); }
  bool hasSomething = true;
  bool completeInShow = false;
  bool tipUp = false;
  int destroyed = 0;
  std::function<void()> requestShow;

  bool NeedToAutoshow() override { return hasSomething; }
  void RequestToShow(std::function<void()> callback) override { requestShow = std::move(callback); }
  void Show() override {
    log_->push_back(name_);
    if (completeInShow) Complete();
  }
  void Destroy() override { ++destroyed; }
  bool ShowsBesideDialogs() const override { return tipUp; }
  std::string ClassName() const override { return "Test." + name_; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A presenter that shows a mediator's dialog and completes when it is gone.
class DialogPresenter : public BasePresenterWithAutoshow {
 public:
  explicit DialogPresenter(std::string templateName) : templateName_(std::move(templateName)) { SetCanAutoshow(true); }
  std::shared_ptr<TestMediator> mediator;
  bool NeedToAutoshow() override { return true; }
  void RequestToShow(std::function<void()>) override {}
  void Show() override {
    mediator = std::make_shared<TestMediator>(templateName_);
    ShowDialogAndCompleteOnClose(mediator);
  }
  void Destroy() override {}

 private:
  std::string templateName_;
};

// A presenter that makes its mediator for the show alone and keeps no reference to it.
class FireAndForgetPresenter : public BasePresenterWithAutoshow {
 public:
  FireAndForgetPresenter() { SetCanAutoshow(true); }
  std::weak_ptr<TestMediator> made;
  bool NeedToAutoshow() override { return true; }
  void RequestToShow(std::function<void()>) override {}
  void Show() override {
    auto mediator = std::make_shared<TestMediator>("Intro");
    made = mediator;
    ShowDialogAndCompleteOnClose(mediator);
  }
  // What a tap on the event's badge does.
  void Tapped() {
    ForgetShown();
    Show();
  }
  void Destroy() override {}
};

class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue.SetBusyCheck([this] { return busy; });
    w.Step();
  }
  std::shared_ptr<ScriptedPresenter> Add(const std::string& name) {
    auto p = std::make_shared<ScriptedPresenter>(name, &log);
    queue.AddViewPresenter(p);
    return p;
  }
  World w;
  StartViewManager queue;
  std::vector<std::string> log;
  bool busy = true;
};

TEST_F(PresenterTest, PresentersShowInInsertionOrderTheNextOnlyAfterTheFirstCompletes) {
  auto a = Add("A");
  auto b = Add("B");
  auto c = Add("C");
  EXPECT_TRUE(log.empty()) << "adding shows nothing";
  queue.Show();
  EXPECT_EQ(log, std::vector<std::string>{"A"});
  queue.Show();
  EXPECT_EQ(log.size(), 1u) << "Show while one is showing does nothing";
  a->Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
  b->Complete();
  c->Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(queue.IsShowing());
}

// The queue says when it is through (what the map's Play waits for): only once no presenter is
// left to show, not between two of them.
TEST_F(PresenterTest, TheQueueTellsItIsThroughOnlyWhenNothingIsLeftToShow) {
  int idle = 0;
  auto through = queue.QueueIdle.Subscribe([&] {
    ++idle;
    EXPECT_FALSE(queue.IsShowing());
  });
  auto a = Add("A");
  auto b = Add("B");
  queue.Show();
  a->Complete();
  EXPECT_EQ(idle, 0) << "B took its turn at once";
  b->Complete();
  EXPECT_EQ(idle, 1);
  queue.Show();
  EXPECT_EQ(idle, 2) << "a look that finds nothing to show says it again";
}

TEST_F(PresenterTest, OnlyThoseWithSomethingToShowAreShownAndTheWalkStartsFromTheFront) {
  auto a = Add("A");
  auto b = Add("B");
  auto c = Add("C");
  a->hasSomething = false;
  c->hasSomething = false;
  queue.Show();
  EXPECT_EQ(log, std::vector<std::string>{"B"});
  a->hasSomething = true;  // became ready meanwhile
  c->hasSomething = true;
  b->Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
}

TEST_F(PresenterTest, APresenterCompletingInsideItsShowLetsTheNextOneGoAtOnce) {
  auto a = Add("A");
  a->completeInShow = true;
  Add("B");
  queue.Show();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PresenterTest, AddingTwiceAndCompletingTwiceAreRefused) {
  Platform::LogCapture capture;
  auto a = Add("A");
  queue.AddViewPresenter(a);
  EXPECT_EQ(queue.Count(), 1u);
  EXPECT_TRUE(capture.Contains("presenter Test.A is already added!"));
  Add("B");
  queue.Show();
  a->Complete();
  a->Complete();
  EXPECT_TRUE(capture.Contains("Second show in a row of Test.A"));
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"})) << "the queue advanced once";
}

TEST_F(PresenterTest, RemovingTheShownPresenterFreesTheQueueUntilTheNextShow) {
  auto a = Add("A");
  Add("B");
  queue.Show();
  queue.RemoveViewPresenter(a.get());
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_FALSE(queue.IsShowing());
  EXPECT_EQ(log.size(), 1u);
  queue.Show();
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PresenterTest, AnEmptyPresenterWaitsItsTimeOnlyWhenAllowed) {
  auto pause = std::make_shared<EmptyPresenter>(0.6f);
  int shows = 0;
  pause->SetShowAction([&] { ++shows; });
  queue.AddViewPresenter(pause);
  queue.Show();
  EXPECT_EQ(shows, 0) << "not allowed to show by itself";
  pause->SetCanAutoshow(true);
  queue.Show();
  EXPECT_EQ(shows, 1);
  w.Advance(0.5f);
  EXPECT_FALSE(pause->WasShown());
  w.Advance(0.2f);
  EXPECT_TRUE(pause->WasShown());
  EXPECT_FALSE(queue.IsShowing());
  queue.Show();
  EXPECT_EQ(shows, 1) << "skipped from then on";
}

TEST_F(PresenterTest, APresenterWhoseDialogCannotBeMadeCompletesAtOnce) {
  auto p = std::make_shared<DialogPresenter>("NoSuchTemplate");
  queue.AddViewPresenter(p);
  Add("B");
  queue.Show();
  EXPECT_TRUE(p->WasShown());
  EXPECT_EQ(log, std::vector<std::string>{"B"});
}

TEST_F(PresenterTest, APresenterCompletesWhenItsDialogIsClosedOrCleared) {
  TemplateSpec spec;
  spec.instantParts = true;
  RegisterTemplate(*w.dialogs, "Intro", spec);
  auto first = std::make_shared<DialogPresenter>("Intro");
  auto second = std::make_shared<DialogPresenter>("Intro");
  queue.AddViewPresenter(first);
  queue.AddViewPresenter(second);
  queue.Show();
  w.Step();
  first->mediator->Dialog()->InvokeAction("CLOSE");
  EXPECT_TRUE(first->WasShown());
  ASSERT_TRUE(second->mediator);
  w.Step();
  w.dialogs->Clear();  // a scene switch: the dialog goes without a close
  EXPECT_TRUE(second->WasShown());
  EXPECT_FALSE(queue.IsShowing());
}

// The dialog's buttons go to its mediator: were it gone with the show, no button would close the
// dialog and the presenters behind it would wait for good.
TEST_F(PresenterTest, ADialogShownByAPresenterIsAnsweredThoughThePresenterKeptNoMediator) {
  TemplateSpec spec;
  spec.instantParts = true;
  RegisterTemplate(*w.dialogs, "Intro", spec);
  auto p = std::make_shared<FireAndForgetPresenter>();
  queue.AddViewPresenter(p);
  Add("B");
  queue.Show();
  w.Step();
  auto mediator = p->made.lock();
  ASSERT_TRUE(mediator) << "the mediator lives while its dialog is up";
  mediator->Dialog()->InvokeAction("CLOSE");
  w.Step();
  EXPECT_EQ(mediator->closes, 1);
  EXPECT_TRUE(p->WasShown());
  EXPECT_EQ(log, std::vector<std::string>{"B"});
}

// A badge tapped while the presenter's dialog is on its way or on screen: had the second show taken
// the presenter's mediator, the dialog in front would have no one to hear its buttons.
TEST_F(PresenterTest, ShownAgainWhileItsDialogIsUpThePresenterKeepsThatDialogAndItsMediator) {
  TemplateSpec spec;
  spec.instantParts = true;
  RegisterTemplate(*w.dialogs, "Intro", spec);
  auto p = std::make_shared<FireAndForgetPresenter>();
  queue.AddViewPresenter(p);
  queue.Show();
  std::weak_ptr<TestMediator> first = p->made;
  p->Tapped();  // while queued
  w.Step();
  p->Tapped();  // while on screen
  auto mediator = first.lock();
  ASSERT_TRUE(mediator) << "the first dialog's mediator lives on";
  BaseDialog* shown = w.dialogs->GetCurrentDialog();
  ASSERT_EQ(shown, mediator->GetDialog());
  shown->InvokeAction("YES");
  EXPECT_EQ(mediator->actions, std::vector<std::string>{"YES"});
  shown->InvokeAction("CLOSE");
  w.Step();
  EXPECT_EQ(w.dialogs->GetCurrentDialog(), nullptr) << "no second dialog was queued behind it";
  EXPECT_TRUE(p->WasShown());
}

// Without the guard the first presenter would hold every later one for the rest of the run.
TEST_F(PresenterTest, APresenterThatNeverCompletesDoesNotStallTheQueue) {
  queue.SetStallTimeout(2.0f);
  auto stuck = Add("Stuck");
  Add("Next");
  queue.Show();
  busy = true;
  w.Advance(3.0f);
  EXPECT_EQ(log, std::vector<std::string>{"Stuck"}) << "while something is on screen the presenter may take its time";
  EXPECT_GT(w.engine.SecondsUntilNeeded(), 0) << "the watch does not keep a window at rest turning";
  busy = false;
  Platform::LogCapture capture;
  w.Advance(1.5f);
  EXPECT_EQ(log, std::vector<std::string>{"Stuck"});
  w.Advance(1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"Stuck", "Next"}));
  EXPECT_TRUE(capture.Contains("Stuck showed nothing"));
  queue.Show();
  EXPECT_EQ(log.size(), 2u) << "the stalled presenter is not tried again";
}

// A lesson's spotlight is no dialog, yet the player is to act on it: the guard leaves it up however
// long they take (given up, a later dialog would come under a spotlight that takes its taps).
TEST_F(PresenterTest, APresenterWhoseTipWaitsForThePlayerIsNotGivenUp) {
  queue.SetStallTimeout(2.0f);
  auto lesson = Add("Lesson");
  Add("Next");
  busy = false;
  lesson->tipUp = true;
  queue.Show();
  w.Advance(5.0f);
  EXPECT_EQ(log, std::vector<std::string>{"Lesson"});
  lesson->tipUp = false;
  w.Advance(2.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"Lesson", "Next"})) << "once the tip is gone the guard counts again";
}

TEST_F(PresenterTest, LeftoversAreLoggedByName) {
  Platform::LogCapture capture;
  queue.LogLeftPresentersQueue();
  EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 0u);
  Add("A");
  Add("B");
  queue.LogLeftPresentersQueue();
  EXPECT_TRUE(capture.Contains("These presenters are left in queue after scene end:\nTest.A\nTest.B\n"));
}

}  // namespace
}  // namespace FrameworkTest
