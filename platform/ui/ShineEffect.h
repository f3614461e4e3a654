#pragma once
// A shine over a button: a light band sweeping across the object's rectangle, drawn by the band's
// image (a child the look provides). Switching the component off hides the band.
#include "platform/engine/SceneObject.h"

namespace Platform {

class Image;

class ShineEffect : public Component {
 public:
  std::string ClassName() const override { return "ShineEffect"; }
  Handle<Image> band;
  float sweepSeconds = 1.2f;
  float pauseSeconds = 1.8f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace Platform
