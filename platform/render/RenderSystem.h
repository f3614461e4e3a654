#pragma once
// The render side of one engine: its cameras and the hook that runs just before a frame is collected
// (UI layout passes subscribe there, so every renderer, screenshot and raycast sees laid-out UI).
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

class Engine;
class Camera;

class RenderSystem {
 public:
  explicit RenderSystem(Engine& engine) : engine_(engine) {}
  static RenderSystem& Get(Engine& engine);
  static RenderSystem* Find(Engine& engine);

  void AddCamera(Camera* c);
  void RemoveCamera(Camera* c);
  // Enabled cameras by depth, then by the order they were enabled in.
  std::vector<Camera*> Cameras() const;

  Event<> beforeCollect;
  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
  std::vector<Camera*> cameras_;
};

}  // namespace Platform
