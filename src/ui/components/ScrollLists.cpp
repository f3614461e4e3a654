/*
 * Sizes scroll content from its children and switches off item canvases that have no corner on
 * screen. Sizing is started by a change of safe area or orientation and runs in a routine at the
 * end of the frame, when it may also set the padding beside the notch. Culling runs on each scroll
 * event once Init has been called and reads the item list by index, with a cached slot at the same
 * index. The cache holds corners in the parent's space, and the parents' transforms are read
 * afresh in each pass, because scrolling changes those and not the items.
 */
#include "ui/components/ScrollLists.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {

using Platform::Vector2;
using Platform::Vector3;

// ---- content sizing ----

Platform::LayoutGroup* ScrollContentBehavior::Layout() {
  // Looked up on first use and cached; while the handle is empty, each call searches again.
  if (!layout_)
    if (Platform::RectTransform* c = content.get())
      layout_ = Platform::SceneObject::HandleOf(c->GetComponent<Platform::LayoutGroup>());
  return layout_.get();
}

void ScrollContentBehavior::Update() {
  const Platform::Rect safe = Platform::Screen::safeArea();
  const Platform::ScreenOrientation orientation = Platform::Screen::orientation();
  const bool safeChanged = !(safe == lastSafeArea_);
  // An orientation change seen while the object is inactive is not recorded, so the difference
  // remains and sizing starts once it is active. The stored orientation begins as Unknown, so a
  // known one counts as a change.
  if (safeChanged || (orientation != lastOrientation_ && gameObject().activeInHierarchy())) {
    lastSafeArea_ = safe;
    lastOrientation_ = orientation;
    routine_ = StartRoutine(UpdateSize());
  }
}

Vector2 ScrollContentBehavior::ComputeSize() const {
  Platform::RectTransform* c = content.get();
  if (!c) return {};
  float W = 0, H = 0;
  int n = 0;
  for (const auto& h : Children) {
    Platform::RectTransform* child = h.get();
    // Tests the child's own flag, not the hierarchy, so the sum stays right while a parent of the
    // list is switched off.
    if (!child || !child->gameObject().activeSelf()) continue;
    W += child->sizeDelta().x;
    H += child->sizeDelta().y;
    ++n;
  }
  // The step lies between items, hence n - 1. Three children 100 high with step 10 and offset 20
  // give 300 + 10 * 2 + 20 = 340.
  const float extra = step * static_cast<float>(n - 1) + offset;
  const Vector2 own = c->sizeDelta();
  Platform::RectTransform* p = parentRectTransform_.get();
  const Vector2 viewport = p ? p->size() : Vector2{0, 0};
  float w = own.x, h = own.y;
  // Only the scrolled axis is computed and the other keeps its present size. With neither
  // direction set, the minimum applies to the height alone.
  if (Horizontal && !Vertical) {
    w = W + extra;
    if (SupportMinSizeAsParent) w = std::max(w, viewport.x);
  } else if (Vertical && !Horizontal) {
    h = H + extra;
    if (SupportMinSizeAsParent) h = std::max(h, viewport.y);
  } else if (Vertical && Horizontal) {
    w = W + extra;
    h = H + extra;
  } else if (SupportMinSizeAsParent) {
    h = std::max(h, viewport.y);
  }
  return {w, h};
}

