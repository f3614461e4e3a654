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

 private:
  static inline uint64_t epoch_ = 1;
};

}  // namespace Platform
