#include "platform/render/TextLabel.h"

#include <algorithm>

#include "platform/render/DrawContext.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace Platform {

GlyphPlacement GlyphPlacement::Of(const LabelGlyph& glyph) {
  const Rect& b = glyph.box;
  GlyphPlacement p;
  p.corners = {Vector2{b.xMin(), b.yMax()}, Vector2{b.xMax(), b.yMax()}, Vector2{b.xMax(), b.yMin()},
               Vector2{b.xMin(), b.yMin()}};
  return p;
}

void TextLabel::Draw(DrawContext& ctx) const {
  if (cullBackFace_ && ctx.IsFacingAway()) return;
  const Rect box = ctx.rect() ? *ctx.rect() : Rect{-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
  ctx.SetHitArea(box);
  if (!byGlyph_) {
    if (!shrinkToFit_) {
      ctx.DrawText(box, text_, style_);
      return;
    }
    TextStyle fitted = style_;
    fitted.fontSize = FittedFontSize(box);
    ctx.DrawText(box, text_, fitted);
    return;
  }
  const std::vector<LabelGlyph>& glyphs = Glyphs();
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const LabelGlyph& g = glyphs[i];
    if (!g.visible || g.sprite >= 0) continue;
    const GlyphPlacement p = i < placements_.size() ? placements_[i] : GlyphPlacement::Of(g);
    TextStyle one;
    one.fontSize = g.fontSize;
    one.color = g.color;
    one.color.a *= p.alpha;
    one.align = TextAlign::UpperLeft;
    one.wrap = false;
    one.richText = false;
    one.bold = g.bold;
    ctx.DrawTextInQuad(p.corners.data(), g.text, one);
  }
}

Rect TextLabel::Box() const {
  for (const auto& c : gameObject().components()) {
    const auto* rc = dynamic_cast<const RenderComponent*>(c.get());
    if (rc && rc != this && (rc->roles() & RenderComponent::kRectSource)) return rc->localRect();
  }
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

const std::vector<LabelGlyph>& TextLabel::Glyphs() const {
  const Rect box = Box();
  const TextStyle& a = glyphsStyle_;
  const TextStyle& b = style_;
  const bool sameStyle = a.fontSize == b.fontSize && a.color == b.color && a.align == b.align && a.wrap == b.wrap &&
                         a.richText == b.richText && a.bold == b.bold && a.lineSpacing == b.lineSpacing;
  if (glyphsLaidOut_ && sameStyle && glyphsBox_ == box && glyphsText_ == text_) return glyphs_;
  // Laid out as the text cache lays it out for drawing: at a pixel size, then scaled to label units.
  const float px = 64.0f;
  const float k = px / style_.fontSize;
  TextStyle style = style_;
  style.fontSize = px;
  const TextBlock block = LayoutText(text_, style, px, box.width * k, box.width * k);
  const int v = static_cast<int>(style_.align) / 3;  // 0 upper, 1 middle, 2 lower
  const float blockH = block.height / k;
  const float top = v == 0 ? box.yMax() : (v == 1 ? box.yMax() - (box.height - blockH) * 0.5f : box.yMin() + blockH);
  glyphs_.clear();
  for (const TextGlyph& t : SplitIntoGlyphs(block)) {
    LabelGlyph g;
    g.text = t.text;
    g.box = {box.xMin() + t.x / k, top - (t.y + t.height) / k, t.width / k, t.height / k};
    g.baseline = top - (t.y + t.ascent) / k;
    g.fontSize = static_cast<float>(t.px) / k;
    g.color = t.color;
    g.bold = (t.style & TextPiece::kBold) != 0;
    g.sprite = t.sprite;
    g.visible = t.visible();
    glyphs_.push_back(std::move(g));
  }
  glyphsLaidOut_ = true;
  glyphsText_ = text_;
  glyphsStyle_ = style_;
  glyphsBox_ = box;
  return glyphs_;
}

void TextLabel::SetGlyphPlacements(std::vector<GlyphPlacement> placements) {
  placements_ = std::move(placements);
  byGlyph_ = true;
  MarkChanged();
}

void TextLabel::ClearGlyphPlacements() {
  placements_.clear();
  byGlyph_ = false;
  MarkChanged();
}

Vector2 TextLabel::PreferredSize(float maxWidth) const {
  if (measuredVersion_ == drawVersion() && measuredWidth_ == maxWidth) return measured_;
  // Lay out at a readable pixel size and scale back to label units.
  const float px = 64.0f;
  const float k = px / style_.fontSize;
  const TextBlock b = LayoutText(text_, style_, px, maxWidth > 0 ? maxWidth * k : 0, 0);
  measured_ = {(b.maxX - std::min(0.0f, b.minX)) / k, b.height / k};
  measuredVersion_ = drawVersion();
  measuredWidth_ = maxWidth;
  return measured_;
}

float TextLabel::FittedFontSize(const Rect& box) const {
  if (!shrinkToFit_ || box.width <= 0 || box.height <= 0) return style_.fontSize;
  if (fittedVersion_ == drawVersion() && fittedBox_ == box) return fitted_;
  const auto scaleToFit = [&box](Vector2 need) {
    float k = 1;
    if (need.x > box.width) k = std::min(k, box.width / need.x);
    if (need.y > box.height) k = std::min(k, box.height / need.y);
    return k;
  };
  // Measured as laid out in the box: wrapped at its width when wrapping, one line each otherwise.
  float k = scaleToFit(PreferredSize(style_.wrap ? box.width : 0));
  // A short text that wraps into a box one line high ("23 ч 21 мин" on a badge) would shrink to fit
  // its lines' height; drawn smaller on one line it is larger and fits as well.
  if (k < 1 && style_.wrap) k = std::max(k, scaleToFit(PreferredSize(0)));
  // Pixel sizes are whole and glyphs are hinted: a little room keeps the smaller text inside.
  fitted_ = k >= 1 ? style_.fontSize : style_.fontSize * k * 0.94f;
  fittedVersion_ = drawVersion();
  fittedBox_ = box;
  return fitted_;
}

std::string TextLabel::PlainText() const { return style_.richText ? RichText::StripTags(text_) : text_; }

}  // namespace Platform
