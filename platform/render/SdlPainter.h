#pragma once
// Draws a DrawList with an SDL renderer; shared by the window and the offscreen renderer.
// Internal to this folder.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

namespace Platform {

class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Paint(const DrawList& list);

 private:
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float minX = 0, blockHeight = 0, scale = 1;
    bool placeholder = false;
    std::vector<SDL_FRect> bars;  // placeholder bars when the font is missing
    uint64_t lastUsed = 0;
  };
  SDL_Texture* Image(const std::string& key);
  CachedText& Text(const TextDraw& t);
  void DrawText(const TextDraw& t, Color color, float height);
  void Flush();
  void SetClip(int32_t clip, const DrawList& list);
  void Evict();

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, SDL_Texture*> images_;
  std::unordered_map<std::string, CachedText> texts_;
  std::vector<SDL_Vertex> batch_;
  SDL_Texture* batchTexture_ = nullptr;
  int32_t clip_ = -2;
  uint64_t frame_ = 0;
};

}  // namespace Platform
