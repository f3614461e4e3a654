#pragma once
// Walks the engine's loaded scenes and resolves what is visible into a DrawList: one pass per
// enabled camera (in depth order; objects whose layer the camera does not see are left out), then
// the screen-overlay canvases on top. Drawing order: sorting layer, then sorting group order, then
// order in layer; a sorting group's subtree (a card) sorts as one unit, inside a canvas tree order
// decides. Ties go farther-first, then tree order.
namespace Platform {

class Engine;
class DrawList;

struct CollectOptions {
  bool geometry = true;  // false: only pointer areas (for raycasts)
};

class SceneCollector {
 public:
  // Collects at width x height pixels (the output size; the engine's screen size is the layout size).
  static void Collect(Engine& engine, int width, int height, DrawList& out, const CollectOptions& options = {});
};

}  // namespace Platform
