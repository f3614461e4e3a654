#pragma once
// Effects on labels and images: a strike-through line kept as wide as its text (crossed-out old
// prices), and an image drawn as a parallelogram.
#include <string>

#include "core/BaseComponent.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"

namespace Platform {
class RectTransform;
}

namespace Tillbrook::Game {

class CrossTextLine : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::RectTransform> crossLine_;
  Platform::Handle<Platform::RectTransform> parent_;
  void UpdateContent();
  std::string ClassName() const override { return "CrossTextLine"; }

 protected:
  void Update() override { UpdateContent(); }
};

// Shears the image: the bottom edge stays and the top moves sideways by height x tan(skewX); the
// left edge stays and the right moves up by width x tan(skewY). Shapes are drawn as their box.
class ImageSkew : public Platform::Image {
 public:
  float skewX = 0, skewY = 0;  // degrees
  // Where a point of the rectangle r goes.
  static Platform::Vector2 Skew(Platform::Vector2 p, const Platform::Rect& r, float skewXDegrees, float skewYDegrees);
  void Draw(Platform::DrawContext& ctx) const override;
  std::string ClassName() const override { return "ImageSkew"; }
};

}  // namespace Tillbrook::Game
