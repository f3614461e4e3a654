#pragma once
// What describes the maps beside their catalog records: the map's configuration (its first glade,
// level and wheel step, with fallbacks for a map without glades), the common information of the
// maps, the factory of map templates (asset type "Map": the strip's layout numbers, delivered in
// the map's bundle "radevo_map_{n}"), and the component that lets a map button work only while its
// object lies on the right side of a threshold.
#include <functional>
#include <memory>
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseFactory.h"
#include "resources/ObjectTemplate.h"

namespace Platform {
class Button;
}

namespace Tillbrook::Game {

class LevelMapData;
class RadevoLevelMap;

class LevelMapConfig {
 public:
  static constexpr const char* AssetType = "MapConfig";

  std::shared_ptr<LevelMapData> levelMapData;
  int32_t defaultFirstGladeId_ = 1;
  int32_t defaultFirstLevelId_ = 1;
  int32_t defaultFirstRouletteId_ = 1;
  bool DarkButtonsFirstGlade = false;

  int32_t DefaultFirstGladeId() const;
  int32_t DefaultFirstLevelId() const;
  int32_t DefaultFirstRouletteId() const;
  // The largest level id over all glades; 0 for a map without steps.
  int32_t GetMaxLevelId() const;
  void ResetValues();
  void InitValues(int32_t id, int32_t firstGladeId, int32_t firstLevelId, int32_t firstRouletteId, bool isDarkButton);
};

class RadevoLevelMapConfig : public LevelMapConfig {};

class LevelMapsCommonInformation {
 public:
  static constexpr const char* AssetType = "MapCommonInformationConfig";
  int32_t maxNumberLevels = 0;
  void Prepare() {}
};

// The map templates, by name; the map screen asks for the catalog record's template name.
class LevelMapsFactory
    : public Corvanta::Core::ResourceManagement::MapFactory<Corvanta::Core::ResourceManagement::ObjectTemplate> {
 public:
  static constexpr const char* kAssetType = "Map";
  // The builder name map templates give ("$template").
  static constexpr const char* kBuilderName = "RadevoLevelMap";

  std::string AssetType() const override { return kAssetType; }
  bool ReloadPackage() const override { return true; }

  // Registers the builder of map templates (again is harmless).
  static void RegisterBuilder();

  // A routine: the map of that template under the container, handed to the callback. An unknown
  // name, or a template that builds no map, ends without calling back.
  Platform::Routine CreateLevelMap(std::string name, Platform::Handle<Platform::SceneObject> container,
                                   std::function<void(RadevoLevelMap*)> callback);
  bool HasContent(const std::string& name) const { return Contains(name); }
  void Unload(const std::string& name);
};

enum class NavigationSide : int32_t { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Each frame: the button is interactable on the wanted side of the threshold (left of it for a
// right-hand button, right of it for every other side); exactly on it nothing changes.
class LevelMapButtonVisibility : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "LevelMapButtonVisibility"; }
  float Threshold = 0;
  Platform::Handle<Platform::Button> Button;
  NavigationSide Side = NavigationSide::None;
  // The check of one frame, for the x given.
  void Apply(float x);

 protected:
  void Update() override;
};

}  // namespace Tillbrook::Game
