/*
 * Tests the start-up of modules frame by frame: when each is prepared, how long it waits for those
 * it depends on, and what happens if one fails. A test adds scripted modules to an App, sets their
 * dependencies, and calls Start, which adds the host; the host prepares the modules at once, and
 * Step then drives the waiting and Init. The modules note the frames in which they were called,
 * the host reports stages and finish frames, and the tests compare the two. The order in which
 * modules are added is the order in which the host visits them, and it affects the timing. The
 * host's module list and completion flag are static, so they are read through the class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "core/BaseAppManager.h"
#include "platform/engine/Log.h"
#include "services/LoadingTracker.h"

using namespace AppTest;
using Corvanta::Core::Structure::BaseAppManager;
using Corvanta::Core::Trackers::LoadingTracker;
using Stage = BaseAppManager::ModuleStage;

namespace {

// The application object of a test: modules as components of the root, then the tracker, then the
// host (whose creation step gathers what is there).
struct App {
  explicit App(World& w) : world(w) { root = Platform::SceneObject::Create("AppManager"); }
  ScriptedModule* Add(const std::string& name) { return root->AddComponent<ScriptedModule>(name); }
  LoadingTracker* AddTracker() {
    tracker = root->AddComponent<LoadingTracker>();
    return tracker;
  }
  // Dependencies have to be set before this call, because preparing the modules and looking for
  // cycles happen inside it. The host is added last so that it finds the modules and the tracker
  // already on the object.
  BaseAppManager* Start() {
    if (!tracker) AddTracker();
    host = root->AddComponent<BaseAppManager>();
    return host;
  }
  World& world;
  std::shared_ptr<Platform::SceneObject> root;
  LoadingTracker* tracker = nullptr;
  BaseAppManager* host = nullptr;
};

}  // namespace

TEST(ModuleHost, PrepareRunsForEveryModuleInListOrderBeforeAnyInit) {
  World w;
  App app(w);
  std::vector<std::string> order;
  auto* a = app.Add("A");
  auto* b = app.Add("B");
  b->deps = {a};
  app.Start();
  // There has been no Step since Start, so these checks show that preparing takes place while the
  // host is created. An initFrame of 0 is the field's starting value and means that Init has not
  // run.
  EXPECT_EQ(a->prepareCalls, 1);
  EXPECT_EQ(b->prepareCalls, 1);
  EXPECT_EQ(app.host->StageOf(a), Stage::Prepared);
  EXPECT_EQ(app.host->StageOf(b), Stage::Prepared);
  ASSERT_EQ(BaseAppManager::modules().size(), 3u);  // A, B, the tracker
  EXPECT_EQ(BaseAppManager::modules()[0], a);
  EXPECT_EQ(BaseAppManager::modules()[1], b);
  EXPECT_EQ(a->initFrame, 0u);
}

// The timing rules: no dependencies (absent or an empty array) begin Init one frame after Prepare;
// dependencies that are ready at the first look give two frames.
TEST(ModuleHost, TimingOfInitAfterPrepare) {
  World w;
  App app(w);
  auto* none = app.Add("NoDependencies");
  auto* empty = app.Add("EmptyArray");
  empty->emptyDependencyArray = true;
  auto* ready = app.Add("DependsOnReady");
  // Both dependencies are listed earlier and become ready in frame P + 1, before the host reaches
  // this module in the same frame. It finds them ready at its first look and begins in P + 2.
  ready->deps = {none, empty};
  app.Start();
  const uint64_t p = none->prepareFrame;
  w.Step(3);
  EXPECT_EQ(none->initFrame, p + 1);
  EXPECT_EQ(empty->initFrame, p + 1);
  EXPECT_EQ(ready->initFrame, p + 2);
  // Init without a routine: started and finished in the same frame.
  const auto frames = app.host->FramesOf(none);
  EXPECT_EQ(frames.initStarted, frames.finished);
}

TEST(ModuleHost, ModuleReadyMidRoutineReleasesDependantsBeforeItFinishes) {
  World w;
  App app(w);
  auto* slow = app.Add("Slow");
  slow->useRoutine = true;
  slow->initFrames = 6;
  // The module marks itself ready after two of its six waits. With Init in frame P + 1 it is ready
  // in P + 3, the dependant begins in P + 4, and the routine ends in P + 7. Being ready, not being
  // finished, is what releases dependants.
  slow->initializeAfterFrames = 2;
  auto* dependant = app.Add("Dependant");
  dependant->deps = {slow};
  app.Start();
  w.Step(10);
  // If the module never became ready this would still be 0, and the frame comparisons below would
  // mean nothing, so the test stops here.
  ASSERT_GT(slow->initializedFrame, 0u);
  EXPECT_EQ(dependant->initFrame, slow->initializedFrame + 1);
  const auto slowFrames = app.host->FramesOf(slow);
  EXPECT_LT(dependant->initFrame, slowFrames.finished);
  EXPECT_EQ(slowFrames.finished, slowFrames.initStarted + 6);
}

TEST(ModuleHost, DependantListedBeforeItsDependencySeesItOneFrameLater) {
  World w;
  App app(w);
  auto* dependant = app.Add("Dependant");
  auto* dep = app.Add("Dependency");
  // The dependant is visited first in each frame. In P + 1 it finds its dependency not ready, in P
  // + 2 it sees the change, and in P + 3 it begins, one frame later than with the opposite order.
  dependant->deps = {dep};
  app.Start();
  w.Step(4);
  // The dependency becomes ready in frame P+1 after the dependant's walk of that frame.
  EXPECT_EQ(dep->initFrame, dep->prepareFrame + 1);
  EXPECT_EQ(dependant->initFrame, dep->initializedFrame + 2);
}

TEST(ModuleHost, ModuleThatNeverInitializesBlocksOnlyItsDependants) {
  World w;
  Platform::LogCapture log;
  App app(w);
  auto* banned = app.Add("Banned");
  banned->neverInitialize = true;
  auto* direct = app.Add("Direct");
  direct->deps = {banned};
  auto* indirect = app.Add("Indirect");
  indirect->deps = {direct};
  auto* free = app.Add("Free");
  auto* afterFree = app.Add("AfterFree");
  afterFree->deps = {free};
  app.Start();
  w.Step(120);
  // Finished says that the start routine has ended, not that the module is usable. Dependants look
  // at the ready flag, so they go on waiting here.
  EXPECT_EQ(app.host->StageOf(banned), Stage::Finished);
  EXPECT_FALSE(banned->IsInitialized());
  EXPECT_TRUE(log.Contains("module init error: Banned"));
  EXPECT_EQ(app.host->StageOf(direct), Stage::Waiting);
  // Nothing is wrong with Direct itself, but it has not begun, so the block passes on to whatever
  // depends on it.
  EXPECT_EQ(app.host->StageOf(indirect), Stage::Waiting);
  EXPECT_EQ(app.host->StageOf(free), Stage::Finished);
  EXPECT_EQ(app.host->StageOf(afterFree), Stage::Finished);
  EXPECT_FALSE(app.tracker->LoadingComplete());
  EXPECT_FALSE(BaseAppManager::IsInitialisingComplete());
}

TEST(ModuleHost, StartUpCompletesWhenEveryModuleHasFinished) {
  World w;
  App app(w);
  auto* a = app.Add("A");
  auto* b = app.Add("B");
  b->deps = {a};
  b->useRoutine = true;
  b->initFrames = 3;
  app.Start();
  // After two frames B has just begun Init and still has three frames to wait, so the start-up
  // cannot be complete.
  w.Step(2);
  EXPECT_FALSE(BaseAppManager::IsInitialisingComplete());
  w.Step(60);
  EXPECT_TRUE(app.tracker->LoadingComplete());
  EXPECT_TRUE(BaseAppManager::IsInitialisingComplete());
  // The tracker is a module as well and counts as the third.
  EXPECT_EQ(app.host->FinishedCount(), 3u);
}

TEST(ModuleHost, ExceptionsStayWithTheirModule) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*arm)(ScriptedModule&);
    const char* logText;
  };
  const Case cases[] = {
      {"Prepare", [](ScriptedModule& m) { m.throwInPrepare = true; }, "Broken.Prepare failed: prepare failed on purpose"},
      {"Init", [](ScriptedModule& m) { m.throwInInit = true; }, "Broken.Init failed: init failed on purpose"},
      {"Routine",
       [](ScriptedModule& m) {
         m.useRoutine = true;
         // The scripted routine throws from within its frame loop. With no frames to wait, the
         // loop would be skipped and the module would become ready instead of failing.
         m.initFrames = 3;
         m.throwInRoutine = true;
       },
       "routine failed on purpose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so that the clock, the preferences and the configuration start
    // from the same state and the log holds messages of this case alone.
    World w;
    Platform::LogCapture log;
    App app(w);
    auto* broken = app.Add("Broken");
    c.arm(*broken);
    auto* dependant = app.Add("NeedsBroken");
    dependant->deps = {broken};
    auto* after = app.Add("After");
    auto* afterDependant = app.Add("AfterDependant");
    afterDependant->deps = {after};
    app.Start();
    w.Step(10);
    EXPECT_TRUE(log.Contains(c.logText));
    if (std::string(c.name) != "Routine") {
      EXPECT_TRUE(log.Contains("stack:"));
    }
    // The check is on what did not happen, so it holds for all three ways of failing. The
    // dependant's initFrame of 0 shows that it was not started.
    EXPECT_NE(app.host->StageOf(broken), Stage::Finished);
    EXPECT_EQ(dependant->initFrame, 0u);
    // The modules added after the broken one run through to the end, including one that has to
    // wait for another, so the host keeps working through its list after an exception.
    EXPECT_EQ(app.host->StageOf(after), Stage::Finished);
    EXPECT_EQ(app.host->StageOf(afterDependant), Stage::Finished);
    EXPECT_EQ(after->prepareCalls, 1);
  }
}

TEST(ModuleHost, NullDependencyIsReportedByNameAndAbandonsTheModule) {
  World w;
  Platform::LogCapture log;
  App app(w);
  auto* unwired = app.Add("Unwired");
  // The list has one entry and that entry is null, which differs from an empty list: an empty one
  // lets the module start in the next frame, this one rules it out for good.
  unwired->deps = {nullptr};
  app.Start();
  w.Step(5);
  EXPECT_TRUE(log.Contains("Unwired has null dependency link!"));
  EXPECT_EQ(app.host->StageOf(unwired), Stage::Abandoned);
  EXPECT_EQ(unwired->initFrame, 0u);
}

// A module that fails or never becomes ready leaves its dependants waiting for ever: the host says
// the start-up cannot complete, once, naming the module and the reason, the moment it knows.
struct FailureCase {
  // Becomes the last part of the test's name, so it must be unique and consist of letters, digits
  // and underscores.
  const char* name;
  void (*arm)(ScriptedModule&);
  // A part of the message that must appear in the host's reason. It names the module and, for
  // exceptions, includes the exception's text.
  const char* reason;
};
class ModuleHostStartUpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ModuleHostStartUpFailure, IsReportedOnceWithTheModuleAndTheReason) {
  World w;
  Platform::LogCapture log;
  App app(w);
  auto* broken = app.Add("Broken");
  GetParam().arm(*broken);
  auto* dependant = app.Add("NeedsBroken");
  dependant->deps = {broken};
  app.Start();  // Prepare runs here, in the creation frame
  std::vector<std::string> later;
  // A failure in Prepare is raised inside Start, before there is anyone to hear it. A late
  // subscriber must therefore also ask StartUpFailed, and the test accepts either no call or one.
  auto sub = app.host->startUpFailed.Subscribe([&](const std::string& r) { later.push_back(r); });
  w.Step(5);
  ASSERT_TRUE(app.host->StartUpFailed());
  EXPECT_NE(app.host->startUpFailure().find(GetParam().reason), std::string::npos) << app.host->startUpFailure();
  EXPECT_TRUE(log.Contains("the start-up cannot complete: " + app.host->startUpFailure()));
  const std::string first = app.host->startUpFailure();
  const size_t raised = later.size();
  EXPECT_LE(raised, 1u);
  // A second report must neither replace the first reason nor raise the event again, so the cause
  // that is shown is the earliest one known.
  app.host->ReportStartUpFailure("a second reason");
  EXPECT_EQ(app.host->startUpFailure(), first) << "the first reason is the one kept";
  EXPECT_EQ(later.size(), raised) << "raised once";
}

INSTANTIATE_TEST_SUITE_P(Host, ModuleHostStartUpFailure,
                         ::testing::Values(FailureCase{"PrepareThrows", [](ScriptedModule& m) { m.throwInPrepare = true; },
                                                       "the module Broken failed to prepare: prepare failed on purpose"},
                                           FailureCase{"InitThrows", [](ScriptedModule& m) { m.throwInInit = true; },
                                                       "the module Broken failed to start: init failed on purpose"},
                                           FailureCase{"NeverReady", [](ScriptedModule& m) { m.neverInitialize = true; },
                                                       "the module Broken finished its start without being ready"},
                                           FailureCase{"NullDependency", [](ScriptedModule& m) { m.deps = {nullptr}; },
                                                       "the module Broken depends on a module that is gone"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the failure cases: modules that merely wait for a dependency for some frames
// must not be taken for a start-up that cannot complete.
TEST(ModuleHost, ASoundStartUpReportsNoFailure) {
  World w;
  App app(w);
  auto* a = app.Add("A");
  app.Add("B")->deps = {a};
  app.Start();
  w.Step(60);
  EXPECT_TRUE(app.tracker->LoadingComplete());
  EXPECT_FALSE(app.host->StartUpFailed()) << app.host->startUpFailure();
}

TEST(ModuleHost, DependencyCycleIsReportedByName) {
  World w;
  Platform::LogCapture log;
  App app(w);
  auto* a = app.Add("Alpha");
  auto* b = app.Add("Beta");
  auto* c = app.Add("Gamma");
  // Each of the three waits for the next and the last for the first, so none can begin. The report
  // is there straight after Start, with no frame needed, and repeats the first name at its end to
  // close the ring.
  a->deps = {b};
  b->deps = {c};
  c->deps = {a};
  app.Start();
  EXPECT_TRUE(log.Contains("dependency cycle: Alpha -> Beta -> Gamma -> Alpha"));
  w.Step(5);
  // Modules in a cycle are reported but not abandoned: they stay in the waiting stage.
  EXPECT_EQ(app.host->StageOf(a), Stage::Waiting);
}

TEST(ModuleHost, ConsoleSwitchLogsInitializedModules) {
  World w;
  Corvanta::Core::Build::BuildConfig config;
  config.console = true;
  // This has to come after the World, whose constructor installs a default configuration with the
  // console off, and before Start, so that the modules begin under the new setting.
  Corvanta::Core::Build::GameConfig::Override(config);
  Platform::LogCapture log;
  App app(w);
  app.Add("Talkative");
  app.Start();
  w.Step(2);
  EXPECT_TRUE(log.Contains("module initialized: Talkative"));
}

// Eighty modules ten levels deep: with dependencies listed first each level starts one frame after the
// one it needs (all finished in frame P + 10); listed the other way round each level costs two
// (P + 19).
TEST(ModuleHost, EightyModulesTenDeepFinishInTheFramesTheTimingImplies) {
  for (bool dependenciesFirst : {true, false}) {
    SCOPED_TRACE(dependenciesFirst ? "dependencies first" : "dependants first");
    World w;
    App app(w);
    constexpr int kLevels = 10, kPer = 8;
    std::vector<std::pair<int, int>> order;
    for (int d = 0; d < kLevels; ++d)
      for (int i = 0; i < kPer; ++i) order.emplace_back(d, i);
    // The pairs are made level by level from the bottom. Reversing them puts the top level first,
    // so each module is listed ahead of the ones it needs.
    if (!dependenciesFirst) std::reverse(order.begin(), order.end());
    std::vector<std::vector<ScriptedModule*>> level(kLevels, std::vector<ScriptedModule*>(kPer));
    for (auto [d, i] : order) level[d][i] = app.Add("M" + std::to_string(d) + "_" + std::to_string(i));
    // Each module needs one to three modules of the level below, picked three places apart and
    // wrapping at eight. Module 5 has 5 % 3 = 2 and so takes the places 5, 0 and 3; the places
    // never repeat within one module.
    for (int d = 1; d < kLevels; ++d)
      for (int i = 0; i < kPer; ++i)
        for (int k = 0; k <= i % 3; ++k) level[d][i]->deps.push_back(level[d - 1][(i + 3 * k) % kPer]);
    app.Start();
    // No frame has passed since Start, so this is the frame of Prepare. The loop below also ends
    // at frame 100, so that modules which get stuck make the test fail and not hang.
    const uint64_t p = w.Frame();
    while (app.host->FinishedCount() < BaseAppManager::modules().size() && w.Frame() < 100) w.Step();
    EXPECT_EQ(w.Frame() - p, dependenciesFirst ? 10u : 19u);
    // Level 0 begins in P + 1 in both runs. Level 9 begins in P + 10 when dependencies come first
    // and in P + 19 otherwise, which gives the totals checked above.
    for (int d = 0; d < kLevels; ++d)
      for (int i = 0; i < kPer; ++i)
        EXPECT_EQ(level[d][i]->initFrame - p,
                  dependenciesFirst ? static_cast<uint64_t>(d + 1) : static_cast<uint64_t>(2 * d + 1));
  }
}

// Sets the flag once the awaited restart has ended, so the test can tell a finished restart from
// one still running. The list is taken by value, as the coroutine may outlive the caller's copy;
// the flag must outlive the coroutine.
Platform::Routine RestartThen(BaseAppManager* host, std::vector<Corvanta::Core::Structure::IAppModule*> modules, bool* ended) {
  co_await host->RestartModules(std::move(modules));
  *ended = true;
}

// Started again mid-run: the modules named are reset together, each waits again for the restarted
// modules it depends on, and the routine ends once all of them have finished; the others stay.
TEST(ModuleHost, RestartModulesStartsTheNamedModulesAgainInTheirDependencyOrder) {
  World w;
  App app(w);
  auto* data = app.Add("Data");
  data->useRoutine = true;
  data->initFrames = 4;
  auto* user = app.Add("UsesData");
  user->deps = {data};
  auto* other = app.Add("Other");
  app.Start();
  w.Step(10);
  ASSERT_TRUE(data->IsInitialized() && user->IsInitialized() && other->IsInitialized());
  EXPECT_EQ(app.host->DependentsOf(data), (std::vector<Corvanta::Core::Structure::IAppModule*>{user}));
  // Remembered so that a second start of the uninvolved module would show up as a different frame.
  const uint64_t otherInit = other->initFrame;
  bool ended = false;
  app.root->AddComponent<Corvanta::Core::Structure::BaseComponent>()->StartRoutine(RestartThen(app.host, {data, user}, &ended));
  // No Step has run, yet both flags are already cleared. If they were reset one after the other
  // over several frames, UsesData could still see the old ready flag of Data and begin too early.
  EXPECT_FALSE(data->IsInitialized());
  EXPECT_FALSE(user->IsInitialized());
  w.Step(12);
  EXPECT_TRUE(ended);
  EXPECT_EQ(data->prepareCalls, 2);
  // Greater than the frame before means the same frame or a later one, so the dependant may not
  // begin ahead of the restarted module becoming ready.
  EXPECT_GT(user->initFrame, data->initializedFrame - 1) << "waits for the restarted data module";
  EXPECT_TRUE(user->IsInitialized());
  EXPECT_EQ(other->initFrame, otherInit);
  EXPECT_EQ(app.host->StageOf(user), Stage::Finished);
}
