/*
 * Turns one frame of Input into handler calls, with Process as the entry point: keyboard first,
 * then the press being tracked, then a new press, then scrolling. One press at a time lives in
 * press_, which Begin fills, Move updates and End clears. Hit tests read a draw list that Frame()
 * collects at most once per frame number, unless Refresh() has marked it stale. Targets are kept
 * as handles and resolved again before each use, since a handler may disable or remove them in
 * between.
 */
#include "platform/ui/EventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/SceneCollector.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
namespace {

// Climbs from the object towards the root and returns the first active component whose event mask
// overlaps. A press on a button's caption thus reaches the button. A null start gives null.
Component* FindHandler(SceneObject* o, uint32_t mask) {
  for (; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & mask)) return c.get();
    }
  }
  return nullptr;
}

KeyboardHandler* KeyboardOf(SceneObject* o) {
  if (!o) return nullptr;
  for (const auto& c : o->components())
    if (c->isActiveAndEnabled())
      if (auto* k = dynamic_cast<KeyboardHandler*>(c.get())) return k;
  return nullptr;
}

// A press on a child of a text field selects the field itself, so the search returns the ancestor
// that carries the handler, not the object that was hit.
SceneObject* KeyboardOwner(SceneObject* o) {
  for (; o; o = o->parent())
    if (KeyboardOf(o)) return o;
  return nullptr;
}

// Null when the component is gone or disabled since the press began, so callers test the result
// each time.
PointerHandler* AsHandler(const Handle<Component>& h) {
  Component* c = h.get();
  return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

Handle<Component> HandleOf(Component* c) { return c ? SceneObject::HandleOf(c) : Handle<Component>{}; }

}  // namespace

EventSystem& EventSystem::Current() { return UiSystem::Get(Engine::Current()).events(); }

void EventSystem::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // enabled_ is already false here, so handlers called from End see the system as disabled. The
  // made-up touch carries the press position because no current touch is at hand, and the cancel
  // flag keeps a click from firing.
  if (!e && press_.active) {
    Touch t;
    t.fingerId = press_.fingerId;
    t.position = press_.pressPosition;
    End(t, true);
  }
}

const DrawList& EventSystem::Frame() {
  const uint64_t n = engine_.time().frameCount;
  // Refresh() sets frameNumber_ to the largest uint64_t, which no real frame count reaches, so the
  // next call collects again.
  if (n != frameNumber_) {
    CollectOptions o;
    o.geometry = false;
    SceneCollector::Collect(engine_, engine_.screenWidth(), engine_.screenHeight(), frame_, o);
    frameNumber_ = n;
  }
  return frame_;
}

std::vector<UiHit> EventSystem::RaycastUi(Vector2 p) {
  Refresh();  // a direct ask sees the scene as it is now
  return UiHits(Frame(), p);
}

std::vector<SceneHit> EventSystem::RaycastScene(Vector2 p) {
  Refresh();
  return SceneHits(Frame(), p);
}

std::vector<UiHit> EventSystem::UiHits(const DrawList& f, Vector2 p) const {
  std::vector<UiHit> out;
  // Items are stored in drawing order, so walking backwards puts the topmost hit first; callers
  // rely on that and take front().
  for (auto it = f.items.rbegin(); it != f.items.rend(); ++it) {
    const DrawItem& i = *it;
    if (i.kind != DrawItemKind::Graphic || !i.inCanvas || !i.raycastTarget || !i.blocksRaycasts || !i.hasHitArea) continue;
    // A negative clip index means the item is not clipped. Otherwise a point outside the clip
    // misses, even when the quad contains it.
    if (i.clip >= 0 && !ClipContains(f.clips[static_cast<size_t>(i.clip)], p)) continue;
    if (QuadContains(i.hitQuad, p)) out.push_back({i.object, i.component});
  }
  return out;
}

std::vector<SceneHit> EventSystem::SceneHits(const DrawList& f, Vector2 p) const {
  std::vector<SceneHit> out;
  for (auto it = f.items.rbegin(); it != f.items.rend(); ++it) {
    const DrawItem& i = *it;
    if (i.kind != DrawItemKind::Collider || !i.hasHitArea) continue;
    if (QuadContains(i.hitQuad, p)) out.push_back({i.object, i.component});
  }
  return out;
}

