// The whole start-up, headless, against the packaged data of the build: the loading screen comes up,
// every module starts, the first screen appears and the loading screen goes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "app/AppManager.h"
#include "app/PreloadManager.h"
#include "app/StartGame.h"
#include "app/StartScenesLoader.h"
#include "core/BaseAppManager.h"
#include "core/IAppModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Display.h"
#include "resources/Asset.h"
#include "resources/AssetDecoder.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/BaseScreen.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/Preloader.h"
#include "ui/framework/ScreenManager.h"

namespace {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = fs::temp_directory_path() / ("tillbrook-startup-" + std::to_string(std::random_device{}()));
    fs::create_directories(dataDir);
    prefs = Platform::Prefs::OpenInMemory();
    options.headless = true;
    options.printStartUp = false;
    options.openDisplay = false;
    options.assetsDir = std::string(TB_BINARY_DIR) + "/src/assets";
    options.dataDir = dataDir.string();
    options.prefs = prefs.get();
  }
  void TearDown() override {
    game.reset();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  // Runs frames until start-up is complete (or the limit); answers the frames it took.
  int RunStartUp(int limit = 60 * 30) {
    for (int i = 0; i < limit; ++i) {
      engine.Step(1.0f / 60.0f);
      if (game->IsStartUpComplete()) return i + 1;
    }
    return -1;
  }

  Platform::Engine engine;
  fs::path dataDir;
  std::unique_ptr<Platform::Prefs> prefs;
  GameStartOptions options;
  std::unique_ptr<GameSession> game;
};

TEST_F(StartUpTest, TheGameStartsToTheFirstScreenHeadless) {
  ASSERT_TRUE(fs::exists(options.assetsDir + "/Bundles/description.json")) << "the packaged data of the build";
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  ASSERT_TRUE(AppManager::preloadManager) << "the loading screen's module is up from the first frame";
  ASSERT_NE(AppManager::preloadManager->CurrentPreloader(), nullptr);
  EXPECT_TRUE(AppManager::preloadManager->CurrentPreloader()->gameObject().activeInHierarchy());

  const int frames = RunStartUp();
  ASSERT_GT(frames, 0) << "start-up did not complete";

  size_t alive = 0;
  for (const auto& handle : AppManager::managers) {
    // The loading screen's module has removed itself; every other module is initialized.
    auto* module = handle.get();
    if (!module) continue;
    ++alive;
    EXPECT_TRUE(module->IsInitialized()) << module->analyticsName();
  }
  EXPECT_EQ(alive + 1, AppManager::managers.size()) << "all but the loading screen's module remain";
  EXPECT_FALSE(AppManager::preloadManager) << "the loading screen is gone";
  ASSERT_TRUE(AppManager::ScreenManager);
  // A new player's first start goes straight into a round of the first level.
  EXPECT_EQ(AppManager::ScreenManager->ActiveScene().value_or(""), "RadevoGameScene");
  ASSERT_NE(AppManager::ScreenManager->ActiveScreen(), nullptr);
  EXPECT_TRUE(AppManager::ScreenManager->ActiveScreen()->Initialized());
  EXPECT_EQ(game->firstScreenName(), "RadevoGameScene");

  size_t loadingComplete = 0, textureFormats = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents()) {
    if (e.name() == "loadingComplete") ++loadingComplete;
    if (e.name() == "supportsTextureFormat") ++textureFormats;
  }
  EXPECT_EQ(loadingComplete, 1u);
  EXPECT_EQ(textureFormats, 1u);
  EXPECT_TRUE(Corvanta::Core::Structure::BaseAppManager::IsInitialisingComplete());
}

}  // namespace

