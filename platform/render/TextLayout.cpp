/*
 * Turns a label's rich text into placed pieces and, on request, into single characters. LayoutText
 * works in three passes: styled runs become tokens, tokens are measured and gathered into lines,
 * and lines are shifted to their alignment. Widths come from Measure, which asks GetFont for a
 * handle. Those handles live in one process-wide cache that takes no lock, so calls from several
 * threads need ordering by the caller.
 */
#include "platform/render/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/RichText.h"

namespace Platform {
namespace {

// The map is keyed by pixel size and boldness. A null value is a remembered failure, so asking
// again for that size costs a lookup and no file access.
struct Fonts {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::map<std::pair<int, bool>, TTF_Font*> open;
  bool ttfReady = false;
  bool ttfFailed = false;
  bool regularMissing = false;
  bool boldMissing = false;
  ~Fonts() { CloseAll(); }
  void CloseAll() {
    if (!ttfReady) return;
    for (auto& [k, f] : open)
      if (f) TTF_CloseFont(f);
    open.clear();
  }
};

Fonts& TextLayoutState() {
  static Fonts f;
  return f;
}

TTF_Font* Open(const std::string& path, int px) { return TTF_OpenFont(path.c_str(), px); }

}  // namespace

// Old handles are closed before the paths change, or cached sizes would go on showing the old
// files. Pointers handed out by GetFont earlier are dangling after this. Clearing the missing
// flags lets the new files be tried.
void SetFontFiles(const std::string& regular, const std::string& bold) {
  Fonts& f = TextLayoutState();
  f.CloseAll();
  f.regular = regular;
  f.bold = bold;
  f.regularMissing = f.boldMissing = false;
}

const std::string& RegularFontFile() { return TextLayoutState().regular; }

// The cache owns the returned font: callers must not close it, nor keep it past a later GetFont or
// SetFontFiles, since both may close it. Null means that SDL_ttf or the font file could not be
// opened.
TTF_Font* GetFont(int px, bool bold) {
  Fonts& f = TextLayoutState();
  if (f.ttfFailed) return nullptr;
  if (!f.ttfReady) {
    if (TTF_Init() != 0) {
      f.ttfFailed = true;
      Log::Error("Render:", std::string("text disabled: SDL_ttf did not start: ") + TTF_GetError());
      return nullptr;
    }
    f.ttfReady = true;
  }
  // Clamping comes before the key is made, so 600 and 512 share one entry.
  px = std::clamp(px, 1, 512);
  const auto key = std::make_pair(px, bold);
  if (auto it = f.open.find(key); it != f.open.end()) return it->second;
  TTF_Font* font = nullptr;
  if (bold && !f.boldMissing && !f.bold.empty()) {
    font = Open(f.bold, px);
    if (!font) f.boldMissing = true;  // the regular font is emboldened instead
  }
  if (!font && !f.regularMissing) {
    font = Open(f.regular, px);
    if (!font) {
      f.regularMissing = true;
      Log::Error("Render:", "font not found: " + f.regular + " (" + TTF_GetError() + "); texts are drawn as placeholders");
    } else if (bold) {
      // This handle is stored under the bold key, apart from the plain one of the same size, so
      // setting its style leaves normal text alone.
      TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
  }
  // The font just opened is not in the map yet, so it survives the purge; handles given out before
  // do not.
  if (f.open.size() > 96) {
    // Sizes come and go with scale animations; keep the cache bounded.
    for (auto& [k, open] : f.open)
      if (open) TTF_CloseFont(open);
    f.open.clear();
  }
  f.open.emplace(key, font);
  return font;
}

bool FontAvailable() { return GetFont(16, false) != nullptr; }

namespace {

// Counts characters by skipping continuation bytes (10xxxxxx): "é" is C3 A9, of which only C3
// counts.
size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

struct Measured {
  float width;
  float lineSkip;
  float ascent;
};

// Without a font the size is estimated: four characters at 20 px give 0.55 * 20 * 4 = 44 wide, 24
// line skip and 20 ascent. The missing flag is raised but never lowered, so one variable can
// gather the result of many calls.
Measured Measure(const std::string& text, int px, int style, bool& missing) {
  TTF_Font* font = GetFont(px, (style & TextPiece::kBold) != 0);
  if (!font) {
    missing = true;
    return {0.55f * static_cast<float>(px) * static_cast<float>(Utf8Length(text)), 1.2f * static_cast<float>(px),
            static_cast<float>(px)};
  }
  int w = 0, h = 0;
  if (!text.empty()) {
    // The handle is shared through the cache, so its style is put back after measuring. Its bold
    // bit is kept because it marks a regular font being emboldened; a real bold file comes without
    // the bit and is not thickened twice.
    const int prev = TTF_GetFontStyle(font);
    int want = prev & TTF_STYLE_BOLD;
    if (style & TextPiece::kItalic) want |= TTF_STYLE_ITALIC;
    if (style & TextPiece::kUnderline) want |= TTF_STYLE_UNDERLINE;
    if (want != prev) TTF_SetFontStyle(font, want);
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    if (want != prev) TTF_SetFontStyle(font, prev);
  }
  return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(font)), static_cast<float>(TTF_FontAscent(font))};
}

struct Token {
  std::string text;
  bool space = false;
  bool lineBreak = false;
  int px;
  int style;
  Color color;
  int sprite = -1;
};

}  // namespace

