#pragma once
// Plane geometry of rotated boxes, the shape of a card's touch area: a box's corners, and a ray
// cast that reports every box the ray crosses within its length, nearest first.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

struct OrientedBox2D {
  Vector2 center;
  Vector2 size;               // full width and height before the rotation
  float rotationDegrees = 0;  // counter-clockwise about the centre
  int64_t owner = 0;          // what the box belongs to (a card id, a collider id)
};

struct OrientedBoxHit {
  int64_t owner = 0;
  float distance = 0;  // along the ray, from its origin to where it enters the box
  Vector2 point;
};

// The event system's colliders have a ray cast of their own (Physics2D in platform/ui); these boxes
// are handed in by the caller. The names differ so that one program can link both.
class OrientedBoxes {
 public:
  // The corners in order around the box (counter-clockwise from the lower left before rotation).
  static std::array<Vector2, 4> Corners(const OrientedBox2D& box);
  // The ray from `origin` along `direction` (need not be unit length) over `distance`: the boxes it
  // crosses or starts in, nearest first (ties in the boxes' order). A zero direction hits nothing.
  static std::vector<OrientedBoxHit> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                const std::vector<OrientedBox2D>& boxes);
};

}  // namespace Platform