namespace {

// The game asks for no consent: the new-player view is a new player's, for his first launches
// only; from the launch counted 5 on, the regular view. The count goes up by one each launch.
TEST_F(StartUpTest, TheNewPlayersLoadingViewIsForTheFirstLaunchesOnly) {
  const struct {
    int32_t launches;
    bool newPlayerView;
  } kCases[] = {{0, true}, {1, true}, {4, true}, {5, false}, {12, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE("launch_number " + std::to_string(c.launches));
    ASSERT_TRUE(prefs->SetInt(PreloadManager::LAUNCH_NUMBER_KEY, c.launches).ok());
    game = StartGame(engine, options);
    ASSERT_TRUE(game);
    ASSERT_TRUE(AppManager::preloadManager);
    EXPECT_EQ(AppManager::preloadManager->IsNewPlayerView(), c.newPlayerView);
    ASSERT_GT(RunStartUp(), 0);
    EXPECT_EQ(prefs->GetInt(PreloadManager::LAUNCH_NUMBER_KEY), c.launches + 1);
    game.reset();
  }
}

TEST_F(StartUpTest, HeadlessItPrintsTheStartUp) {
  options.printStartUp = true;
  testing::internal::CaptureStdout();
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  const int frames = RunStartUp();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_GT(frames, 0);
  for (const char* line :
       {"start-up: DataManager initializing", "start-up: StartScenesLoader finished", "loading: 100%", "loading screen: hidden",
        "loading screen: new-player view with its bar", "screen: RadevoGameScene active", "start-up: loadingComplete sent"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
}

}  // namespace

namespace {

// Where a display exists the game draws in a window; the test run's video driver is offscreen, so
// this is the window path without a screen.
TEST_F(StartUpTest, InAWindowTheLoadingScreenAndTheFirstScreenAreDrawn) {
  options.headless = false;
  options.openDisplay = true;
  // The first start's consent prompt is agreed at once (the tap on it is tested on its own).
  options.consentAnswer = "agree";
  options.window.width = 270;
  options.window.height = 480;
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  ASSERT_NE(game->display(), nullptr);
  const int frames = RunStartUp();
  ASSERT_GT(frames, 0);
  EXPECT_GE(game->display()->renderer().stats().frames, static_cast<uint64_t>(frames));
  EXPECT_GT(game->display()->renderer().stats().graphics, 0u) << "the first screen drew something";
  EXPECT_EQ(game->firstScreenName(), "RadevoGameScene");
}

// Every packaged configuration whose class the started game knows reads from the tape of its text
// to the values and the warnings the general parser's tree of it gives.
TEST_F(StartUpTest, EveryPackagedConfigurationReadsFromItsTextAsFromItsTree) {
  namespace RM = Corvanta::Core::ResourceManagement;
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  ASSERT_GT(RunStartUp(), 0) << "start-up did not complete";
  const auto messages = [](const Platform::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) out.push_back(line.area + " " + line.message);
    return out;
  };
  int compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TB_SOURCE_DIR) / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::ordered_json tree = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!tree.is_object()) continue;
    const auto type = tree.find("$type");
    if (type == tree.end() || !type->is_string() || !RM::IsConfigClassKnown(type->get<std::string>())) continue;
    SCOPED_TRACE(entry.path().string());
    std::shared_ptr<RM::BaseConfigAsset> fromTape, fromTree;
    std::vector<std::string> tapeLog, treeLog;
    {
      Platform::LogCapture log;
      std::string error;
      fromTape = std::dynamic_pointer_cast<RM::BaseConfigAsset>(
          RM::DecodeAsset(entry.path().filename().string(), text, RM::AssetKind::Config, "GameConfigs", error));
      tapeLog = messages(log);
    }
    ASSERT_TRUE(fromTape);
    ASSERT_EQ(dynamic_cast<RM::UnresolvedConfigAsset*>(fromTape.get()), nullptr);
    {
      Platform::LogCapture log;
      fromTree = RM::MakeConfig(type->get<std::string>());
      ASSERT_TRUE(fromTree);
      fromTree->name = fromTape->name;
      fromTree->LoadFromJson(tree);
      treeLog = messages(log);
    }
    EXPECT_EQ(fromTape->ToJsonText(), fromTree->ToJsonText());
    EXPECT_EQ(tapeLog, treeLog);
    ++compared;
  }
  EXPECT_GT(compared, 60);
}

TEST_F(StartUpTest, APlayerWhoHasCompletedALevelStartsOnTheMap) {
  // The profile as the preferences keep it; every member not given keeps its default.
  ASSERT_TRUE(prefs->SetString("UserProfile1", R"({"Id":1,"completeLevelsAmount":3,"coins":900})").ok());
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  ASSERT_GT(RunStartUp(), 0);
  EXPECT_EQ(game->firstScreenName(), "RadevoLevelMap");
}

}  // namespace

