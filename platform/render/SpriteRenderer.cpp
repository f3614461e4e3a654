/*
 * Turns a sprite's settings into draw calls, either a region of a texture or a plain shape, over
 * the rectangle its size and pivot give. The hit area and the grey state are set on the context
 * before anything is drawn. A texture takes precedence over the shape, whose fill is then not
 * drawn.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/DrawContext.h"

namespace Platform {

void DrawShape(DrawContext& ctx, SpriteShape shape, const Rect& r, float radius, Color fill, bool filled, float ow, Color oc) {
  const Vector2 c = r.center();
  switch (shape) {
    case SpriteShape::Rectangle:
    case SpriteShape::RoundedRectangle: {
      const float rad = shape == SpriteShape::RoundedRectangle ? radius : 0;
      // The fill goes first so that the outline lies over its edge.
      if (filled) ctx.FillRoundedRect(r, rad, fill);
      if (ow > 0) ctx.StrokeRoundedRect(r, rad, ow, oc);
      break;
    }
    case SpriteShape::Ellipse:
      if (filled) ctx.FillEllipse(r, fill);
      if (ow > 0) ctx.StrokeEllipse(r, ow, oc);
      break;
    case SpriteShape::Diamond: {
      const Vector2 pts[4] = {{c.x, r.yMin()}, {r.xMax(), c.y}, {c.x, r.yMax()}, {r.xMin(), c.y}};
      if (filled) ctx.FillPolygon(pts, 4, fill);
      break;
    }
    case SpriteShape::TriangleUp: {
      const Vector2 pts[3] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {c.x, r.yMax()}};
      if (filled) ctx.FillPolygon(pts, 3, fill);
      break;
    }
    case SpriteShape::TriangleDown: {
      const Vector2 pts[3] = {{r.xMin(), r.yMax()}, {c.x, r.yMin()}, {r.xMax(), r.yMax()}};
      if (filled) ctx.FillPolygon(pts, 3, fill);
      break;
    }
  }
}

void SpriteRenderer::Draw(DrawContext& ctx) const {
  // Leaving this early also means a sprite turned away sets no hit area.
  if (cullBackFace_ && ctx.IsFacingAway()) return;
  const Rect r = localBounds();
  ctx.SetHitArea(r);
  ctx.SetDesaturated(desaturated_);
  if (!texture_.empty()) {
    Rect uv = uv_;
    // Starts at the far edge with a negative width: x 0.25, width 0.5 becomes x 0.75, width -0.5,
    // the same region read backwards.
    if (flipX_) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
    if (flipY_) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
    if (sliced())
      ctx.DrawTextureSliced(r, texture_, uv, sliceUv_, sliceBorders_, color_);
    else
      ctx.DrawTexture(r, texture_, uv, color_);
    // Only a rounded rectangle rounds this outline; other shapes get square corners.
    if (outlineWidth_ > 0)
      ctx.StrokeRoundedRect(r, shape_ == SpriteShape::RoundedRectangle ? cornerRadius_ : 0, outlineWidth_, outlineColor_);
    return;
  }
  DrawShape(ctx, shape_, r, cornerRadius_, color_, filled_, outlineWidth_, outlineColor_);
}

}  // namespace Platform
