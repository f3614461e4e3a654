/*
 * Collects raw events in queues and turns them into one frame's state in BeginFrame. The pointer
 * calls only append to raw_, so touches_ changes nowhere but in BeginFrame, which first runs the
 * sources, then lets a closed gate take the queue, then applies what is left. Events that would
 * hide a touch phase go back into raw_ for the next frame.
 */
#include "platform/ui/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/UiSystem.h"

namespace Platform {

Input& Input::Current() { return UiSystem::Get(Engine::Current()).input(); }

void Input::PointerDown(int id, Vector2 p) { raw_.push_back({RawKind::Down, id, p}); }
void Input::PointerMove(int id, Vector2 p) { raw_.push_back({RawKind::Move, id, p}); }
void Input::PointerUp(int id, Vector2 p) { raw_.push_back({RawKind::Up, id, p}); }
void Input::PointerCancel(int id) { raw_.push_back({RawKind::Cancel, id, {}}); }
void Input::CancelAllPointers() {
  for (const auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) PointerCancel(t.fingerId);
  // Presses still queued are dropped with their touches.
  std::vector<int> pending;
  // The ids are gathered first because PointerCancel appends to raw_, which must not grow while it
  // is being walked.
  for (const auto& r : raw_)
    if (r.kind == RawKind::Down) pending.push_back(r.id);
  for (int id : pending) PointerCancel(id);
}
void Input::KeyDown(KeyCode key) { pendingKeys_.push_back(key); }
void Input::TextTyped(const std::string& utf8) { pendingText_ += utf8; }
void Input::Scroll(Vector2 delta, Vector2 at) {
  pendingScroll_ = pendingScroll_ + delta;
  scrollAt_ = at;
}

bool Input::GetKeyDown(KeyCode key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

void Input::SetGate(std::function<bool()> closed, std::function<void(const GatedInput&)> taken) {
  gateClosed_ = std::move(closed);
  gateTaken_ = std::move(taken);
  // A new gate starts as open, so its first closed frame cancels the held touches again.
  gateWasClosed_ = false;
}

void Input::BeginFrame() {
  sources_.Invoke(*this);
  if (gateClosed_ && gateClosed_()) {
    // Runs only on the change from open to closed. The cancels join raw_ and pass the loop below,
    // so held touches end in this same frame.
    if (!gateWasClosed_) CancelAllPointers();
    gateWasClosed_ = true;
    GatedInput taken;
    std::vector<Raw> passing;
    for (const Raw& r : raw_) {
      if (r.kind == RawKind::Cancel) {
        passing.push_back(r);
        continue;
      }
      const auto kind = r.kind == RawKind::Down   ? GatedInput::Kind::Down
                        : r.kind == RawKind::Move ? GatedInput::Kind::Move
                                                  : GatedInput::Kind::Up;
      taken.pointers.push_back({kind, r.id, r.pos});
    }
    raw_ = std::move(passing);
    taken.keys = std::move(pendingKeys_);
    // A moved-from container has no guaranteed content, so it is cleared before new events are
    // added.
    pendingKeys_.clear();
    taken.text = std::move(pendingText_);
    pendingText_.clear();
    taken.scroll = pendingScroll_;
    pendingScroll_ = {};
    if (gateTaken_) gateTaken_(taken);
  } else {
    gateWasClosed_ = false;
  }
  // Touches that ended last frame are gone; the rest stand still until an event moves them.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  std::vector<Raw> later;
  std::vector<int> deferredIds;
  auto find = [&](int id) -> Touch* {
    for (auto& t : touches_)
      if (t.fingerId == id) return &t;
    return nullptr;
  };
  for (const Raw& r : raw_) {
    // Once one event of a pointer is put off, its later ones wait too, which keeps their order.
    // Down, Up, Down queued in one frame become Began now, Ended in the next frame and Began in
    // the one after.
    if (std::find(deferredIds.begin(), deferredIds.end(), r.id) != deferredIds.end()) {
      later.push_back(r);
      continue;
    }
    Touch* t = find(r.id);
    auto defer = [&] {
      deferredIds.push_back(r.id);
      later.push_back(r);
    };
    switch (r.kind) {
      case RawKind::Down:
        if (t) {
          if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) defer();
          break;  // a second press of a held pointer means nothing
        }
        touches_.push_back({r.id, r.pos, {}, r.pos, TouchPhase::Began});
        pointer_ = r.pos;
        break;
      case RawKind::Move:
        // Movement without a touch, such as a mouse with no button held, changes nothing here, not
        // even pointer_.
        if (!t) break;
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
          defer();
          break;
        }
        // Several moves in a frame add up: from x 10 to 14 to 20 gives a delta of 10.
        t->deltaPosition = t->deltaPosition + (r.pos - t->position);
        t->position = r.pos;
        // A move right after the press keeps the phase Began, so the start of the touch is not
        // hidden.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        pointer_ = r.pos;
        break;
      case RawKind::Up:
      case RawKind::Cancel:
        if (!t) break;
        // The touch began in this frame, so its end waits until Began has been seen for one frame.
        if (t->phase == TouchPhase::Began) {
          defer();
          break;
        }
        if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
        // A cancel brings no position, so the touch keeps its last one.
        if (r.kind == RawKind::Up) {
          t->deltaPosition = t->deltaPosition + (r.pos - t->position);
          t->position = r.pos;
          pointer_ = r.pos;
        }
        t->phase = r.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
  }
  raw_ = std::move(later);
  keys_ = std::move(pendingKeys_);
  pendingKeys_.clear();
  text_ = std::move(pendingText_);
  pendingText_.clear();
  scroll_ = pendingScroll_;
  pendingScroll_ = {};
  // Comes after keys_ is replaced, since backPressed() reads it. While the gate is closed the keys
  // were taken above, so the event is not raised.
  if (backPressed()) backButton.Invoke();
}

}  // namespace Platform
