#include "platform/render/RenderTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <map>

namespace Platform {
namespace {

constexpr const char* kPrefix = "runtime:";

struct RenderTexturesRegistry {
  std::map<std::string, SDL_Surface*> surfaces;
  uint64_t next = 1;
};

// Never destroyed: the owners of pictures release them from their own teardown, which may run
// among the program's exit handlers after a registry made later than they were would be gone.
// What is still registered then goes with the process.
RenderTexturesRegistry& RenderTexturesGet() {
  static RenderTexturesRegistry* const r = new RenderTexturesRegistry;
  return *r;
}

}  // namespace

std::string RenderTextures::Add(SDL_Surface* surface) {
  auto& r = RenderTexturesGet();
  std::string key = std::string(kPrefix) + std::to_string(r.next++);
  r.surfaces.emplace(key, surface);
  return key;
}

std::string RenderTextures::AddPixels(int width, int height, const std::vector<uint32_t>& argb) {
  if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return {};
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return {};
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
    std::copy(argb.begin() + static_cast<std::ptrdiff_t>(y) * width, argb.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
              row);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return Add(surface);
}

std::string RenderTextures::AddPicture(const std::string& bytes, int maxSide) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return {};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return {};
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
  auto it = r.surfaces.find(key);
  return it == r.surfaces.end() ? nullptr : it->second;
}

void RenderTextures::Release(const std::string& key) {
  auto& r = RenderTexturesGet();
  auto it = r.surfaces.find(key);
  if (it == r.surfaces.end()) return;
  SDL_FreeSurface(it->second);
  r.surfaces.erase(it);
}

bool RenderTextures::IsRuntimeKey(const std::string& key) { return key.rfind(kPrefix, 0) == 0; }

size_t RenderTextures::Count() { return RenderTexturesGet().surfaces.size(); }

}  // namespace Platform