Platform::Routine ScrollContentBehavior::UpdateSize() {
  // Children added or resized during this frame are counted, because the size is taken at its end.
  // The content is looked up only after the wait, since it may have gone in the meantime.
  co_await Platform::EndOfFrame{};
  Platform::RectTransform* c = content.get();
  if (!c) co_return;
  c->SetSizeDelta(ComputeSize());
  const Platform::Rect safe = Platform::Screen::safeArea();
  // Without an engine the safe width stands in for the screen width, so the notch test below fails
  // and the padding stays untouched.
  const float screenWidth =
      Platform::Engine::HasCurrent() ? static_cast<float>(Platform::Engine::Current().screenWidth()) : safe.width;
  Platform::RectTransform* p = parentRectTransform_.get();
  const float viewportWidth = p ? p->size().x : 0;
  Platform::LayoutGroup* layout = Layout();
  // Padding is set only when the content is wider than the viewport, and so can scroll sideways.
  // Orientations other than the two landscape ones leave the present padding as it is.
  if (layout && safe.width < screenWidth && c->size().x > viewportWidth) {
    const Platform::ScreenOrientation o = Platform::Screen::orientation();
    if (o == Platform::ScreenOrientation::LandscapeLeft) {
      layout->padding.left = 80;
      layout->padding.right = 10;
    } else if (o == Platform::ScreenOrientation::LandscapeRight) {
      layout->padding.left = 10;
      layout->padding.right = 80;
    }
  }
}

// ---- culling ----

