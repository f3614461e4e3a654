#pragma once
// How far up map movement shifts the view when it focuses on a level button, so that a glade's
// building above the button stays in view: a fixed share of the screen, whatever the button.
namespace Platform {
class Camera;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class ILevelMap;

class BaseBuildingRectDetector {
 public:
  virtual ~BaseBuildingRectDetector() = default;
  float shiftPercent = 0.3f;
  virtual float GetScreenShiftUpToBuildings(const Platform::RectTransform* targetButton, const Platform::Camera* camera) const {
    return shiftPercent;
  }
};

// The level map's detector (the map's buildings do not change the share).
class LevelMapBuildingRectDetector : public BaseBuildingRectDetector {
 public:
  explicit LevelMapBuildingRectDetector(const ILevelMap* map) : map_(map) {}
  const ILevelMap* map() const { return map_; }

 private:
  const ILevelMap* map_;
};

}  // namespace Tillbrook::Game
