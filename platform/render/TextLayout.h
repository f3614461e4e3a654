#pragma once
// Lays out a label's text with the game's font (SDL_ttf, DejaVu Sans by default): rich-text runs,
// word wrap at a width, lines aligned left, centre or right. Without the font (reported once) sizes
// are estimated and renderers draw placeholder bars, so nothing fails.
#include <string>
#include <vector>

#include "platform/render/DrawList.h"

namespace Platform {

struct TextPiece {
  std::string text;
  float x = 0, y = 0;  // upper-left corner in the block, pixels, y downwards
  float width = 0, height = 0;
  float ascent = 0;  // from the top of the piece to its baseline
  int px = 0;
  int style = 0;  // TextPiece::kBold | kItalic | kUnderline
  Color color;
  int sprite = -1;
  static constexpr int kBold = 1, kItalic = 2, kUnderline = 4;
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  float minX = 0, maxX = 0;  // horizontal extent of the pieces (lines are aligned in alignWidth)
  float height = 0;
  bool fontMissing = false;
};

// fontPx: the base size; wrapWidth: wrap lines there when style.wrap (<= 0: never);
// alignWidth: the width lines are aligned in.
TextBlock LayoutText(const std::string& text, const TextStyle& style, float fontPx, float wrapWidth, float alignWidth);

// One character of a laid-out text (an inline sprite counts as one), for effects that place or
// colour characters one by one. Same units and axes as TextPiece.
struct TextGlyph {
  std::string text;  // the character's UTF-8 bytes; empty for a sprite
  float x = 0, y = 0;
  float width = 0, height = 0;
  float ascent = 0;
  int px = 0;
  int style = 0;
  Color color;
  int sprite = -1;
  bool visible() const { return sprite >= 0 || (!text.empty() && text != " "); }
};

// The block's pieces split into characters, in reading order. Each character is placed where the
// piece draws it (its advance measured with the text before it, so kerning is kept).
std::vector<TextGlyph> SplitIntoGlyphs(const TextBlock& block);

// Where a drawn text lies inside its box: box pixels from the box's upper-left corner, y downwards,
// laid out as the painters lay it out for drawing (for checks of what fits where).
struct TextExtent {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
TextExtent MeasureTextDraw(const TextDraw& t);

// The font files; the bold one may be empty (the regular font is emboldened).
void SetFontFiles(const std::string& regular, const std::string& bold);
const std::string& RegularFontFile();
// Whether the regular font could be opened (opens it on first ask).
bool FontAvailable();

}  // namespace Platform
