/*
 * Moves a content rectangle inside a viewport by dragging, wheel, inertia or direct calls.
 * Positions are compared in the viewport's local space, while movement is written to the content's
 * anchored position. The moving methods end in Changed, which tells listeners only if the position
 * differs from the one before the move; drags, wheel steps and inertia pass through Clamp first.
 * During a drag LateUpdate measures the velocity, and after release it uses that velocity to carry
 * the content on.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace Platform {

RectTransform* ScrollRect::content() const { return content_.get(); }
void ScrollRect::SetContent(RectTransform* c) { content_ = SceneObject::HandleOf(c); }
void ScrollRect::SetViewport(RectTransform* v) { viewport_ = SceneObject::HandleOf(v); }

// Without a live viewport of its own, the scroll view uses the rectangle on its own object.
RectTransform* ScrollRect::viewport() const {
  if (auto* v = viewport_.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  const RectTransform* v = viewport();
  return v ? v->rect() : Rect{};
}

// Takes the corners through world space into the viewport's local space and boxes them, so scale
// and rotation between the two are included and the result compares directly with ViewBounds.
Rect ScrollRect::ContentBounds() const {
  const RectTransform* c = content_.get();
  const RectTransform* v = viewport();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // The inverted limits let the first corner set all four values.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const auto& w : corners) {
    const Vector3 l = v->transform().InverseTransformPoint(w);
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// 0 is the left or bottom end, 1 the right or top. With content 600 high, a view of 200 and the
// content's bottom 100 below the view's, y is 100 / 400 = 0.25.
Vector2 ScrollRect::normalizedPosition() const {
  const Rect c = ContentBounds(), v = ViewBounds();
  Vector2 n{0, 0};
  const float hx = c.width - v.width, hy = c.height - v.height;
  if (hx > 1e-4f) n.x = (v.xMin() - c.xMin()) / hx;
  if (hy > 1e-4f)
    n.y = (v.yMin() - c.yMin()) / hy;
  else
    n.y = 1;  // everything shows: as if at the top
  return {std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  RectTransform* content = content_.get();
  if (!content) return;
  const Rect c = ContentBounds(), v = ViewBounds();
  const Vector2 before = content->anchoredPosition();
  Vector2 d{0, 0};
  // The inverse of normalizedPosition: for content 600 wide in a view of 200, 0.25 puts the
  // content's left edge 100 to the left of the view's. An axis that is off or has nothing to
  // scroll stays put.
  if (horizontal && c.width > v.width) d.x = (v.xMin() - std::clamp(p.x, 0.0f, 1.0f) * (c.width - v.width)) - c.xMin();
  if (vertical && c.height > v.height) d.y = (v.yMin() - std::clamp(p.y, 0.0f, 1.0f) * (c.height - v.height)) - c.yMin();
  content->SetAnchoredPosition(before + d);
  // Left-over inertia would carry the content away from the position just set.
  velocity_ = {};
  Changed(before);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

// Content larger than the view may not leave a gap at either edge; smaller content is aligned left
// and top. With a view from 0 to 200 and content from -450 to 150, d.x is 50, which brings the
// right edges together.
void ScrollRect::Clamp() {
  RectTransform* content = content_.get();
  if (!content) return;
  const Rect c = ContentBounds(), v = ViewBounds();
  Vector2 d{0, 0};
  if (c.width <= v.width)
    d.x = horizontal ? v.xMin() - c.xMin() : 0;
  else if (c.xMin() > v.xMin())
    d.x = v.xMin() - c.xMin();
  else if (c.xMax() < v.xMax())
    d.x = v.xMax() - c.xMax();
  // Short content rests at the top.
  if (c.height <= v.height)
    d.y = vertical ? v.yMax() - c.yMax() : 0;
  else if (c.yMax() < v.yMax())
    d.y = v.yMax() - c.yMax();
  else if (c.yMin() > v.yMin())
    d.y = v.yMin() - c.yMin();
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (d.x != 0 || d.y != 0) {
    content->SetAnchoredPosition(content->anchoredPosition() + d);
    // An axis that hit its limit loses its speed, while the other keeps gliding.
    if (d.x != 0) velocity_.x = 0;
    if (d.y != 0) velocity_.y = 0;
  }
}

// Expects the position from before the move. A push against an edge that Clamp undoes completely
// leaves it equal and raises no event.
void ScrollRect::Changed(Vector2 before) {
  const RectTransform* content = content_.get();
  if (content && !(content->anchoredPosition() == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* content = content_.get();
  if (!content) return;
  const Vector2 before = content->anchoredPosition();
  content->SetAnchoredPosition(before + Vector2{horizontal ? delta.x : 0, vertical ? delta.y : 0});
  Clamp();
  Changed(before);
}

void ScrollRect::OnPointerDown(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& d) {
  RectTransform* v = viewport();
  RectTransform* content = content_.get();
  if (!v || !content) return;
  // From where the finger went down: the content follows it from there, the threshold included.
  if (!RectTransformUtility::ScreenPointToLocalPoint(*v, d.pressPosition, dragStartLocal_)) return;
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
  velocity_ = {};
  // The first LateUpdate of the drag then just records a position, so the jump from the press
  // point does not count as speed.
  haveLast_ = false;
}

void ScrollRect::OnDrag(PointerEventData& d) {
  RectTransform* v = viewport();
  RectTransform* content = content_.get();
  if (!dragging_ || !v || !content) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPoint(*v, d.position, local)) return;
  const Vector2 before = content->anchoredPosition();
  // Measured from the press rather than from the last event, so rounding does not add up. After a
  // pull past an edge, the finger must come back the same distance before the content moves again.
  const Vector2 delta = local - dragStartLocal_;
  const Vector2 target = contentStart_ + Vector2{horizontal ? delta.x : 0, vertical ? delta.y : 0};
  content->SetAnchoredPosition(target);
  Clamp();
  Changed(before);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData&, Vector2 delta) {
  // Wheel up shows what is above.
  MoveContent({-delta.x * scrollSensitivity, -delta.y * scrollSensitivity});
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.get();
  if (!content) return;
  const float dt = Engine::Current().time().unscaledDeltaTime;
  const Vector2 pos = content->anchoredPosition();
  if (dragging_) {
    if (haveLast_ && dt > 0) {
      const Vector2 v = (pos - lastPosition_) * (1.0f / dt);
      // Blends the frame's speed into the running one: at a dt of 0.02 it moves a fifth of the way
      // to the new value, and from 0.1 up it takes the new value whole.
      velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    }
  } else if (inertia && dt > 0 && (std::fabs(velocity_.x) > 1 || std::fabs(velocity_.y) > 1)) {
    // The power makes the slowing depend on time and not on frame count: a rate of 0.25 halves the
    // speed over half a second, however many frames that takes.
    velocity_ = velocity_ * std::pow(decelerationRate, dt);
    MoveContent(velocity_ * dt);
  } else {
    velocity_ = {};
  }
  // Read again after the move, since MoveContent may have shifted the content during this call.
  lastPosition_ = content->anchoredPosition();
  haveLast_ = true;
}

}  // namespace Platform
