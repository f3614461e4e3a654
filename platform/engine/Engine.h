#pragma once
// The engine: clocks, scenes, components and routines, stepped frame by frame.
//
// One frame, in order: input; Update of active components (Start first for new ones); routines;
// tweens; clips; LateUpdate, then the late-frame hooks; render; routines waiting for the end of the
// frame; destruction of objects destroyed during the frame. Worker-task completions and scene loads
// are taken at the start of the frame, after input.
//
// Tests drive frames by hand: engine.Step(1 / 60.f). The game's own loop is Run(), which keeps the
// frame rate only while something needs frames (an animation, a routine waiting for the next
// frame, a picture to draw) and otherwise sleeps until the next timed wait, an input or a
// slow idle tick, so that a game at rest costs almost nothing.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneChanges.h"

namespace Platform {

class Component;
class SceneObject;
class TaskPool;

struct FrameTime {
  uint64_t frameCount = 0;
  double time = 0;          // scaled game time since start, seconds
  float deltaTime = 0;      // scaled
  double unscaledTime = 0;  // real time since start, seconds
  float unscaledDeltaTime = 0;
  float timeScale = 1;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the last one constructed and not yet destroyed).
  static Engine& Current();
  static bool HasCurrent();

  // Advances one frame by dt seconds of real time (scaled by the time scale for game time).
  void Step(float dt);
  // Runs frames in real time at the target frame rate until Quit() or maxFrames (0: no limit).
  void Run(uint64_t maxFrames = 0);
  // The same loop, asked before every frame whether to go on; a loop without a window (a headless
  // start-up) steps by real time as a window does, waiting while nothing needs a frame.
  void RunWhile(const std::function<bool()>& goOn, uint64_t maxFrames = 0);
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  const FrameTime& time() const { return time_; }
  float timeScale() const { return time_.timeScale; }
  void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // Screen size in pixels; the renderer sets it, headless keeps a phone's portrait size.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int w, int h) {
    if (w == screenWidth_ && h == screenHeight_) return;
    screenWidth_ = w;
    screenHeight_ = h;
    SceneChanges::Mark();
  }

  // The frame's timer queue: `call` runs on the main thread at the start of the first frame at
  // least `realSeconds` of the real (unscaled) clock from now, after the worker results; timers due
  // in the same frame run in the order of their times, then of their adding. No thread waits for a
  // timer: Run sleeps until the nearest one, and a timer not yet due when the engine goes is dropped.
  void After(double realSeconds, std::function<void()> call);
  size_t PendingTimers() const { return timers_.size(); }

  // Sources of work that needs frames. Each answers the real seconds until it needs the next
  // frame: 0 for the very next one, kNever when it needs none.
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  using WakeSource = std::function<double()>;
  // `name` says who asks in WhatNeedsAFrame.
  HandlerId AddWakeSource(WakeSource source, std::string name = {});
  void RemoveWakeSource(HandlerId id);
  // The real seconds until something needs a frame, over every source and the routines' waits.
  double SecondsUntilNeeded() const;
  // What needs the very next frame, in words, one item a line ("routine: X", "wake source: Y",
  // "worker tasks", ...): empty at rest. For tests and figures of a game at rest.
  std::string WhatNeedsAFrame() const;
  // How Run waits while nothing needs a frame (a display waits for its input events here); it
  // may return early. Without one Run sleeps.
  using IdleWait = std::function<void(double seconds)>;
  void SetIdleWait(IdleWait wait) { idleWait_ = std::move(wait); }
  // The longest Run sleeps at rest, so that per-frame work that no source reports still runs now
  // and then.
  static constexpr double kIdleTick = 0.1;
  // Frames Run stepped, and how many of its waits were idle ones (for tests and figures).
  uint64_t idleWaits() const { return idleWaits_; }

  // Focus changes are delivered in the input phase of the next frame.
  void SetFocus(bool focused);
  bool HasFocus() const { return focused_; }
  Event<bool> focusChanged;
  Event<> quitting;

  SceneManager& Scenes() { return scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  TaskPool& Tasks() { return *tasks_; }

  // Phase hooks for the platform's own systems (input, tweens, clips, late motions, render).
  Event<> inputPhase;
  Event<float, float> tweenPhase;  // scaled dt, real dt
  Event<float, float> clipPhase;
  Event<> lateFramePhase;  // after every LateUpdate
  Event<> renderPhase;
  Event<> stepEnded;  // the step's last: after the end-of-frame routines and the destroy queue

  // Component bookkeeping, used by SceneObject.
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueDestroy(std::shared_ptr<SceneObject> o);
  void QueueDestroy(std::shared_ptr<Component> c);
  size_t ComponentCount() const;

 private:
  void UpdateComponents(bool late);
  void ProcessDestroyQueue();
  void RunTimers();

  FrameTime time_;
  int targetFrameRate_ = 60;
  int screenWidth_ = 1080, screenHeight_ = 1920;
  bool focused_ = true;
  std::vector<bool> pendingFocus_;
  bool quitRequested_ = false;
  RoutineScheduler routines_;
  SceneManager scenes_;
  std::unique_ptr<TaskPool> tasks_;
  // The components a frame's passes visit, in the order they were added: the update pass visits
  // those with an Update of their own and those not yet started, the late pass those with a
  // LateUpdate. The many that only draw or lay out (and have started) cost a frame nothing.
  struct WalkList {
    std::vector<Component*> items;
    size_t live = 0;
    void Add(Component* c, size_t& slot);
    void Remove(Component* c, size_t& slot);
    void Compact(size_t Component::*slot);
  };
  WalkList updates_, lateUpdates_;
  size_t liveComponents_ = 0;
  bool iterating_ = false;
  // Due time on the real clock, then order of adding.
  std::multimap<double, std::function<void()>> timers_;
  struct Wake {
    HandlerId id;
    WakeSource source;
    std::string name;
  };
  std::vector<Wake> wakeSources_;
  HandlerId nextWakeId_ = 1;
  IdleWait idleWait_;
  uint64_t idleWaits_ = 0;
  std::vector<std::shared_ptr<SceneObject>> destroyObjects_;
  std::vector<std::shared_ptr<Component>> destroyComponents_;
  Engine* previous_ = nullptr;
};

}  // namespace Platform
