// Start-up load of the game's packaged data: the resource module's whole Init (description file,
// lists, every bundle read, checked and opened, offered to every factory, level texts handed to the
// level factory), then every configuration and template of the game resolved. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "core/Preferences.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/Files.h"
#include "resources/BundleLists.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameResourceManager.h"
#include "tools/bundle_packer/BundlePacker.h"

namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace fs = std::filesystem;
using Corvanta::Core::Build::AssetPacking;

// AssetType() returns the key given at construction, so one class can serve any template type.
// Below it answers for "Dialog".
class Templates : public RM::MapFactory<RM::ObjectTemplate> {
 public:
  explicit Templates(std::string key) : key_(std::move(key)) {}
  std::string AssetType() const override { return key_; }

 private:
  std::string key_;
};

// Two instances run side by side, one keyed "Localization" and one "AnalyticsCSV". Each has its
// own name list for the resolving loops.
class Texts : public RM::MapFactory<RM::TextAsset> {
 public:
  explicit Texts(std::string key) : key_(std::move(key)) {}
  std::string AssetType() const override { return key_; }

 private:
  std::string key_;
};

// Each iteration builds a new manager, new factories and a new module with the clock stopped, then
// times Init and the resolving of names. `packagedData` must have the layout of the packed output,
// with a "Resources" folder inside, because both paths go to SetFolders.
void StartupLoad(benchmark::State& state, AssetPacking mode, const fs::path& packagedData = TB_PACKAGED_DATA_DIR) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  Platform::Engine engine;
  engine.Scenes().LoadScene("Bench");
  // The random suffix keeps two runs from sharing a folder. The name is chosen once per call, and
  // nothing here empties the folder between iterations.
  const fs::path data = fs::temp_directory_path() / ("tb_bench_resources_" + std::to_string(std::random_device{}()));
  size_t levels = 0, templates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Tillbrook::Game::Preferences::Use(std::make_shared<Tillbrook::Game::MemoryPreferencesStore>());
    // Factories are registered statically, not per manager, so the old ones have to go before this
    // iteration adds its own.
    RM::BaseResourceManager::ClearFactories();
    auto game = std::make_shared<Tillbrook::Game::GameResourceManager>();
    game->RegisterFactories();
    auto dialogs = std::make_shared<Templates>("Dialog");
    auto texts = std::make_shared<Texts>("Localization");
    auto tables = std::make_shared<Texts>("AnalyticsCSV");
    RM::BaseResourceManager::AddFactory(dialogs);
    RM::BaseResourceManager::AddFactory(texts);
    RM::BaseResourceManager::AddFactory(tables);
    Tillbrook::Game::LevelsFactory levelsFactory;
    // The sink holds `levelsFactory` by reference, so it may only be called while this iteration's
    // locals are alive. The text source is moved on, not copied.
    game->levelAssetsFactory->SetSink([&](const std::string& name, Tillbrook::Game::LevelAssetsFactory::TextSource text) {
      levelsFactory.AddAssetSource(name, std::move(text));
    });
    auto object = Platform::SceneObject::Create("Resources");
    auto* module = object->AddComponent<RM::ExtensibleResourceManager>();
    module->OverrideBuildSettings(mode, false, "1.0.0");
    module->SetFolders(packagedData, packagedData / "Resources", data);
    state.ResumeTiming();

    // Init is a routine that advances with the engine's steps. Each step moves engine time by 1/60
    // s but the loop never sleeps, so the clock shows work done and not frame waits.
    auto handle = module->StartRoutine(module->Init());
    while (handle.IsRunning()) engine.Step(1.0f / 60.0f);
    // Every configuration and template the game has so far, resolved.
    templates = 0;
    // Each comparison adds 1 for a template that resolves and 0 for a null, so five names with one
    // null among them count as 4.
    for (const auto& name : dialogs->Names()) templates += dialogs->Get(name) != nullptr;
    for (const auto& name : game->permanentHudFactory->Names()) templates += game->permanentHudFactory->Get(name) != nullptr;
    // Texts are resolved for their cost only. They don't enter the counters, and DoNotOptimize
    // keeps the compiler from dropping the calls.
    for (const auto& name : texts->Names()) benchmark::DoNotOptimize(texts->Get(name));
    for (const auto& name : tables->Names()) benchmark::DoNotOptimize(tables->Get(name));
    benchmark::DoNotOptimize(game->gameConfigsFactory->GetConfigByName("ModulesLoadingConfig"));
    levels = levelsFactory.Count();
    // A load that found nothing would look very fast, so an empty result is reported as an error
    // instead of a time.
    if (!module->IsInitialized() || levels == 0 || templates == 0) state.SkipWithError("the packaged data did not load");

    state.PauseTiming();
    Platform::SceneObject::Destroy(object.get());
    engine.Step(1.0f / 60.0f);
    RM::BaseResourceManager::ClearFactories();
    // The timer must be running again when the loop asks for its next iteration, as the library
    // stops it itself after the last one.
    state.ResumeTiming();
  }
  state.counters["levels"] = static_cast<double>(levels);
  state.counters["templates"] = static_cast<double>(templates);
  std::error_code ec;
  // With the error code overload a failed removal doesn't throw, and a folder that was never
  // created is no error.
  fs::remove_all(data, ec);
  Tillbrook::Game::Preferences::Use(nullptr);
}

