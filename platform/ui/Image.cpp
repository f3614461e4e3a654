/*
 * Sets the hit area and greying, then draws the texture, or the shape when no texture is set, in
 * the image's colour times its state tint.
 */
#include "platform/ui/Image.h"

#include "platform/render/DrawContext.h"

namespace Platform {

void Image::Draw(DrawContext& ctx) const {
  const Rect r = ctx.rect() ? *ctx.rect() : Rect{-50, -50, 100, 100};
  ctx.SetHitArea(r);
  ctx.SetDesaturated(desaturated_);
  ctx.SetGreyFrom(std::nullopt);
  if (hasGreyFill_ && !desaturated_) {
    // Written as a negated test so that NaN also counts as all grey.
    if (!(greyFill_ > 0))
      ctx.SetDesaturated(true);
    else if (greyFill_ < 1)
      ctx.SetGreyFrom(r.xMin() + r.width * greyFill_);
  }
  const Color c{color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
  const Color oc{outlineColor_.r * stateTint_.r, outlineColor_.g * stateTint_.g, outlineColor_.b * stateTint_.b,
                 outlineColor_.a * stateTint_.a};
  Rect fill = r;
  Rect uv = uv_;
  if (fillMethod_ == FillMethod::Horizontal) {
    // Rectangle and texture region shrink together, so a 0.25 fill of a 200 wide image shows the
    // first quarter at 50 wide, unsquashed.
    fill.width *= fillAmount_;
    uv.width *= fillAmount_;
  } else if (fillMethod_ == FillMethod::Vertical) {
    fill.height *= fillAmount_;
    uv.height *= fillAmount_;
  }
  // The hit area was set from the full rectangle, so an empty bar can still be hit.
  if (fill.width <= 0 || fill.height <= 0) return;
  if (!texture_.empty()) {
    // A partly filled sliced image keeps its borders whole and slices the part shown.
    if (sliced())
      ctx.DrawTextureSliced(fill, texture_, uv_, sliceUv_, sliceBorders_, c);
    else
      ctx.DrawTexture(fill, texture_, uv, c);
    return;
  }
  DrawShape(ctx, shape_, fill, cornerRadius_, c, filled_, outlineWidth_, oc);
}

}  // namespace Platform
