#pragma once
// Texts laid out and drawn into ARGB surfaces, cached by what they show; shared by the window and
// the offscreen painters. Internal to this folder.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

namespace Platform {

struct TextImage {
  SDL_Surface* surface = nullptr;  // ARGB8888, straight alpha; null for placeholders
  int w = 0, h = 0;
  float minX = 0, blockHeight = 0, scale = 1;  // layout pixels; scale: box pixels per layout pixel
  bool placeholder = false;
  std::vector<SDL_FRect> bars;  // placeholder bars (layout pixels) when the font is missing
  uint64_t lastUsed = 0;
  void* userTexture = nullptr;  // the window painter's texture of the surface
};

class TextCache {
 public:
  using Release = void (*)(void* userTexture);
  explicit TextCache(Release release = nullptr) : release_(release) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  TextImage& Get(const TextDraw& t, uint64_t frame);
  // Drops texts not drawn for a while.
  void Evict(uint64_t frame);

 private:
  void Free(TextImage& t);
  std::unordered_map<std::string, TextImage> images_;
  Release release_;
};

// The key the text caches know a text by: its pixel size step, style, box width and the text.
std::string TextCacheKey(const TextDraw& t);

// Where a text's image goes inside its box (box pixels from the box's upper-left corner).
struct TextPlacement {
  float x0, y0, x1, y1;
};
TextPlacement PlaceText(const TextDraw& t, const TextImage& img);

}  // namespace Platform
