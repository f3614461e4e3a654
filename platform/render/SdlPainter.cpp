/*
 * Replays a DrawList through an SDL renderer, turning its y-up coordinates into SDL's y-down
 * pixels. Paint walks the items in list order and gathers triangles that share a texture and a
 * clip into one batch; a change of either, a clear, a plain rectangle or a text first sends the
 * batch out, so later commands land on top of earlier ones. Pictures stay cached for the painter's
 * lifetime, while rendered texts are dropped once unused for a while. The frame counter that ages
 * them advances once per Paint.
 */
#include "platform/render/SdlPainter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/TextLayout.h"

namespace Platform {
namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Text sizes are drawn at a few pixel sizes and scaled, so that a scale animation does not open a
// font and render the text again for every pixel of size.
int QuantizePx(float px) {
  // Steps widen with size: exact to 24, then multiples of 2, 4 and 8. So 25 becomes 26, 66 becomes
  // 68 and 132 becomes 136; the result stays within 1 to 512.
  const int p = static_cast<int>(std::lround(px));
  if (p <= 24) return std::max(p, 1);
  if (p <= 64) return (p + 1) / 2 * 2;
  if (p <= 128) return (p + 2) / 4 * 4;
  return std::min(512, (p + 4) / 8 * 8);
}

}  // namespace

