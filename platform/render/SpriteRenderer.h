#pragma once
// A sprite drawn from shapes: a solid or rounded rectangle, an ellipse, a diamond or a triangle,
// with an outline, or a region of a texture; tinted, with alpha. Size is in the object's local units,
// placed around the pivot (0.5, 0.5 is the centre).
#include <string>

#include "platform/render/RenderComponent.h"

namespace Platform {

enum class SpriteShape { Rectangle, RoundedRectangle, Ellipse, Diamond, TriangleUp, TriangleDown };

class SpriteRenderer : public Drawable {
 public:
  std::string ClassName() const override { return "SpriteRenderer"; }
  void Draw(DrawContext& ctx) const override;

  SpriteShape shape() const { return shape_; }
  void SetShape(SpriteShape s) { SetAndMark(shape_, s); }
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { SetAndMark(size_, s); }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { SetAndMark(pivot_, p); }
  Color color() const { return color_; }
  void SetColor(Color c) { SetAndMark(color_, c); }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { SetAndMark(color_.a, a); }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { SetAndMark(cornerRadius_, r < 0 ? 0 : r); }
  float outlineWidth() const { return outlineWidth_; }
  Color outlineColor() const { return outlineColor_; }
  void SetOutline(float width, Color c) {
    SetAndMark(outlineWidth_, width < 0 ? 0 : width);
    SetAndMark(outlineColor_, c);
  }
  // Whether the inside is filled (an outline alone when false).
  bool filled() const { return filled_; }
  void SetFilled(bool f) { SetAndMark(filled_, f); }
  // A texture (a path under the render assets root) and the region of it, in [0, 1] from lower-left.
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string key, Rect uv = {0, 0, 1, 1}) {
    SetAndMark(texture_, std::move(key));
    SetAndMark(uv_, uv);
  }
  Rect uv() const { return uv_; }
  // A nine-slice texture: its corners keep their drawn size, its edges and middle stretch. uvBorders
  // are fractions of the texture region, borders the drawn size in local units. Shapes ignore it.
  void SetSliced(SliceBorders uvBorders, SliceBorders borders) {
    SetAndMark(sliceUv_, uvBorders);
    SetAndMark(sliceBorders_, borders);
  }
  bool sliced() const { return sliceUv_.any() && sliceBorders_.any(); }
  SliceBorders sliceUvBorders() const { return sliceUv_; }
  SliceBorders sliceBorders() const { return sliceBorders_; }
  bool flipX() const { return flipX_; }
  bool flipY() const { return flipY_; }
  void SetFlip(bool x, bool y) {
    SetAndMark(flipX_, x);
    SetAndMark(flipY_, y);
  }
  // A sprite that culls its back is not drawn while turned away (a card's face during a flip).
  bool cullBackFace() const { return cullBackFace_; }
  // Drawn in shades of grey (the look of something switched off).
  bool desaturated() const { return desaturated_; }
  void SetDesaturated(bool d) { SetAndMark(desaturated_, d); }
  void SetCullBackFace(bool c) { SetAndMark(cullBackFace_, c); }

  Rect localBounds() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }

 private:
  SpriteShape shape_ = SpriteShape::Rectangle;
  Vector2 size_{1, 1};
  Vector2 pivot_{0.5f, 0.5f};
  Color color_{1, 1, 1, 1};
  float cornerRadius_ = 0;
  float outlineWidth_ = 0;
  Color outlineColor_{0, 0, 0, 1};
  bool filled_ = true;
  std::string texture_;
  Rect uv_{0, 0, 1, 1};
  SliceBorders sliceUv_, sliceBorders_;
  bool flipX_ = false, flipY_ = false;
  bool cullBackFace_ = false;
  bool desaturated_ = false;
};

// Draws one shape in a rectangle; shared by sprites and UI images.
void DrawShape(DrawContext& ctx, SpriteShape shape, const Rect& r, float cornerRadius, Color fill, bool filled,
               float outlineWidth, Color outline);

}  // namespace Platform
