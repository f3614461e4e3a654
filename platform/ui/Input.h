#pragma once
// Pointer, key and text input of one engine. Raw events (from SDL, or injected by tests and bots)
// queue up between frames and become this frame's state in the input phase: touches with their
// phase (Began, Moved, Stationary, Ended, Canceled), keys pressed, text typed. The mouse is a touch.
// Every phase is seen at least once: a press and release within one frame are reported as Began in
// this frame and Ended in the next. Screen coordinates: pixels, origin lower-left.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace Platform {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  Vector2 startPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape, Backspace, Delete, Return, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, Home, End, F1 };

// The raw events of one frame that a gate took from the game (see Input::SetGate), in queue order.
struct GatedInput {
  enum class Kind { Down, Move, Up };
  struct Pointer {
    Kind kind;
    int id;
    Vector2 position;  // screen pixels, origin lower-left
  };
  std::vector<Pointer> pointers;
  std::vector<KeyCode> keys;
  std::string text;
  Vector2 scroll;
};

class Input {
 public:
  static constexpr int kMousePointer = 1000;

  // The input of the current engine.
  static Input& Current();

  // Raw events, taken at the next input phase.
  void PointerDown(int pointerId, Vector2 screen);
  void PointerMove(int pointerId, Vector2 screen);
  void PointerUp(int pointerId, Vector2 screen);
  void PointerCancel(int pointerId);
  void CancelAllPointers();
  void KeyDown(KeyCode key);
  void TextTyped(const std::string& utf8);
  void Scroll(Vector2 delta, Vector2 at);

  // Called at the start of every input phase, before the queue is read (the window's event pump).
  HandlerId AddSource(std::function<void(Input&)> source) { return sources_.Add(std::move(source)); }
  void RemoveSource(HandlerId id) { sources_.Remove(id); }

  // This frame's state.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetKeyDown(KeyCode key) const;
  const std::vector<KeyCode>& keysDown() const { return keys_; }
  bool backPressed() const { return GetKeyDown(KeyCode::Escape); }
  const std::string& typedText() const { return text_; }
  Vector2 scrollDelta() const { return scroll_; }
  Vector2 scrollPosition() const { return scrollAt_; }
  Vector2 pointerPosition() const { return pointer_; }

  // Raised in the input phase of a frame the back key (Escape, Android back) was pressed in.
  Event<> backButton;

  // Whether a text field wants typed text (the window starts the on-screen keyboard / IME then).
  bool wantsText() const { return wantsText_ || gateWantsText_; }
  void SetWantsText(bool w) { wantsText_ = w; }
  // The gate's own text field has the focus (the game's fields say theirs every frame).
  void SetGateWantsText(bool w) { gateWantsText_ = w; }

  // Turns the queued events into this frame's state; the UI system calls it in the input phase.
  void BeginFrame();

  // A layer in front of the game (the developer panel): in every input phase where `closed` answers
  // true, the queued pointer, key, text and scroll events go to `taken` and never become the
  // frame's state, so nothing behind sees them. When it closes, the touches the game holds are
  // canceled once (cancels always pass). An empty `closed` removes the gate.
  void SetGate(std::function<bool()> closed, std::function<void(const GatedInput&)> taken);

 private:
  enum class RawKind { Down, Move, Up, Cancel };
  struct Raw {
    RawKind kind;
    int id;
    Vector2 pos;
  };
  Event<Input&> sources_;
  std::vector<Raw> raw_;
  std::vector<Touch> touches_;
  std::vector<KeyCode> keys_, pendingKeys_;
  std::string text_, pendingText_;
  Vector2 scroll_, pendingScroll_, scrollAt_, pointer_;
  bool wantsText_ = false;
  std::function<bool()> gateClosed_;
  std::function<void(const GatedInput&)> gateTaken_;
  bool gateWasClosed_ = false;
  bool gateWantsText_ = false;
};

}  // namespace Platform