namespace {

// A start-up that cannot complete says why as soon as it knows, instead of showing the loading
// screen for ever: here the main bundle of the packaged data is damaged.
TEST_F(StartUpTest, ADamagedMainBundleStopsTheStartUpWithTheReason) {
  const fs::path assets = dataDir / "assets";
  fs::copy(options.assetsDir, assets, fs::copy_options::recursive);
  {
    std::ofstream damaged(assets / "Bundles" / "levels", std::ios::binary | std::ios::trunc);
    damaged << "not an archive";
  }
  options.assetsDir = assets.string();
  options.printStartUp = true;
  testing::internal::CaptureStdout();
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  for (int i = 0; i < 600 && !game->StartUpFailed(); ++i) engine.Step(1.0f / 60.0f);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(game->StartUpFailed()) << "the start-up went on as if it could complete";
  EXPECT_FALSE(game->IsStartUpComplete());
  EXPECT_NE(game->startUpFailure().find("no bundle could be loaded from the packaged data"), std::string::npos)
      << game->startUpFailure();
  EXPECT_NE(out.find("start-up: failed: " + game->startUpFailure()), std::string::npos) << out;
}

TEST_F(StartUpTest, ASoundStartUpReportsNoFailure) {
  game = StartGame(engine, options);
  ASSERT_TRUE(game);
  ASSERT_GT(RunStartUp(), 0);
  EXPECT_FALSE(game->StartUpFailed()) << game->startUpFailure();
}

// A missing or incomplete --assets folder is named with what it lacks, before anything starts.
struct PackagedCase {
  const char* name;
  void (*make)(const fs::path& folder);
  const char* says;  // empty: nothing keeps the game from starting
};
class PackagedDataCheck : public ::testing::TestWithParam<PackagedCase> {};

TEST_P(PackagedDataCheck, NamesTheFolderAndWhatIsMissing) {
  const fs::path root = fs::temp_directory_path() / ("tillbrook-assets-" + std::to_string(std::random_device{}()));
  fs::create_directories(root);
  const fs::path folder = root / "assets";
  GetParam().make(folder);
  const std::string problem = PackagedDataProblem(folder.string());
  std::error_code ec;
  fs::remove_all(root, ec);
  if (std::string(GetParam().says).empty()) {
    EXPECT_EQ(problem, "");
    return;
  }
  EXPECT_NE(problem.find("the packaged data folder " + folder.string()), std::string::npos) << problem;
  EXPECT_NE(problem.find(GetParam().says), std::string::npos) << problem;
  EXPECT_NE(problem.find("--assets"), std::string::npos) << problem;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PackagedDataCheck,
    ::testing::Values(PackagedCase{"Missing", [](const fs::path&) {}, "does not exist"},
                      PackagedCase{"AFile", [](const fs::path& f) { std::ofstream(f) << "x"; }, "is not a folder"},
                      PackagedCase{"Empty", [](const fs::path& f) { fs::create_directories(f); },
                                   "holds no Bundles/description.json (the bundle description) and no Resources/"},
                      PackagedCase{"NoResources",
                                   [](const fs::path& f) {
                                     fs::create_directories(f / "Bundles");
                                     std::ofstream(f / "Bundles" / "description.json") << "{}";
                                   },
                                   "holds no Resources/"},
                      PackagedCase{"TheBuildsOwn",
                                   [](const fs::path& f) {
                                     fs::copy(std::string(TB_BINARY_DIR) + "/src/assets", f, fs::copy_options::recursive);
                                   },
                                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The headless start-up steps by real time: its limit is seconds, not frames, and while the workers
// read from a slow disk it steps frames at the frame rate at most, never back to back. Each case
// holds the packaged data's reads in the file layer; the start runs as tillbrook runs it.
TEST_F(StartUpTest, TheHeadlessStartStepsByRealTimeAndAStoppedStartSaysWhatItWaitedFor) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> released{false};
  const auto steady = [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
  const auto waitFor = [](const std::function<bool()>& done, int limitMs) {
    for (int waited = 0; waited < limitMs && !done(); ++waited) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  double caseStart = 0;
  const struct {
    const char* what;
    std::function<void(const fs::path&)> disk;
    double limitSeconds;
    bool completes;
    double minSeconds;
  } cases[] = {
      {"every open 50 ms late", [](const fs::path&) { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }, 120, true,
       0},
      {"the worker's reads held for a second",
       [&](const fs::path&) {
         if (std::this_thread::get_id() != mainThread) waitFor([&] { return steady() - caseStart >= 1.0; }, 20000);
       },
       120, true, 1.0},
      {"the worker's reads held past the limit",
       [&](const fs::path&) {
         if (std::this_thread::get_id() != mainThread) waitFor([&] { return released.load(); }, 20000);
       },
       0.5, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    released = false;
    caseStart = steady();
    Platform::SetReadFileHook(c.disk);
    game = StartGame(engine, options);
    ASSERT_TRUE(game);
    const HeadlessStartUp run = RunHeadlessStartUp(engine, *game, c.limitSeconds, steady);
    released = true;
    Platform::SetReadFileHook(nullptr);
    EXPECT_EQ(run.complete, c.completes) << run.failure;
    EXPECT_EQ(run.timedOut, !c.completes) << run.failure;
    EXPECT_GE(run.seconds, c.minSeconds);
    // Paced: a frame ends no sooner than a frame's time after it began.
    EXPECT_LE(static_cast<double>(run.frames), run.seconds * engine.targetFrameRate() + 2) << run.seconds << " s";
    if (c.completes) {
      EXPECT_EQ(game->firstScreenName(), "RadevoGameScene");
    } else {
      EXPECT_EQ(run.failure.rfind("waited ", 0), 0u) << run.failure;
      EXPECT_NE(run.failure.find("for the modules "), std::string::npos) << run.failure;
      EXPECT_NE(run.failure.find(" to start"), std::string::npos) << run.failure;
      EXPECT_EQ(run.failure.find("for the modules  to start"), std::string::npos) << "names the modules";
      // The held reads finish before the game goes.
      RunStartUp();
    }
    game.reset();
  }
}

}  // namespace
