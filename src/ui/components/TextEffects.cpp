#include "ui/components/TextEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/DrawContext.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

void CrossTextLine::UpdateContent() {
  Platform::RectTransform* line = crossLine_.get();
  Platform::RectTransform* text = parent_.get();
  if (!line || !text) return;
  const float h = line->sizeDelta().y;
  line->SetSizeDelta({0, h});
  line->SetSizeDelta({text->sizeDelta().x, h});
}

Platform::Vector2 ImageSkew::Skew(Platform::Vector2 p, const Platform::Rect& r, float skewXDegrees, float skewYDegrees) {
  const float rad = std::numbers::pi_v<float> / 180.0f;
  const float tx = std::tan(skewXDegrees * rad), ty = std::tan(skewYDegrees * rad);
  const float w = r.width, h = r.height;
  const float ky = h != 0 ? std::clamp((p.y - r.yMin()) / h, 0.0f, 1.0f) : 0.0f;
  const float kx = w != 0 ? std::clamp((p.x - r.xMin()) / w, 0.0f, 1.0f) : 0.0f;
  return {p.x + h * tx * ky, p.y + w * ty * kx};
}

void ImageSkew::Draw(Platform::DrawContext& ctx) const {
  const Platform::Rect* r = ctx.rect();
  if (!r) return;
  Platform::Color c = color();
  const Platform::Color tint = stateTint();
  c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
  const Platform::Vector2 corners[4] = {
      Skew({r->xMin(), r->yMin()}, *r, skewX, skewY), Skew({r->xMax(), r->yMin()}, *r, skewX, skewY),
      Skew({r->xMax(), r->yMax()}, *r, skewX, skewY), Skew({r->xMin(), r->yMax()}, *r, skewX, skewY)};
  ctx.FillPolygon(corners, 4, c);
  ctx.SetHitArea(*r);
}

}  // namespace Tillbrook::Game
