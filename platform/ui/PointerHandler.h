#pragma once
// Interfaces a component takes pointer and keyboard events through (mixed into a Component).
// The event system walks from the object under the pointer up its parents to the first component
// that takes the event.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Input.h"

namespace Platform {

class SceneObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  SceneObject* target = nullptr;  // the object under the pointer at the press (valid during the call)
  bool dragging = false;
};

class PointerHandler {
 public:
  enum Events : uint32_t { kDown = 1, kUp = 2, kClick = 4, kDrag = 8, kScroll = 16 };
  virtual ~PointerHandler() = default;
  virtual uint32_t pointerEvents() const = 0;
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&, Vector2 delta) {}
};

// A component that can hold the keyboard (text fields).
class KeyboardHandler {
 public:
  virtual ~KeyboardHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnTextInput(const std::string& utf8) {}
  virtual void OnKey(KeyCode key) {}
};

}  // namespace Platform
