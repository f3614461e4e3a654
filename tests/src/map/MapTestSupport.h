#pragma once
// A map world over in-memory preferences: the user storages of the map and the profile, a catalog
// built in code, and a load that reads everything back the way the data module does (roulettes,
// levels, glades, profile, then the maps linked to the catalog).
#include <memory>
#include <vector>

#include "data/DataStorage.h"
#include "data/MapRecords.h"
#include "data/PreferencesDataProxy.h"
#include "data/ProfileRecords.h"
#include "data/UserProfileData.h"
#include "platform/storage/Prefs.h"

namespace MapTest {

using namespace Tillbrook::Game;

// One map of glades with the given level counts; glade ids and level numbers start at the given
// numbers and run on.
inline std::shared_ptr<LevelMapData> CatalogMap(int32_t mapId, const std::vector<int32_t>& levelsPerGlade, int32_t firstGlade = 1,
                                                int32_t firstLevel = 1) {
  auto map = std::make_shared<LevelMapData>();
  map->Id = mapId;
  int32_t level = firstLevel;
  for (size_t g = 0; g < levelsPerGlade.size(); ++g) {
    auto glade = std::make_shared<GladeData>();
    glade->Id = firstGlade + static_cast<int32_t>(g);
    for (int32_t k = 0; k < levelsPerGlade[g]; ++k) {
      auto step = std::make_shared<LevelStepData>();
      step->Id = level++;
      glade->Steps.push_back(step);
    }
    map->Glades.push_back(glade);
  }
  return map;
}

struct MapWorld {
  std::shared_ptr<Platform::Prefs> prefs{Platform::Prefs::OpenInMemory()};
  std::shared_ptr<PreferencesDataProxy> proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
  std::vector<std::shared_ptr<LevelMapData>> catalog;

  std::shared_ptr<DataStorage<UserRouletteData>> roulettes;
  std::shared_ptr<DataStorage<UserLevelStepData>> levels;
  std::shared_ptr<DataStorage<UserGladeData>> glades;
  std::shared_ptr<DataStorage<UserProfileData>> profiles;
  std::shared_ptr<DataStorage<UserLevelMapData>> maps;

  explicit MapWorld(std::vector<std::shared_ptr<LevelMapData>> maps_) : catalog(std::move(maps_)) { Load(); }
  ~MapWorld() { MapRecordLinks::Use({}); }

  std::shared_ptr<UserProfileData> Profile() const { return profiles ? profiles->Items().find(1) : nullptr; }
  std::vector<std::shared_ptr<UserLevelMapData>> Maps() const { return maps->GetAll(); }
  std::shared_ptr<UserLevelMapData> Map(int32_t id) const { return maps->Items().find(id); }

  template <class T>
  std::shared_ptr<DataStorage<T>> Read(const char* name) {
    auto storage = std::make_shared<DataStorage<T>>(name, proxy, false);
    proxy->Load<T>(
        name, [&](ItemMap<T> items) { storage->SetItems(std::move(items)); }, true);
    return storage;
  }

  // A restart: every storage read afresh from the preferences and the maps linked again.
  void Load() {
    roulettes = Read<UserRouletteData>("UserRoulettes");
    levels = Read<UserLevelStepData>("UserLevels");
    glades = Read<UserGladeData>("UserGlades");
    profiles = Read<UserProfileData>("UserProfile");
    if (!profiles->Items().find(1)) {
      auto profile = profiles->Get(1, true);
      profile->InjectData(std::make_shared<ProfileData>());
      profile->Notify();
    }
    maps = Read<UserLevelMapData>("UserLevelMap");
    MapRecordLinks::Use({glades.get(), levels.get(), roulettes.get(), [this] { return Profile(); }});
    for (const auto& m : catalog) maps->Get(m->Id, true)->InjectData(m);
  }
};

}  // namespace MapTest