TextBlock LayoutText(const std::string& text, const TextStyle& style, float fontPx, float wrapWidth, float alignWidth) {
  TextBlock block;
  const auto runs = RichText::Parse(text, style.color, style.fontSize, style.bold, style.richText);
  // Words and spaces, each of one style.
  std::vector<Token> tokens;
  for (const auto& r : runs) {
    const int px = std::max(1, static_cast<int>(std::lround(fontPx * r.sizeScale)));
    const int st =
        (r.bold ? TextPiece::kBold : 0) | (r.italic ? TextPiece::kItalic : 0) | (r.underline ? TextPiece::kUnderline : 0);
    if (r.lineBreak) {
      tokens.push_back({{}, false, true, px, st, r.color});
      continue;
    }
    if (r.sprite >= 0) {
      tokens.push_back({{}, false, false, px, st, r.color, r.sprite});
      continue;
    }
    // Cuts at each change between spaces and other characters: "a  b" gives "a", "  " and "b".
    // Other white space stays inside its word.
    size_t i = 0;
    while (i < r.text.size()) {
      const bool sp = r.text[i] == ' ';
      size_t j = i;
      while (j < r.text.size() && (r.text[j] == ' ') == sp) ++j;
      tokens.push_back({r.text.substr(i, j - i), sp, false, px, st, r.color});
      i = j;
    }
  }

  struct Line {
    std::vector<TextPiece> pieces;
    float width = 0, skip = 0, ascent = 0;
  };
  // One line exists from the start, so lines.back() is valid and a text without tokens still gets
  // the height of one line.
  std::vector<Line> lines(1);
  const bool wrap = style.wrap && wrapWidth > 0;
  const float baseSkip = Measure("", std::max(1, static_cast<int>(std::lround(fontPx))), 0, block.fontMissing).lineSkip;
  for (const auto& t : tokens) {
    if (t.lineBreak) {
      // A blank line takes its height from the size in force at its break.
      if (lines.back().skip == 0) lines.back().skip = Measure("", t.px, t.style, block.fontMissing).lineSkip;
      lines.emplace_back();
      continue;
    }
    Measured m;
    if (t.sprite >= 0) {
      m = {static_cast<float>(t.px), Measure("", t.px, t.style, block.fontMissing).lineSkip, static_cast<float>(t.px)};
    } else {
      m = Measure(t.text, t.px, t.style, block.fontMissing);
    }
    Line* line = &lines.back();
    if (t.space && line->pieces.empty() && lines.size() > 1) continue;  // no leading spaces on wrapped lines
    // Spaces never start a new line, and a word wider than wrapWidth stays whole on a line of its
    // own. At a wrap width of 100, a line of 80 and a word of 25 make 105, so the word moves down.
    if (wrap && !t.space && !line->pieces.empty() && line->width + m.width > wrapWidth) {
      // Drop the trailing space of the full line, a piece of its own or merged into the last word:
      // kept, it would widen the line and shift it off its alignment.
      while (!line->pieces.empty() && line->pieces.back().sprite < 0 && !line->pieces.back().text.empty()) {
        TextPiece& last = line->pieces.back();
        const size_t end = last.text.find_last_not_of(' ');
        if (end == std::string::npos) {
          line->width -= last.width;
          line->pieces.pop_back();
          continue;
        }
        if (end + 1 < last.text.size()) {
          last.text.erase(end + 1);
          const float width = Measure(last.text, last.px, last.style, block.fontMissing).width;
          line->width -= last.width - width;
          last.width = width;
        }
        break;
      }
      lines.emplace_back();
      // The pointer is taken again because emplace_back may have moved the lines in memory.
      line = &lines.back();
    }
    TextPiece p;
    p.text = t.text;
    p.x = line->width;
    p.width = m.width;
    p.height = m.lineSkip;
    p.ascent = m.ascent;
    p.px = t.px;
    p.style = t.style;
    p.color = t.color;
    p.sprite = t.sprite;
    // Merge with the previous piece when nothing but the text differs.
    if (!line->pieces.empty()) {
      TextPiece& prev = line->pieces.back();
      if (prev.sprite < 0 && p.sprite < 0 && prev.px == p.px && prev.style == p.style && prev.color == p.color) {
        prev.text += p.text;
        // The joined text is measured as a whole, since kerning can make it differ from the sum of
        // its parts.
        prev.width = Measure(prev.text, prev.px, prev.style, block.fontMissing).width;
        line->width = prev.x + prev.width;
        line->skip = std::max(line->skip, m.lineSkip);
        line->ascent = std::max(line->ascent, m.ascent);
        continue;
      }
    }
    line->width += m.width;
    line->skip = std::max(line->skip, m.lineSkip);
    line->ascent = std::max(line->ascent, m.ascent);
    line->pieces.push_back(std::move(p));
  }

  // The alignment value holds column and row: 5 gives 5 % 3 = 2, right, while PlaceText reads the
  // row as 5 / 3 = 1, middle.
  const int h = static_cast<int>(style.align) % 3;  // 0 left, 1 centre, 2 right
  float y = 0;
  bool first = true;
  for (auto& line : lines) {
    if (line.skip == 0) line.skip = baseSkip;
    // A line of 120 centred in 200 moves by 40. One wider than alignWidth gets a negative offset,
    // so minX can be below 0.
    const float offset = h == 0 ? 0 : (h == 1 ? (alignWidth - line.width) * 0.5f : alignWidth - line.width);
    for (auto& p : line.pieces) {
      p.x += offset;
      // Pieces of a line share its baseline: smaller ones sit lower.
      p.y = y + (line.ascent - p.ascent);
      // The first piece sets the extent outright; starting from 0 would stretch it to the left
      // edge for centred or right-aligned text.
      if (first) {
        block.minX = p.x;
        block.maxX = p.x + p.width;
        first = false;
      } else {
        block.minX = std::min(block.minX, p.x);
        block.maxX = std::max(block.maxX, p.x + p.width);
      }
      block.pieces.push_back(std::move(p));
    }
    y += line.skip * (style.lineSpacing > 0 ? style.lineSpacing : 1);
  }
  block.height = y;
  return block;
}

