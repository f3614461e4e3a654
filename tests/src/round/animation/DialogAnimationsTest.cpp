// Dialog steps, the HUD step and the wait for the HUD, on a manual clock.
#include <gtest/gtest.h>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "round/animation/RoundAnimationFactories.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/IBaseDialogMediator.h"
#include "ui/framework/UIHideManager.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

// The smallest concrete dialog: a name is enough for it to be added to a scene object as a
// component.
class PlainDialog : public BaseDialog {
 public:
  std::string ClassName() const override { return "PlainDialog"; }
};

// Stands in for a real mediator. The show calls record which way the dialog was asked for, and the
// test then raises the dialog's events by hand, so no dialog animation has to run. Appear,
// Disappear and CloseDialog go through dialog_, so they need a show call first and makesDialog set
// to true.
class FakeMediator : public IBaseDialogMediator {
 public:
  explicit FakeMediator(bool makesDialog) : makesDialog_(makesDialog) {}
  void SetAutoShow(bool) override {}
  void ShowDialog() override { Make(false); }
  void ShowForcedDialog() override { Make(true); }
  void ShowForcedDialog(std::function<void()>) override { Make(true); }
  BaseDialog* GetDialog() const override { return dialog_.get(); }
  // Only counts the call. The dialog object stays alive as long as the mediator does, so a test
  // can still raise its events after the step has been destroyed.
  void Destroy() override { ++destroyed; }
  void Appear() { dialog_->onAppearAnimationCompleted.Invoke(dialog_.get()); }
  void Disappear() { dialog_->onDisappearAnimationCompleted.Invoke(dialog_.get()); }
  void CloseDialog() { dialog_->Close(); }
  bool forced = false;
  int destroyed = 0;

 private:
  // Records the kind of show before the early return, so forced is right even when no dialog is
  // made; GetDialog then goes on returning null.
  void Make(bool f) {
    forced = f;
    if (!makesDialog_) return;
    // object_ owns the scene object and dialog_ is a handle to the component on it, so the two are
    // replaced together on another show.
    object_ = Platform::SceneObject::Create("dialog");
    dialog_ = Platform::SceneObject::HandleOf(object_->AddComponent<PlainDialog>());
  }
  bool makesDialog_;
  std::shared_ptr<Platform::SceneObject> object_;
  Platform::Handle<PlainDialog> dialog_;
};

// An empty component, there so that HostOf has something to make a routine host from.
class DialogAnimationsHostComponent : public Platform::Component {};

// The engine is declared before the object and the host, so it is destroyed after them.
// AppManager's static state is reset on both sides of a test, which keeps one test's leftovers
// from reaching the next.
class DialogStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppManager::ResetStatics();
    object = Platform::SceneObject::Create("host");
    host = HostOf(object->AddComponent<DialogAnimationsHostComponent>());
  }
  void TearDown() override { AppManager::ResetStatics(); }
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object;
  RoutineHostHandle host;
};

// The same disappear event is raised twice with different results: before the close it leaves the
// step waiting, after the close it completes it.
TEST_F(DialogStepTest, NormalDialogCompletesAfterItsCloseHasPlayed) {
  auto mediator = std::make_shared<FakeMediator>(true);
  std::vector<std::string> calls;
  ShowDialogAnimation::Data data;
  data.mediator = mediator;
  data.onStartCallback = [&] { calls.push_back("start"); };
  data.onAppearCallback = [&] { calls.push_back("appear"); };
  data.onDisappearCallback = [&] { calls.push_back("disappear"); };
  auto step = std::make_shared<ShowDialogAnimation>(data);
  step->Start();
  EXPECT_FALSE(mediator->forced);
  mediator->Appear();
  EXPECT_FALSE(step->Completed());
  mediator->Disappear();  // stepping aside for a forced dialog: not closed, keeps waiting
  EXPECT_FALSE(step->Completed());
  mediator->CloseDialog();
  // The dialog is closed by now, so this disappear counts as the real end.
  mediator->Disappear();
  EXPECT_TRUE(step->Completed());
  // The exact list also shows that the first disappear, without a close, ran no callback:
  // otherwise "disappear" would stand here twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "appear", "disappear"}));
  step->Destroy();
  EXPECT_EQ(mediator->destroyed, 1);
}

