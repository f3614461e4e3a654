#pragma once
// A box collider with depth: a centre and a size in the object's local space. Pointers and 2D ray
// casts pick it by its face in the x-y plane, exactly as a BoxCollider2D of that face (the box as
// the camera sees it along z); the depth serves Contains and the forms built around scene art.
#include "platform/ui/BoxCollider2D.h"

namespace Platform {

class BoxCollider : public BoxCollider2D {
 public:
  std::string ClassName() const override { return "BoxCollider"; }

  Vector3 center() const { return {offset().x, offset().y, centerZ_}; }
  void SetCenter(Vector3 c) {
    SetOffset({c.x, c.y});
    SetAndMark(centerZ_, c.z);
  }
  Vector3 boxSize() const { return {size().x, size().y, depth_}; }
  void SetBoxSize(Vector3 s) {
    SetSize({s.x, s.y});
    SetAndMark(depth_, s.z < 0 ? -s.z : s.z);
  }
  // Whether a world point lies inside the box, depth included.
  bool Contains(Vector3 world) const;

 private:
  float centerZ_ = 0;
  float depth_ = 1;
};

}  // namespace Platform