void EventSystem::SetSelected(SceneObject* object) {
  SceneObject* current = selected_.get();
  if (current == object) return;
  // The new selection is stored before the callbacks run, so selected() already answers with the
  // new object inside OnDeselect and OnSelect.
  selected_ = object ? object->handle() : Handle<SceneObject>{};
  if (auto* k = KeyboardOf(current)) k->OnDeselect();
  if (auto* k = KeyboardOf(object)) k->OnSelect();
}

// Reads press_, so it serves only while a press is running; End clears press_ first and fills its
// event data by hand.
PointerEventData EventSystem::Data(const Touch& t) const {
  PointerEventData d;
  d.pointerId = t.fingerId;
  d.position = t.position;
  d.delta = t.deltaPosition;
  d.pressPosition = press_.pressPosition;
  d.target = press_.target.get();
  d.dragging = press_.dragging;
  return d;
}

void EventSystem::Begin(const Touch& t) {
  // Each press reads the scene as it is at that moment.
  Refresh();
  press_ = {};
  press_.active = true;
  press_.fingerId = t.fingerId;
  press_.pressPosition = t.position;
  const auto ui = UiHits(Frame(), t.position);
  SceneObject* target = nullptr;
  // Any UI hit keeps the touch from the scene, even when no handler is found for it.
  if (!ui.empty()) {
    press_.ui = true;
    target = ui.front().object;
    // A press on UI without a keyboard handler above it passes null and so takes the keyboard from
    // the current holder, as a press on the scene does.
    SetSelected(KeyboardOwner(target));
  } else {
    SetSelected(nullptr);
    const auto hits = SceneHits(Frame(), t.position);
    target = hits.empty() ? nullptr : hits.front().object;
  }
  press_.target = target ? target->handle() : Handle<SceneObject>{};
  // A down handler anywhere up the parents wins over a nearer one that takes only clicks. End
  // later compares the click handler with this component.
  Component* press = FindHandler(target, PointerHandler::kDown);
  if (!press) press = FindHandler(target, PointerHandler::kClick);
  press_.press = HandleOf(press);
  press_.drag = HandleOf(FindHandler(target, PointerHandler::kDrag));
  PointerEventData d = Data(t);
  // press_.press may have been chosen for clicks alone, so the mask is checked before the down
  // call.
  if (auto* h = AsHandler(press_.press); h && (h->pointerEvents() & PointerHandler::kDown)) h->OnPointerDown(d);
  if (!press_.ui) sceneTouch.Invoke({TouchPhase::Began, t.position, press_.target, press_.target});
}

void EventSystem::Move(const Touch& t) {
  PointerEventData d = Data(t);
  // Measured from where the press began, not from the last frame. With the default threshold of
  // 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and starts a drag. Without a
  // drag handler no drag starts, and the click stays possible.
  if (!press_.dragging && press_.drag && (t.position - press_.pressPosition).Length() >= dragThreshold_) {
    press_.dragging = true;
    press_.eligibleForClick = false;
    // d was built before the drag began, so its flag is brought up to date for OnBeginDrag and the
    // OnDrag that follows in the same call.
    d.dragging = true;
    if (auto* h = AsHandler(press_.drag)) h->OnBeginDrag(d);
  }
  if (press_.dragging)
    if (auto* h = AsHandler(press_.drag)) h->OnDrag(d);
  if (!press_.ui) {
    const auto hits = SceneHits(Frame(), t.position);
    Handle<SceneObject> now = hits.empty() ? Handle<SceneObject>{} : hits.front().object->handle();
    sceneTouch.Invoke({t.phase, t.position, now, press_.target});
  }
}

