/*
 * Tests for the small building blocks that the application runs on: routines and delays, command
 * sequences, observable values, a state machine, the touch and scene lock, build settings, scene
 * names and geometry helpers. Tests that depend on frames build a World, act on a component in it,
 * and advance time with Step, so a wait is checked by counting frames and not by sleeping. The
 * rest call their subject directly and read what its callbacks recorded. Small fakes between the
 * tests write down the calls they receive, because the order of callbacks is often the thing being
 * checked. GameConfig and Constants hold process-wide values, so what one test sets there can be
 * seen by a later one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "core/Command.h"
#include "core/Constants.h"
#include "core/EngineExtensions.h"
#include "core/GameConfig.h"
#include "core/ReactiveParameter.h"
#include "core/ReactiveProperty.h"
#include "core/RoutineManager.h"
#include "core/SceneLockManager.h"
#include "core/StateMachine.h"
#include "platform/engine/Log.h"

using namespace AppTest;
using Tillbrook::Game::ProgressCommand;
using Tillbrook::Game::ProgressCommandSequence;
using Tillbrook::Game::RoutineManager;

namespace {

// The coroutine waits the given number of frames and then notes the frame it ended in, so a
// routine of 5 started in frame S records S + 5. The list must outlive the routine, as just its
// pointer is kept. With a null list the routine ends without leaving a trace.
Platform::Routine EndAfterFrames(int frames, std::vector<uint64_t>* ends) {
  for (int i = 0; i < frames; ++i) co_await Platform::NextFrame{};
  if (ends) ends->push_back(Platform::Engine::Current().time().frameCount);
}

// The scene object owns the component, so host is a plain pointer that is valid as long as object
// is. As a member of the derived struct, object is released before the World base takes down its
// clock and engine.
struct RoutineWorld : World {
  RoutineWorld() {
    object = Platform::SceneObject::Create("RoutineManager");
    host = object->AddComponent<RoutineManager>();
  }
  std::shared_ptr<Platform::SceneObject> object;
  RoutineManager* host;
};

}  // namespace

TEST(RoutineManager, DelayInvokeWaitsRealTime) {
  RoutineWorld w;
  // At half speed a wait in scaled time would need about 240 frames of 1/60 s for these two
  // seconds. The checks around frame 120 therefore fail if the delay follows the time scale.
  w.engine.SetTimeScale(0.5f);
  int called = 0;
  w.host->DelayInvoke(2.0f, [&] { ++called; });
  // 119 frames come to about 1.98 s and the two further ones to about 2.02 s. The limit is crossed
  // with a frame to spare on each side, so rounding in the summed float steps cannot flip the
  // result.
  w.Step(119);
  EXPECT_EQ(called, 0);
  w.Step(2);
  EXPECT_EQ(called, 1);
  // No action: the wait runs and ends without effect.
  auto h = w.host->DelayInvoke(0.1f, nullptr);
  // Ten frames are about 0.17 s, enough for the 0.1 s wait to run out.
  w.Step(10);
  EXPECT_FALSE(h.IsRunning());
}

TEST(RoutineManager, StoppedDelayNeverCalls) {
  RoutineWorld w;
  int called = 0;
  auto h = w.host->DelayInvoke(1.0f, [&] { ++called; });
  w.Step(10);
  // The stop comes about 0.17 s into a wait of one second. The 100 frames after it go well past
  // the moment when the action would have been due.
  h.Stop();
  w.Step(100);
  EXPECT_EQ(called, 0);
}

TEST(RoutineManager, RunRoutinesCallsBackOnceWhenTheLastEnds) {
  RoutineWorld w;
  std::vector<uint64_t> ends;
  std::vector<uint64_t> callbacks;
  // All later frame numbers are compared relative to this one, so the test does not depend on the
  // number the engine starts counting from.
  const uint64_t start = w.Frame();
  std::vector<Platform::Routine> routines;
  routines.push_back(EndAfterFrames(5, &ends));
  routines.push_back(EndAfterFrames(2, &ends));
  routines.push_back(EndAfterFrames(9, &ends));
  // The callback must fire once for the whole group, not once per routine, and in the very frame
  // in which the slowest routine ends. One handle per routine comes back, so each can be stopped
  // separately.
  auto handles = w.host->RunRoutinesWithCallback(std::move(routines), [&] { callbacks.push_back(w.Frame()); });
  EXPECT_EQ(handles.size(), 3u);
  w.Step(20);
  ASSERT_EQ(callbacks.size(), 1u);
  EXPECT_EQ(callbacks[0], start + 9);
  // The entries are in order of ending and not of starting: the second routine, with 2 frames,
  // comes first, then the one with 5, then the one with 9.
  EXPECT_EQ(ends, (std::vector<uint64_t>{start + 2, start + 5, start + 9}));
}

TEST(RoutineManager, RunRoutinesWithOneStoppedNeverCallsBackAndEmptyCallsAtOnce) {
  RoutineWorld w;
  int called = 0;
  std::vector<Platform::Routine> routines;
  routines.push_back(EndAfterFrames(3, nullptr));
  routines.push_back(EndAfterFrames(6, nullptr));
  auto handles = w.host->RunRoutinesWithCallback(std::move(routines), [&] { ++called; });
  // A stopped routine does not count as ended. The first routine finishes after 3 frames, but the
  // group stays one short, so the callback is not made however long the engine runs.
  handles[1].Stop();
  w.Step(20);
  EXPECT_EQ(called, 0);
  // With nothing to wait for, the callback runs before the call returns; no Step lies between this
  // line and the check. Callers must be ready for that, for instance by setting up what the
  // callback uses beforehand.
  w.host->RunRoutinesWithCallback({}, [&] { ++called; });
  EXPECT_EQ(called, 1);
}

TEST(RoutineManager, RunRoutineWithCallbackAndHostDestruction) {
  RoutineWorld w;
  int called = 0;
  w.host->RunRoutineWithCallback(EndAfterFrames(2, nullptr), [&] { ++called; });
  w.host->RunRoutineWithCallback(EndAfterFrames(50, nullptr), [&] { ++called; });
  w.Step(3);
  EXPECT_EQ(called, 1);
  // The world still holds its shared pointer to the object, so it is the Destroy call that ends
  // the 50-frame routine, not the last reference going away. The 60 frames that follow would have
  // been enough for it to finish and call back.
  Platform::SceneObject::Destroy(w.object.get());
  w.Step(60);
  EXPECT_EQ(called, 1);
}

namespace {

// A command that counts its runs. Unless it is instant, Execute leaves it unfinished, and the test
// finishes it from outside through Complete or CompletePercents, which lets a sequence be examined
// between two commands.
class StepCommand : public ProgressCommand {
 public:
  explicit StepCommand(std::string name, bool instant = false) : name_(std::move(name)), instant_(instant) {}
  void Execute() override {
    ++executed;
    // Completing here means that the owner of the command is told while its own call to Execute is
    // still on the stack, which is the case the instant sequence test is after.
    if (instant_) Complete();
  }
  std::string Description() const override { return name_; }
  void Destroy() override {
    ++destroyed;
    // The base call must stay: it is what drops the handlers, and the test of Destroy expects the
    // completion event to be empty afterwards.
    ProgressCommand::Destroy();
  }
  int executed = 0, destroyed = 0;

 private:
  std::string name_;
  bool instant_;
};

struct Report {
  float p;
  std::string description;
};

}  // namespace

TEST(Commands, EmptySequenceCompletesInsideExecute) {
  ProgressCommandSequence seq;
  std::vector<std::string> order;
  std::vector<Report> reports;
  seq.OnComplete.Add([&] { order.push_back("complete"); });
  seq.OnProgress.Add([&](float p, const std::string& d, int32_t) {
    order.push_back("progress");
    reports.push_back({p, d});
  });
  seq.Execute();
  // Listeners hear of completion first and of the final progress second. A progress handler that
  // sees 1 can therefore rely on the completion handlers having run.
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "progress"}));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0].p, 1.0f);
  // There is no command whose text could be reported, so the description is blank.
  EXPECT_EQ(reports[0].description, "");
}

TEST(Commands, SequenceSharesProgressAndCompletesOnTheLastCommand) {
  std::vector<std::shared_ptr<StepCommand>> cmds;
  std::vector<std::shared_ptr<ProgressCommand>> list;
  for (int i = 0; i < 4; ++i) {
    cmds.push_back(std::make_shared<StepCommand>("c" + std::to_string(i)));
    // The same objects are kept in two lists: the sequence takes pointers to the base class, while
    // the test needs the derived type to read the counters.
    list.push_back(cmds.back());
  }
  ProgressCommandSequence seq(list);
  std::vector<Report> reports;
  int completed = 0;
  seq.OnProgress.Add([&](float p, const std::string& d, int32_t) { reports.push_back({p, d}); });
  seq.OnComplete.Add([&] { ++completed; });
  seq.Execute();
  EXPECT_EQ(cmds[0]->executed, 1);
  // The position in the sequence is already set while the first command is still running, so it
  // does not depend on the command having had its turn.
  EXPECT_EQ(cmds[1]->CommandIndex, 1);
  cmds[0]->Complete();
  EXPECT_EQ(cmds[1]->executed, 1);
  cmds[1]->CompletePercents(0.5f);
  // Each of the four commands is worth a quarter. One is done and the second is half way, so the
  // total is 0.25 + 0.5 * 0.25 = 0.375.
  EXPECT_FLOAT_EQ(reports.back().p, 0.375f);
  EXPECT_EQ(reports.back().description, "c1");
  // Reaching 1 through percents counts as completing: the total becomes 2 / 4 = 0.5 and the third
  // command is started within this call.
  cmds[1]->CompletePercents(1.0f);
  EXPECT_FLOAT_EQ(reports.back().p, 0.5f);
  EXPECT_EQ(cmds[2]->executed, 1);
  cmds[2]->Complete();
  // The total is now 0.75 + 0.99 / 4 = 0.9975. It must stay below 1, since a report of 1 is
  // reserved for the real end of the sequence.
  cmds[3]->CompletePercents(0.99f);
  EXPECT_EQ(completed, 0);
  for (const auto& r : reports) EXPECT_LT(r.p, 1.0f);
  cmds[3]->Complete();
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(reports.back().p, 1.0f);
}

TEST(Commands, InstantCommandsRunToTheEndInsideExecute) {
  ProgressCommandSequence seq;
  // Each command completes inside its own Execute, so the sequence advances through all three in
  // nested calls. No engine or frame is involved, and the completion must still be raised once and
  // not once per level.
  for (int i = 0; i < 3; ++i) seq.AddCommand(std::make_shared<StepCommand>("i", true));
  int completed = 0;
  seq.OnComplete.Add([&] { ++completed; });
  seq.Execute();
  EXPECT_EQ(completed, 1);
}

TEST(Commands, CompletionComesBeforeTheFinalProgressAndDestroyReachesEveryCommand) {
  StepCommand c("one");
  std::vector<std::string> order;
  c.OnComplete.Add([&] { order.push_back("complete"); });
  // The text tells the final report from earlier ones, so the comparison below also proves that no
  // partial progress was sent before it.
  c.OnProgress.Add([&](float p, const std::string&, int32_t) { order.push_back(p >= 1 ? "progress 1" : "progress"); });
  c.CompletePercents(1.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "progress 1"}));
  c.Destroy();
  EXPECT_EQ(c.OnComplete.Count(), 0u);  // the initial empty handler goes too
  auto a = std::make_shared<StepCommand>("a"), b = std::make_shared<StepCommand>("b");
  ProgressCommandSequence seq({a, b});
  // This starts a, which does not complete on its own, so b is still waiting for its turn when the
  // sequence is destroyed.
  seq.Execute();
  seq.Destroy();
  EXPECT_EQ(a->destroyed, 1);
  EXPECT_EQ(b->destroyed, 1);  // never run, destroyed all the same
  EXPECT_EQ(seq.Count(), 0u);
}

TEST(ReactiveProperty, NotifiesEveryWriteAndHonoursDisposal) {
  Corvanta::ReactiveProperty<int> prop(1);
  std::vector<std::string> log;
  // Declared ahead of the first handler, which captures it by reference, and filled in further
  // down. It has to be set before 3 is written, as the handler then calls through it.
  std::shared_ptr<Corvanta::Subscription<int>> second;
  auto first = prop.Subscribe([&](const int& v) {
    log.push_back("1:" + std::to_string(v));
    if (v == 3) second->Dispose();  // before the second's turn: it is not called in this write
  });
  second = prop.Subscribe([&](const int& v) { log.push_back("2:" + std::to_string(v)); });
  EXPECT_TRUE(log.empty());  // never called at subscription
  prop = 2;
  // Writing the value that is already there notifies again, because the property does not compare
  // old and new. ReactiveParameter, tested below, behaves the other way.
  prop = 2;
  EXPECT_EQ(log, (std::vector<std::string>{"1:2", "2:2", "1:2", "2:2"}));
  log.clear();
  prop = 3;
  EXPECT_EQ(log, (std::vector<std::string>{"1:3"}));
  EXPECT_EQ(prop.SubscriptionCount(), 2u);  // disposed handles stay until the next Subscribe
  auto third = prop.Subscribe([&](const int&) {});
  // The new subscription swept out the disposed second one, so the two that are counted are the
  // first and the third.
  EXPECT_EQ(prop.SubscriptionCount(), 2u);
  // Disposing the property ends its subscriptions but not the property: later writes still store
  // the value, they just reach nobody.
  prop.Dispose();
  EXPECT_TRUE(first->IsDisposed());
  log.clear();
  prop = 9;
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(static_cast<int>(prop), 9);
}

TEST(ReactiveProperty, SelfDisposalDuringNotification) {
  Corvanta::ReactiveProperty<std::string> prop;
  int a = 0, b = 0;
  std::shared_ptr<Corvanta::Subscription<std::string>> self;
  self = prop.Subscribe([&](const std::string&) {
    ++a;
    // The handler ends its own subscription while the property is going through its list. Neither
    // the list nor the neighbour's turn may suffer from that.
    self->Dispose();
  });
  // The returned handle is dropped on purpose. The count of 2 below shows that the property itself
  // keeps the subscription alive, and that no handler is skipped after one that disposed itself.
  prop.Subscribe([&](const std::string&) { ++b; });
  prop = std::string("x");
  prop = std::string("y");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

TEST(ReactiveParameter, RaisesOnlyRealChangesThatPassTheRange) {
  struct Positive : Tillbrook::Game::ReactiveParameter<int> {
    using ReactiveParameter::ReactiveParameter;
    // Zero is allowed and negative numbers are refused. A refused value is dropped without an
    // event, and the old one stays.
    bool CheckRange(const int& v) const override { return v >= 0; }
  };
  Positive p(5);
  std::vector<std::pair<int, int>> changes;
  p.OnValueChange.Add([&](const int& o, const int& n) { changes.emplace_back(o, n); });
  // Of these four writes one raises the event. 5 equals the current value, the first 7 is a change
  // from 5, the second 7 is equal again, and -1 fails the range check.
  p.SetValue(5);
  p.SetValue(7);
  p.SetValue(7);
  p.SetValue(-1);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{5, 7}}));
  EXPECT_EQ(p.Value(), 7);
  // Setting the default replaces the current value, here 7 by 1, without raising the event, so
  // listeners do not learn of it.
  p.SetDefaultValue(1);
  EXPECT_EQ(p.Value(), 1);
  EXPECT_EQ(changes.size(), 1u);
  // After Destroy the parameter still stores values; the handlers are gone, so the list of changes
  // no longer grows.
  p.Destroy();
  p.SetValue(3);
  EXPECT_EQ(p.Value(), 3);
  EXPECT_EQ(changes.size(), 1u);
}

namespace {

// The numbers matter to the tests, since the log entries are built from them: "enter0" is Locked
// and "exit1" is Ready.
enum class ButtonState { Locked = 0, Ready = 1, Complete = 2, JustUnlocked = 3 };

// Writes each hook call to a shared log, with the number of the state at the end and an "r" when a
// reset was asked for. The log is held by reference, so the tests declare it before the machine
// and the states.
struct LoggingState : Tillbrook::Game::BaseState<ButtonState> {
  LoggingState(ButtonState k, std::vector<std::string>& log) : BaseState(k), log_(log) {}
  std::string N() const { return std::to_string(static_cast<int>(Key)); }
  void OnEnterState(bool reset) override {
    // The entry is logged before the base class runs, so anything the base does on entry appears
    // after it in the log.
    log_.push_back("enter" + N() + (reset ? "r" : ""));
    BaseState::OnEnterState(reset);
  }
  void OnExitState() override { log_.push_back("exit" + N()); }
  void OnExitStateByUndo() override { log_.push_back("undoExit" + N()); }
  void OnEnterStateByUndo() override { log_.push_back("undoEnter" + N()); }
  void ResetStateValues() override { log_.push_back("reset" + N()); }
  std::vector<std::string>& log_;
};

}  // namespace

TEST(StateMachine, SwitchingRestartingAndUndo) {
  std::vector<std::string> log;
  Tillbrook::Game::StateMachine<ButtonState, LoggingState> m;
  for (auto k : {ButtonState::Locked, ButtonState::Ready, ButtonState::Complete}) m.Add(std::make_shared<LoggingState>(k, log));
  m.SetState(ButtonState::Locked);
  EXPECT_EQ(log, (std::vector<std::string>{"enter0"}));  // the first switch only enters
  log.clear();
  // The second argument asks for a restart and the third for a reset. Without a restart, switching
  // to the state that is already current does nothing; with one, the state is left and entered
  // again.
  m.SetState(ButtonState::Locked, false, false);
  EXPECT_TRUE(log.empty());
  m.SetState(ButtonState::Locked, true, false);
  EXPECT_EQ(log, (std::vector<std::string>{"exit0", "enter0"}));
  log.clear();
  m.SetState(ButtonState::Ready, false, true);
  EXPECT_EQ(log, (std::vector<std::string>{"exit0", "enter1r", "reset1"}));
  log.clear();
  // Undo has its own pair of hooks, and the ordinary exit and enter are not called. A state that
  // needs work in both directions has to override both pairs.
  m.UndoToState(ButtonState::Locked);
  EXPECT_EQ(log, (std::vector<std::string>{"undoExit1", "undoEnter0"}));
  EXPECT_EQ(m.CurrentState->Key, ButtonState::Locked);
}

TEST(StateMachine, AddKeepsTheFirstAndReleaseLeavesNoCurrentState) {
  std::vector<std::string> log;
  Tillbrook::Game::StateMachine<ButtonState, LoggingState> m;
  auto first = std::make_shared<LoggingState>(ButtonState::Ready, log);
  auto second = std::make_shared<LoggingState>(ButtonState::Ready, log);
  m.Add(first);
  // The key is taken, so the second state is turned away: it does not replace the first and gets
  // no owner.
  m.Add(second);
  EXPECT_EQ(m.GetState(ButtonState::Ready), first);
  EXPECT_EQ(first->Owner(), &m);
  EXPECT_EQ(second->Owner(), nullptr);
  m.SetState(ButtonState::Ready);
  log.clear();
  m.Release();
  EXPECT_EQ(log, (std::vector<std::string>{"reset1"}));  // Destroy resets values, no exit
  EXPECT_EQ(m.CurrentState, nullptr);
  EXPECT_EQ(first->Owner(), nullptr);
  EXPECT_EQ(m.Count(), 0u);
}

namespace {

struct SwitchComponent : Platform::Component {};

// Records what the lock manager shows. An empty message keeps the previous one while an empty
// warning clears the old text, and the checks of SetTextToLocker rely on this difference.
class FakeLocker : public Tillbrook::Game::ISceneLocker {
 public:
  void Show() override { shown = true; }
  void Hide() override { shown = false; }
  void SetText(const std::string& m, const std::string& w) override {
    if (!m.empty()) message = m;
    warning = w;
  }
  bool shown = false;
  std::string message = "initial", warning;
};

// A lock manager with its links set by hand and no module host. The picker and the resource module
// are scripted modules whose start is not run here; the lock tests look at the picker for its
// enabled flag.
struct LockWorld : World {
  LockWorld() {
    root = Platform::SceneObject::Create("AppManager");
    eventSystemObject = Platform::SceneObject::Create("EventSystem", root.get());
    eventSystem = eventSystemObject->AddComponent<SwitchComponent>();
    esm = root->AddComponent<Tillbrook::Game::EventSystemManager>();
    esm->SetEventSystem(eventSystem);
    pick = root->AddComponent<ScriptedModule>("PickController");
    resources = root->AddComponent<ScriptedModule>("ExtensibleResourceManager");
    lock = root->AddComponent<Tillbrook::Game::SceneLockManager>();
    lock->SetResourceModule(resources);
    lock->SetPickController(pick);
    lock->SetEventSystemManager(esm);
    // The factory hands out the address of a member and captures this, so a LockWorld must stay
    // where it was built and not be copied or moved.
    lock->SetLockerFactory([this](Platform::SceneObject&) { return &locker; });
  }
  std::shared_ptr<Platform::SceneObject> root, eventSystemObject;
  SwitchComponent* eventSystem;
  Tillbrook::Game::EventSystemManager* esm;
  ScriptedModule* pick;
  ScriptedModule* resources;
  Tillbrook::Game::SceneLockManager* lock;
  FakeLocker locker;
  // InputOn and InputOff are not opposites: if just one of the two components is switched, both
  // return false. A test therefore notices a half-done lock.
  bool InputOn() const { return eventSystem->enabled() && pick->enabled(); }
  bool InputOff() const { return !eventSystem->enabled() && !pick->enabled(); }
};

}  // namespace

TEST(SceneLockManager, OwnersAndNoCounting) {
  LockWorld w;
  int a = 0, b = 0;
  w.lock->LockTouch(&a);
  w.lock->LockTouch(&b);
  EXPECT_TRUE(w.InputOff());
  // Two owners hold the lock, so releasing one of them leaves touch disabled until the other lets
  // go too.
  w.lock->UnlockTouch(&a);
  EXPECT_TRUE(w.lock->IsLockedTouch());
  w.lock->UnlockTouch(&b);
  EXPECT_FALSE(w.lock->IsLockedTouch());
  EXPECT_TRUE(w.InputOn());
  w.lock->LockTouch(&a);
  // Owners form a set and are not counted. Locking twice with the same owner and unlocking once
  // leaves the lock open, so nested code that needs its own lock must use its own owner.
  w.lock->LockTouch(&a);
  w.lock->UnlockTouch(&a);
  EXPECT_FALSE(w.lock->IsLockedTouch());
  // Unlocking an owner that never locked while nothing is locked: enabled again, still unlocked.
  w.lock->UnlockTouch(&b);
  EXPECT_FALSE(w.lock->IsLockedTouch());
  EXPECT_TRUE(w.InputOn());
}

TEST(SceneLockManager, SceneLockSharesTheModulesOwnEntry) {
  LockWorld w;
  Platform::RoutineHost host;
  // Init is started by hand because this world has no module host. No Step follows, so the locker
  // has to be usable without a frame passing.
  host.Start(w.lock->Init());
  int a = 0;
  // Locking without an owner uses the same entry as LockScene, so UnlockScene releases it even
  // though no scene lock was taken.
  w.lock->LockTouch();
  w.lock->UnlockScene();
  EXPECT_FALSE(w.lock->IsLockedTouch());
  w.lock->LockTouch(&a);
  w.lock->LockScene();
  EXPECT_TRUE(w.locker.shown);
  // The scene lock goes and the locker is hidden, but the entry of owner a is separate and keeps
  // touch disabled.
  w.lock->UnlockScene();
  EXPECT_FALSE(w.locker.shown);
  EXPECT_TRUE(w.lock->IsLockedTouch());
  w.lock->UnlockTouch(&a);
  EXPECT_FALSE(w.lock->IsLockedTouch());
  w.lock->SetTextToLocker("", "careful");
  EXPECT_EQ(w.locker.message, "initial");
  EXPECT_EQ(w.locker.warning, "careful");
  w.lock->SetTextToLocker("waiting", "");
  EXPECT_EQ(w.locker.message, "waiting");
  EXPECT_EQ(w.locker.warning, "");
}

TEST(SceneLockManager, ForceUnlockForgetsEveryOwner) {
  LockWorld w;
  int a = 0, b = 0, c = 0;
  w.lock->LockTouch(&a);
  w.lock->LockTouch(&b);
  w.lock->LockTouch(&c);
  w.lock->ForceUnlockTouch();
  EXPECT_FALSE(w.lock->IsLockedTouch());
  EXPECT_EQ(w.lock->OwnerCount(), 0u);
  // An owner that was forgotten may still unlock later, as its code knows nothing of the forced
  // release. That late call must change nothing.
  w.lock->UnlockTouch(&a);
  EXPECT_FALSE(w.lock->IsLockedTouch());
  EXPECT_TRUE(w.InputOn());
}

TEST(SceneLockManager, MissingPickerIsSkippedAndNotADependency) {
  LockWorld w;
  w.lock->SetPickController(nullptr);
  // The empty link is left out of the list instead of being passed on as null. The module host
  // abandons a module that has a null dependency, so the lock manager would otherwise not start
  // without a picker.
  EXPECT_EQ(w.lock->dependencies().size(), 2u);
  w.lock->LockTouch();
  EXPECT_FALSE(w.eventSystem->enabled());
  EXPECT_TRUE(w.pick->enabled());  // no longer wired: untouched
  w.lock->UnlockTouch();
}

TEST(BuildConfig, DefaultsAndSecrets) {
  using Corvanta::Core::Build::BuildConfig;
  const BuildConfig d;
  EXPECT_EQ(d.resources, Corvanta::Core::Build::AssetPacking::embeded);
  EXPECT_FALSE(d.realPayments);
  EXPECT_FALSE(d.adminPanel);
  EXPECT_FALSE(d.console);
  EXPECT_FALSE(d.productionAnalytics);
  EXPECT_EQ(d.ironSourceAppId, "3c7e1d0b2");
  EXPECT_EQ(d.version, "0.0.1");
  Platform::LogCapture log;
  bool ok = false;
  // One record covers several cases: known fields, a field of the wrong type, an unknown field,
  // and two secrets. It still counts as read, so a single odd field does not discard the rest.
  const auto c = BuildConfig::FromJson(
      R"({"target":1,"console":true,"version":"1.2.3","keystoreName":"k.jks","storePassword":"hunter2","backendSecretKey":"s3cr3t","unknown":5,"fps":"yes"})",
      &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(c.target, Corvanta::Core::Build::Target::android);
  EXPECT_TRUE(c.console);
  EXPECT_EQ(c.version, "1.2.3");
  EXPECT_FALSE(c.fps);  // wrong type: default kept
  // The key is not taken from the record even when it is there. It comes from the environment, as
  // the signing key test shows.
  EXPECT_TRUE(c.backendSecretKey.empty());
  EXPECT_TRUE(log.Contains("storePassword"));
  // The log may name the offending field but must not contain its value, so each captured line is
  // searched for both values.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find("hunter2"), std::string::npos);
    EXPECT_EQ(line.message.find("s3cr3t"), std::string::npos);
  }
  const std::string stored = c.ToJson();
  EXPECT_EQ(stored.find("storePassword"), std::string::npos);
  EXPECT_EQ(stored.find("backendSecretKey"), std::string::npos);
}

// Our default server addresses are encrypted: a build that leaves one unset must not send the
// player's requests or system logs in clear.
TEST(BuildConfig, NoDefaultAddressIsPlainHttp) {
  const Corvanta::Core::Build::BuildConfig d;
  for (const std::string* url : {&d.serverUrl, &d.analyticsUrl, &d.systemLogUrl}) {
    if (url->empty()) continue;
    // With a start position of 0, rfind can match just at the beginning, which makes this a prefix
    // check.
    EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
  }
}

TEST(BuildConfig, SigningKeyComesFromTheDeploymentSetting) {
  ::setenv("TILLBROOK_BACKEND_SECRET_KEY", "test-key", 1);
  // A folder that does not exist means there is no stored record, so the key can come from nowhere
  // but the environment variable.
  Corvanta::Core::Build::GameConfig::SetResourcesFolder("/nonexistent-folder");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().backendSecretKey, "test-key");
  EXPECT_EQ(Corvanta::Core::Build::GameConfig::buildConfig().version, "0.0.1");  // no record: defaults
  ::unsetenv("TILLBROOK_BACKEND_SECRET_KEY");
  Corvanta::Core::Build::GameConfig::SetResourcesFolder("");
  // The variable has been removed and the folder set again, so an empty result shows that the key
  // from the first read was not kept.
  EXPECT_TRUE(Corvanta::Core::Build::GameConfig::buildConfig().backendSecretKey.empty());
  // A name that climbs out of the resources folder yields no text.
  EXPECT_FALSE(Corvanta::Core::Build::GameConfig::ReadResourceText("../etc/passwd").has_value());
}

TEST(Constants, ScenePredicatesAndPaths) {
  namespace C = Tillbrook::Game::Constants;
  // The bare name is refused although the full scene name ends with it, so the predicate is not a
  // match on the ending.
  EXPECT_FALSE(C::Scenes::IsMapScene("LevelMap"));
  EXPECT_TRUE(C::Scenes::IsMapScene("RadevoLevelMap"));
  EXPECT_FALSE(C::Scenes::IsGameScene("DicesScene"));
  EXPECT_TRUE(C::Scenes::IsGameScene("PvpGameScene"));
  EXPECT_EQ(C::Scenes::GetActualGameSceneName(), "RadevoGameScene");
  EXPECT_EQ(C::Platform::GetPlatformString(), "none");
  EXPECT_EQ(Corvanta::Core::Utils::Constants::Platform::GetPlatformString(), "none");
  C::Path::SetPersistentDataPath("/data");
  // The paths end with a slash, so a file name can be appended directly.
  EXPECT_EQ(C::Path::UserCachePath(), "/data/Cache/");
  EXPECT_EQ(C::Path::UserRepositoryBackupPath(), "/data/UserDataBackup/");
}

TEST(EngineExtensions, CornersRectsAndChildren) {
  World w;
  using Tillbrook::Game::EngineExtensions;
  using Tillbrook::Game::RectTransformExtensions;
  auto node = Platform::SceneObject::Create("Rect");
  const auto c = EngineExtensions::Get2DVertexWorldPositions(node->transform(), 100, 50);
  // The corners run counter-clockwise from the top right. For 100 by 50 around the origin they lie
  // at half the size, 50 and 25, to each side.
  EXPECT_EQ(c[0], (Platform::Vector3{50, 25, 0}));
  EXPECT_EQ(c[1], (Platform::Vector3{-50, 25, 0}));
  EXPECT_EQ(c[2], (Platform::Vector3{-50, -25, 0}));
  EXPECT_EQ(c[3], (Platform::Vector3{50, -25, 0}));
  const auto corners = RectTransformExtensions::WorldCorners(node->transform(), 100, 50);
  // The rectangle is given by its lowest corner and its size: x from -50 to 50 and y from -25 to
  // 25 become -50, -25, 100, 50.
  EXPECT_EQ(RectTransformExtensions::GetWorldRect(corners), (Tillbrook::Game::Rect{-50, -25, 100, 50}));
  // Missing corners give an empty rectangle, and the projection is not needed for that. Such a
  // rectangle does not count as visible.
  const auto screen = RectTransformExtensions::GetScreenRect(nullptr, {});
  EXPECT_EQ(screen, Tillbrook::Game::Rect{});
  EXPECT_FALSE(RectTransformExtensions::VisibleByCamera(screen, 1080, 1920));
  // Stands in for a camera by moving the world origin to the middle of a 1080 by 1920 screen. The
  // corners land at x 490 to 590 and y 935 to 985, well inside.
  auto toScreen = [](Platform::Vector3 p) { return Platform::Vector3{p.x + 540, p.y + 960, 0}; };
  EXPECT_TRUE(RectTransformExtensions::VisibleByCamera(RectTransformExtensions::GetScreenRect(&corners, toScreen), 1080, 1920));
  EngineExtensions::DestroyChildren(nullptr);
  EngineExtensions::DestroyChildren(node.get());
  Platform::SceneObject::Create("a", node.get());
  Platform::SceneObject::Create("b", node.get());
  EngineExtensions::DestroyChildren(node.get());
  // The children are counted after a frame has run, so the test does not require them to be gone
  // the moment DestroyChildren returns.
  w.Step();
  EXPECT_EQ(node->childCount(), 0u);
}

TEST(EngineExtensions, ParticleSprites) {
  // Provides the four operations this test offers to SetSprites in place of a particle system.
  // RemoveSprite moves later entries down by one, so removal by rising index would skip some.
  struct Sheet {
    std::vector<int> sprites;
    size_t SpriteCount() const { return sprites.size(); }
    void RemoveSprite(size_t i) { sprites.erase(sprites.begin() + static_cast<std::ptrdiff_t>(i)); }
    void AddSprite(int s) { sprites.push_back(s); }
    bool HasSprite(int s) const { return std::find(sprites.begin(), sprites.end(), s) != sprites.end(); }
  } sheet{{1, 2}};
  // The old sprites 1 and 2 are removed first, and the repeated 3 is added once, which leaves 3
  // and 4.
  Tillbrook::Game::EngineExtensions::SetSprites(sheet, std::vector<int>{3, 3, 4});
  EXPECT_EQ(sheet.sprites, (std::vector<int>{3, 4}));
  Tillbrook::Game::EngineExtensions::SetSprites(sheet, std::vector<int>{});
  EXPECT_TRUE(sheet.sprites.empty());
}
