#pragma once
// A progress bar: an image filled from the left to a fraction from 0 to 1, set at once or animated.
#include <string>

#include "core/BaseComponent.h"
#include "platform/anim/Tween.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Image;
}

namespace Tillbrook::Game {

class ProgressBar : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float kAnimationSeconds = 0.25f;

  Platform::Handle<Platform::Image> fill;

  // Animates the fill to value (clamped to 0..1).
  void SetAnimatedProgress(float value);
  // Sets the fill at once (clamped to 0..1).
  void SetNewValue(float value);
  // Where the fill is going (the last value asked for).
  float target() const { return target_; }
  // Where the fill is now.
  float value() const;

  std::string ClassName() const override { return "ProgressBar"; }

 protected:
  void OnDestroy() override;

 private:
  float target_ = 0;
  Platform::Tween tween_;
};

}  // namespace Tillbrook::Game
