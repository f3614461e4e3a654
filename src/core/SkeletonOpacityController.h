#pragma once
// Drives the opacity of a skeletal animation from one number that clips can animate ("Opacity" of
// "SkeletonOpacityController"): once a frame the skeleton's alpha is set to it when the two differ,
// so nothing else keeps a different alpha on it.
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class SkeletonPlayer;
}

namespace Tillbrook::Game {

class SkeletonOpacityController : public Corvanta::Core::Structure::BaseComponent {
 public:
  // The skeletal animation it drives; the one on its own object when none is set.
  Platform::Handle<Platform::SkeletonPlayer> SkeletonAnimation;
  float Opacity = 1;

  std::string ClassName() const override { return "SkeletonOpacityController"; }
  // Lets clips animate Opacity; the game registers it once at start-up (it is idempotent).
  static void RegisterClipProperty();

 protected:
  void Awake() override;
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace Tillbrook::Game
