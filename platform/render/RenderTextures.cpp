/*
 * Maps generated keys to surfaces, so code that knows a picture by key can show pixels made while
 * running. A picture enters either as a finished surface or as a painter; the first Find of a
 * painter's key runs it and, if it succeeds, files the result among the surfaces. A registered
 * surface belongs to the registry until Release frees it, so pointers from Find die with the key.
 */
#include "platform/render/RenderTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>

namespace Platform {
namespace {

constexpr const char* kPrefix = "runtime:";

struct Painter {
  int width;
  int height;
  std::function<std::vector<uint32_t>()> paint;
};

struct RenderTexturesRegistry {
  std::map<std::string, SDL_Surface*> surfaces;
  std::map<std::string, Painter> painters;  // not asked for yet
  uint64_t next = 1;
};

// Never destroyed: the owners of pictures release them from their own teardown, which may run
// among the program's exit handlers after a registry made later than they were would be gone.
// What is still registered then goes with the process.
RenderTexturesRegistry& RenderTexturesGet() {
  static RenderTexturesRegistry* const r = new RenderTexturesRegistry;
  return *r;
}

// The counter only grows, so a released key is not handed out again and a stale one cannot show a
// newer picture. Keys run runtime:1, runtime:2 and so on.
std::string NextKey(RenderTexturesRegistry& r) { return std::string(kPrefix) + std::to_string(r.next++); }

bool Fits(int width, int height, const std::vector<uint32_t>& argb) {
  // Each side is widened before multiplying, so the product is not computed in int; 2 x 3 needs
  // exactly 6 pixels.
  return width > 0 && height > 0 && argb.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

SDL_Surface* SurfaceOf(int width, int height, const std::vector<uint32_t>& argb) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are found through pitch, counted in bytes, because SDL may pad a row past width * 4.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    std::copy(argb.begin() + static_cast<std::ptrdiff_t>(y) * width, argb.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
              row);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return surface;
}

}  // namespace

std::string RenderTextures::Add(SDL_Surface* surface) {
  auto& r = RenderTexturesGet();
  std::string key = NextKey(r);
  r.surfaces.emplace(key, surface);
  return key;
}

std::string RenderTextures::AddPixels(int width, int height, const std::vector<uint32_t>& argb) {
  if (!Fits(width, height, argb)) return {};
  SDL_Surface* surface = SurfaceOf(width, height, argb);
  return surface ? Add(surface) : std::string();
}

std::string RenderTextures::AddPainter(int width, int height, std::function<std::vector<uint32_t>()> paint) {
  if (width <= 0 || height <= 0 || !paint) return {};
  auto& r = RenderTexturesGet();
  std::string key = NextKey(r);
  r.painters.emplace(key, Painter{width, height, std::move(paint)});
  return key;
}

std::string RenderTextures::AddPicture(const std::string& bytes, int maxSide) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return {};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return {};
  // The 1 makes SDL_image close rw even when decoding fails. The stream reads bytes in place,
  // without a copy.
  SDL_Surface* decoded = IMG_Load_RW(rw, 1);
  if (!decoded) return {};
  SDL_Surface* argb = nullptr;
  if (decoded->w > 0 && decoded->h > 0 && decoded->w <= maxSide && decoded->h <= maxSide)
    argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(decoded);
  return argb ? Add(argb) : std::string();
}

SDL_Surface* RenderTextures::Find(const std::string& key) {
  auto& r = RenderTexturesGet();
  if (auto it = r.surfaces.find(key); it != r.surfaces.end()) return it->second;
  auto waiting = r.painters.find(key);
  if (waiting == r.painters.end()) return nullptr;
  const Painter painter = std::move(waiting->second);
  // Taken out before paint runs, so a painter is tried once: if it fails, later calls answer null,
  // and a paint that asks for its own key gets null instead of recursing.
  r.painters.erase(waiting);
  const std::vector<uint32_t> argb = painter.paint();
  SDL_Surface* surface = Fits(painter.width, painter.height, argb) ? SurfaceOf(painter.width, painter.height, argb) : nullptr;
  if (surface) r.surfaces.emplace(key, surface);
  return surface;
}

void RenderTextures::Release(const std::string& key) {
  auto& r = RenderTexturesGet();
  if (r.painters.erase(key) > 0) return;
  auto it = r.surfaces.find(key);
  if (it == r.surfaces.end()) return;
  SDL_FreeSurface(it->second);
  r.surfaces.erase(it);
}

// Searching backwards from position 0 can match only at the start, so the rest of the key is not
// scanned.
bool RenderTextures::IsRuntimeKey(const std::string& key) { return key.rfind(kPrefix, 0) == 0; }

size_t RenderTextures::Count() { return RenderTexturesGet().surfaces.size() + RenderTexturesGet().painters.size(); }

}  // namespace Platform
