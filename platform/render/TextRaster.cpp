#include "platform/render/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/render/FontCache.h"
#include "platform/render/TextLayout.h"

namespace Platform {
namespace {

Uint8 ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Texts are drawn at a few pixel sizes and scaled, so that a scale animation does not open a font
// and render the text again for every pixel of size. The size drawn is never above the size shown:
// the painter samples its nearest texel, and a text made smaller on screen loses whole columns, the
// one-pixel stem of an "l" among them ("wi d card"), where one made larger only repeats some.
int QuantizePx(float px) {
  const int p = std::max(1, static_cast<int>(std::floor(px + 0.01f)));
  if (p <= 24) return p;
  if (p <= 64) return p / 2 * 2;
  if (p <= 128) return p / 4 * 4;
  return std::min(512, p / 8 * 8);
}

void DrawDisc(SDL_Surface* s, int cx, int cy, int d) {
  const Uint32 gold = SDL_MapRGBA(s->format, 240, 190, 40, 255);
  for (int yy = 0; yy < d; ++yy)
    for (int xx = 0; xx < d; ++xx) {
      const float fx = static_cast<float>(xx) + 0.5f - static_cast<float>(d) * 0.5f;
      const float fy = static_cast<float>(yy) + 0.5f - static_cast<float>(d) * 0.5f;
      if (fx * fx + fy * fy > static_cast<float>(d * d) * 0.25f) continue;
      const int px = cx + xx, py = cy + yy;
      if (px < 0 || py < 0 || px >= s->w || py >= s->h) continue;
      static_cast<Uint32*>(s->pixels)[py * (s->pitch / 4) + px] = gold;
    }
}

}  // namespace

TextCache::~TextCache() {
  for (auto& [k, t] : images_) Free(t);
}

void TextCache::Free(TextImage& t) {
  if (t.userTexture && release_) release_(t.userTexture);
  t.userTexture = nullptr;
  if (t.surface) SDL_FreeSurface(t.surface);
  t.surface = nullptr;
}

void TextCache::Evict(uint64_t frame) {
  for (auto it = images_.begin(); it != images_.end();) {
    if (frame - it->second.lastUsed > 120 || images_.size() > 2048) {
      Free(it->second);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
}

std::string TextCacheKey(const TextDraw& t) {
  const int q = QuantizePx(t.fontPx);
  const float k = static_cast<float>(q) / t.fontPx;  // layout pixels per box pixel
  const Color c = t.style.color;
  // The head of the key is formatted once per look: texts drawn again each frame (a list that
  // scrolls) come with a few looks only, and formatting the numbers is the dear part.
  struct Head {
    int q, align, wrap, rich, bold, boxWidth;
    float r, g, b, lineSpacing;
    std::string text;
  };
  const Head look{q,
                  static_cast<int>(t.style.align),
                  t.style.wrap,
                  t.style.richText,
                  t.style.bold,
                  static_cast<int>(std::lround(t.boxWidthPx * k)),
                  c.r,
                  c.g,
                  c.b,
                  t.style.lineSpacing,
                  {}};
  thread_local Head heads[8];
  thread_local size_t nextHead = 0;
  // Numbers compared by their bits: -0 prints apart from 0.
  const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  const auto same = [&](const Head& h) {
    return !h.text.empty() && h.q == look.q && h.align == look.align && h.wrap == look.wrap && h.rich == look.rich &&
           h.bold == look.bold && h.boxWidth == look.boxWidth && bits(h.r) == bits(look.r) && bits(h.g) == bits(look.g) &&
           bits(h.b) == bits(look.b) && bits(h.lineSpacing) == bits(look.lineSpacing);
  };
  const Head* found = nullptr;
  for (const Head& h : heads)
    if (same(h)) {
      found = &h;
      break;
    }
  if (!found) {
    char head[160];
    std::snprintf(head, sizeof head, "%d|%d|%d|%d|%d|%.3f|%.3f|%.3f|%.2f|%d|", q, look.align, t.style.wrap, t.style.richText,
                  t.style.bold, c.r, c.g, c.b, t.style.lineSpacing, look.boxWidth);
    Head& slot = heads[nextHead++ % 8];
    slot = look;
    slot.text = head;
    found = &slot;
  }
  std::string key = found->text;
  key += t.text;
  return key;
}

TextImage& TextCache::Get(const TextDraw& t, uint64_t frame) {
  const int q = QuantizePx(t.fontPx);
  const float k = static_cast<float>(q) / t.fontPx;  // layout pixels per box pixel
  std::string key = t.cacheKey.empty() ? TextCacheKey(t) : t.cacheKey;
  if (auto it = images_.find(key); it != images_.end()) {
    it->second.lastUsed = frame;
    return it->second;
  }
  TextImage img;
  img.lastUsed = frame;
  img.scale = 1.0f / k;
  TextStyle style = t.style;
  style.fontSize = static_cast<float>(q);  // size tags are relative to this
  style.color.a = 1;                       // the label's alpha is applied when drawing
  const float boxW = t.boxWidthPx * k;
  const TextBlock block = LayoutText(t.text, style, static_cast<float>(q), boxW, boxW);
  img.minX = block.minX;
  img.blockHeight = block.height;
  img.w = std::max(1, static_cast<int>(std::ceil(block.maxX - block.minX)));
  img.h = std::max(1, static_cast<int>(std::ceil(block.height)));
  if (block.fontMissing) {
    img.placeholder = true;
    for (const auto& p : block.pieces)
      if (!p.text.empty() || p.sprite >= 0)
        img.bars.push_back({p.x - block.minX, p.y + p.height * 0.3f, p.width, p.height * 0.4f});
    return images_.emplace(std::move(key), std::move(img)).first->second;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return images_.emplace(std::move(key), std::move(img)).first->second;
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  for (const auto& p : block.pieces) {
    SDL_Rect dst{static_cast<int>(std::lround(p.x - block.minX)), static_cast<int>(std::lround(p.y)), 0, 0};
    if (p.sprite >= 0) {
      // An inline icon: a gold disc the size of the text.
      DrawDisc(canvas, dst.x, dst.y + static_cast<int>(p.height - static_cast<float>(p.px)) / 2, p.px);
      continue;
    }
    if (p.text.empty()) continue;
    TTF_Font* font = GetFont(p.px, (p.style & TextPiece::kBold) != 0);
    if (!font) continue;
    const int prev = TTF_GetFontStyle(font);
    int want = prev & TTF_STYLE_BOLD;
    if (p.style & TextPiece::kItalic) want |= TTF_STYLE_ITALIC;
    if (p.style & TextPiece::kUnderline) want |= TTF_STYLE_UNDERLINE;
    if (want != prev) TTF_SetFontStyle(font, want);
    SDL_Color col{ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), 255};
    const Uint8 alpha = ToByte(p.color.a);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), col);
    if (want != prev) TTF_SetFontStyle(font, prev);
    if (!s) continue;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s, alpha);
    SDL_BlitSurface(s, nullptr, canvas, &dst);
    SDL_FreeSurface(s);
  }
  img.surface = canvas;
  return images_.emplace(std::move(key), std::move(img)).first->second;
}

