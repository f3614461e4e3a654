/*
 * Runs a loading tracker beside scripted modules in a simulated world and checks the weighted
 * progress it reports, the states it logs and the JSON records it caches. TrackedApp collects
 * modules and weights; its Start hands the weights to the tracker, listens to its progress and
 * adds the app host last. Nothing advances by itself after that: the tests step the world frame by
 * frame, and the tracker's callback fills the list that the assertions read. Modules therefore
 * have to be added and scripted before Start.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BaseAppManager.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "services/LoadingTracker.h"
#include "src/core/AppTestSupport.h"

using namespace AppTest;
using Corvanta::Core::Structure::BaseAppManager;
using Corvanta::Core::Trackers::LoadingTracker;

namespace {

// One app with its own data folder. The root owns the components, so tracker, host and the
// pointers from Add dangle once root is gone; tracker and host stay null until Start.
struct TrackedApp {
  explicit TrackedApp(World& w) : world(w) {
    static int n = 0;
    folder = std::filesystem::temp_directory_path() / ("tb_loading_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    // A killed run may have left a folder under the same process id, and its contents would mix
    // with the new ones.
    std::filesystem::remove_all(folder);
    root = Platform::SceneObject::Create("AppManager");
  }
  ~TrackedApp() {
    root.reset();
    std::filesystem::remove_all(folder);
  }
  // Only remembers the weight; the tracker learns it in Start, so a module added later would have
  // no entry in the map.
  ScriptedModule* Add(const std::string& name, float weight) {
    weights.emplace_back(name, weight);
    return root->AddComponent<ScriptedModule>(name);
  }
  void Start() {
    tracker = root->AddComponent<LoadingTracker>();
    tracker->SetDataFolder(folder);
    // The tracker is itself one of the app's modules. A weight of 0 gives it an entry without
    // adding to the progress, so the tests' own weights make up the sum.
    tracker->modulesLoadingConfig.Map()["LoadingTracker"] = 0;
    for (auto& [n, wgt] : weights) tracker->modulesLoadingConfig.Map()[n] = wgt;
    // The callback holds this, so a TrackedApp must not be copied or moved after Start.
    tracker->OnLoading.Add([this](float p) { progress.push_back(p); });
    // The host comes last, so modules, weights and the listener are in place before it exists.
    host = root->AddComponent<BaseAppManager>();
  }
  // Steps until the next progress change; false when none came within the limit.
  bool StepToNextTick(int limit = 60) {
    // Counts callbacks, not differences in value: a tick that reports the same number again also
    // ends the wait.
    const size_t before = progress.size();
    for (int i = 0; i < limit; ++i) {
      world.Step();
      if (progress.size() > before) return true;
    }
    return false;
  }
  World& world;
  std::filesystem::path folder;
  std::shared_ptr<Platform::SceneObject> root;
  std::vector<std::pair<std::string, float>> weights;
  LoadingTracker* tracker = nullptr;
  BaseAppManager* host = nullptr;
  std::vector<float> progress;
};

// Makes a module that stays unfinished for a whole test: 100000 frames exceed every loop here, and
// zero progress per frame keeps the percent as set.
ScriptedModule* LoadingTrackerLong(ScriptedModule* m, float percent) {
  m->useRoutine = true;
  m->initFrames = 100000;
  m->progressPerFrame = 0;
  m->SetLoadedPercent(percent);
  return m;
}

}  // namespace

TEST(LoadingTracker, ProgressCountsEveryModuleInProgressAtATick) {
  World w;
  TrackedApp app(w);
  auto* done = app.Add("Done", 0.2f);
  LoadingTrackerLong(app.Add("Half", 0.5f), 0.5f);
  LoadingTrackerLong(app.Add("Quarter", 0.3f), 0.25f);
  app.Start();
  ASSERT_TRUE(app.StepToNextTick());
  EXPECT_TRUE(done->IsInitialized());
  // Finished share 0.2, plus 0.5 * 0.5 and 0.25 * 0.3 of the two still running.
  EXPECT_NEAR(app.progress.back(), 0.2f + 0.25f + 0.075f, 1e-6);
  EXPECT_NEAR(app.tracker->state().progress, app.progress.back(), 1e-9);
  EXPECT_FALSE(app.tracker->LoadingComplete());
}

TEST(LoadingTracker, ModuleFinishingBetweenTicksBringsItsWholeShare) {
  World w;
  TrackedApp app(w);
  auto* m = app.Add("Finisher", 0.6f);
  m->useRoutine = true;
  m->initFrames = 40;            // ends between the first and the second tick
  m->initializeAfterFrames = 5;  // ready long before it finishes: counts nothing until then
  LoadingTrackerLong(app.Add("Other", 0.4f), 0.5f);
  app.Start();
  ASSERT_TRUE(app.StepToNextTick());
  EXPECT_TRUE(m->IsInitialized());
  // Finisher is initialized but still running, so its 0.6 is left out and Other alone gives 0.2.
  // The next tick adds the full 0.6, making 0.8.
  EXPECT_NEAR(app.progress.back(), 0.5f * 0.4f, 1e-6);
  ASSERT_TRUE(app.StepToNextTick());
  EXPECT_NEAR(app.progress.back(), 0.6f + 0.2f, 1e-6);
}

TEST(LoadingTracker, LastModuleFinishingLogsThePreviousProgressThenOne) {
  World w;
  TrackedApp app(w);
  auto* m = app.Add("Only", 1.0f);
  m->useRoutine = true;
  m->initFrames = 40;
  m->progressPerFrame = 0.01f;
  app.Start();
  // The bound turns a loading that never completes into a failed assertion instead of a hang.
  for (int i = 0; i < 120 && !app.tracker->LoadingComplete(); ++i) w.Step();
  ASSERT_TRUE(app.tracker->LoadingComplete());
  const auto logged = app.tracker->LoggedStates();
  ASSERT_GE(logged.size(), 3u);
  const auto& last = logged[logged.size() - 1];
  const auto& beforeLast = logged[logged.size() - 2];
  const auto& previousTick = logged[logged.size() - 3];
  EXPECT_FLOAT_EQ(last.progress, 1.0f);
  // Completion logs two records in a row: a log ending in 0.2, 0.2, 1 would pass.
  EXPECT_FLOAT_EQ(beforeLast.progress, previousTick.progress);
  EXPECT_LT(beforeLast.progress, 1.0f);
  EXPECT_FLOAT_EQ(last.modules.at("Only"), 1.0f);
  EXPECT_FALSE(app.tracker->logging);
}

TEST(LoadingTracker, AllWeightsZeroStayAtZeroThenJumpToOne) {
  World w;
  TrackedApp app(w);
  for (int i = 0; i < 3; ++i) {
    auto* m = app.Add("M" + std::to_string(i), 0.0f);
    m->useRoutine = true;
    m->initFrames = 20 + 20 * i;
    m->progressPerFrame = 0.02f;
  }
  app.Start();
  for (int i = 0; i < 200 && !app.tracker->LoadingComplete(); ++i) w.Step();
  ASSERT_TRUE(app.tracker->LoadingComplete());
  ASSERT_GE(app.progress.size(), 2u);
  // The last entry is the jump to 1 and is left out.
  for (size_t i = 0; i + 1 < app.progress.size(); ++i) EXPECT_FLOAT_EQ(app.progress[i], 0.0f);
  EXPECT_FLOAT_EQ(app.progress.back(), 1.0f);
}

TEST(LoadingTracker, FirstRecordHasEveryModuleAtZeroAndAGuid) {
  World w;
  TrackedApp app(w);
  LoadingTrackerLong(app.Add("Slow", 1.0f), 0.1f);
  app.Start();
  w.Step();
  const auto logged = app.tracker->LoggedStates();
  ASSERT_EQ(logged.size(), 1u);
  const auto& first = logged[0];
  EXPECT_FLOAT_EQ(first.progress, 0.0f);
  ASSERT_EQ(first.modules.size(), 2u);  // Slow and the tracker; the tracker finished in this frame
  EXPECT_FLOAT_EQ(first.modules.at("Slow"), 0.0f);
  EXPECT_TRUE(Platform::IsGuidText(first.loadingId));
  EXPECT_EQ(first.loadingId.size(), 36u);
  EXPECT_EQ(first.loadingId, app.tracker->state().loadingId);
}

TEST(LoadingTracker, DurationsCountFromInitNotFromStartUp) {
  World w;
  TrackedApp app(w);
  auto* dep = app.Add("Dep", 0.5f);
  dep->useRoutine = true;
  dep->initFrames = 5;
  auto* m = app.Add("Late", 0.5f);
  // Late waits for Dep's 5 frames before its own 2. Counted from start-up, its duration would
  // include Dep's 80 ms on top of its 32 ms.
  m->deps = {dep};
  m->useRoutine = true;
  m->initFrames = 2;
  app.Start();
  for (int i = 0; i < 120 && !app.tracker->LoadingComplete(); ++i) w.Step();
  ASSERT_TRUE(app.tracker->LoadingComplete());
  const auto& durations = app.tracker->state().durations;
  // The world's clock moves 16 ms a frame.
  EXPECT_EQ(durations.at("Late"), 2 * 16);
  EXPECT_EQ(durations.at("Dep"), 5 * 16);
}

TEST(LoadingTracker, MissingWeightCountsZeroWithOneWarning) {
  World w;
  Platform::LogCapture log;
  TrackedApp app(w);
  // Added past app.Add, so Start puts no weight for it into the map.
  auto* m = app.root->AddComponent<ScriptedModule>("Unlisted");
  m->useRoutine = true;
  m->initFrames = 3;
  LoadingTrackerLong(app.Add("Listed", 1.0f), 0.5f);
  app.Start();
  ASSERT_TRUE(app.StepToNextTick());
  // A second tick works out the sum again with Unlisted in it; the warning must still appear a
  // single time.
  ASSERT_TRUE(app.StepToNextTick());
  EXPECT_NEAR(app.progress.back(), 0.5f, 1e-6);
  size_t warnings = 0;
  for (const auto& line : log.Lines())
    if (line.message.find("Unlisted has no entry in the loading weight map") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
}

TEST(LoadingTracker, RecordsGoToTheLoadingCacheAsJson) {
  World w;
  TrackedApp app(w);
  app.Add("A", 1.0f);
  app.Start();
  for (int i = 0; i < 60 && !app.tracker->LoadingComplete(); ++i) w.Step();
  // Waits for the engine's tasks, then gives the main loop one more frame before the cached
  // records are read.
  w.engine.Tasks().WaitIdle();
  w.Step();
  EXPECT_TRUE(app.tracker->caching());
  const auto records = app.tracker->CachedRecords();
  ASSERT_FALSE(records.empty());
  const auto j = nlohmann::json::parse(records.back());
  EXPECT_EQ(j.at("data").at("progress").get<double>(), 1.0);
  EXPECT_EQ(j.at("data").at("modules").at("A").get<double>(), 1.0);
  EXPECT_TRUE(j.at("context").contains("connectionType"));
  EXPECT_EQ(j.at("platform"), "ios");
}

TEST(ModulesLoadingConfig, InitSharesWhatIsMissingAmongEmptyEntries) {
  World w;
  auto root = Platform::SceneObject::Create("Modules");
  auto* a = root->AddComponent<ScriptedModule>("A");
  auto* b = root->AddComponent<ScriptedModule>("B");
  auto* c = root->AddComponent<ScriptedModule>("C");
  Corvanta::Core::ResourceManagement::ModulesLoadingConfig config;
  config.Map()["A"] = 0.4f;
  // A keeps its 0.4; the missing 0.6 is split between B and C, 0.3 each.
  config.Init({a, b, c});
  EXPECT_FLOAT_EQ(config.Map()["A"], 0.4f);
  EXPECT_FLOAT_EQ(config.Map()["B"], 0.3f);
  EXPECT_FLOAT_EQ(config.Map()["C"], 0.3f);
}

TEST(LoadingTracker, RecordsKeepTheOrderTheyWereLoggedIn) {
  World w;
  TrackedApp app(w);
  for (int i = 0; i < 4; ++i) {
    auto* m = app.Add("M" + std::to_string(i), 0.25f);
    m->useRoutine = true;
    // The modules end after 30, 60, 90 and 120 frames, so the log gets differing values whose
    // order can be checked.
    m->initFrames = 30 * (i + 1);
    m->progressPerFrame = 0.005f;
  }
  app.Start();
  for (int i = 0; i < 400 && !app.tracker->LoadingComplete(); ++i) w.Step();
  ASSERT_TRUE(app.tracker->LoadingComplete());
  w.engine.Tasks().WaitIdle();
  w.Step();
  const auto records = app.tracker->CachedRecords();
  const auto logged = app.tracker->LoggedStates();
  ASSERT_EQ(records.size(), logged.size());
  for (size_t i = 0; i < records.size(); ++i)
    EXPECT_FLOAT_EQ(nlohmann::json::parse(records[i]).at("data").at("progress").get<float>(), logged[i].progress) << i;
}
