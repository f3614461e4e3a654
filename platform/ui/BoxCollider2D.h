#pragma once
// A box collider: size and offset in the object's local x-y plane. Pointers pick it (the event
// system) and 2D ray casts hit it; enabling and disabling switches both.
#include <vector>

#include "platform/render/RenderComponent.h"

namespace Platform {

class BoxCollider2D : public RenderComponent {
 public:
  std::string ClassName() const override { return "BoxCollider2D"; }
  uint32_t roles() const override { return kCollider; }
  bool colliderBox(Rect& box) const override {
    box = localBox();
    return true;
  }

  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { SetAndMark(size_, s); }
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o) { SetAndMark(offset_, o); }
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t) { SetAndMark(isTrigger_, t); }
  Rect localBox() const { return {offset_.x - size_.x * 0.5f, offset_.y - size_.y * 0.5f, size_.x, size_.y}; }

  // Corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;
  // Whether a world point (x, y; z ignored) lies in the box as seen along z.
  bool OverlapPoint(Vector2 world) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 size_{1, 1};
  Vector2 offset_{0, 0};
  bool isTrigger_ = false;
  uint64_t registeredIn_ = 0;  // the id of the collider registry that lists it; 0: none
};

struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vector2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// Queries over the enabled box colliders of the current engine, in the x-y plane.
class Physics2D {
 public:
  // Every collider the ray meets within distance, nearest first; a collider that holds the origin is
  // hit at distance 0. layerMask filters by the object's layer.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = 1e30f, int32_t layerMask = -1);
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e30f, int32_t layerMask = -1);
  static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 point, int32_t layerMask = -1);
  static std::vector<BoxCollider2D*> All();
};

}  // namespace Platform