std::vector<TextGlyph> SplitIntoGlyphs(const TextBlock& block) {
  std::vector<TextGlyph> glyphs;
  bool missing = false;
  for (const TextPiece& p : block.pieces) {
    TextGlyph g;
    g.y = p.y;
    g.height = p.height;
    g.ascent = p.ascent;
    g.px = p.px;
    g.style = p.style;
    g.color = p.color;
    if (p.sprite >= 0) {
      g.x = p.x;
      g.width = p.width;
      g.sprite = p.sprite;
      glyphs.push_back(std::move(g));
      continue;
    }
    float before = 0;
    size_t i = 0;
    while (i < p.text.size()) {
      size_t j = i + 1;
      while (j < p.text.size() && (static_cast<unsigned char>(p.text[j]) & 0xC0) == 0x80) ++j;
      // Measures ever longer beginnings of the piece: if "A" is 10 wide and "AV" 18, the V sits at
      // 10 and is 8 wide.
      const float upTo = Measure(p.text.substr(0, j), p.px, p.style, missing).width;
      g.text = p.text.substr(i, j - i);
      g.x = p.x + before;
      g.width = upTo - before;
      // Copied, not moved, because the fields shared by the piece's characters serve the next one
      // too.
      glyphs.push_back(g);
      before = upTo;
      i = j;
    }
  }
  return glyphs;
}

}  // namespace Platform