namespace {
// Overlay canvases put world points on screen pixels one to one; a camera projects them.
int CornersOnScreen(const Platform::RectTransform& rect, const Platform::Camera* camera, bool overlay) {
  if (!camera && !overlay) return 0;
  if (!Platform::Engine::HasCurrent()) return 0;
  const auto& e = Platform::Engine::Current();
  const Platform::Rect screen{0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  int n = 0;
  for (const Vector3& w : corners) {
    const Vector3 s = camera ? camera->WorldToScreenPoint(w) : w;
    if (screen.Contains({s.x, s.y})) ++n;
  }
  return n;
}
}  // namespace

int SlotsScroll::CountCornersVisibleFrom(const Platform::RectTransform& rect, const Platform::Camera* camera) {
  return CornersOnScreen(rect, camera, false);
}

void SlotsScroll::Awake() {
  // A list the owner has already filled is kept; only an empty one is collected from the content.
  if (childs_.empty()) CollectChildren();
}

void SlotsScroll::CollectChildren() {
  childs_.clear();
  Platform::RectTransform* c = content();
  if (!c) return;
  for (const auto& child : c->gameObject().children())
    childs_.push_back(Platform::SceneObject::HandleOf(child->GetComponent<Platform::Canvas>()));
}

void SlotsScroll::OnEnable() {
  changed_ = onValueChanged.Subscribe([this](Vector2 p) { OnValueChanged(p); });
}

void SlotsScroll::OnDisable() {
  changed_.Reset();
  ScrollRect::OnDisable();
}

void SlotsScroll::Init(Platform::Camera* camera) {
  camera_ = Platform::SceneObject::HandleOf(camera);
  // Must be set before the call below, which returns at once while it is false. That call culls
  // the list without waiting for a first scroll.
  inited_ = true;
  OnValueChanged({});
}

SlotsScroll::Slot& SlotsScroll::SlotFor(size_t index) {
  // The owner may fill childs_ itself: a slot follows the canvas at its place.
  if (slots_.size() != childs_.size()) slots_.resize(childs_.size());
  Slot& slot = slots_[index];
  // A different canvas at this index clears the whole slot, including its known flag, so corners
  // cached for the former item are not used for the new one.
  if (!(slot.canvas == childs_[index])) {
    slot = Slot{};
    slot.canvas = childs_[index];
    if (Platform::Canvas* canvas = slot.canvas.get()) {
      slot.life = canvas->weak_from_this();
      slot.raw = canvas;
    }
  }
  return slot;
}

namespace {
// One step up the chain of parents, as Transform::TransformPoint takes it; the rotation is left out
// where it is the identity (it gives the same point, and lists rarely turn).
struct Step {
  Vector3 position, scale;
  Platform::Quaternion rotation;
  bool turns;
};

void ChainOf(const Platform::SceneObject* o, std::vector<Step>& out) {
  out.clear();
  for (; o; o = o->parent()) {
    const Platform::Transform& t = o->transform();
    const Platform::Quaternion q = t.localRotation();
    // Compared exactly with the identity; a quaternion that is merely close to it takes the full
    // rotation path.
    out.push_back({t.localPosition(), t.localScale(), q, q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1});
  }
}

Vector3 ThroughChain(Vector3 v, const std::vector<Step>& chain) {
  // The chain runs from the nearest parent to the root, and the order matters. For x = 10, a
  // parent with scale 2 at 5 and a root with scale 1 at 100 give 10 * 2 + 5 = 25, then 125.
  for (const Step& s : chain) v = s.position + (s.turns ? s.rotation * v.Scale(s.scale) : v.Scale(s.scale));
  return v;
}
}  // namespace

void SlotsScroll::OnValueChanged(Vector2) {
  Platform::RectTransform* c = content();
  if (!inited_ || !isActiveAndEnabled() || !c) return;
  const Platform::Camera* camera = camera_.get();
  // Without an engine there is no screen: every item is off it.
  const bool haveScreen = Platform::Engine::HasCurrent();
  Platform::Rect screen{};
  if (haveScreen) {
    const auto& e = Platform::Engine::Current();
    screen = {0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight())};
  }
  // The same test as CornersOnScreen, with each item's corners in its parent's space kept and the
  // parents' chain (the content and above, which the scroll moves) taken once a frame.
  thread_local std::vector<Step> chain;
  // The vector's storage is reused between calls but its contents are not: both of these start
  // afresh, so each pass reads the scrolled parents again.
  const Platform::SceneObject* chainOf = nullptr;
  bool haveChain = false;
  for (size_t i = 0; i < childs_.size(); ++i) {
    Slot& slot = SlotFor(i);
    // The expiry test comes first, so raw is read only while its canvas exists. An empty slot has
    // an expired life as well and is skipped.
    Platform::Canvas* canvas = slot.life.expired() || !slot.raw->IsAlive() ? nullptr : slot.raw;
    if (!canvas) continue;
    Platform::RectTransform* rt = Platform::RectTransform::Of(canvas->gameObject());
    if (!rt) continue;
    int on = 0;
    if (haveScreen) {
      const Platform::Transform& t = rt->transform();
      // Corners are computed again when the item has another rectangle or either version has moved
      // on. Code that moves or resizes an item has to advance one of these for the culling to
      // notice.
      if (!slot.known || slot.rect != rt || slot.transformVersion != t.version() || slot.rectVersion != rt->drawVersion()) {
        slot.rect = rt;
        Vector3 local[4];
        rt->GetLocalCorners(local);
        const Platform::Quaternion q = t.localRotation();
        for (int k = 0; k < 4; ++k) slot.corners[k] = t.localPosition() + q * local[k].Scale(t.localScale());
        slot.transformVersion = t.version();
        slot.rectVersion = rt->drawVersion();
        slot.known = true;
      }
      const Platform::SceneObject* parent = rt->gameObject().parent();
      // The separate flag is needed for items without a parent: null would equal the initial
      // chainOf, and the chain left by an earlier pass would be used.
      if (!haveChain || parent != chainOf) {
        ChainOf(parent, chain);
        chainOf = parent;
        haveChain = true;
      }
      for (const Vector3& corner : slot.corners) {
        const Vector3 w = ThroughChain(corner, chain);
        const Vector3 s = camera ? camera->WorldToScreenPoint(w) : w;
        if (screen.Contains({s.x, s.y})) ++on;
      }
    }
    // One corner on screen is enough. Only the canvas is disabled; the item's object stays active.
    canvas->SetEnabled(on > 0);
  }
  const Vector2 p = c->anchoredPosition();
  // A NaN position would carry on into later scrolling, so the last valid one is put back.
  if (std::isnan(p.x) || std::isnan(p.y))
    c->SetAnchoredPosition(lastCorrectPosition_);
  else
    lastCorrectPosition_ = p;
}

}  // namespace Tillbrook::Game
