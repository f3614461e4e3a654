/*
 * Places and resizes sprites relative to a target sprite's world box, and holds a few small
 * collider, canvas and layout adjusters. In the sprite anchors CapturePosition turns the present
 * layout into offsets and Apply runs the same arithmetic backwards against the target's current
 * box, so the two must agree on every sign. Where a sprite is stretched, Apply resizes it,
 * measures it again and only then places it, because placing uses half of the new size. Shadows
 * and colliders instead start from the target's drawn size.
 */
#include "ui/components/Anchors.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

using Platform::Vector2;
using Platform::Vector3;

SpriteBounds SpriteBounds::Of(const Platform::SpriteRenderer& sprite) {
  const Platform::Rect r = sprite.localBounds();
  const Vector3 p = sprite.transform().position();
  const Vector3 k = sprite.transform().lossyScale();
  // A negative scale mirrors the box and swaps its edges, so the smaller value is taken as min.
  // With position 5, local edges -1 and 3 and scale -2, x0 is 7 and x1 is -1, giving -1 to 7. Both
  // corners get the node's z, so the box has no depth and extents().z is 0.
  const float x0 = p.x + r.xMin() * k.x, x1 = p.x + r.xMax() * k.x;
  const float y0 = p.y + r.yMin() * k.y, y1 = p.y + r.yMax() * k.y;
  return {{std::fmin(x0, x1), std::fmin(y0, y1), p.z}, {std::fmax(x0, x1), std::fmax(y0, y1), p.z}};
}

// Both measure afresh on each call and dereference the handles unchecked, so callers must have
// passed Ready() first.
SpriteBounds BaseSpriteAnchor::T() const { return SpriteBounds::Of(*target_); }
SpriteBounds BaseSpriteAnchor::S() const { return SpriteBounds::Of(*sprite_); }

// Takes a world width, while the sprite's size is in local units: a width of 6 at scale -2 sets a
// size of 3. The absolute value keeps the size positive on a mirrored sprite, and a zero scale
// skips the division.
void BaseSpriteAnchor::SetWidth(float w) {
  const float k = std::fabs(sprite_->transform().lossyScale().x);
  sprite_->SetSize({k > 0 ? w / k : w, sprite_->size().y});
}

void BaseSpriteAnchor::SetHeight(float h) {
  const float k = std::fabs(sprite_->transform().lossyScale().y);
  sprite_->SetSize({sprite_->size().x, k > 0 ? h / k : h});
}

void BaseSpriteAnchor::PlaceCentre(float x, float y, float z) {
  // The sprite's box is centred on its node only for a centred pivot; keep the pivot's offset.
  const SpriteBounds s = S();
  // The node is moved by its present distance from the box's centre: with the node at 10, the
  // centre at 12 and 20 wanted, the node goes to 18 and the centre lands on 20. Depth is written
  // to the node as given.
  const Vector3 node = sprite_->transform().position();
  const Vector3 c = s.center();
  sprite_->transform().SetPosition({x + node.x - c.x, y + node.y - c.y, z});
}

namespace {
// The numbers follow the order of each caller: corner x and y, then the top shift and the centre
// shift where the anchor has them; for shadows, centre shift and then size delta.
void LogCapture(const std::string& what, const std::string& values) {
  Platform::Log::Info("Anchor", what + " captured " + values);
}
std::string V(float a) { return std::to_string(a); }
}  // namespace

// ---- horizontal ----

void TopLeftHorizontalAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  // The y offset runs from the target's top edge to the sprite's bottom edge, so it is negative
  // for a sprite whose bottom lies below that top.
  cornerShift_ = {s.min.x - t.min.x, s.min.y - t.max.y};
  centerShift_ = t.center().x - s.max.x;
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(centerShift_));
}

void TopLeftHorizontalAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  // The width is half the target less both offsets. For a target from 0 to 20 and a sprite from 1
  // to 8, the corner shift is 1 and the centre shift 2, giving 7. Widen the target to 30 and the
  // width is 15 - 1 - 2 = 12: the sprite runs from 1 to 13, still 2 short of the centre.
  SetWidth(t.extents().x - cornerShift_.x - centerShift_);
  // Measured after SetWidth on purpose: the extents from before the resize would put the left edge
  // in the wrong place.
  const Vector3 e = S().extents();
  PlaceCentre(t.min.x + cornerShift_.x + e.x, t.max.y + cornerShift_.y + e.y, 0);
}

void TopRightHorizontalAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  // Here x and y count inward from the target's top right corner to the sprite's own, so Apply
  // subtracts them. Depth is recorded too, which keeps the sprite's distance in z from the target.
  cornerShift_ = {t.max.x - s.max.x, t.max.y - s.max.y, t.max.z - s.max.z};
  centerShift_ = s.min.x - t.center().x;
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(centerShift_));
}

void TopRightHorizontalAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  SetWidth(t.extents().x - cornerShift_.x - centerShift_);
  const Vector3 e = S().extents();
  PlaceCentre(t.max.x - cornerShift_.x - e.x, t.max.y - cornerShift_.y - e.y, t.max.z - cornerShift_.z);
}

namespace {
// Bottom-left placing shared by the left anchors: left and bottom at fixed offsets.
void CaptureBottomLeft(const SpriteBounds& t, const SpriteBounds& s, Vector2& corner) {
  // Both offsets are positive when the sprite's corner lies inside the target.
  corner = {s.min.x - t.min.x, s.min.y - t.min.y};
}
void CaptureBottomRight(const SpriteBounds& t, const SpriteBounds& s, Vector2& corner) {
  // The signs differ from the left version: x counts inward from the right edge, but y is positive
  // when the sprite reaches below the target. A sprite bottom at -2 under a target bottom at 0
  // gives 2 here and -2 on the left. Each Apply that uses this capture therefore subtracts y.
  corner = {t.max.x - s.max.x, t.min.y - s.min.y};
}
}  // namespace

void BottomLeftHorizontalAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  centerShift_ = t.center().x - s.max.x;
  CaptureBottomLeft(t, s, cornerShift_);
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(centerShift_));
}

void BottomLeftHorizontalAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  SetWidth(t.extents().x - cornerShift_.x - centerShift_);
  const Vector3 e = S().extents();
  // The box is flat, so e.z adds nothing and the sprite takes the target's depth.
  PlaceCentre(t.min.x + cornerShift_.x + e.x, t.min.y + cornerShift_.y + e.y, t.min.z + e.z);
}

void BottomRightHorizontalAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  CaptureBottomRight(t, s, cornerShift_);
  centerShift_ = s.min.x - t.center().x;
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(centerShift_));
}

void BottomRightHorizontalAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  SetWidth(t.extents().x - cornerShift_.x - centerShift_);
  const Vector3 e = S().extents();
  PlaceCentre(t.max.x - cornerShift_.x - e.x, t.min.y - cornerShift_.y + e.y, 0);
}

// ---- vertical ----

void BottomLeftVerticalAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  topShift_ = t.max.y - s.max.y;
  CaptureBottomLeft(t, s, cornerShift_);
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(topShift_));
}

void BottomLeftVerticalAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  // Only the height follows the target; the width stays as drawn. A target from 0 to 10 with a
  // sprite from 1 to 8 gives a top shift of 2, a corner shift of 1 and a height of 7. At a target
  // height of 16 the sprite runs from 1 to 14, again 2 below the top.
  SetHeight(t.size().y - topShift_ - cornerShift_.y);
  const Vector3 e = S().extents();
  PlaceCentre(t.min.x + cornerShift_.x + e.x, t.min.y + cornerShift_.y + e.y, t.min.z + e.z);
}

void BottomRightVerticalAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  CaptureBottomRight(t, s, cornerShift_);
  topShift_ = t.max.y - s.max.y;
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(topShift_));
}

void BottomRightVerticalAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  // The corner's y is added here because CaptureBottomRight records it with the opposite sign: a
  // sprite starting 1 above the target's bottom has -1, which shortens the height by 1.
  SetHeight(t.size().y - topShift_ + cornerShift_.y);
  const Vector3 e = S().extents();
  PlaceCentre(t.max.x - cornerShift_.x - e.x, t.min.y - cornerShift_.y + e.y, 0);
}

// ---- fences ----

void LeftFenceAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  topShift_ = t.max.y - s.max.y;
  centerShift_ = t.center().x - s.max.x;
  CaptureBottomLeft(t, s, cornerShift_);
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(topShift_) + " " + V(centerShift_));
}

// Joins the horizontal and the vertical rule: the right end follows the target's centre and the
// top end its top edge. Both sizes must be set before the extents are read, since placing needs
// half of each.
void LeftFenceAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  SetWidth(t.extents().x - cornerShift_.x - centerShift_);
  SetHeight(t.size().y - topShift_ - cornerShift_.y);
  const Vector3 e = S().extents();
  PlaceCentre(t.min.x + cornerShift_.x + e.x, t.min.y + cornerShift_.y + e.y, t.min.z + e.z);
}

void RightFenceAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  CaptureBottomRight(t, s, cornerShift_);
  topShift_ = t.max.y - s.max.y;
  centerShift_ = s.min.x - t.center().x;
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y) + " " + V(topShift_) + " " + V(centerShift_));
}

void RightFenceAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  SetWidth(t.extents().x - cornerShift_.x - centerShift_);
  // Added rather than subtracted, as in BottomRightVerticalAnchor, for the sign CaptureBottomRight
  // gives y.
  SetHeight(t.size().y - topShift_ + cornerShift_.y);
  const Vector3 e = S().extents();
  PlaceCentre(t.max.x - cornerShift_.x - e.x, t.min.y - cornerShift_.y + e.y, 0);
}

// ---- decorations and shadows ----

void LeftDecorAnchor::CapturePosition() {
  if (!Ready()) return;
  CaptureBottomLeft(T(), S(), cornerShift_);
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y));
}

// Nothing is resized; the current extents only convert the wanted corner into the centre that
// PlaceCentre expects.
void LeftDecorAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  const Vector3 e = S().extents();
  PlaceCentre(t.min.x + cornerShift_.x + e.x, t.min.y + cornerShift_.y + e.y, t.min.z + e.z);
}

void RightDecorAnchor::CapturePosition() {
  if (!Ready()) return;
  CaptureBottomRight(T(), S(), cornerShift_);
  LogCapture(ClassName(), V(cornerShift_.x) + " " + V(cornerShift_.y));
}

void RightDecorAnchor::Apply() {
  if (!Ready()) return;
  const SpriteBounds t = T();
  const Vector3 e = S().extents();
  PlaceCentre(t.max.x - cornerShift_.x - e.x, t.min.y - cornerShift_.y + e.y, 0);
}

void ShadowAnchor::CapturePosition() {
  if (!Ready()) return;
  const SpriteBounds t = T(), s = S();
  const Vector3 tp = target_->transform().position(), sp = sprite_->transform().position();
  centerShift_ = {tp.x - sp.x, tp.y - sp.y};
  // Sums the overhang on opposite sides: a target from 0 to 10 under a shadow from -1 to 12 gives
  // 1 + 2 = 3 in x. How the margin is split between the sides is not kept here; it follows from
  // the shift between the two nodes.
  sizeDelta_ = {(t.min.x - s.min.x) + (s.max.x - t.max.x), (s.max.y - t.max.y) + (t.min.y - s.min.y)};
  LogCapture(ClassName(), V(centerShift_.x) + " " + V(centerShift_.y) + " " + V(sizeDelta_.x) + " " + V(sizeDelta_.y));
}

void ShadowAnchor::Apply() {
  if (!Ready()) return;
  sprite_->SetSize(target_->size() + sizeDelta_);
  const Vector3 tp = target_->transform().position();
  // Works from node to node, without PlaceCentre, because the shift was captured between the nodes
  // and not between the boxes.
  sprite_->transform().SetPosition({tp.x - centerShift_.x, tp.y - centerShift_.y, tp.z});
}

