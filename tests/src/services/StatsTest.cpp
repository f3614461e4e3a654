// The measured figures and what reads them: the stats collector's frame rate and memory, the
// developer overlay that shows them, the frame-rate records of the system log and the "systemLog"
// event.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../server/ServerRig.h"
#include "core/Preferences.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "services/Stats.h"
#include "services/SystemLogTrackers.h"
#ifdef TILLBROOK_DEV_TOOLS
#include "services/StatsRenderer.h"
#endif

namespace Corvanta::Core::Stats {
namespace {

TEST(StatsCollector, TheRateOfEachQuarterSecondAndTheMeanOfThemAll) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> intervals;  // frames, seconds
    // The time is milliseconds per frame: 0.26 s over 15 frames is 17.3 ms, or 57.7 frames a
    // second. In the last case the second interval gives 5 / 0.26 = 19.23, and the average is
    // (57.69 + 19.23) / 2 = 38.46.
    float current, time, average;
  } cases[] = {
      {"15 frames in 0.26 s", {{15, 0.26}}, 57.7f, 17.3f, 57.7f},
      {"a frame of a whole second", {{1, 1.0}}, 1.0f, 1000.0f, 1.0f},
      {"two intervals", {{15, 0.26}, {5, 0.26}}, 19.23f, 52.0f, 38.46f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new collector for each case, so that the average starts over instead of carrying the rates
    // of the case before.
    StatsCollector collector;
    // Starting at 10 rather than 0 shows that the rates come from time differences, not from the
    // clock's own value.
    collector.Begin(10.0);
    double start = 10.0;
    for (const auto& [frames, seconds] : c.intervals) {
      // The frames are spread evenly and the last lands on the end of the interval. With 15 frames
      // in 0.26 s the 14th comes at about 0.243 s, still inside the quarter second, so only the
      // 15th triggers a measurement.
      for (int i = 1; i <= frames; ++i) collector.Collect(start + seconds * i / frames);
      start += seconds;
    }
    EXPECT_NEAR(StatsData::fps.currentFPS, c.current, 0.05f);
    EXPECT_NEAR(StatsData::fps.time, c.time, 0.05f);
    EXPECT_NEAR(StatsData::fps.avgFPS, c.average, 0.05f);
    EXPECT_GT(StatsData::memoryInfo.sysMemory, 0);
  }
}

// The allocator's totals are read in bytes: a small program's heap can be under a megabyte, but a
// block held is always counted, and what is in use is never more than what is held.
TEST(StatsCollector, TheHeapTotalsCountABlockWhileItIsHeld) {
  constexpr size_t kBlock = 8u << 20;
  const HeapTotals before = ReadHeapTotals();
  auto block = std::make_unique<char[]>(kBlock);
  block[0] = block[kBlock - 1] = 1;  // touched, so that it is not left out
  const HeapTotals held = ReadHeapTotals();
  // At least, not exactly, because the allocator may count more than the bytes asked for.
  EXPECT_GE(held.allocated, before.allocated + kBlock);
  EXPECT_GE(held.reserved, held.allocated);
  EXPECT_EQ(held.unusedReserved, held.reserved - held.allocated);
  block.reset();
  // The block is added on the left rather than subtracted on the right, because the totals are
  // unsigned and a difference below zero would wrap to a huge number.
  EXPECT_LE(ReadHeapTotals().allocated + kBlock, held.allocated) << "a block let go is no longer counted";
}

// Asking the allocator walks its heap: the memory is read at the collector's memory interval, the
// frame rate at every quarter second.
TEST(StatsCollector, TheMemoryIsReadAtItsOwnInterval) {
  StatsCollector collector;
  collector.memoryInterval = 2.0;
  collector.Begin(0);
  // Tells whether this one Collect read the memory: -1 is planted first, a value no reading gives,
  // and any reading replaces it.
  const auto frame = [&](double now) {
    StatsData::memoryUsage = {-1, -1, -1};
    collector.Collect(now);
    return StatsData::memoryUsage.allocatedMemory != -1;
  };
  EXPECT_FALSE(frame(0.1)) << "nothing is measured inside the first quarter second";
  EXPECT_TRUE(frame(0.3)) << "the first measurement reads the memory";
  // A measurement is due, 0.3 s after the last one, but the memory was read only 0.3 s ago and its
  // interval is 2 s.
  EXPECT_FALSE(frame(0.6));
  // One frame in 0.3 s gives 3.33. The measurement before had two frames in 0.3 s, or 6.67, so
  // this figure must be new.
  EXPECT_NEAR(StatsData::fps.currentFPS, 1 / 0.3, 0.01) << "the frame rate is measured all the same";
  // 1.9 s after the reading at 0.3, just short of the interval.
  EXPECT_FALSE(frame(2.2));
  EXPECT_TRUE(frame(2.5)) << "two seconds after the last reading";
  EXPECT_GE(StatsData::memoryUsage.allocatedMemory, 0);
  EXPECT_GE(StatsData::memoryUsage.reservedMemory, StatsData::memoryUsage.allocatedMemory);
#ifdef TILLBROOK_DEV_TOOLS
  EXPECT_EQ(StatsCollector().memoryInterval, StatsCollector::updateInterval) << "the overlay shows every measurement";
#endif
}

TEST(StatsCollector, NothingIsMeasuredInsideTheQuarterSecond) {
  StatsCollector collector;
  collector.Begin(0);
  // Cleared because the field is static and may hold another test's rate; 0 then means that
  // nothing was measured.
  StatsData::fps = {};
  for (int i = 1; i <= 15; ++i) collector.Collect(0.25 * i / 15);
  EXPECT_EQ(StatsData::fps.currentFPS, 0) << "0.25 s is not later than the interval";
  collector.Collect(0.2501);
  // The 15 frames before the limit are not lost: with this one they make 16 over 0.2501 s, about
  // 64 a second.
  EXPECT_NEAR(StatsData::fps.currentFPS, 16 / 0.2501, 0.01);
}

#ifdef TILLBROOK_DEV_TOOLS
using Tillbrook::Game::MemoryPreferencesStore;
using Tillbrook::Game::Preferences;

struct Overlay {
  std::shared_ptr<MemoryPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
  std::shared_ptr<Platform::SceneObject> object;
  StatsRenderer* renderer = nullptr;
  StatsRenderingPrefs* prefs = nullptr;
  explicit Overlay(std::vector<std::pair<const char*, int32_t>> stored = {}) {
    // The store is put in use and filled before the components are made, so they find the stored
    // values as they would at a program start.
    Preferences::Use(store);
    for (const auto& [key, value] : stored) Preferences::SetInt(key, value);
    object = Platform::SceneObject::Create("stats");
    renderer = object->AddComponent<StatsRenderer>();
    renderer->SetEnabled(true);
    prefs = object->AddComponent<StatsRenderingPrefs>();
    prefs->Bind(renderer);
  }
  ~Overlay() {
    // The components go while their store is still in use; only then are the preferences released.
    object.reset();
    Preferences::Use(nullptr);
  }
  // Each line becomes "y|font size|text", with y cut to a whole number, so one comparison covers
  // place, size and wording. The text style is not compared.
  std::vector<std::string> Drawn(float w = 540, float h = 960) const {
    std::vector<std::string> out;
    renderer->OnGUI(w, h, [&](const StatsRenderer::Line& line, const StatsRenderer::TextStyle&) {
      out.push_back(std::to_string(static_cast<int>(line.y)) + "|" + std::to_string(line.fontSize) + "|" + line.text);
    });
    return out;
  }
};

TEST(StatsRenderer, TheStoredSectionsDrawTopDownOneLineHeightApart) {
  Platform::Engine engine;
  // The order is time, current rate, average; 55.04 is shown with one decimal as 55.0.
  StatsData::fps = {17.3f, 57.7f, 55.04f};
  StatsData::memoryInfo = {0, 15872};
  StatsData::memoryUsage = {12, 20, 8};
  const std::string fps = "Time: 17.3, FPS: 57.7, FPS Avg: 55.0";
  const std::string info = "Memory: GPU - 0 MB, RAM - 15872 MB";
  const std::string usage = "Allocated: 12 MB, reserved: 20 MB, unused reserved: 8 MB";
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int32_t>> stored;
    // On this screen the lines stand 48 apart, at 0, 48 and 96. A section that is off leaves no
    // gap: without the frame rate the memory line moves up to 0.
    std::vector<std::string> drawn;
  } cases[] = {
      {"nothing stored", {}, {"0|38|" + fps, "48|38|" + info, "96|38|" + usage}},
      {"the frame rate off", {{StatsRenderingPrefs::FPS_KEY, 0}}, {"0|38|" + info, "48|38|" + usage}},
      {"any number but 1 is off",
       {{StatsRenderingPrefs::MEMORY_INFO_KEY, 7}, {StatsRenderingPrefs::MEMORY_USAGE_KEY, 1}},
       {"0|38|" + fps, "48|38|" + usage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Overlay overlay(c.stored);
    EXPECT_EQ(overlay.Drawn(), c.drawn);
  }
}

TEST(StatsRenderer, TheSwitchesAreStoredTheCameraLineGroupsDigitsAndHiddenDrawsNothing) {
  Platform::Engine engine;
  {
    Overlay overlay;
    overlay.prefs->SetShowMemoryInfo(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Preferences::GetInt(StatsRenderingPrefs::MEMORY_INFO_KEY, -1), 0);
    overlay.prefs->SetGlobalVisible(false);
    EXPECT_TRUE(overlay.Drawn().empty());
    EXPECT_FALSE(overlay.renderer->Visible());
    overlay.prefs->SetGlobalVisible(true);
    // Two lines, not three: showing the overlay again leaves the memory section switched off.
    EXPECT_EQ(overlay.Drawn().size(), 2u);
  }
  StatsDataCameraInfo camera;
  camera.position[0] = 1234.5f;
  camera.position[1] = -2;
  camera.zoom = 0.5f;
  // Thousands are grouped with a comma and two decimals are kept here, while the frame-rate line
  // below writes 1000.0 without grouping.
  EXPECT_EQ(StatsRenderer::CameraText(camera), "Camera Position: 1,234.50, -2.00, Zoom: 0.50");
  StatsDataFPS slow{1000, 1, 1};
  EXPECT_EQ(StatsRenderer::FpsText(slow), "Time: 1000.0, FPS: 1.0, FPS Avg: 1.0");
}

#endif

}  // namespace
}  // namespace Corvanta::Core::Stats

