/*
 * Moves the world point into local space, so the object's rotation and scale are covered; faces
 * count as inside.
 */
#include "platform/ui/BoxCollider.h"

#include <cmath>

namespace Platform {

bool BoxCollider::Contains(Vector3 world) const {
  const Vector3 p = transform().InverseTransformPoint(world);
  const Vector3 c = center(), s = boxSize();
  return std::fabs(p.x - c.x) <= s.x * 0.5f && std::fabs(p.y - c.y) <= s.y * 0.5f && std::fabs(p.z - c.z) <= s.z * 0.5f;
}

}  // namespace Platform
