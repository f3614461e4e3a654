/*
 * Keeps borrowed camera pointers in the order added and answers a copy sorted by depth; a camera
 * must be removed before it is destroyed, since sorting reads its depth.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/EngineService.h"

namespace Platform {

RenderSystem& RenderSystem::Get(Engine& engine) { return EngineService<RenderSystem>::Get(engine); }
RenderSystem* RenderSystem::Find(Engine& engine) { return EngineService<RenderSystem>::Find(engine); }

void RenderSystem::AddCamera(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::RemoveCamera(Camera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }

std::vector<Camera*> RenderSystem::Cameras() const {
  std::vector<Camera*> out = cameras_;
  // Stable: depths 1, 0, 1 come out as second, first, third camera.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return out;
}

}  // namespace Platform
