#pragma once
// Motions applied once a frame after every LateUpdate (and so after the clips): auxiliary motions
// that map clip-driven progress onto transforms register here. They run in registration order; one
// whose owner component is destroyed is dropped silently.
#include <cstdint>
#include <functional>

namespace Platform {

class Component;

class LateFrame {
 public:
  using Id = uint64_t;
  static Id Add(Component& owner, std::function<void()> motion);
  static Id Add(std::function<void()> motion);
  // False when it was not registered.
  static bool Remove(Id id);
  static bool Contains(Id id);
  static size_t Count();
};

}  // namespace Platform
