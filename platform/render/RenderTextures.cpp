#include "platform/render/RenderTextures.h"

#include <SDL.h>

#include <map>

namespace Platform {
namespace {

constexpr const char* kPrefix = "runtime:";

struct Registry {
  std::map<std::string, SDL_Surface*> surfaces;
  uint64_t next = 1;
  ~Registry() {
    for (auto& [k, s] : surfaces) SDL_FreeSurface(s);
  }
};

Registry& Get() {
  static Registry r;
  return r;
}

}  // namespace

std::string RenderTextures::Add(SDL_Surface* surface) {
  auto& r = Get();
  std::string key = std::string(kPrefix) + std::to_string(r.next++);
  r.surfaces.emplace(key, surface);
  return key;
}

SDL_Surface* RenderTextures::Find(const std::string& key) {
  auto& r = Get();
  auto it = r.surfaces.find(key);
  return it == r.surfaces.end() ? nullptr : it->second;
}

void RenderTextures::Release(const std::string& key) {
  auto& r = Get();
  auto it = r.surfaces.find(key);
  if (it == r.surfaces.end()) return;
  SDL_FreeSurface(it->second);
  r.surfaces.erase(it);
}

bool RenderTextures::IsRuntimeKey(const std::string& key) { return key.rfind(kPrefix, 0) == 0; }

size_t RenderTextures::Count() { return Get().surfaces.size(); }

}  // namespace Platform
