#pragma once
// The touch input module: at every touch-down it reports the scene object under the finger (or
// none) to its listeners; a tap is decided when the finger touches down. In Multiple mode the hit
// with the highest drawing order wins, and a "Locker" anywhere on the ray cancels the pick; in
// Single mode the nearest hit wins. Lifting the finger is reported one frame later.
#include <functional>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Platform {
class Camera;
}

namespace Tillbrook::Game::input {

enum class RaycastMode : int32_t { Single = 0, Multiple = 1 };

// One hit of a touch ray: the object and the drawing order of its own sorting group (none when
// the object has no group).
struct TouchHit {
  Platform::SceneObject* object = nullptr;
  bool hasSortingGroup = false;
  int32_t sortingOrder = 0;
};

class InputTools {
 public:
  // The nearest object under the screen point, or none.
  static Platform::SceneObject* GetTouchTarget(const Platform::Camera* camera, Platform::Vector3 screenPoint);
  // Every object under the screen point, in query order.
  static std::vector<TouchHit> GetTouchTargets(const Platform::Camera* camera, Platform::Vector3 screenPoint);
  static Platform::SceneObject* GetTouchTargetOrthographic(const Platform::Camera* camera, Platform::Vector3 screenPoint);
  // The Multiple-mode choice over a hit list: a "Locker" cancels, else the highest order above 0
  // (the first of equals).
  static Platform::SceneObject* PickTopmost(const std::vector<TouchHit>& hits);
  // Whether the topmost UI object under the screen point is a "Locker" (a shade over the table).
  static bool UnderLocker(Platform::Vector3 screenPoint);
};

class PickController : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* LOCKER_LAYER = "Locker";

  // (target or none, screen point in pixels with z = 0)
  Platform::Event<Platform::SceneObject*, Platform::Vector3> onTouch;
  Platform::Event<Platform::SceneObject*, Platform::Vector3> onTouchOrthographic;
  Platform::Event<> onTouchEnd;

  void SetRaycastMode(RaycastMode mode) { currentMode_ = mode; }
  RaycastMode CurrentMode() const { return currentMode_; }
  // The camera touches are cast through; the main camera when none is set.
  void SetCamera(Platform::Camera* camera);
  // The developer panel, in builds that have one: while it is shown no touch is reported.
  void SetDeveloperPanelShown(std::function<bool()> shown) { developerPanelShown_ = std::move(shown); }

  // The touch-down pick at a screen point, as the per-frame check runs it.
  void Pick(Platform::Vector3 screenPoint);
  // What a touch-down at the screen point would pick now, in the current mode, without telling
  // anybody: a listener that held a touch back asks again with it.
  Platform::SceneObject* TargetAt(Platform::Vector3 screenPoint) const;

  Platform::Routine Init() override;
  std::string ClassName() const override { return "PickController"; }

 protected:
  void Update() override;

 private:
  Platform::Routine RaiseTouchEndNextFrame();
  const Platform::Camera* ActiveCamera() const;

  RaycastMode currentMode_ = RaycastMode::Single;
  Platform::Handle<Platform::Camera> camera_;
  bool hasCamera_ = false;
  std::function<bool()> developerPanelShown_;
};

}  // namespace Tillbrook::Game::input

namespace Tillbrook::Game {
using input::PickController;
using input::RaycastMode;
}  // namespace Tillbrook::Game
