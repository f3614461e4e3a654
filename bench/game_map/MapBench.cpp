// Cost of a seasoned player's map at start-up: the map storages read from the preferences on disk
// (2,000 level records, 200 glades over 8 maps), every map linked to its catalog map, and the level
// progress's start-up repair over all glades. The game pays this once per load, before the map
// shows; it should stay well under 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataStorage.h"
#include "data/MapRecords.h"
#include "data/PreferencesDataProxy.h"
#include "data/ProfileRecords.h"
#include "data/UserProfileData.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace {

using namespace Tillbrook::Game;
namespace fs = std::filesystem;

constexpr int kMaps = 8;
constexpr int kGladesPerMap = 25;
constexpr int kLevelsPerGlade = 10;
constexpr int kStars = 30;
// The last glade of map 6, which holds glades 126 to 150. The save and the check after loading
// both rely on it.
constexpr int kCurrentGlade = 150;

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tillbrook-map-bench-XXXXXX").string();
    // mkdtemp replaces the six X's inside the string's own buffer, so the pattern holds the real
    // folder name afterwards. Without a folder there is nothing to measure, and the program stops.
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The overload with an error code doesn't throw on a failed removal, which matters in a
    // destructor.
    fs::remove_all(path, ec);
  }
};

std::vector<std::shared_ptr<LevelMapData>> Catalog() {
  std::vector<std::shared_ptr<LevelMapData>> maps;
  // Both counters stand outside the loops, so ids run on across maps: map 2 has glades 26 to 50
  // and levels 251 to 500. The saved records use the same ids, from 1 up.
  int glade = 0, level = 0;
  for (int m = 1; m <= kMaps; ++m) {
    auto map = std::make_shared<LevelMapData>();
    map->Id = m;
    for (int g = 0; g < kGladesPerMap; ++g) {
      auto data = std::make_shared<GladeData>();
      data->Id = ++glade;
      for (int s = 0; s < kLevelsPerGlade; ++s) {
        auto step = std::make_shared<LevelStepData>();
        step->Id = ++level;
        data->Steps.push_back(step);
      }
      map->Glades.push_back(data);
    }
    maps.push_back(map);
  }
  return maps;
}

template <class T>
std::shared_ptr<DataStorage<T>> Read(const std::shared_ptr<PreferencesDataProxy>& proxy, const char* name) {
  auto storage = std::make_shared<DataStorage<T>>(name, proxy, false);
  // The callback refers to the local storage variable, so it has to run before this function
  // returns. The name must be the one the save was written under.
  proxy->Load<T>(
      name, [&](ItemMap<T> items) { storage->SetItems(std::move(items)); }, true);
  return storage;
}

// The player's records as a long game leaves them: 149 glades complete, the current one half full,
// every level of the finished glades won.
void WriteSeasonedSave(const fs::path& file) {
  std::shared_ptr<Platform::Prefs> prefs(std::move(*Platform::Prefs::Open(file)));
  auto proxy = std::make_shared<PreferencesDataProxy>(prefs, false);
  DataStorage<UserProfileData> profiles("UserProfile", proxy, false);
  auto profile = profiles.Get(1, true);
  profile->InjectData(std::make_shared<ProfileData>());
  for (int g = 1; g < kCurrentGlade; ++g) profile->CompleteGlade(g);
  profile->SetCurrentGladeId(kCurrentGlade);
  // One is taken off before dividing because glade ids start at 1: 149 / 25 + 1 gives map 6, while
  // 150 / 25 + 1 would give 7.
  profile->SetCurrentProgressMapId((kCurrentGlade - 1) / kGladesPerMap + 1);
  profiles.SaveData();
  DataStorage<UserLevelStepData> levels("UserLevels", proxy, false);
  // Gives every level a progress of 1 to 3, never 0; level 5, for instance, gets 3.
  for (int i = 1; i <= kMaps * kGladesPerMap * kLevelsPerGlade; ++i) levels.Get(i, true)->progress = 1 + i % 3;
  levels.SaveData();
  DataStorage<UserGladeData> glades("UserGlades", proxy, false);
  for (int i = 1; i <= kMaps * kGladesPerMap; ++i) {
    auto g = glades.Get(i, true);
    g->fitted = true;
    g->starsToComplete = kStars;
    // Finished glades hold all 30 stars, glade 150 holds 15 and later ones none.
    g->starsProgress = i < kCurrentGlade ? kStars : i == kCurrentGlade ? kStars / 2 : 0;
    g->isComplete = i < kCurrentGlade;
    g->isUnlocked = g->isRewardApplied = g->middleProgressRewardsShown = i <= kCurrentGlade;
    // Must follow the chained assignment, which also sets this flag for glade 150. The current
    // glade ends up unlocked, but with its reward not yet applied.
    g->isRewardApplied = i < kCurrentGlade;
  }
  glades.SaveData();
  DataStorage<UserLevelMapData> maps("UserLevelMap", proxy, false);
  for (int i = 1; i <= kMaps; ++i) maps.Get(i, true);
  maps.SaveData();
  prefs->Save();
}

void BM_SeasonedMapLoadAndRepair(benchmark::State& state) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  TempFolder folder;
  const fs::path file = folder.path / "prefs.db";
  WriteSeasonedSave(file);
  const auto catalog = Catalog();
  for (auto _ : state) {
    // The file is opened afresh in each pass, so the timing covers the whole load. Only the
    // catalog is built once and shared by all passes.
    std::shared_ptr<Platform::Prefs> prefs(std::move(*Platform::Prefs::Open(file)));
    auto proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    auto roulettes = Read<UserRouletteData>(proxy, "UserRoulettes");
    auto levels = Read<UserLevelStepData>(proxy, "UserLevels");
    auto glades = Read<UserGladeData>(proxy, "UserGlades");
    auto profiles = Read<UserProfileData>(proxy, "UserProfile");
    auto maps = Read<UserLevelMapData>(proxy, "UserLevelMap");
    const auto profile = profiles->Items().find(1);
    // The links are static and hold plain pointers to this pass's storages. They are set before
    // the catalog maps are injected and must be cleared before the storages go at the end of the
    // pass.
    MapRecordLinks::Use({glades.get(), levels.get(), roulettes.get(), [profile] { return profile; }});
    for (const auto& m : catalog) maps->Get(m->Id, true)->InjectData(m);

    LevelProgressServices services;
    services.profile = [profile] { return profile; };
    services.maps = [maps] { return maps->GetAll(); };
    // The same star count that the save was written with, so the repair sees finished glades as
    // full.
    services.starsForGlade = [](int32_t) { return kStars; };
    services.semiRewardsForGlade = [](int32_t) { return SemiRewards{}; };
    RadevoLevelProgressManager progress(std::move(services));
    progress.Init();
    // Guards the figure: a save that loaded only in part would look fast. The profile is tested
    // for null before it is used, and its glade must still be 150 after Init.
    if (levels->Count() != kMaps * kGladesPerMap * kLevelsPerGlade || !profile || profile->CurrentGladeId() != kCurrentGlade ||
        !progress.GetCurrentGLade())
      state.SkipWithError("the seasoned save did not load whole");
    // Reached after a failed check too, since SkipWithError doesn't leave the loop body by itself.
    MapRecordLinks::Use({});
  }
}
BENCHMARK(BM_SeasonedMapLoadAndRepair)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
