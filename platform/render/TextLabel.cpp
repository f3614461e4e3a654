#include "platform/render/TextLabel.h"

#include <algorithm>

#include "platform/render/DrawContext.h"
#include "platform/render/RichText.h"
#include "platform/render/TextLayout.h"

namespace Platform {

void TextLabel::Draw(DrawContext& ctx) const {
  if (cullBackFace_ && ctx.IsFacingAway()) return;
  const Rect box = ctx.rect() ? *ctx.rect() : Rect{-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
  ctx.SetHitArea(box);
  ctx.DrawText(box, text_, style_);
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

std::string TextLabel::PlainText() const { return style_.richText ? RichText::StripTags(text_) : text_; }

}  // namespace Platform
