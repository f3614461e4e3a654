#pragma once
// Routines: operations that run over several frames on the main thread, as C++20 coroutines.
//
//   Routine Blink(View& v) {
//     v.Show();
//     co_await Seconds{0.5f};      // scaled game time
//     v.Hide();
//     co_await NextFrame{};
//   }
//   auto handle = host.Start(Blink(view));   // runs at once up to its first wait
//
// Waits: NextFrame, AnyFrame (the next frame the loop makes for some other reason: a routine that
// only counts what happened between frames waits so, and a window at rest is not kept turning for
// it), EndOfFrame, Seconds (game time), RealSeconds (real time), Until (a predicate
// checked once a frame, first in the frame after the wait begins) and another Routine (run inline, as
// if its steps were the caller's; the caller goes on in the frame the child ends).
// A routine belongs to a RoutineHost; stopping it (by handle, or by destroying or clearing its host)
// ends it where it waits, with no callback. An exception escaping a routine is logged with its
// message and ends that routine alone.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

class RoutineScheduler;
class RoutineHost;
struct RoutineState;

struct NextFrame {};
struct AnyFrame {};
struct EndOfFrame {};
struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
// Only for co_await. g++ 12 destroys the temporaries of a co_await expression that were built by
// brace or lambda initialisation twice; a trivially destructible operand is immune, so the callable
// is held on the heap behind a plain pointer, and a temporary callable that owns something (a lambda
// capturing a shared_ptr or a string by value) is refused at compile time: name it first,
//   auto done = [task] { return task->IsComplete(); };
//   co_await Until{done};
// The same holds for a child routine's arguments: never pass a braced aggregate or a capturing
// lambda that owns values as a temporary inside co_await; build it in a local first.
struct Until {
  template <class F>
  Until(F&& f) : predicate(new std::function<bool()>(std::forward<F>(f))) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name a callable that owns values before co_await Until{name} (g++ 12 destroys it twice)");
  }
  std::function<bool()>* predicate;
};

enum class WaitKind { None, NextFrame, AnyFrame, EndOfFrame, Seconds, RealSeconds, Until };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Waits are only meaningful inside a started routine; the wait is recorded on its state here,
    // so that no awaiter has to carry a callable across the suspension.
    struct WaitAwaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() const noexcept {}
    };
    WaitAwaiter Wait(WaitKind kind, double value);
    WaitAwaiter await_transform(NextFrame) { return Wait(WaitKind::NextFrame, 0); }
    WaitAwaiter await_transform(AnyFrame) { return Wait(WaitKind::AnyFrame, 0); }
    WaitAwaiter await_transform(EndOfFrame) { return Wait(WaitKind::EndOfFrame, 0); }
    WaitAwaiter await_transform(Seconds s) { return Wait(WaitKind::Seconds, s.seconds); }
    WaitAwaiter await_transform(RealSeconds s) { return Wait(WaitKind::RealSeconds, s.seconds); }
    WaitAwaiter await_transform(Until u);

    struct ChildAwaiter {
      std::coroutine_handle<promise_type> child;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine& child) { return {child.handle_}; }
    ChildAwaiter await_transform(Routine&& child) { return {child.handle_}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // A routine that was never given a body (a provider that "returns no routine").
  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }
  std::coroutine_handle<promise_type> handle_;
};

// Shared bookkeeping of one started routine; owned by the scheduler.
struct RoutineState {
  std::coroutine_handle<Routine::promise_type> top;
  std::coroutine_handle<> current;  // the innermost suspended routine
  WaitKind wait = WaitKind::None;
  double until = 0;
  uint64_t waitFrame = 0;
  std::function<bool()> predicate;
  RoutineHost* host = nullptr;
  RoutineScheduler* scheduler = nullptr;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;  // ended, stopped or failed
  bool failed = false;
  std::string name;
};

// A handle that can stop its routine; empty and harmless once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
  }
  void Stop();
  bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The clock the waits read; set by the engine before each phase.
  void SetClock(uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
  }
  uint64_t Frame() const { return frame_; }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }

  RoutineHandle Start(RoutineHost* host, Routine routine, std::string name = {});
  void Stop(const std::shared_ptr<RoutineState>& state);

  // Resumes every routine whose wait has passed (not EndOfFrame ones).
  void ResumeFrame();
  // Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();

  size_t Count() const;
  // Real seconds until a waiting routine is due: 0 when one waits for the next frame or its end,
  // the nearest timed wait otherwise (game-time waits scaled by timeScale), untilPoll when only
  // conditions are waited on (they can turn true only through other work, which wakes frames of
  // its own), and infinity when no routine waits.
  double SecondsUntilDue(float timeScale, double untilPoll) const;
  // The names of the routines waiting for the next frame or its end.
  std::vector<std::string> WaitingForAFrame() const;

 private:
  void Resume(const std::shared_ptr<RoutineState>& state);
  void Finish(const std::shared_ptr<RoutineState>& state);
  void Compact();

  std::vector<std::shared_ptr<RoutineState>> states_;
  uint64_t frame_ = 0;
  double gameTime_ = 0, realTime_ = 0;
  bool resuming_ = false;
};

// Owns the routines started through it: destroying the host stops them all, without callback.
class RoutineHost {
 public:
  explicit RoutineHost(RoutineScheduler* scheduler = nullptr);
  ~RoutineHost();
  RoutineHost(const RoutineHost&) = delete;
  RoutineHost& operator=(const RoutineHost&) = delete;

  RoutineHandle Start(Routine routine, std::string name = {});
  void Stop(RoutineHandle handle) { handle.Stop(); }
  void StopAll();
  size_t RunningCount() const;

 private:
  friend class RoutineScheduler;
  void Forget(RoutineState* state);
  RoutineScheduler* scheduler_;
  // The raw pointer identifies a routine without locking its weak pointer (Forget runs per ending).
  std::vector<std::pair<RoutineState*, std::weak_ptr<RoutineState>>> routines_;
};

}  // namespace Platform
