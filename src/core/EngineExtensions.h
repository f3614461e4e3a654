#pragma once
// Geometry and scene helpers of the views. The corner points of a UI rectangle or a box collider are
// taken around the object's own origin from half its size, in the order top-right, top-left,
// bottom-left, bottom-right, and carried to world space by the object's transform.
#include <array>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  bool Overlaps(const Rect& o) const { return o.x + o.width > x && o.x < x + width && o.y + o.height > y && o.y < y + height; }
};

struct EngineExtensions {
  // (+x, +y), (-x, +y), (-x, -y), (+x, -y) with x, y = half the size, z = 0, in world space.
  static std::array<Platform::Vector3, 4> GetVertexWorldPositions(const Platform::Transform& transform, Platform::Vector2 size);
  // A UI rectangle of the given width and height around its pivot.
  static std::array<Platform::Vector3, 4> Get2DVertexWorldPositions(const Platform::Transform& t, float width, float height) {
    return GetVertexWorldPositions(t, {width, height});
  }
  // Box colliders: the offset (and a 3D box's depth) is not applied.
  static std::array<Platform::Vector3, 4> GetBoxCollider2DVertexWorldPositions(const Platform::Transform& t,
                                                                               Platform::Vector2 size) {
    return GetVertexWorldPositions(t, size);
  }
  static std::array<Platform::Vector3, 4> GetBoxColliderVertexWorldPositions(const Platform::Transform& t,
                                                                             Platform::Vector3 size) {
    return GetVertexWorldPositions(t, {size.x, size.y});
  }

  // Destroys every child's object, last to first (at the end of the frame); nothing for no node.
  static void DestroyChildren(Platform::SceneObject* node);

  // Particle sprite sheets: any type with SpriteCount(), RemoveSprite(index), AddSprite(sprite) and
  // HasSprite(sprite).
  template <class Sheet>
  static void RemoveAllSprites(Sheet& sheet) {
    while (sheet.SpriteCount() > 0) sheet.RemoveSprite(0);
  }
  template <class Sheet, class Sprite>
  static void AddSprites(Sheet& sheet, const std::vector<Sprite>& sprites) {
    for (const auto& s : sprites)
      if (!sheet.HasSprite(s)) sheet.AddSprite(s);
  }
  template <class Sheet, class Sprite>
  static void SetSprites(Sheet& sheet, const std::vector<Sprite>& sprites) {
    RemoveAllSprites(sheet);
    if (!sprites.empty()) AddSprites(sheet, sprites);
  }
};

struct RectTransformExtensions {
  // The world corners as the engine lists them: bottom-left, top-left, top-right, bottom-right.
  using Corners = std::array<Platform::Vector3, 4>;
  static Corners WorldCorners(const Platform::Transform& t, float width, float height);
  static Rect GetWorldRect(const Corners& worldCorners);
  // The camera maps a world point to a screen point in pixels; without a rectangle or a camera the
  // empty rectangle at (0, 0).
  using WorldToScreen = std::function<Platform::Vector3(Platform::Vector3)>;
  static Rect GetScreenRect(const Corners* worldCorners, const WorldToScreen& camera);
  // Whether the rectangle overlaps the screen (0, 0, width, height).
  static bool VisibleByCamera(const Rect& screenRect, int screenWidth, int screenHeight);
};

}  // namespace Tillbrook::Game