void BM_StartupLoad_LocalBundles(benchmark::State& state) { StartupLoad(state, AssetPacking::localBundles); }
void BM_StartupLoad_RemoteBundlesPackaged(benchmark::State& state) { StartupLoad(state, AssetPacking::remoteBundles); }
void BM_StartupLoad_Embedded(benchmark::State& state) { StartupLoad(state, AssetPacking::embeded); }

// Real time also counts waiting for the disk and for other threads, which the default CPU time of
// the main thread would leave out.
BENCHMARK(BM_StartupLoad_LocalBundles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupLoad_RemoteBundlesPackaged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupLoad_Embedded)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with a level bundle of 1000 level files (the game's levels copied), for the growth ahead.
void BM_StartupLoad_LocalBundles_1000Levels(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("tb_bench_pack_" + std::to_string(std::random_device{}()));
  const fs::path sources = fs::path(TB_SOURCE_DIR) / "assets";
  std::error_code ec;
  fs::create_directories(root / "src", ec);
  for (const char* b : {"main", "ui"}) fs::copy(sources / "bundles" / b, root / "src" / b, fs::copy_options::recursive, ec);
  fs::create_directories(root / "src/levels/LevelAsset", ec);
  Platform::WriteFileAtomic(root / "src/levels/bundle.json", std::string(R"({"isMainBundle":true,"included":true})"));
  std::vector<fs::path> originals;
  for (const auto& e : fs::directory_iterator(sources / "levels")) originals.push_back(e.path());
  // The originals are reused in turn under new numbers: with 40 files, i = 40 takes the first one
  // again and writes level_41.json. The source folder must hold at least one file, since the
  // modulo divides by their count. Directory order is unspecified, so which level gets which
  // number may differ between machines.
  for (int i = 0; i < 1000; ++i)
    fs::copy_file(originals[static_cast<size_t>(i) % originals.size()],
                  root / "src/levels/LevelAsset" / ("level_" + std::to_string(i + 1) + ".json"), ec);
  Tillbrook::Tools::PackOptions options;
  options.sources = root / "src";
  options.resources = sources / "resources";
  options.out = root / "out";
  options.version = "1.0.0";
  if (auto s = Tillbrook::Tools::PackAll(options); !s) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  // The packed output takes the place of the default data folder. It is read in every iteration,
  // so `root` can be deleted only after this call returns.
  StartupLoad(state, AssetPacking::localBundles, root / "out");
  fs::remove_all(root, ec);
}
BENCHMARK(BM_StartupLoad_LocalBundles_1000Levels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The composition rules over a summary of many bundles (a live summary lists tens of them).
void BM_ComposeStartupList(benchmark::State& state) {
  RM::Data::BundleDictionary packaged;
  RM::Data::BundleInfoList summary, additional;
  // With 50 bundles, 17 are marked as not included (multiples of 3), 25 are packaged (even
  // numbers) and 17 are additional. Nine, the multiples of 6, are in all three inputs.
  for (int i = 0; i < state.range(0); ++i) {
    auto b = std::make_shared<RM::Data::BundleInfo>();
    b->name = "bundle_" + std::to_string(i);
    b->hash = std::to_string(i * 7919);
    b->compatibleVersion = "1.0.0";
    b->included = i % 3 != 0;
    summary.push_back(b);
    if (i % 2 == 0) packaged.Set(b);
    // This is a separate object with the same name and hash, while `summary` and `packaged` are
    // given the same pointer.
    if (i % 3 == 0) additional.push_back(std::make_shared<RM::Data::BundleInfo>(*b));
  }
  for (auto _ : state) {
    // The inputs are built once and the list anew in each pass, because the two calls below edit
    // it in place.
    auto list = RM::Data::ComposeStartupList(&summary, {}, packaged, additional);
    RM::Data::RemoveCopies(list);
    RM::Data::RemoveObsoleted(list, "1.0.0");
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ComposeStartupList)->Arg(50)->Arg(400);

}  // namespace

BENCHMARK_MAIN();
