/*
 * Keeps canvases listed with the UI system and sizes, places and scales a root canvas for the
 * screen. A pass through UpdateRoot first settles the scale factor, then the rectangle in canvas
 * units, then the transform that maps those units to pixels or to the camera's view. Whether a
 * canvas is a root decides its sorting role and whether it can be a screen overlay.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

Rect RectMask::clipRect() const {
  const auto* rt = GetComponent<RectTransform>();
  return rt ? rt->rect() : Rect{};
}

void Canvas::Awake() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Get(Engine::Current()).AddCanvas(this); }

void Canvas::OnDisable() {
  if (!Engine::HasCurrent()) return;
  if (auto* ui = UiSystem::Find(Engine::Current())) ui->RemoveCanvas(this);
}

Camera* Canvas::worldCamera() const { return camera_.get(); }
void Canvas::SetWorldCamera(Camera* c) {
  camera_ = SceneObject::HandleOf(c);
  MarkChanged();
}

bool Canvas::isRootCanvas() const {
  // Without an owner there is no tree to walk, and the kept answer is left as it was.
  if (!HasOwner()) return false;
  // Asked several times per frame by the drawing and the layout: the walk up the tree is kept
  // until the tree's shape or what is switched on in it changes.
  if (rootStructure_ == SceneChanges::Structure()) return root_;
  root_ = true;
  // Only active and enabled canvases above count, so switching off an outer canvas can make a
  // nested one a root.
  for (SceneObject* p = gameObject().parent(); p && root_; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) root_ = false;
  rootStructure_ = SceneChanges::Structure();
  return root_;
}

uint32_t Canvas::roles() const { return (isRootCanvas() || overrideSorting_) ? static_cast<uint32_t>(kSortingGroup) : 0u; }

SortingGroupInfo Canvas::sortingGroup() const {
  SortingGroupInfo info;
  info.layer = sortingLayer_.value();
  info.order = sortingOrder_;
  info.hierarchyOrder = true;
  // Camera mode without a camera counts as overlay, matching UpdateRoot, which then places the
  // canvas in screen pixels.
  info.screenOverlay = isRootCanvas() && (renderMode_ == CanvasRenderMode::ScreenSpaceOverlay ||
                                          (renderMode_ == CanvasRenderMode::ScreenSpaceCamera && !camera_.get()));
  return info;
}

float Canvas::ScaleFactorFor(int w, int h) const {
  if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScale_;
  if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || w <= 0 || h <= 0) return 1;
  // Blending the logarithms makes the result a ratio mean. For a 1080x1920 reference on a
  // 2160x1920 screen, lw is 1 and lh is 0: match 0 gives 2, match 1 gives 1 and match 0.5 gives
  // about 1.41.
  const float lw = std::log2(static_cast<float>(w) / referenceResolution_.x);
  const float lh = std::log2(static_cast<float>(h) / referenceResolution_.y);
  return std::pow(2.0f, lw + (lh - lw) * match_);
}

void Canvas::UpdateRoot(int w, int h) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  if (renderMode_ == CanvasRenderMode::WorldSpace) {
    rt->SetDrivenByCanvas(false);
    lastScale_ = 1;
    // In world space the transform stays as the scene set it.
    return;
  }
  const float k = ScaleFactorFor(w, h);
  lastScale_ = k;
  const Vector2 size{static_cast<float>(w) / k, static_cast<float>(h) / k};
  const Vector2 centre{0.5f, 0.5f};
  // The rectangles below follow the canvas's rectangle; they are placed again only when it changed
  // (every setter below places its own subtree, and the layout pass runs every frame).
  const bool reshaped = !rt->drivenByCanvas() || rt->pivot() != centre || rt->size() != size;
  rt->SetDrivenByCanvas(true);
  if (reshaped) {
    rt->SetPivot(centre);
    rt->SetDrivenSize(size);
    rt->ApplyTree();
  }
  Transform& t = transform();
  const Camera* cam = camera_.get();
  Vector3 position{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0};
  Quaternion rotation{};
  float unit = k;  // world units per canvas unit
  if (renderMode_ == CanvasRenderMode::ScreenSpaceCamera && cam) {
    const Transform& ct = cam->transform();
    rotation = ct.rotation();
    position = ct.position() + rotation * Vector3{0, 0, planeDistance_};
    const float worldHeight = cam->orthographic()
                                  ? 2 * cam->orthographicSize()
                                  : 2 * planeDistance_ * std::tan(cam->fieldOfView() * 3.14159265358979f / 360.0f);
    // The canvas just fills the view's height. With an orthographic size of 5, h 1920 and k 2, the
    // canvas is 960 units high and a unit is 10 / 1920 * 2, so its height comes to 10 world units.
    unit = worldHeight / static_cast<float>(h) * k;
  }
  SceneObject* parent = gameObject().parent();
  const Vector3 ps = parent ? parent->transform().lossyScale() : Vector3{1, 1, 1};
  t.SetPosition(position);
  t.SetRotation(rotation);
  // Divides out the parent's scale, so that a unit of 2 under a parent scaled by 4 gives a local
  // 0.5. An axis the parent scales to zero takes the unit undivided.
  t.SetLocalScale({ps.x != 0 ? unit / ps.x : unit, ps.y != 0 ? unit / ps.y : unit, ps.z != 0 ? unit / ps.z : unit});
}

}  // namespace Platform
