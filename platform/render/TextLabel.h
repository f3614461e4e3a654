#pragma once
// A text label: rich text in a box, in world space (box = size around the pivot) or in a UI
// rectangle (the object's RectTransform). Font size is in the units of that space.
#include <array>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/RenderComponent.h"

namespace Platform {

// One character of a label as it draws it, in the label's local units (y up).
struct LabelGlyph {
  std::string text;  // UTF-8; empty for an inline sprite
  Rect box;          // the character's cell: its advance wide, a line high
  float baseline = 0;
  float fontSize = 0;  // in label units
  Color color;
  bool bold = false;
  int sprite = -1;
  bool visible = false;  // neither a space nor empty
};

// How one character is drawn instead: its cell moved to this quad (corners upper-left,
// upper-right, lower-right, lower-left, label units) and its colour's alpha multiplied.
struct GlyphPlacement {
  std::array<Vector2, 4> corners;
  float alpha = 1;
  // The cell itself, unmoved.
  static GlyphPlacement Of(const LabelGlyph& glyph);
};

class TextLabel : public Drawable {
 public:
  std::string ClassName() const override { return "TextLabel"; }
  void Draw(DrawContext& ctx) const override;
  bool raycastTarget() const override { return raycastTarget_; }

  const std::string& text() const { return text_; }
  void SetText(std::string t) { SetAndMark(text_, std::move(t)); }
  float fontSize() const { return style_.fontSize; }
  void SetFontSize(float s) { SetAndMark(style_.fontSize, s > 0 ? s : style_.fontSize); }
  Color color() const { return style_.color; }
  void SetColor(Color c) { SetAndMark(style_.color, c); }
  float alpha() const { return style_.color.a; }
  void SetAlpha(float a) { SetAndMark(style_.color.a, a); }
  TextAlign alignment() const { return style_.align; }
  void SetAlignment(TextAlign a) { SetAndMark(style_.align, a); }
  bool wrap() const { return style_.wrap; }
  void SetWrap(bool w) { SetAndMark(style_.wrap, w); }
  bool richText() const { return style_.richText; }
  void SetRichText(bool r) { SetAndMark(style_.richText, r); }
  bool bold() const { return style_.bold; }
  void SetBold(bool b) { SetAndMark(style_.bold, b); }
  void SetLineSpacing(float s) { SetAndMark(style_.lineSpacing, s); }
  // While set, a text too big for its box is drawn smaller, just as much as it needs to fit (a
  // caption longer in some language than its button); the font size is the largest it is drawn at.
  bool shrinkToFit() const { return shrinkToFit_; }
  void SetShrinkToFit(bool s) { SetAndMark(shrinkToFit_, s); }
  // The font size the text is drawn at in that box: the font size, or less while shrinking to fit.
  float FittedFontSize(const Rect& box) const;
  const TextStyle& style() const { return style_; }

  // The box outside a UI rectangle.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { SetAndMark(size_, s); }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { SetAndMark(pivot_, p); }
  void SetRaycastTarget(bool r) { SetAndMark(raycastTarget_, r); }
  // Not drawn while turned away (text on a card's face during a flip).
  bool cullBackFace() const { return cullBackFace_; }
  void SetCullBackFace(bool c) { SetAndMark(cullBackFace_, c); }

  // The size the text needs, in label units, wrapped at maxWidth when wrapping (<= 0: one line each).
  Vector2 PreferredSize(float maxWidth = 0) const;
  // The text without tags.
  std::string PlainText() const;

  // The box the text is laid out in: the object's UI rectangle, or size around the pivot.
  Rect Box() const;
  // The characters as the label lays them out now, in reading order (kept until the label or its
  // box changes).
  const std::vector<LabelGlyph>& Glyphs() const;
  // While placements are set the label draws character by character, the i-th glyph by the i-th
  // placement (glyphs without one are drawn in place); a change of text or style leaves them for
  // the effect to renew. Effects that bend or fade text set them.
  void SetGlyphPlacements(std::vector<GlyphPlacement> placements);
  void ClearGlyphPlacements();
  const std::vector<GlyphPlacement>& glyphPlacements() const { return placements_; }
  bool drawsByGlyph() const { return byGlyph_; }

 private:
  std::string text_;
  TextStyle style_;
  Vector2 size_{4, 1};
  Vector2 pivot_{0.5f, 0.5f};
  bool raycastTarget_ = true;
  bool cullBackFace_ = false;
  bool shrinkToFit_ = false;
  // The last layout asked of PreferredSize, kept while the label and the width stay the same
  // (layout groups ask every frame).
  mutable uint64_t measuredVersion_ = 0;
  mutable float measuredWidth_ = -1;
  mutable Vector2 measured_{};
  mutable uint64_t fittedVersion_ = 0;
  mutable Rect fittedBox_{};
  mutable float fitted_ = 0;
  mutable std::vector<LabelGlyph> glyphs_;
  mutable bool glyphsLaidOut_ = false;
  mutable std::string glyphsText_;
  mutable TextStyle glyphsStyle_;
  mutable Rect glyphsBox_{};
  std::vector<GlyphPlacement> placements_;
  bool byGlyph_ = false;
};

}  // namespace Platform
