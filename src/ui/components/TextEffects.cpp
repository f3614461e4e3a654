/*
 * Bends titles, times out typewriter texts, fits strike-through lines and shears images. The bend
 * is a polling routine: it compares the label's draw version and the curve with what it last saw,
 * passes the glyphs through Warp, which keeps no state, and hands the placements back to the
 * label. A language event only raises a flag that the routine picks up. The other effects act on
 * their own event, update or draw call.
 */
#include "ui/components/TextEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/ClipPlayer.h"
#include "platform/render/DrawContext.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTypewriter.h"

namespace Tillbrook::Game {

// ---- the bent title ----

Platform::AnimationCurve RichTextWarper::DefaultCurve() {
  // Two humps: 2 at a quarter and three quarters of the width, 0 at both ends and the middle. Warp
  // multiplies by curveScale x 10, so at scale 1 the humps rise 20 units.
  return Platform::AnimationCurve({{0, 0, 0, 0}, {0.25f, 2, 0, 0}, {0.5f, 0, 0, 0}, {0.75f, 2, 0, 0}, {1, 0, 0, 0}});
}

// Returns one placement per glyph, invisible ones included, so that the result keeps the indices
// of the input. Invisible glyphs keep their own placement and do not count towards the text's
// width.
std::vector<Platform::GlyphPlacement> RichTextWarper::Warp(const std::vector<Platform::LabelGlyph>& glyphs,
                                                           const Platform::AnimationCurve& curve, float curveScale) {
  std::vector<Platform::GlyphPlacement> out;
  out.reserve(glyphs.size());
  float minX = 0, maxX = 0;
  bool any = false;
  for (const auto& g : glyphs) {
    if (!g.visible) continue;
    // The first visible glyph sets both edges; starting from 0 would stretch the span of a text
    // that lies wholly to one side of it.
    minX = any ? std::min(minX, g.box.xMin()) : g.box.xMin();
    maxX = any ? std::max(maxX, g.box.xMax()) : g.box.xMax();
    any = true;
  }
  const float span = maxX - minX;
  const float s = curveScale * 10;
  for (const auto& g : glyphs) {
    Platform::GlyphPlacement p = Platform::GlyphPlacement::Of(g);
    // A text without width stays unbent, since the position along the curve is a division by span.
    if (g.visible && span > 0) {
      // Each character turns about the middle of its baseline to follow the curve there.
      const Platform::Vector2 m{g.box.xMin() + g.box.width * 0.5f, g.baseline};
      // The slope comes from a second sample a ten-thousandth of the width further on: about 0.02
      // units for a text 200 wide.
      const float x0 = (m.x - minX) / span, x1 = x0 + 0.0001f;
      const float y0 = curve.Evaluate(x0) * s, y1 = curve.Evaluate(x1) * s;
      const Platform::Vector2 tangent{x1 * span + minX - m.x, y1 - y0};
      const float length = tangent.Length();
      // acos gives only 0 to 180 degrees, so the sign of tangent.y picks the direction: a curve
      // falling by 30 degrees gives 330. The clamp keeps rounding from pushing the argument out of
      // acos's range.
      const float a = std::acos(std::clamp(tangent.x / length, -1.0f, 1.0f)) * 57.29578f;
      const float degrees = tangent.y > 0 ? a : 360 - a;
      const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
      const float c = std::cos(rad), sn = std::sin(rad);
      for (auto& corner : p.corners) {
        const Platform::Vector2 d = corner - m;
        // Turned about the baseline point m, then moved up by the curve's height there.
        corner = {d.x * c - d.y * sn + m.x, d.x * sn + d.y * c + y0 + m.y};
      }
    }
    out.push_back(p);
  }
  return out;
}

void RichTextWarper::Subscribe() {
  if (!languageSync_ || subscribed_) return;
  syncSubscription_ = languageSync_->Subscribe([this] { LateStartWarping(); });
  subscribed_ = true;
}

void RichTextWarper::StartWarping() {
  // Stopping the earlier routine keeps a single bending loop per label.
  routine_.Stop();
  if (!textComponent_) textComponent_ = Platform::SceneObject::HandleOf(GetComponent<Platform::TextLabel>());
  routine_ = StartRoutine(Warping());
}

void RichTextWarper::Start() {
  started_ = true;
  Subscribe();
  StartWarping();
}

void RichTextWarper::OnEnable() {
  // The first switch-on is followed by Start, which starts the bending.
  if (started_) StartWarping();
}

void RichTextWarper::OnDisable() {
  syncSubscription_.Reset();
  routine_.Stop();
}

Platform::Routine RichTextWarper::Warping() {
  const float scale = CurveScale;
  Platform::AnimationCurve kept = CopyAnimationCurve(VertexCurve);
  auto secondKey = [](const Platform::AnimationCurve& c) { return c.keys().size() > 1 ? c.keys()[1].value : 0.0f; };
  bool changed = true;  // the label counts as changed when the bending starts
  uint64_t seen = 0;
  for (;;) {
    // Looked up anew in each pass, because the label can go away during a wait.
    Platform::TextLabel* label = textComponent_.get();
    if (label && label->drawVersion() != seen) changed = true;
    if (!label || (!forceUpdate_ && !changed && secondKey(VertexCurve) == secondKey(kept))) {
      co_await Platform::NextFrame{};
      continue;
    }
    forceUpdate_ = false;
    changed = false;
    kept = CopyAnimationCurve(VertexCurve);
    const std::vector<Platform::LabelGlyph>& glyphs = label->Glyphs();
    const bool empty = std::none_of(glyphs.begin(), glyphs.end(), [](const auto& g) { return g.visible; });
    if (empty) {
      // There is no wait on this path: with the version noted and the flags down, the next pass
      // takes the one-frame wait above.
      seen = label->drawVersion();
      continue;
    }
    label->SetGlyphPlacements(Warp(glyphs, VertexCurve, scale));
    // Read after the placements are set, so that a version raised by setting them is not taken for
    // a new change.
    seen = label->drawVersion();
    ++warps_;
    // Limits a label that keeps changing to about 40 bends a second.
    co_await Platform::Seconds{0.025f};
  }
}

// ---- the vanishing typewriter text ----

void TextAnimatorDisappearHandler::SetTypewriter(Platform::TextTypewriter* typewriter) {
  TypewriterByCharacter = typewriter ? Platform::SceneObject::HandleOf(typewriter) : Platform::Handle<Platform::TextTypewriter>();
  // Dropping the old subscription first means that a replaced typewriter no longer starts the
  // countdown; null just unbinds.
  shown_.Reset();
  if (typewriter) shown_ = typewriter->onTextShowed.Subscribe([this] { OnAppeared(); });
}

void TextAnimatorDisappearHandler::OnAppeared() { StartRoutine(DisappearLater()); }

Platform::Routine TextAnimatorDisappearHandler::DisappearLater() {
  co_await Platform::Seconds{kDelaySeconds};
  // Both handles are resolved after the wait, since either object may be gone by then, and one
  // missing does not hold up the other.
  if (Platform::TextTypewriter* typewriter = TypewriterByCharacter.get()) typewriter->StartDisappearingText();
  if (Platform::ClipPlayer* back = BackAnimation.get()) back->Play("Disappear");
}

// ---- lines and images ----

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
  // The share of the height or width is clamped, so points outside the rectangle shift no further
  // than its edge. In a box 50 high with skewX 45, the top moves 50 and the middle 25. A side of
  // zero length gives no shift.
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
  // Touches are taken on the upright rectangle, not on the sheared shape.
  ctx.SetHitArea(*r);
}

}  // namespace Tillbrook::Game