void EventSystem::End(const Touch& t, bool cancelled) {
  // The press is copied and cleared before any handler runs, so a handler that disables the event
  // system does not end the same press twice.
  const Press press = press_;
  press_ = {};
  PointerEventData d;
  d.pointerId = t.fingerId;
  d.position = t.position;
  d.delta = t.deltaPosition;
  d.pressPosition = press.pressPosition;
  d.target = press.target.get();
  d.dragging = press.dragging;
  PointerHandler* ph = AsHandler(press.press);
  if (ph && (ph->pointerEvents() & PointerHandler::kUp)) ph->OnPointerUp(d);
  // The order is up, click, end of drag, scene report. A cancelled or dragged press still gets its
  // up call but no click.
  if (!cancelled && press.eligibleForClick && press.press) {
    SceneObject* under = nullptr;
    // The release reads the scene afresh: the press may have changed it.
    Refresh();
    if (press.ui) {
      const auto hits = UiHits(Frame(), t.position);
      under = hits.empty() ? nullptr : hits.front().object;
    } else {
      const auto hits = SceneHits(Frame(), t.position);
      under = hits.empty() ? nullptr : hits.front().object;
    }
    Component* click = FindHandler(under, PointerHandler::kClick);
    // The click counts only if the release leads up to the same component as the press. Sliding
    // from a button's icon to its caption still clicks; sliding off the button does not.
    if (click && click == press.press.get())
      if (auto* h = AsHandler(press.press)) h->OnPointerClick(d);
  }
  if (press.dragging)
    if (auto* h = AsHandler(press.drag)) h->OnEndDrag(d);
  if (!press.ui) {
    const auto hits = SceneHits(Frame(), t.position);
    Handle<SceneObject> now = hits.empty() ? Handle<SceneObject>{} : hits.front().object->handle();
    sceneTouch.Invoke({cancelled ? TouchPhase::Canceled : TouchPhase::Ended, t.position, now, press.target});
  }
}

void EventSystem::KeyboardFrame(Input& input) {
  SceneObject* sel = selected_.get();
  if (sel && !sel->activeInHierarchy()) {
    SetSelected(nullptr);
    sel = nullptr;
  }
  KeyboardHandler* k = KeyboardOf(sel);
  // Set anew each frame, so the request for text ends by itself once no active handler holds the
  // selection.
  input.SetWantsText(k != nullptr);
  if (!k) return;
  if (!input.typedText().empty()) k->OnTextInput(input.typedText());
  for (KeyCode key : input.keysDown()) {
    // Looked up again before each key, because a key such as Return may end the selection; the
    // remaining keys of the frame are then dropped.
    if (!(k = KeyboardOf(selected_.get()))) break;
    k->OnKey(key);
  }
}

void EventSystem::Process(Input& input) {
  if (!enabled_) return;
  KeyboardFrame(input);
  const auto& touches = input.touches();
  if (press_.active) {
    const Touch* t = nullptr;
    for (const auto& x : touches)
      if (x.fingerId == press_.fingerId) t = &x;
    // The tracked finger is missing from the input, so the press ends as cancelled at its starting
    // point, the last position kept here.
    if (!t) {
      Touch lost;
      lost.fingerId = press_.fingerId;
      lost.position = press_.pressPosition;
      End(lost, true);
    } else {
      const Touch copy = *t;
      switch (copy.phase) {
        case TouchPhase::Moved: Move(copy); break;
        case TouchPhase::Stationary:
          if (!press_.ui) sceneTouch.Invoke({TouchPhase::Stationary, copy.position, press_.target, press_.target});
          break;
        case TouchPhase::Ended: End(copy, false); break;
        case TouchPhase::Canceled: End(copy, true); break;
        case TouchPhase::Began: break;
      }
    }
  }
  // Not an else: a press that ended above leaves room for a new touch in the same frame. Only a
  // touch in phase Began qualifies, so a second finger already held down is not picked up.
  if (!press_.active) {
    for (const auto& x : input.touches()) {
      if (x.phase != TouchPhase::Began) continue;
      const Touch first = x;
      Begin(first);
      break;
    }
  }
  if (input.scrollDelta().x != 0 || input.scrollDelta().y != 0) {
    const auto hits = UiHits(Frame(), input.scrollPosition());
    if (!hits.empty()) {
      if (auto* c = FindHandler(hits.front().object, PointerHandler::kScroll)) {
        PointerEventData d;
        d.position = input.scrollPosition();
        // The cast needs no null check, since FindHandler returns only components for which it
        // succeeded.
        dynamic_cast<PointerHandler*>(c)->OnScroll(d, input.scrollDelta());
      }
    }
  }
}

}  // namespace Platform
