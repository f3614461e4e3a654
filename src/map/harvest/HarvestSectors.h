#pragma once
// The crops growing on a glade as it fills with stars: a harvest sector of plant waves, each wave a
// row of plants. Every wave grows twice (sprouts, then grown plants) and a complete glade ripens.
// The stages already shown are kept in the glade record (buildingStageCompleted), so a growth is
// played once, when the map next shows the glade. Drawn from placeholder looks: a plant is a disc
// whose size and colour tell its stage.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SpriteRenderer.h"
#include "services/AnalyticsEvent.h"

namespace Platform {
class Image;
}

namespace Tillbrook::Game {

class DesaturateOverlayController;
class UserGladeData;

// One plant: its look is a stage clip ("Progress0", "Progress1", "Progress2", each with its resting
// form "..._Idle"); "" is not grown.
class HarvestPlant : public Platform::Component {
 public:
  // What the plant is: a crop of plant waves, or a tree, its blossom or its fruit.
  enum class Look { Crop, Tree, Flower, Fruit };
  std::string ClassName() const override { return "HarvestPlant"; }
  Platform::Handle<Platform::Image> image;
  Platform::Color cropColor{0.9f, 0.3f, 0.2f, 1};
  Platform::SpriteShape cropShape = Platform::SpriteShape::Ellipse;  // the ripe crop's shape
  Look look = Look::Crop;
  void Play(const std::string& clip);
  const std::string& CurrentClip() const { return clip_; }

 private:
  std::string clip_;
};

struct PlantWaves {
  int32_t Wave = 0;
  std::vector<Platform::Handle<HarvestPlant>> Plants;
};

class BaseHarvestSector : public Platform::Component {
 public:
  std::string ClassName() const override { return "BaseHarvestSector"; }
  virtual void SetData(std::shared_ptr<UserGladeData> gladeData);
  virtual void OnStart(float percentOfDone);
  void SetVisible(bool visible);
  virtual void UpdateView() = 0;
  // Plays the stages grown since they were last shown (a routine; the base one ends at once).
  virtual Platform::Routine ShowAppearAnimation(float percentOfDone);
  float PercentOfDone() const { return percentOfDone_; }
  // The glade's fill ratio now.
  float PercentOfDoneOfGlade() const;
  int32_t Stored() const;

 protected:
  bool Complete() const;
  void SetStored(int32_t stage);
  // Whether a growth up to `reached` has nothing to play: reached already shown, or below what was
  // shown (then the stage comes down to it and the view follows).
  bool NothingToGrow(int32_t reached);
  std::shared_ptr<UserGladeData> gladeData_;
  bool visible_ = true;
  float percentOfDone_ = 0;
};

class HarvestPlants : public BaseHarvestSector {
 public:
  std::string ClassName() const override { return "HarvestPlants"; }
  // Builds `waves` rows of `plantsPerWave` plants under `parent` (the glade), the crop's colour on them.
  static HarvestPlants* Create(Platform::SceneObject& parent, int32_t waves, int32_t plantsPerWave, Platform::Color crop,
                               Platform::SpriteShape cropShape = Platform::SpriteShape::Ellipse);

  std::vector<PlantWaves> plantWaveAnimation_;

  void SetData(std::shared_ptr<UserGladeData> gladeData) override;
  void UpdateView() override;
  Platform::Routine ShowAppearAnimation(float percentOfDone) override;
  int32_t Stages() const { return 2 * static_cast<int32_t>(plantWaveAnimation_.size()); }
  int32_t Reached(float ratio) const;
  // The clip of every plant, wave by wave (what the glade shows).
  std::vector<std::string> Clips() const;
};

// Trees that grow on a glade: each tree wave grows its trees (first stages), then each flower wave
// blossoms (the stages after them); the fruits appear when the glade is complete.
class HarvestTrees : public BaseHarvestSector {
 public:
  std::string ClassName() const override { return "HarvestTrees"; }
  // `trees` waves of `perWave` trees, a blossom wave on each, and a fruit wave on each.
  static HarvestTrees* Create(Platform::SceneObject& parent, int32_t trees, int32_t perWave, Platform::Color fruit);

  std::vector<PlantWaves> treesWaveAnimation_;
  std::vector<PlantWaves> treeFlowersWaveAnimation_;
  std::vector<PlantWaves> treeFruitsWaveAnimation_;

  void SetData(std::shared_ptr<UserGladeData> gladeData) override;
  void UpdateView() override;
  Platform::Routine ShowAppearAnimation(float percentOfDone) override;
  int32_t Stages() const { return static_cast<int32_t>(treesWaveAnimation_.size() + treeFlowersWaveAnimation_.size()); }
  int32_t Reached(float ratio) const;
  // The clip of every tree, then every blossom, then every fruit.
  std::vector<std::string> Clips() const;
};

// The map's building parts: one look of a glade's building per stage, made when first needed (drawn
// from placeholder shapes: a lot, then walls, a roof and a flag, one more each stage).
class LevelMapBuildingFactory {
 public:
  // Makes the part `name` ("<building>_<stage>") under `parent`; none for a name it does not know.
  static Platform::SceneObject* CreateBuilding(const std::string& name, Platform::SceneObject& parent);
};

struct IndexNamePair {
  int32_t Index = 0;
  std::string name;
};

// A building that goes up on a glade as it fills: each stage shows the building's part of that
// stage, prepared (made) when first reached; a stage reached but not yet shown grown stands as a
// scaffold until its growth plays. Every growth is reported ("building").
class HarvestBuilding : public BaseHarvestSector {
 public:
  static constexpr float kBuildSeconds = 0.6f;
  std::string ClassName() const override { return "HarvestBuilding"; }
  // A building of `stages` + 1 parts (stage 0 the empty lot) under `parent`.
  static HarvestBuilding* Create(Platform::SceneObject& parent, std::string key, int32_t stages,
                                 std::function<void(const Corvanta::Analytics::HACustomEvent&)> send,
                                 std::function<int32_t()> lastPlayedLevel);

  std::string buildingKey_;
  // The parts (by base name) that the glade's grey-out covers as far as the glade has not grown.
  std::string desaturatedObjectName_;
  std::vector<std::string> desaturatedObjectNames_;
  // The glade's grey-out, above the sector.
  Platform::Handle<DesaturateOverlayController> desaturateOverlay_;
  std::vector<IndexNamePair> buildingStagesAccordingToAnimation_;
  Platform::Handle<Platform::SceneObject> buildingAnimation_;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendAnalytics;
  std::function<int32_t()> lastPlayedLevel;

  void OnStart(float percentOfDone) override;
  void UpdateView() override;
  Platform::Routine ShowAppearAnimation(float percentOfDone) override;
  int32_t Stages() const { return static_cast<int32_t>(buildingStagesAccordingToAnimation_.size()) - 1; }
  int32_t Reached(float ratio) const;
  bool Prepared() const { return isPrepared_; }
  // The building's clip now, and the glade's own ("" when none).
  const std::string& Clip() const { return clip_; }
  const std::string& GladeClip() const { return gladeClip_; }
  // The part of a stage (none until it was prepared).
  Platform::SceneObject* Part(int32_t stage) const;

 private:
  Platform::Routine PreloadParts(bool needToUpdateView);
  void Desaturate(const std::string& base);
  void Play(const std::string& clip, int32_t stage, bool scaffold);
  std::string BaseName(int32_t stage) const;
  bool isPrepared_ = false;
  bool playing_ = false;
  std::string clip_, gladeClip_;
  Platform::RoutineHandle prepare_;
};

}  // namespace Tillbrook::Game
