#pragma once
// What the game is shown on: a window where a display exists, else headless. Open() tries the window
// (unless asked for headless) and falls back to the null renderer with a message. The display draws
// every frame in the engine's render phase and, with a window, feeds SDL's events into the engine in
// its input phase: mouse and touch as pointers, Escape and the Android back key as back, typed
// text, the wheel, focus changes (engine SetFocus), resizes and the close button (engine Quit).
// A frame is drawn only when the scenes changed since the last one; at rest the engine's loop
// waits in SDL for the next input event.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Input.h"

namespace Platform {

class Engine;

struct DisplayOptions {
  bool headless = false;
  // Headless, still resolve each frame (layout, drawing order, missing-asset reports); off for
  // the fastest runs (bots, benchmarks), where nothing reads what a frame would show.
  bool collectWhenHeadless = true;
  WindowOptions window;
};

class Display;

// A press (down) or a lift of the left pointer at a screen point (pixels, origin lower-left) as a
// player's finger gives it: the window's own mouse event where `display` has a window, else
// straight into the current engine's input.
void PressPointer(Display* display, bool down, Vector2 screen);

// Make it after the engine; it lets go of the engine when the engine quits.
class Display {
 public:
  static std::unique_ptr<Display> Open(Engine& engine, const DisplayOptions& options = {});
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool windowed() const { return window_ != nullptr; }
  Renderer& renderer() { return *renderer_; }
  // Why there is no window, when there is none.
  const std::string& fallbackReason() const { return reason_; }

  // Reads SDL's queued events into the engine now (the input phase does this every frame).
  void PumpEvents(Input& input);
  // Queues a press (or a lift) of the left mouse button at a screen point (pixels, origin
  // lower-left) as the window's own event, which the next input phase reads like any other: for
  // tools that play in the window (the player bot, tests). False without a window.
  bool QueuePointer(bool down, Vector2 screen);
  // Queues a key's press as the window's own event (Escape: the back key). False without a window.
  bool QueueKeyDown(KeyCode key);

  // Playing faster than a player watches (the bot's autoplay): the engine's frames are stepped as
  // fast as they come, and one of them is drawn at most every `seconds` of real time (less often
  // where drawing is slow, so that it takes at most a tenth of the time), without waiting for the
  // screen's refresh. The frames between are not drawn; what the game does in them is the same.
  // Zero: every frame is drawn again, in step with the screen's refresh.
  void SetDrawInterval(double seconds);
  double drawInterval() const { return drawInterval_; }

  // A modal error message over the window; returns when the player has closed it. Nothing when
  // there is no window (the caller prints the message there).
  void ShowError(const std::string& title, const std::string& message) const;

 private:
  Display(Engine& engine) : engine_(engine) {}
  void Draw();
  Engine& engine_;
  std::unique_ptr<Renderer> renderer_;
  SdlRenderer* window_ = nullptr;
  std::string reason_;
  Subscription render_;
  Subscription quitting_;
  HandlerId source_ = 0;
  HandlerId wake_ = 0;
  bool textInput_ = false;
  bool engineGone_ = false;
  double drawInterval_ = 0;
  std::chrono::steady_clock::time_point nextDraw_{};
  std::map<int64_t, int> fingers_;  // SDL finger ids to our pointer ids
};

}  // namespace Platform
