#pragma once
// Painters of a DrawList, internal to this folder: SdlPainter draws with an SDL renderer (a
// window, on the GPU where there is one); SoftwarePainter rasterises into an ARGB surface itself
// (the offscreen renderer), scanline by scanline, which is much faster than SDL's software
// geometry for a screen of rotated cards.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/TextRaster.h"

namespace Platform {

class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Draws the list when it differs from what was drawn last (or after Invalidate); false when
  // the picture on screen already shows it.
  bool Paint(const DrawList& list);
  void Invalidate() { painted_.clear(); }
  // Draws the list into a new target texture of its size (the window's picture stays); answers
  // the texture's run-time key, or empty when the renderer cannot draw into textures.
  std::string PaintToTexture(const DrawList& list);
  void Release(const std::string& key);

 private:
  SDL_Texture* Image(const std::string& key);
  // The grey copy of a picture, made once per key.
  SDL_Texture* GreyImage(const std::string& key);
  void Draw(const DrawList& list);
  void DrawText(const TextDraw& t, Color color, float height);
  void Flush();
  void SetClip(int32_t clip, const DrawList& list);

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, SDL_Texture*> images_;
  std::unordered_map<std::string, SDL_Texture*> targets_;  // run-time textures, drawn here or uploaded
  std::unordered_map<std::string, SDL_Texture*> greyImages_;
  TextCache texts_;
  std::vector<SDL_Vertex> batch_;
  SDL_Texture* batchTexture_ = nullptr;
  int32_t clip_ = -2;
  uint64_t frame_ = 0;
  std::vector<PaintedItem> painted_;
  int paintedWidth_ = 0, paintedHeight_ = 0;
};

class SoftwarePainter {
 public:
  explicit SoftwarePainter(SDL_Surface* target) : target_(target) {}
  ~SoftwarePainter();
  SoftwarePainter(const SoftwarePainter&) = delete;
  SoftwarePainter& operator=(const SoftwarePainter&) = delete;

  // Draws the list over what the surface shows: only the area around items that changed since
  // the last paint (nothing at all when none did). False when nothing was drawn.
  bool Paint(const DrawList& list);
  void Invalidate() { painted_.clear(); }
  // Pixels drawn again by the last paint (for figures).
  int64_t lastPaintedPixels() const { return lastPixels_; }

  // A point in target pixels (y downwards) with texture coordinates in texels.
  struct P {
    float x, y, u, v;
  };
  struct Clip {
    int x0, y0, x1, y1;  // half-open
  };

 private:
  SDL_Surface* Image(const std::string& key);
  SDL_Surface* GreyImage(const std::string& key);
  void FillTriangle(P a, P b, P c, const Color& color, const Clip& clip);
  // Whole shapes, one span (or two for a ring) per row.
  void FillConvex(const P* pts, size_t n, const Color& color, const Clip& clip);
  void FillRing(const P* outer, const P* inner, size_t n, const Color& color, const Clip& clip);
  void Span(int y, int x0, int x1, const Color& color);
  void SpanRgba(int y, int x0, int x1, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
  void TextureTriangle(P a, P b, P c, SDL_Surface* tex, const Color& tint, const Clip& clip);
  void FillRect(const Rect& yUp, const Color& color, const Clip& clip, int height);
  void DrawText(const TextDraw& t, const Color& color, const Clip& clip, int height);

  SDL_Surface* target_;
  std::unordered_map<std::string, SDL_Surface*> images_, greyImages_;
  // The picture each run-time grey copy was made from: the copy is kept while its key still
  // names that same picture.
  std::unordered_map<std::string, const SDL_Surface*> greySources_;
  TextCache texts_;
  std::vector<P> outer_, inner_;
  uint64_t frame_ = 0;
  std::vector<PaintedItem> painted_;
  int paintedWidth_ = 0, paintedHeight_ = 0;
  int64_t lastPixels_ = 0;
};

}  // namespace Platform
