/*
 * Derives world corners from half sizes through the object's transform, and rectangles from those
 * corners. The two corner functions use different orders, so their results are not
 * interchangeable: the rectangle functions expect the one from WorldCorners.
 */
#include "core/EngineExtensions.h"

namespace Tillbrook::Game {

std::array<Platform::Vector3, 4> EngineExtensions::GetVertexWorldPositions(const Platform::Transform& t, Platform::Vector2 size) {
  const float x = size.x / 2, y = size.y / 2;
  return {t.TransformPoint({x, y, 0}), t.TransformPoint({-x, y, 0}), t.TransformPoint({-x, -y, 0}), t.TransformPoint({x, -y, 0})};
}

void EngineExtensions::DestroyChildren(Platform::SceneObject* node) {
  if (!node || !node->IsAlive() || node->childCount() == 0) return;
  node->DestroyChildren();
}

RectTransformExtensions::Corners RectTransformExtensions::WorldCorners(const Platform::Transform& t, float width, float height) {
  const float x = width / 2, y = height / 2;
  return {t.TransformPoint({-x, -y, 0}), t.TransformPoint({-x, y, 0}), t.TransformPoint({x, y, 0}), t.TransformPoint({x, -y, 0})};
}

// Width is measured along the bottom edge and height along the left one, from the bottom-left
// corner.
Rect RectTransformExtensions::GetWorldRect(const Corners& c) { return {c[0].x, c[0].y, c[3].x - c[0].x, c[1].y - c[0].y}; }

// Two opposite corners, bottom-left and top-right, are enough for the rectangle.
Rect RectTransformExtensions::GetScreenRect(const Corners* c, const WorldToScreen& camera) {
  if (!c || !camera) return {};
  const Platform::Vector3 first = camera((*c)[0]);
  const Platform::Vector3 third = camera((*c)[2]);
  return {first.x, first.y, third.x - first.x, third.y - first.y};
}

// Touching does not count: x = -10 with width 10 ends at 0 and is not visible, nor is the empty
// rectangle of a missing camera.
bool RectTransformExtensions::VisibleByCamera(const Rect& r, int screenWidth, int screenHeight) {
  return Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)}.Overlaps(r);
}

}  // namespace Tillbrook::Game