TextPlacement PlaceText(const TextDraw& t, const TextImage& img) {
  const float s = img.scale;
  const float blockH = img.blockHeight * s;
  const int v = static_cast<int>(t.style.align) / 3;  // 0 upper, 1 middle, 2 lower
  const float oy = v == 0 ? 0 : (v == 1 ? (t.boxHeightPx - blockH) * 0.5f : t.boxHeightPx - blockH);
  const float x0 = img.minX * s;
  return {x0, oy, x0 + static_cast<float>(img.w) * s, oy + static_cast<float>(img.h) * s};
}

TextExtent MeasureTextDraw(const TextDraw& t) {
  const int q = QuantizePx(t.fontPx);
  const float k = static_cast<float>(q) / t.fontPx;
  TextStyle style = t.style;
  style.fontSize = static_cast<float>(q);
  const float boxW = t.boxWidthPx * k;
  const TextBlock block = LayoutText(t.text, style, static_cast<float>(q), boxW, boxW);
  TextImage img;
  img.scale = 1.0f / k;
  img.minX = block.minX;
  img.blockHeight = block.height;
  img.w = std::max(1, static_cast<int>(std::ceil(block.maxX - block.minX)));
  img.h = std::max(1, static_cast<int>(std::ceil(block.height)));
  const TextPlacement p = PlaceText(t, img);
  return {p.x0, p.y0, p.x1, p.y1};
}

}  // namespace Platform
