#pragma once
// Walks the engine's loaded scenes and resolves what is visible into a DrawList: one pass per
// enabled camera (in depth order; objects whose layer the camera does not see are left out), then
// the screen-overlay canvases on top. Drawing order: sorting layer, then sorting group order, then
// order in layer; a sorting group's subtree (a card) sorts as one unit, inside a canvas tree order
// decides. Ties go farther-first, then tree order.
//
// The list is kept, not rebuilt: when nothing in the scenes changed since the list was last
// collected it stays as it is; otherwise each object's matrices and components, and what each
// component drew, are reused while they did not change, and the last drawing order is tried
// before sorting again.
namespace Platform {

class Engine;
class DrawList;

struct CollectOptions {
  bool geometry = true;  // false: only pointer areas (for raycasts)
  // Reuse what did not change since the last collection (kept per object and component); false
  // draws everything afresh.
  bool keep = true;
};

class SceneCollector {
 public:
  // Collects at width x height pixels (the output size; the engine's screen size is the layout size).
  static void Collect(Engine& engine, int width, int height, DrawList& out, const CollectOptions& options = {});
};

}  // namespace Platform