// With completeOnAppear the step ends while its dialog is still open, so what the dialog does
// afterwards must no longer reach the step's callbacks.
TEST_F(DialogStepTest, CompleteOnAppearEndsAtTheAppear) {
  auto mediator = std::make_shared<FakeMediator>(true);
  ShowDialogAnimation::Data data;
  data.mediator = mediator;
  data.forced = true;
  data.completeOnAppear = true;
  int disappeared = 0;
  data.onDisappearCallback = [&] { ++disappeared; };
  auto step = std::make_shared<ShowDialogAnimation>(data);
  step->Start();
  EXPECT_TRUE(mediator->forced);
  mediator->Appear();
  EXPECT_TRUE(step->Completed());
  step->Destroy();  // as the queue does: the disappear callback no longer runs
  mediator->CloseDialog();
  mediator->Disappear();
  EXPECT_EQ(disappeared, 0);
}

// Two ways to have nothing to show: no mediator at all, and a mediator whose dialog is still null
// after the show call. Both must complete inside Start, or a queue would wait on them for good.
TEST_F(DialogStepTest, MissingMediatorOrDialogSkipsTheStep) {
  Platform::LogCapture capture;
  ShowDialogAnimation::Data none;
  // The caller's name ends up in the logged message, which tells whose step came without a
  // mediator.
  none.debugFrom = "TestCaller";
  auto step = std::make_shared<ShowDialogAnimation>(none);
  step->Start();
  EXPECT_TRUE(step->Completed());
  EXPECT_TRUE(capture.Contains("mediator from TestCaller is null"));

  ShowDialogAnimation::Data empty;
  empty.mediator = std::make_shared<FakeMediator>(false);
  auto noDialog = std::make_shared<ShowDialogAnimation>(empty);
  noDialog->Start();
  EXPECT_TRUE(noDialog->Completed());
}

// Unlike the plain dialog step, this one outlasts its own dialog's close: appear, close and
// disappear leave it waiting for the manager's event.
TEST_F(DialogStepTest, QueuedDialogStepCompletesWhenNoDialogIsLeftWaiting) {
  auto dialogsObject = Platform::SceneObject::Create("dialogs");
  // The scene object owns the manager, so dialogsObject has to outlive the step that is given this
  // raw pointer.
  auto* dialogs = dialogsObject->AddComponent<DialogsManager>();
  auto mediator = std::make_shared<FakeMediator>(true);
  ShowDialogAnimation::Data data;
  data.mediator = mediator;
  auto step = std::make_shared<ShowQueuedDialogAnimation>(data, dialogs);
  step->Start();
  mediator->Appear();
  mediator->CloseDialog();
  mediator->Disappear();
  EXPECT_FALSE(step->Completed());  // only the module's hidden event ends it
  dialogs->DialogHiddenEvent.Invoke();
  EXPECT_TRUE(step->Completed());
}

TEST_F(DialogStepTest, ShowUiWaitsItsDelayThenCompletes) {
  auto step = std::make_shared<ShowUiAnimation>(ShowUiAnimation::Data{0.3f}, nullptr, nullptr, host);
  step->Start();
  engine.Step(0.2f);
  EXPECT_FALSE(step->Completed());
  engine.Step(0.2f);
  EXPECT_TRUE(step->Completed());
  auto now = std::make_shared<ShowUiAnimation>(ShowUiAnimation::Data{0}, nullptr, nullptr, host);
  now->Start();
  EXPECT_TRUE(now->Completed());
}

