/*
 * Maps between screen points and a UI rectangle's space. Both conversions first ask CameraOf how
 * the rectangle is shown: with an overlay canvas or no camera, screen and world x and y are taken
 * as equal, otherwise the camera does the projection. The containment test and the centre lookup
 * build on these two conversions.
 */
#include "platform/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {

// The walk does not stop at the first canvas, so root ends as the topmost active one and nested
// canvases do not choose the camera.
const Camera* CameraOf(const RectTransform& rt, bool& overlay) {
  overlay = false;
  const Canvas* root = nullptr;
  for (const SceneObject* o = &rt.gameObject(); o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root = c;
  if (root && root->sortingGroup().screenOverlay) {
    overlay = true;
    return nullptr;
  }
  if (root && root->worldCamera()) return root->worldCamera();
  return Camera::main();
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPoint(const RectTransform& rt, Vector2 screen, Vector2& local) {
  bool overlay = false;
  const Camera* cam = CameraOf(rt, overlay);
  const Transform& t = rt.transform();
  if (overlay || !cam) {
    const Vector3 l = t.InverseTransformPoint({screen.x, screen.y, t.position().z});
    local = {l.x, l.y};
    return true;
  }
  const Ray ray = cam->ScreenPointToRay(screen);
  const Vector3 n = t.rotation() * Vector3{0, 0, 1};
  const Vector3 p0 = t.position();
  const float denom = n.x * ray.direction.x + n.y * ray.direction.y + n.z * ray.direction.z;
  if (std::fabs(denom) < 1e-6f) return false;
  const Vector3 d = p0 - ray.origin;
  // Distance along the ray to the rectangle's plane. With the ray starting at z 0 along +z and an
  // unrotated rectangle at z 10, s is 10 / 1 = 10.
  const float s = (n.x * d.x + n.y * d.y + n.z * d.z) / denom;
  const Vector3 hit = ray.GetPoint(s);
  const Vector3 l = t.InverseTransformPoint(hit);
  local = {l.x, l.y};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screen) {
  Vector2 local;
  return ScreenPointToLocalPoint(rt, screen, local) && rt.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const RectTransform& rt, Vector3 world) {
  bool overlay = false;
  const Camera* cam = CameraOf(rt, overlay);
  if (overlay || !cam) return {world.x, world.y};
  const Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

Vector2 RectTransformUtility::CentreOnScreen(const RectTransform& rect) {
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so their midpoint is the centre whatever the pivot or rotation.
  return WorldToScreenPoint(rect, (corners[0] + corners[2]) * 0.5f);
}

}  // namespace Platform
