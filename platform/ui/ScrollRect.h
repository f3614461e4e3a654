#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging, the mouse wheel or code.
// Movement is clamped to the content's bounds; after a drag it glides to rest (real time). The
// normalized position is 0..1 per axis (vertical: 1 shows the top, 0 the bottom).
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

class RectTransform;

class ScrollRect : public Component, public PointerHandler {
 public:
  std::string ClassName() const override { return "ScrollRect"; }
  uint32_t pointerEvents() const override { return kDown | kDrag | kScroll; }
  void OnPointerDown(PointerEventData& d) override;
  void OnBeginDrag(PointerEventData& d) override;
  void OnDrag(PointerEventData& d) override;
  void OnEndDrag(PointerEventData& d) override;
  void OnScroll(PointerEventData& d, Vector2 delta) override;

  RectTransform* content() const;
  void SetContent(RectTransform* c);
  // The viewport; this object's own rectangle when not set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* v);

  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity left after one second
  float scrollSensitivity = 40;     // canvas units per wheel step

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float h);
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // The content's and the viewport's rectangles in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // Moves the content by delta (viewport units) on the enabled axes, clamped.
  void MoveContent(Vector2 delta);

  Event<Vector2> onValueChanged;

 protected:
  void LateUpdate() override;

 private:
  void Clamp();
  void Changed(Vector2 before);
  Handle<RectTransform> content_;
  Handle<RectTransform> viewport_;
  bool dragging_ = false;
  Vector2 dragStartLocal_, contentStart_;
  Vector2 velocity_;
  Vector2 lastPosition_;
  bool haveLast_ = false;
};

}  // namespace Platform
