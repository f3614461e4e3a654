#pragma once
// A UI rectangle: anchors in the parent's rectangle, a pivot and a size. The object's local position
// follows from them (the pivot's place in the parent); moving the object's transform by other means
// (a tween, SetPosition) moves the anchored position with it, as one would expect.
#include <vector>

#include "platform/render/RenderComponent.h"

namespace Platform {

class LayoutGroup;

enum class RectAxis { Horizontal, Vertical };

class RectTransform : public RenderComponent {
 public:
  std::string ClassName() const override { return "RectTransform"; }
  uint32_t roles() const override { return kRectSource; }
  Rect localRect() const override { return rect(); }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  // Sets the size along one axis whatever the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Stretches to the parent with the given margins (left, bottom, right, top).
  void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // The rectangle in local space: lower-left corner at -pivot * size.
  Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  Vector2 size() const { return size_; }
  // World corners: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;

  // Recomputes size and position from the parent's rectangle; ApplyTree does the same down the tree.
  void Apply();
  void ApplyTree();
  RectTransform* parentRect() const;
  // The object's rectangle: GetComponent<RectTransform>, quicker where the rectangle is the object's
  // first component, as it is on UI objects (the layout pass asks for every object every frame).
  static RectTransform* Of(const SceneObject& o);

  // A root canvas sets size and placement itself; anchors then do not move the object.
  void SetDrivenByCanvas(bool driven) { SetAndMark(drivenByCanvas_, driven); }
  bool drivenByCanvas() const { return drivenByCanvas_; }
  // What the layout pass asks of this object's other components every frame, looked up again only
  // when they change (added, removed, switched on or off): its layout groups, its switched-off
  // drawing components (a canvas among them, canvasOff, hides the subtree wherever an active canvas
  // lies above) and whether its own canvas is on.
  struct LayoutFacts {
    uint32_t componentsVersion = ~0u;
    std::vector<LayoutGroup*> groups;
    std::vector<const RenderComponent*> off;
    bool canvasOff = false;
    bool canvasOn = false;
  };
  const LayoutFacts& layoutFacts() const;
  // Sets the size directly (root canvases).
  void SetDrivenSize(Vector2 size) {
    SetAndMark(sizeDelta_, size);
    SetAndMark(size_, size);
  }

 protected:
  void Awake() override;

 private:
  void Absorb() const;
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 size_{100, 100};
  mutable Vector2 written_{0, 0};
  mutable bool hasWritten_ = false;
  bool drivenByCanvas_ = false;
  mutable LayoutFacts facts_;
};

}  // namespace Platform
