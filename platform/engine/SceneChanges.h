#pragma once
// One counter that moves whenever anything that can change a picture changes: a transform, an
// object switched on or off, a component added, removed or enabled, a drawing property. Renderers
// compare it with the value they last drew at; a picture is drawn again only when it moved.
// Single-threaded like the scenes it watches.
#include <cstdint>

namespace Platform {

class SceneChanges {
 public:
  static uint64_t Epoch() { return epoch_; }
  static void Mark() { ++epoch_; }
  // A second counter that moves only when the tree's shape or what is switched on changes: a
  // parent, an object's activity, a component added, removed, enabled or disabled, an object
  // destroyed. What is worked out from the objects above another one (whether a canvas is a
  // root) is kept until it moves; transforms and drawing properties leave it alone.
  static uint64_t Structure() { return structure_; }
  static void MarkStructure() {
    ++epoch_;
    ++structure_;
  }

 private:
  static inline uint64_t epoch_ = 1;
  static inline uint64_t structure_ = 1;
};

}  // namespace Platform