namespace Corvanta::Core::Logs {
namespace {
using Tillbrook::Game::Testing::ServerRig;

TEST(FpsTracker, EverySampleReachesTheServerWithTheCollectorsFiguresAtOnceOrThroughItsCache) {
  for (bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cached" : "sent at once");
    ServerRig rig;
    ASSERT_TRUE(rig.StartAndRegister());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tb_fps_" + std::to_string(getpid()) + (cached ? "_c" : "_d"));
    // Files left by an earlier process with the same id would otherwise be taken for this run's
    // samples.
    std::filesystem::remove_all(folder);
    Corvanta::Core::Stats::StatsData::fps.currentFPS = 42.5f;
    // The first two figures come back in the records: 12, the allocated memory, as currentRam and
    // 30, the reserved, as maxRam.
    Corvanta::Core::Stats::StatsData::memoryUsage = {12, 30, 18};
    auto object = Platform::SceneObject::Create("fps");
    auto* fps = object->AddComponent<FpsTracker>();
    fps->SetServerSource([&rig]() -> Tillbrook::Game::BackendServer* { return rig.server.get(); });
    if (cached) {
      // The cache is named and placed before Prepare; without these two calls the tracker reports
      // that it is not caching.
      fps->SetCacheFile("fps");
      fps->SetDataFolder(folder);
    }
    fps->interval = 0.2f;
    fps->Prepare();
    EXPECT_EQ(fps->caching(), cached);
    (void)fps->Init();
    // Waiting for two records shows that sampling repeats and does not stop after the first.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.standIn->Records("log/fps").size() >= 2; }));
    for (const auto& line : rig.standIn->Records("log/fps")) {
      const auto record = nlohmann::json::parse(line);
      EXPECT_FLOAT_EQ(record["data"]["fps"].get<float>(), 42.5f);
      EXPECT_EQ(record["data"]["currentRam"], 12);
      EXPECT_EQ(record["data"]["maxRam"], 30);
    }
    if (cached) {
      EXPECT_TRUE(std::filesystem::is_directory(folder / "fps")) << "the samples wait in the cache files";
      // Sampling stops first, since a new sample every 0.2 s could keep the count of waiting
      // packages from reaching zero.
      fps->logging = false;
      ASSERT_TRUE(rig.StepUntil([&] { return fps->CachedPackageCount() == 0; })) << "each file goes once the server has it";
    }
    // The tracker is destroyed while the rig it refers to still exists, and the folder is deleted
    // last, when the tracker can no longer write to it.
    Platform::SceneObject::Destroy(object.get());
    rig.Step();
    object.reset();
    std::filesystem::remove_all(folder);
  }
}

TEST(SystemLogsTracker, OneEventPerSceneChangeAndOnePerPeriodWithTheLastFramesRate) {
  Platform::Engine engine;
  engine.Scenes().Register("A", [](Platform::Scene&) {});
  engine.Scenes().Register("B", [](Platform::Scene&) {});
  Platform::Scene* a = engine.Scenes().LoadScene("A");
  ASSERT_NE(a, nullptr);
  // Declared before the object, so the list outlives the tracker whose callback writes to it.
  std::vector<double> sent;
  auto object = Platform::SceneObject::Create("logs");
  auto* tracker = object->AddComponent<SystemLogsTracker>();
  tracker->period = 1.0f;
  tracker->SetSend([&](const Corvanta::Analytics::HACustomEvent& e) {
    ASSERT_EQ(e.name(), "systemLog");
    sent.push_back(std::get<double>(*e.Find("fps")));
  });
  // 45 frames of 0.02 s make 0.9 s, short of the period; the 10 after them reach 1.1 s and pass it
  // once.
  for (int i = 0; i < 45; ++i) engine.Step(0.02f);
  ASSERT_EQ(sent.size(), 0u) << "the first after one period";
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NEAR(sent[0], 50.0, 0.01);
  // The total is now 1.14 s, so no second period is due and the next event can only come from the
  // scene change. This longer frame sets the rate it must report, 1 / 0.04 = 25.
  engine.Step(0.04f);
  Platform::Scene* b = engine.Scenes().LoadScene("B");
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(engine.Scenes().SetActiveScene(b));
  // Loading B and making it active give one event between them, sent without waiting for another
  // frame.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NEAR(sent[1], 25.0, 0.01);
  Platform::SceneObject::Destroy(object.get());
  engine.Step(0.02f);
  // A change of scene would give a third event if the destroyed tracker were still listening.
  ASSERT_TRUE(engine.Scenes().SetActiveScene(a));
  EXPECT_EQ(sent.size(), 2u) << "gone, it hears no more";
}

}  // namespace
}  // namespace Corvanta::Core::Logs
