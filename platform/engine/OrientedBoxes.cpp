/*
 * Computes the corners of rotated rectangles and casts a ray against a list of them. Each cast
 * turns the ray into a box's own frame and narrows an interval of distances along it, one axis at
 * a time. Turning keeps lengths, so the distances found there hold in world space too.
 */
#include "platform/engine/OrientedBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}

std::array<Vector2, 4> OrientedBoxes::Corners(const OrientedBox2D& box) {
  const float c = std::cos(box.rotationDegrees * kDegToRad), s = std::sin(box.rotationDegrees * kDegToRad);
  const float hx = box.size.x * 0.5f, hy = box.size.y * 0.5f;
  // Going round the box from its low corner. A 4 by 2 box at the origin turned by 90 degrees has
  // (-2, -1) first, which lands on (1, -2).
  const Vector2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  std::array<Vector2, 4> out;
  for (int i = 0; i < 4; ++i)
    out[size_t(i)] = {box.center.x + local[i].x * c - local[i].y * s, box.center.y + local[i].x * s + local[i].y * c};
  return out;
}

std::vector<OrientedBoxHit> OrientedBoxes::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                      const std::vector<OrientedBox2D>& boxes) {
  std::vector<OrientedBoxHit> hits;
  const float length = direction.Length();
  if (length <= 0 || distance < 0) return hits;
  const Vector2 d = direction * (1.0f / length);
  for (const auto& box : boxes) {
    // Into the box's own frame, where it is an axis-aligned slab test.
    const float c = std::cos(-box.rotationDegrees * kDegToRad), s = std::sin(-box.rotationDegrees * kDegToRad);
    const Vector2 o = origin - box.center;
    const Vector2 lo{o.x * c - o.y * s, o.x * s + o.y * c};
    const Vector2 ld{d.x * c - d.y * s, d.x * s + d.y * c};
    const float h[2] = {box.size.x * 0.5f, box.size.y * 0.5f};
    const float p[2] = {lo.x, lo.y}, v[2] = {ld.x, ld.y};
    // Starting at 0 drops boxes behind the origin and reports a box that contains the origin at
    // distance 0.
    float enter = 0, leave = distance;
    bool miss = false;
    for (int axis = 0; axis < 2 && !miss; ++axis) {
      // A ray parallel to these two faces never crosses them, so it only has to run between them;
      // dividing would blow up.
      if (std::fabs(v[axis]) < 1e-9f) {
        if (p[axis] < -h[axis] || p[axis] > h[axis]) miss = true;
        continue;
      }
      float t1 = (-h[axis] - p[axis]) / v[axis], t2 = (h[axis] - p[axis]) / v[axis];
      if (t1 > t2) std::swap(t1, t2);
      enter = std::max(enter, t1);
      leave = std::min(leave, t2);
      if (enter > leave) miss = true;
    }
    if (miss) continue;
    hits.push_back({box.owner, enter, origin + d * enter});
  }
  // Nearest first; boxes at equal distance keep their input order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const OrientedBoxHit& a, const OrientedBoxHit& b) { return a.distance < b.distance; });
  return hits;
}

}  // namespace Platform
