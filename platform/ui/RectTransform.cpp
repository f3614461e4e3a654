/*
 * Turns anchors, pivot and size delta into a size and a local position, and takes moves made
 * directly on the transform back into the anchored position. The setters call Absorb before they
 * change a field, then Apply for this object or ApplyTree for its subtree. Apply writes the
 * transform and keeps the result in written_, which the next Absorb compares with the transform.
 * layoutFacts is a separate cache, refilled when the object's components version changes.
 */
#include "platform/ui/RectTransform.h"

#include <typeinfo>

#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform {

void RectTransform::Awake() { Apply(); }

// Const because reading anchoredPosition() must also pick up an outside move. With written_ at
// (10, 20) and the transform now at (15, 20), the anchored x grows by 5 and written_ becomes (15,
// 20), so a second call adds nothing. Before the first Apply there is no written position to
// compare with.
void RectTransform::Absorb() const {
  if (!HasOwner() || !hasWritten_ || drivenByCanvas_) return;
  const Vector3 lp = transform().localPosition();
  if (lp.x != written_.x || lp.y != written_.y) {
    anchoredPosition_ = anchoredPosition_ + Vector2{lp.x - written_.x, lp.y - written_.y};
    written_ = {lp.x, lp.y};
  }
}

Vector2 RectTransform::anchoredPosition() const {
  Absorb();
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Absorb();
  anchorMin_ = v;
  ApplyTree();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Absorb();
  anchorMax_ = v;
  ApplyTree();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Absorb();
  anchorMin_ = min;
  anchorMax_ = max;
  ApplyTree();
}
void RectTransform::SetPivot(Vector2 v) {
  // A new pivot shifts rect() even when the size stays the same, and Apply marks a change only for
  // a new size.
  if (v != pivot_) MarkChanged();
  Absorb();
  pivot_ = v;
  ApplyTree();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  Absorb();
  anchoredPosition_ = v;
  // The rectangle's size and pivot stay as they were, so the children's results still hold and the
  // subtree needs no walk.
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Absorb();
  sizeDelta_ = v;
  ApplyTree();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Absorb();
  const RectTransform* p = parentRect();
  const Vector2 ps = p ? p->size() : Vector2{0, 0};
  // With a parent 200 wide and anchors at 0.25 and 0.75, the anchors give 100, so a size of 150
  // stores a delta of 50. Without a parent rectangle the delta is the size itself.
  if (axis == RectAxis::Horizontal)
    sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  ApplyTree();
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
  Absorb();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  // In a parent 300 wide with margins 10 and 30, the delta of -40 leaves a width of 260.
  sizeDelta_ = {-(left + right), -(bottom + top)};
  // With stretched anchors the pivot's point sits between the two margins.
  anchoredPosition_ = {left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y};
  ApplyTree();
}

RectTransform* RectTransform::Of(const SceneObject& o) {
  const auto& cs = o.components();
  // An exact type match is one comparison. Anything less plain (an object switched off, a first
  // component switched off or being destroyed) is left to the full search, which decides as always.
  if (!cs.empty() && o.activeInHierarchy() && typeid(*cs.front()) == typeid(RectTransform) && cs.front()->isActiveAndEnabled())
    return static_cast<RectTransform*>(cs.front().get());
  return o.GetComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  if (!HasOwner()) return nullptr;
  SceneObject* p = gameObject().parent();
  return p ? Of(*p) : nullptr;
}

void RectTransform::Apply() {
  if (!HasOwner()) return;
  Absorb();
  const Vector2 before = size_;
  // A driven canvas takes its size delta as its size and leaves the transform alone.
  if (drivenByCanvas_) {
    size_ = sizeDelta_;
    if (size_ != before) MarkChanged();
    return;
  }
  const RectTransform* p = parentRect();
  const Rect pr = p ? p->rect() : Rect{};
  const Vector2 ps = pr.size();
  size_ = {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  if (size_ != before) MarkChanged();
  // The anchor point in the parent's local space, whose origin is the parent's pivot. For a parent
  // 400 wide with pivot 0.5, pr.x is -200; anchors 0 and 0.5 with an own pivot of 0.5 then give
  // -200 + 400 * 0.25 = -100.
  const Vector2 ref{pr.x + ps.x * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
                    pr.y + ps.y * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
  const Vector2 pos = ref + anchoredPosition_;
  Transform& t = transform();
  const Vector3 lp = t.localPosition();
  t.SetLocalPosition({pos.x, pos.y, lp.z});
  written_ = pos;
  hasWritten_ = true;
}

// The parent goes first because each child computes from its parent's fresh size. A child without
// a rectangle ends the walk on its branch.
void RectTransform::ApplyTree() {
  Apply();
  if (!HasOwner()) return;
  for (const auto& ch : gameObject().children())
    if (auto* rt = ch->GetComponent<RectTransform>()) rt->ApplyTree();
}

const RectTransform::LayoutFacts& RectTransform::layoutFacts() const {
  if (!HasOwner()) return facts_;
  const SceneObject& o = gameObject();
  // The returned reference points at the cache itself, so a later refill changes what a caller
  // still holds.
  if (facts_.componentsVersion == o.componentsVersion()) return facts_;
  facts_.componentsVersion = o.componentsVersion();
  facts_.groups = o.GetComponents<LayoutGroup>();
  facts_.off.clear();
  facts_.canvasOff = false;
  for (const auto& c : o.components()) {
    if (c->enabled()) continue;
    if (const auto* rc = dynamic_cast<const RenderComponent*>(c.get())) {
      facts_.off.push_back(rc);
      if (typeid(*rc) == typeid(Canvas)) facts_.canvasOff = true;
    }
  }
  const auto* canvas = o.GetComponent<Canvas>();
  facts_.canvasOn = canvas && canvas->enabled();
  return facts_;
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  const Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint(out[i]);
}

}  // namespace Platform
