/*
 * Keeps a list of enabled box colliders per engine and answers point and ray queries against it in
 * the world's x-y plane. OnEnable and OnDisable maintain the list; the queries walk a copy of it,
 * filter by active state and layer bit, and flatten each box to a quad of its transformed corners,
 * dropping z. Results come in registration order, ray hits by distance first.
 */
#include "platform/ui/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/EngineService.h"

namespace Platform {
namespace {

struct ColliderRegistry {
  explicit ColliderRegistry(Engine&) : id(++lastId) {}
  std::vector<BoxCollider2D*> colliders;
  uint64_t id;  // never reused, unlike an address
  // The pre-increment makes ids start at 1, so 0 in registeredIn_ can stand for not registered.
  static inline uint64_t lastId = 0;
};

// The range check keeps the shift defined. Mask 5, for example, admits layers 0 and 2.
bool InMask(const BoxCollider2D* c, int32_t mask) {
  const int layer = c->gameObject().layer();
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

// The box as a quad in the world's x-y plane.
void Quad(const BoxCollider2D* c, Vector2 q[4]) {
  Vector3 w[4];
  c->GetWorldCorners(w);
  for (int i = 0; i < 4; ++i) q[i] = {w[i].x, w[i].y};
}

// The point must lie on the same side of every edge, so either winding works, as after mirroring.
// An edge whose line runs through the point casts no vote; with no votes at all, as for a box of
// zero size, the answer is false.
bool Inside(const Vector2 q[4], Vector2 p) {
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector2 a = q[i], b = q[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (std::fabs(cross) < 1e-9f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return sign != 0;
}

}  // namespace

// The corners run round the outline: Inside and the ray test join neighbours as edges.
void BoxCollider2D::GetWorldCorners(Vector3 out[4]) const {
  const Rect b = localBox();
  const Transform& t = transform();
  out[0] = t.TransformPoint({b.xMin(), b.yMin(), 0});
  out[1] = t.TransformPoint({b.xMin(), b.yMax(), 0});
  out[2] = t.TransformPoint({b.xMax(), b.yMax(), 0});
  out[3] = t.TransformPoint({b.xMax(), b.yMin(), 0});
}

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
  Vector2 q[4];
  Quad(this, q);
  return Inside(q, world);
}

void BoxCollider2D::OnEnable() {
  // Known by the registry's id instead of a search: a round enables thousands of card colliders.
  auto& reg = EngineService<ColliderRegistry>::Get(Engine::Current());
  if (registeredIn_ == reg.id) return;
  reg.colliders.push_back(this);
  registeredIn_ = reg.id;
}

void BoxCollider2D::OnDisable() {
  if (!Engine::HasCurrent()) return;
  if (auto* reg = EngineService<ColliderRegistry>::Find(Engine::Current())) {
    // Erasing keeps the order of the rest, which decides between equally distant hits.
    reg->colliders.erase(std::remove(reg->colliders.begin(), reg->colliders.end(), this), reg->colliders.end());
    if (registeredIn_ == reg->id) registeredIn_ = 0;
  }
}

std::vector<BoxCollider2D*> Physics2D::All() {
  auto* reg = EngineService<ColliderRegistry>::FindCurrent();
  return reg ? reg->colliders : std::vector<BoxCollider2D*>{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
  std::vector<RaycastHit2D> hits;
  const float len = direction.Length();
  if (len <= 0) return hits;
  // With d at unit length, t below is a distance in world units.
  const Vector2 d = direction * (1.0f / len);
  for (BoxCollider2D* c : All()) {
    if (!c->isActiveAndEnabled() || !InMask(c, layerMask)) continue;
    Vector2 q[4];
    Quad(c, q);
    if (Inside(q, origin)) {
      hits.push_back({c, origin, 0});
      continue;
    }
    // Nearest crossing of the ray with the quad's edges.
    float best = -1;
    for (int i = 0; i < 4; ++i) {
      const Vector2 a = q[i], b = q[(i + 1) % 4];
      const Vector2 e = b - a;
      const float denom = d.x * e.y - d.y * e.x;
      if (std::fabs(denom) < 1e-12f) continue;
      const Vector2 ao = a - origin;
      // t runs along the ray, u along the edge. From (0,0) towards (1,0), the edge (2,-1) to (2,1)
      // gives denom 2, t 2 and u 0.5: a hit at its middle.
      const float t = (ao.x * e.y - ao.y * e.x) / denom;
      const float u = (ao.x * d.y - ao.y * d.x) / denom;
      if (t >= 0 && t <= distance && u >= 0 && u <= 1 && (best < 0 || t < best)) best = t;
    }
    if (best >= 0) hits.push_back({c, origin + d * best, best});
  }
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask) {
  auto all = RaycastAll(origin, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
  std::vector<BoxCollider2D*> out;
  for (BoxCollider2D* c : All())
    if (c->isActiveAndEnabled() && InMask(c, layerMask) && c->OverlapPoint(point)) out.push_back(c);
  return out;
}

}  // namespace Platform