// The textures belong to the painter but the renderer does not. Destroying an SDL renderer frees
// its textures too, so the painter has to go first. Null entries stand for failed loads.
SdlPainter::~SdlPainter() {
  for (auto& [k, t] : images_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

SDL_Texture* SdlPainter::Image(const std::string& key) {
  if (auto it = images_.find(key); it != images_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = IMG_Load(RenderAssets::Resolve(key).c_str())) {
    tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
  if (!tex) RenderAssets::ReportMissing("image", key, IMG_GetError());
  // A failed load is stored as null too, so a missing picture is reported once and not read from
  // disk again on every frame.
  images_.emplace(key, tex);
  return tex;
}

// Sends the gathered vertices as a plain triangle list, three per triangle without indices. Call
// it before changing the clip, batchTexture_ or anything drawn directly, or the waiting triangles
// would take the new state or appear too late.
void SdlPainter::Flush() {
  if (batch_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
  batch_.clear();
}

void SdlPainter::SetClip(int32_t clip, const DrawList& list) {
  if (clip == clip_) return;
  // The waiting triangles were gathered under the old clip, so they must go out before it changes.
  Flush();
  clip_ = clip;
  if (clip < 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ScreenClip& c = list.clips[static_cast<size_t>(clip)];
  SDL_Rect r;
  // Rounds outwards so partly covered pixels stay visible, and flips y. With height 100, y0 10.5
  // and y1 40.2, the top is floor(59.8) = 59, the bottom ceil(89.5) = 90 and h 31.
  r.x = static_cast<int>(std::floor(c.x0));
  r.y = static_cast<int>(std::floor(static_cast<float>(list.height) - c.y1));
  r.w = std::max(0, static_cast<int>(std::ceil(c.x1)) - r.x);
  r.h = std::max(0, static_cast<int>(std::ceil(static_cast<float>(list.height) - c.y0)) - r.y);
  if (r.w == 0 || r.h == 0) {
    // Nothing may show: a one-pixel clip outside the target.
    r = {-10, -10, 1, 1};
  }
  SDL_RenderSetClipRect(renderer_, &r);
}

// Finds or renders the texture for a text at the quantized size. The reference stays valid while
// other texts are added, since unordered_map keeps its elements in place, but not past the entry's
// removal in Evict.
SdlPainter::CachedText& SdlPainter::Text(const TextDraw& t) {
  const int q = QuantizePx(t.fontPx);
  // For fontPx 25, q is 26 and k is 1.04: a 200 pixel box is laid out at 208, and ct.scale = 1/k
  // shrinks the result back to 200.
  const float k = static_cast<float>(q) / t.fontPx;  // layout pixels per box pixel
  char head[160];
  const Color c = t.style.color;
  // Everything that alters the rendered pixels must be in this key. The label's alpha is left out
  // on purpose: it is applied at draw time, so a fade reuses one texture.
  std::snprintf(head, sizeof head, "%d|%d|%d|%d|%d|%.3f|%.3f|%.3f|%.2f|%d|", q, static_cast<int>(t.style.align), t.style.wrap,
                t.style.richText, t.style.bold, c.r, c.g, c.b, t.style.lineSpacing, static_cast<int>(std::lround(t.boxWidthPx * k)));
  std::string key = head;
  key += t.text;
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second;
  }
  CachedText ct;
  ct.lastUsed = frame_;
  ct.scale = 1.0f / k;
  TextStyle style = t.style;
  style.fontSize = static_cast<float>(q);  // size tags are relative to this
  style.color.a = 1;                       // the label's alpha is applied when drawing
  const float boxW = t.boxWidthPx * k;
  const TextBlock block = LayoutText(t.text, style, static_cast<float>(q), boxW, boxW);
  ct.minX = block.minX;
  ct.blockHeight = block.height;
  ct.w = std::max(1, static_cast<int>(std::ceil(block.maxX - block.minX)));
  ct.h = std::max(1, static_cast<int>(std::ceil(block.height)));
  // Without a font, each piece becomes a bar 40% of its height, starting 30% down, in layout
  // pixels relative to the block's left edge.
  if (block.fontMissing) {
    ct.placeholder = true;
    for (const auto& p : block.pieces)
      if (!p.text.empty() || p.sprite >= 0)
        ct.bars.push_back({p.x - block.minX, p.y + p.height * 0.3f, p.width, p.height * 0.4f});
    return texts_.emplace(std::move(key), std::move(ct)).first->second;
  }
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, ct.w, ct.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return texts_.emplace(std::move(key), std::move(ct)).first->second;
  // Transparent white rather than transparent black, so that blending soft glyph edges onto it
  // does not darken them.
  SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
  SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
  for (const auto& p : block.pieces) {
    SDL_Rect dst{static_cast<int>(std::lround(p.x - block.minX)), static_cast<int>(std::lround(p.y)), 0, 0};
    if (p.sprite >= 0) {
      // An inline icon: a gold disc the size of the text.
      const int d = p.px;
      const Uint32 gold = SDL_MapRGBA(canvas->format, 240, 190, 40, 255);
      for (int yy = 0; yy < d; ++yy)
        for (int xx = 0; xx < d; ++xx) {
          const float fx = static_cast<float>(xx) + 0.5f - d * 0.5f, fy = static_cast<float>(yy) + 0.5f - d * 0.5f;
          if (fx * fx + fy * fy > d * d * 0.25f) continue;
          const int px = dst.x + xx, py = dst.y + yy + static_cast<int>(p.height - d) / 2;
          // Pixels are written straight into the surface, so this bounds test is what keeps a disc
          // at the edge from writing outside it.
          if (px < 0 || py < 0 || px >= ct.w || py >= ct.h) continue;
          static_cast<Uint32*>(canvas->pixels)[py * (canvas->pitch / 4) + px] = gold;
        }
      continue;
    }
    if (p.text.empty()) continue;
    TTF_Font* font = GetFont(p.px, (p.style & TextPiece::kBold) != 0);
    if (!font) continue;
    const int prev = TTF_GetFontStyle(font);
    // Keeps the bold bit the font already has and replaces the rest. The font comes from GetFont
    // and may serve other pieces, so its style is put back after rendering.
    int want = prev & TTF_STYLE_BOLD;
    if (p.style & TextPiece::kItalic) want |= TTF_STYLE_ITALIC;
    if (p.style & TextPiece::kUnderline) want |= TTF_STYLE_UNDERLINE;
    if (want != prev) TTF_SetFontStyle(font, want);
    SDL_Color col = ToSdl(p.color);
    const Uint8 alpha = col.a;
    // Glyphs are rendered opaque and the piece's own alpha goes in through the surface's alpha
    // mod, so it counts once.
    col.a = 255;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), col);
    if (want != prev) TTF_SetFontStyle(font, prev);
    if (!s) continue;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s, alpha);
    SDL_BlitSurface(s, nullptr, canvas, &dst);
    SDL_FreeSurface(s);
  }
  ct.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
  SDL_FreeSurface(canvas);
  if (ct.texture) SDL_SetTextureBlendMode(ct.texture, SDL_BLENDMODE_BLEND);
  return texts_.emplace(std::move(key), std::move(ct)).first->second;
}

void SdlPainter::DrawText(const TextDraw& t, Color color, float height) {
  // Also guards the divisions by the box size below.
  if (t.boxWidthPx < 1 || t.boxHeightPx < 1) return;
  CachedText& ct = Text(t);
  const float s = ct.scale;
  const float blockH = ct.blockHeight * s;
  const int v = static_cast<int>(t.style.align) / 3;  // 0 upper, 1 middle, 2 lower
  // A 40 pixel block in a 100 pixel box starts at 0, 30 or 60. A block taller than the box gives a
  // negative offset and overflows upwards when middle or lower.
  const float oy = v == 0 ? 0 : (v == 1 ? (t.boxHeightPx - blockH) * 0.5f : t.boxHeightPx - blockH);
  const Vector2 tl = t.corners[0];
  // Steps along the box's top and left edges per box pixel, so rotated or skewed boxes need no
  // special case.
  const Vector2 ux = (t.corners[1] - t.corners[0]) * (1.0f / t.boxWidthPx);
  const Vector2 uy = (t.corners[3] - t.corners[0]) * (1.0f / t.boxHeightPx);
  auto map = [&](float bx, float by) {
    const Vector2 p = tl + ux * bx + uy * by;
    return SDL_FPoint{p.x, height - p.y};
  };
  const SDL_Color col = ToSdl(color);
  if (ct.placeholder) {
    const SDL_Color dim{col.r, col.g, col.b, static_cast<Uint8>(col.a / 3)};
    for (const auto& b : ct.bars) {
      const float x0 = ct.minX * s + b.x * s, y0 = oy + b.y * s, x1 = x0 + b.w * s, y1 = y0 + b.h * s;
      const SDL_FPoint p[4] = {map(x0, y0), map(x1, y0), map(x1, y1), map(x0, y1)};
      const int order[6] = {0, 1, 2, 0, 2, 3};
      // Bars join the batch untextured, which relies on Paint having set batchTexture_ to null
      // before the call.
      for (int i : order) batch_.push_back({p[i], dim, {0, 0}});
    }
    return;
  }
  if (!ct.texture) return;
  const float x0 = ct.minX * s, x1 = x0 + static_cast<float>(ct.w) * s;
  const float y0 = oy, y1 = oy + static_cast<float>(ct.h) * s;
  const SDL_FPoint p[4] = {map(x0, y0), map(x1, y0), map(x1, y1), map(x0, y1)};
  const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const int order[6] = {0, 1, 2, 0, 2, 3};
  SDL_Vertex verts[6];
  // The texture already holds the text colours, so the vertices are white and carry just the
  // alpha.
  for (int i = 0; i < 6; ++i) verts[i] = {p[order[i]], {255, 255, 255, col.a}, uv[order[i]]};
  SDL_RenderGeometry(renderer_, ct.texture, verts, 6, nullptr, 0);
}

void SdlPainter::Evict() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    // Age counts Paint calls: at frame 500 a text last used at 379 goes and one from 380 stays.
    // Above 2048 entries, texts go in map order whatever their age until the count is back at
    // 2048; they are rendered again when next needed.
    if (frame_ - it->second.lastUsed > 120 || texts_.size() > 2048) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlPainter::Paint(const DrawList& list) {
  ++frame_;
  // Matches neither "no clip" (-1) nor an index, so the first SetClip really sets the renderer's
  // clip.
  clip_ = -2;
  batchTexture_ = nullptr;
  batch_.clear();
  const float H = static_cast<float>(list.height);
  SetClip(-1, list);
  for (const DrawItem& item : list.items) {
    for (uint32_t ci = 0; ci < item.commandCount; ++ci) {
      const DrawCommand& cmd = list.commands[item.firstCommand + ci];
      if (cmd.kind == DrawKind::Clear) {
        SetClip(-1, list);
        // SetClip flushes just when the clip changes, so the batch is sent explicitly here.
        Flush();
        const SDL_Color c = ToSdl(cmd.color);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
        continue;
      }
      SetClip(cmd.clip, list);
      const SDL_Color col = ToSdl(cmd.color);
      if (cmd.kind == DrawKind::Text) {
        Flush();
        batchTexture_ = nullptr;
        DrawText(list.texts[static_cast<size_t>(cmd.resource)], cmd.color, H);
        continue;
      }
      SDL_Texture* tex = nullptr;
      if (cmd.kind == DrawKind::Texture) tex = Image(list.textures[static_cast<size_t>(cmd.resource)]);
      // A textured rectangle whose picture failed to load also lands here and shows as a plain
      // fill in its colour.
      if (cmd.isRect && !tex) {
        Flush();
        const SDL_FRect r{cmd.rect.x, H - cmd.rect.yMax(), cmd.rect.width, cmd.rect.height};
        SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(renderer_, &r);
        continue;
      }
      if (tex != batchTexture_) {
        Flush();
        batchTexture_ = tex;
      }
      for (uint32_t v = 0; v < cmd.vertexCount; ++v) {
        const DrawVertex& dv = list.vertices[cmd.firstVertex + v];
        // Both y and v are flipped: the list counts upwards, SDL downwards from the top row.
        batch_.push_back({{dv.x, H - dv.y}, col, {dv.u, 1.0f - dv.v}});
      }
    }
  }
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Runs after all drawing, when no reference from Text is in use any more.
  Evict();
}

}  // namespace Platform