// The HUD is hidden, but the log holds no SHOW_UI action that would bring it up, so waiting could
// go on forever; the step completes inside Start instead.
TEST_F(DialogStepTest, WaitForUiCompletesAtOnceWithoutAShowUiAheadOfIt) {
  ActionManager log;
  log.Start(false);  // keep the actions waiting, not shown
  auto hudObject = Platform::SceneObject::Create("hud");
  auto* hud = hudObject->AddComponent<UIHideManager>();
  hud->IsShown = false;
  log.AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  auto step = std::make_shared<WaitForUI>(Platform::SceneObject::HandleOf(hud), &log, nullptr, host);
  step->Start();
  EXPECT_TRUE(step->Completed());
}

// Here a SHOW_UI action stands ahead of the wait and the HUD is on its way, so the step has
// something to wait for.
TEST_F(DialogStepTest, WaitForUiWaitsUntilTheHudIsShown) {
  ActionManager log;
  log.Start(false);
  auto hudObject = Platform::SceneObject::Create("hud");
  auto* hud = hudObject->AddComponent<UIHideManager>();
  hud->IsShown = false;
  hud->IsShowing = true;
  log.AddAction(std::make_shared<FXAction>(std::any(), FXAction::SHOW_UI, Priority::MINOR));
  log.AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
  auto step = std::make_shared<WaitForUI>(Platform::SceneObject::HandleOf(hud), &log, nullptr, host);
  step->Start();
  engine.Step(0.1f);
  EXPECT_FALSE(step->Completed());
  // The flag is set by hand; the step is checked again after one more engine step, in which it
  // finds the HUD shown.
  hud->IsShown = true;
  engine.Step(0.1f);
  EXPECT_TRUE(step->Completed());
}

}  // namespace
}  // namespace Tillbrook::Game

// ---- which table answers what ----

namespace Tillbrook::Game {
namespace {

struct TableCase {
  // Becomes the suffix of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool overlayTable;   // asked: the overlay table, else the effects table
  bool overlayAction;  // the step is an overlay step, else an effect
  const char* type;
  const char* answer;
};

class EffectTables : public ::testing::TestWithParam<TableCase> {};

// Both kinds of action carry the same dialog data, so the answer depends on the table asked, the
// kind of action and the type string alone.
TEST_P(EffectTables, AnswerTheirOwnKindOfStepAndNothingElse) {
  const TableCase& c = GetParam();
  BaseAction::ActionPtr action;
  if (c.overlayAction)
    action = std::make_shared<OverlayAction>(std::any(ShowDialogAnimation::Data{}), c.type);
  else
    action = std::make_shared<FXAction>(std::any(ShowDialogAnimation::Data{}), c.type, Priority::MINOR);
  // The factories are temporaries that end with this statement; the answer has to stand on its own
  // afterwards.
  AnimationPtr answer = c.overlayTable ? OverlayAnimationFactory().CreateAnimationByAction(action)
                                       : FXAnimationFactory(RoutineHostHandle()).CreateAnimationByAction(action);
  // A table that does not know the step answers with a DummyAnimation, not with null.
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->ClassName(), c.answer);
}

// The first two rows ask the right table. The next two cross table and kind, and the lower-case
// row shows that types are matched by exact letters; these get the dummy.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectTables,
    ::testing::Values(TableCase{"OverlayDialog", true, true, FXAction::SHOW_DIALOG, "ShowDialogAnimation"},
                      TableCase{"EffectDialog", false, false, FXAction::SHOW_DIALOG, "ShowDialogAnimation"},
                      TableCase{"EffectToTheOverlayTable", true, false, FXAction::SHOW_DIALOG, "DummyAnimation"},
                      TableCase{"OverlayStepToTheEffectsTable", false, true, FXAction::SHOW_DIALOG, "DummyAnimation"},
                      TableCase{"TypeInOtherLetterCase", true, true, "show_dialog", "DummyAnimation"},
                      TableCase{"BetHintWithoutItsView", true, true, "BETS_HINT_POPUP", "DummyAnimation"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tillbrook::Game
