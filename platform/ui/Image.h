#pragma once
// A UI image: fills its rectangle with a shape (rectangle, rounded rectangle, ellipse, ...) or a
// texture region, tinted; can be filled partly (progress bars). Takes pointer hits by default.
#include <string>

#include "platform/render/RenderComponent.h"
#include "platform/render/SpriteRenderer.h"

namespace Platform {

enum class FillMethod { None, Horizontal, Vertical };

class Image : public Drawable {
 public:
  std::string ClassName() const override { return "Image"; }
  void Draw(DrawContext& ctx) const override;
  bool raycastTarget() const override { return raycastTarget_; }
  void SetRaycastTarget(bool r) { SetAndMark(raycastTarget_, r); }

  Color color() const { return color_; }
  void SetColor(Color c) { SetAndMark(color_, c); }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { SetAndMark(color_.a, a); }
  SpriteShape shape() const { return shape_; }
  void SetShape(SpriteShape s) { SetAndMark(shape_, s); }
  float cornerRadius() const { return cornerRadius_; }
  void SetCornerRadius(float r) { SetAndMark(cornerRadius_, r < 0 ? 0 : r); }
  void SetOutline(float width, Color c) {
    SetAndMark(outlineWidth_, width < 0 ? 0 : width);
    SetAndMark(outlineColor_, c);
  }
  void SetFilled(bool f) { SetAndMark(filled_, f); }
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string key, Rect uv = {0, 0, 1, 1}) {
    SetAndMark(texture_, std::move(key));
    SetAndMark(uv_, uv);
  }
  FillMethod fillMethod() const { return fillMethod_; }
  // A nine-slice texture: its corners keep their drawn size, its edges and middle stretch. uvBorders
  // are fractions of the texture region, borders the drawn size in local units. Shapes ignore it.
  void SetSliced(SliceBorders uvBorders, SliceBorders borders) {
    SetAndMark(sliceUv_, uvBorders);
    SetAndMark(sliceBorders_, borders);
  }
  bool sliced() const { return sliceUv_.any() && sliceBorders_.any(); }
  SliceBorders sliceUvBorders() const { return sliceUv_; }
  SliceBorders sliceBorders() const { return sliceBorders_; }
  void SetFillMethod(FillMethod m) { SetAndMark(fillMethod_, m); }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float f) { SetAndMark(fillAmount_, f < 0 ? 0 : (f > 1 ? 1 : f)); }
  // Drawn in shades of grey: the desaturating look of something switched off.
  bool desaturated() const { return desaturated_; }
  void SetDesaturated(bool d) { SetAndMark(desaturated_, d); }
  // Greyed from a fraction of the width on: the part left of it in colour, the rest in grey (a
  // picture that colours in from the left as the fraction grows; at or below 0 all grey, at or
  // above 1 all colour). Textures use the renderer's cached grey copy. Cleared: not greyed.
  bool hasGreyFill() const { return hasGreyFill_; }
  float greyFill() const { return greyFill_; }
  void SetGreyFill(float fraction) {
    SetAndMark(hasGreyFill_, true);
    SetAndMark(greyFill_, fraction);
  }
  void ClearGreyFill() { SetAndMark(hasGreyFill_, false); }
  // Drawn only outside the clip of the mask it lies in (a hole cut by the mask), not inside it.
  bool maskInverted() const { return maskInverted_; }
  void SetMaskInverted(bool i) { SetAndMark(maskInverted_, i); }
  bool drawsOutsideClip() const override { return maskInverted_; }
  // A colour multiplied in by a button's state (pressed, disabled).
  void SetStateTint(Color c) { SetAndMark(stateTint_, c); }
  Color stateTint() const { return stateTint_; }

 private:
  Color color_{1, 1, 1, 1};
  Color stateTint_{1, 1, 1, 1};
  SpriteShape shape_ = SpriteShape::Rectangle;
  float cornerRadius_ = 0;
  float outlineWidth_ = 0;
  Color outlineColor_{0, 0, 0, 1};
  bool filled_ = true;
  std::string texture_;
  Rect uv_{0, 0, 1, 1};
  SliceBorders sliceUv_, sliceBorders_;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
  bool raycastTarget_ = true;
  bool desaturated_ = false;
  bool hasGreyFill_ = false;
  float greyFill_ = 0;
  bool maskInverted_ = false;
};

}  // namespace Platform