// Ready() is not asked, since sprite_ plays no part here; what is needed is a target and a box
// collider on this object.
void ColliderAnchor::Apply() {
  if (!target_) target_ = Platform::SceneObject::HandleOf(GetComponent<Platform::SpriteRenderer>());
  Platform::SpriteRenderer* target = target_.get();
  auto* box = GetComponent<Platform::BoxCollider>();
  if (!target || !box) return;
  const Vector3 size = box->boxSize();
  box->SetBoxSize({target->size().x, target->size().y, size.z});
  // The centre is the collider's own (local) quantity: the target's position seen from here.
  box->SetCenter(transform().InverseTransformPoint(target->transform().position()));
}

// The sprite is looked up on every call and overwrites target_, so a target set by hand does not
// last. The collider's offset is left alone.
void Collider2dAnchor::Apply() {
  auto* sprite = GetComponent<Platform::SpriteRenderer>();
  auto* box = GetComponent<Platform::BoxCollider2D>();
  if (!sprite || !box) return;
  target_ = Platform::SceneObject::HandleOf(sprite);
  box->SetSize(sprite->size());
}

// ---- layout fixers ----

namespace {
// The handle is taken by value because the routine outlives the call that starts it, and it is
// resolved again after the wait in case the collider has gone. The collider ends up enabled even
// if it was off beforehand.
Platform::Routine OffForAFrame(Platform::Handle<Platform::BoxCollider2D> collider) {
  if (Platform::BoxCollider2D* c = collider.get()) c->SetEnabled(false);
  co_await Platform::NextFrame{};
  if (Platform::BoxCollider2D* c = collider.get()) c->SetEnabled(true);
}
}  // namespace

void ColliderOffOn::OnEnable() {
  if (collider) StartRoutine(OffForAFrame(collider));
}

void BoxColliderOffOn::OnEnable() {
  if (collider) StartRoutine(OffForAFrame(collider));
}

void ColliderRectUpdater::UpdateColliderRect() {
  if (!rectTransform_) rectTransform_ = Platform::SceneObject::HandleOf(GetComponent<Platform::RectTransform>());
  Platform::BoxCollider* box = collider_.get();
  Platform::RectTransform* rt = rectTransform_.get();
  if (!box || !rt) return;
  const Platform::Rect r = rt->rect();
  // The rectangle's centre is zero only when it lies evenly around the pivot; one running from 0
  // to 200 in x needs the box centred at 100.
  box->SetCenter({r.center().x, r.center().y, 0});
  box->SetBoxSize({r.width, r.height, SIZE_Z});
}

// Sets world x to 0 each time the object is switched on; a move made afterwards is not corrected
// until the next time.
void CenterScreenAligner::OnEnable() {
  const Vector3 p = transform().position();
  transform().SetPosition({0, p.y, p.z});
}

void CanvasSortingLayerInitializer::Awake() {
  if (auto* canvas = GetComponent<Platform::Canvas>()) canvas->SetSortingLayerName(layer_);
}

void CanvasSortingSync::Start() {
  if (auto* canvas = GetComponent<Platform::Canvas>()) canvas->SetSortingLayerName(layerName_);
}

void RenderTextureResolutionFixer::Fix() {
  auto* rt = GetComponent<Platform::RectTransform>();
  // Guards the divisions by normalSize.y below.
  if (!rt || normalSize.y <= 0) return;
  float aspect = aspectOverride;
  if (aspect <= 0)
    if (Platform::Camera* cam = Platform::Camera::main()) aspect = cam->aspect();
  if (aspect <= 0) return;
  // The width is derived from the current height: 1440 / 1080 * 1920 = 2560. Screens at or above
  // the normal ratio are left untouched, so a width set earlier is not undone by a later call.
  if (aspect < normalSize.x / normalSize.y) rt->SetSizeDelta({rt->size().y / normalSize.y * normalSize.x, 0});
}

}  // namespace Tillbrook::Game
