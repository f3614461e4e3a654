/*
 * Runs coroutines across frames: a scheduler keeps one shared state per started routine, and the
 * promise writes into it what the routine waits for. Start runs a routine at once to its first
 * wait; after that ResumeFrame and ResumeEndOfFrame check the recorded waits against the clock
 * from SetClock, which therefore has to be set first. An awaited child works on its parent's
 * state, so the scheduler sees one routine however deep the nesting. A routine ends through Finish
 * or the scheduler's destructor, which detach the host and destroy the outermost frame.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  // A failed routine ends whole: its callers do not go on past the failure.
  if (p.state && p.state->failed) return std::noop_coroutine();
  // Returning a handle resumes it directly, so a parent continues in the same frame its child
  // ends; the no-op handle gives control back to Resume.
  if (p.continuation) return p.continuation;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {}
  std::string name = state && !state->name.empty() ? state->name : std::string("routine");
  Log::Exception("Routine:", name + " stopped by an exception: " + what);
  if (state) state->failed = true;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::Wait(WaitKind kind, double value) {
  if (!state) return {};  // never started through a scheduler: it simply stays suspended
  state->wait = kind;
  state->predicate = nullptr;
  RoutineScheduler* sch = state->scheduler;
  // ResumeFrame skips a routine while waitFrame is not below the current frame, so a wait begun in
  // frame 10 is first looked at in frame 11.
  state->waitFrame = sch ? sch->Frame() : 0;
  // With game time at 12.0, Seconds{0.5f} is due from 12.5 on.
  if (kind == WaitKind::Seconds) state->until = (sch ? sch->GameTime() : 0) + value;
  if (kind == WaitKind::RealSeconds) state->until = (sch ? sch->RealTime() : 0) + value;
  return {};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Until u) {
  // Takes over the heap callable, so it is freed on every path out, even when there is no state to
  // move it to.
  std::unique_ptr<std::function<bool()>> owned(u.predicate);
  WaitAwaiter a = Wait(WaitKind::Until, 0);
  // Has to follow Wait, which clears the predicate.
  if (state && owned) state->predicate = std::move(*owned);
  return a;
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  // h is the innermost frame, so Resume continues there and not in the outermost one.
  if (RoutineState* st = h.promise().state) st->current = h;
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
  auto& cp = child.promise();
  // Waits inside the child are recorded on the state the scheduler already watches; returning the
  // child starts it immediately.
  cp.state = parent.promise().state;
  cp.continuation = parent;
  return child;
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) {
    if (s->scheduler) s->scheduler->Stop(s);
  }
}

RoutineScheduler::~RoutineScheduler() {
  auto states = std::move(states_);
  for (auto& s : states) {
    if (s->finished) continue;
    // Set before the frame is destroyed, so a Stop reached from a local's destructor returns
    // early.
    s->finished = true;
    if (s->host) s->host->Forget(s.get());
    s->host = nullptr;
    if (s->top) s->top.destroy();
    s->top = {};
    s->scheduler = nullptr;
  }
}

RoutineHandle RoutineScheduler::Start(RoutineHost* host, Routine routine, std::string name) {
  if (!routine.Valid()) return {};
  auto state = std::make_shared<RoutineState>();
  state->top = routine.Release();
  state->top.promise().state = state.get();
  state->current = state->top;
  state->host = host;
  state->scheduler = this;
  state->name = std::move(name);
  // Registered with scheduler and host before the first run, because the routine may end within
  // Resume, and Finish then takes it off the host's list.
  states_.push_back(state);
  if (host) host->routines_.emplace_back(state.get(), state);
  RoutineHandle handle{std::weak_ptr<RoutineState>(state)};
  Resume(state);
  return handle;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->finished || state->running) return;
  state->running = true;
  state->wait = WaitKind::None;
  state->predicate = nullptr;
  // Copied first: the next wait overwrites state->current while this call is still under way.
  auto current = state->current;
  current.resume();
  state->running = false;
  if (state->failed || state->stopRequested || state->top.done()) Finish(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return;
  if (state->running) {
    // It is on the stack right now: end it once it next suspends.
    state->stopRequested = true;
    return;
  }
  Finish(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
  if (state->finished) return;
  state->finished = true;
  if (state->host) state->host->Forget(state.get());
  state->host = nullptr;
  state->predicate = nullptr;
  auto top = std::exchange(state->top, {});
  // Destroying the frame runs the destructors of its locals, which may start or stop routines.
  if (top) top.destroy();
  // During a resume pass the removal is left to its end, where one Compact covers all.
  if (!resuming_) Compact();
}

void RoutineScheduler::Compact() {
  states_.erase(std::remove_if(states_.begin(), states_.end(), [](const auto& s) { return s->finished; }), states_.end());
}

void RoutineScheduler::ResumeFrame() {
  // The copy keeps the states alive and the loop valid while resumed routines start or finish
  // others; newcomers are not visited in this pass.
  const auto snapshot = states_;
  resuming_ = true;
  for (const auto& s : snapshot) {
    if (s->finished || s->running || s->waitFrame >= frame_) continue;
    bool ready = false;
    switch (s->wait) {
      case WaitKind::NextFrame:
      case WaitKind::AnyFrame: ready = true; break;
      case WaitKind::Seconds: ready = gameTime_ >= s->until; break;
      case WaitKind::RealSeconds: ready = realTime_ >= s->until; break;
      case WaitKind::Until: try { ready = !s->predicate || s->predicate();
        } catch (const std::exception& e) {
          Log::Exception("Routine:", (s->name.empty() ? std::string("routine") : s->name) +
                                         " stopped by an exception in its wait condition: " + e.what());
          s->failed = true;
          Finish(s);
          continue;
        }
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    if (ready) Resume(s);
  }
  resuming_ = false;
  Compact();
}

double RoutineScheduler::SecondsUntilDue(float timeScale, double untilPoll) const {
  double best = std::numeric_limits<double>::infinity();
  for (const auto& s : states_) {
    if (s->finished) continue;
    switch (s->wait) {
      case WaitKind::NextFrame:
      case WaitKind::EndOfFrame: return 0;
      case WaitKind::Seconds:
        // Two game seconds at timeScale 0.5 are four real ones; at timeScale 0 no game-time wait
        // comes due, so it adds nothing.
        if (timeScale > 0) best = std::min(best, std::max(0.0, (s->until - gameTime_) / timeScale));
        break;
      case WaitKind::RealSeconds: best = std::min(best, std::max(0.0, s->until - realTime_)); break;
      case WaitKind::Until: best = std::min(best, untilPoll); break;
      case WaitKind::AnyFrame:
      case WaitKind::None: break;
    }
  }
  return best;
}

std::vector<std::string> RoutineScheduler::WaitingForAFrame() const {
  std::vector<std::string> names;
  for (const auto& s : states_) {
    if (s->finished || (s->wait != WaitKind::NextFrame && s->wait != WaitKind::EndOfFrame)) continue;
    if (!s->name.empty() || !s->current) {
      names.push_back(s->name);
      continue;
    }
    // An unnamed one by the code it waits in: a coroutine frame begins with its resume function
    // (GCC's and Clang's layout), which addr2line names.
    char text[64];
    std::snprintf(text, sizeof text, "unnamed, waiting in the code at %p", *static_cast<void**>(s->current.address()));
    names.push_back(text);
  }
  return names;
}

void RoutineScheduler::ResumeEndOfFrame() {
  const auto snapshot = states_;
  resuming_ = true;
  for (const auto& s : snapshot) {
    // Unlike ResumeFrame this accepts a wait begun in the current frame, so it is served at that
    // frame's end.
    if (s->finished || s->running || s->wait != WaitKind::EndOfFrame || s->waitFrame > frame_) continue;
    Resume(s);
  }
  resuming_ = false;
  Compact();
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->finished; }));
}

// Without a scheduler argument the host binds to the current engine's; with neither, Start logs an
// error and returns an empty handle.
RoutineHost::RoutineHost(RoutineScheduler* scheduler)
    : scheduler_(scheduler ? scheduler : (Engine::HasCurrent() ? &Engine::Current().Routines() : nullptr)) {}

RoutineHost::~RoutineHost() {
  // Detach first: stopping may run destructors that look at this host.
  auto routines = std::move(routines_);
  for (auto& [raw, w] : routines) {
    if (auto s = w.lock()) {
      // A routine that is running now ends only after this host is gone; the cleared pointer keeps
      // Finish from calling into it.
      s->host = nullptr;
      if (s->scheduler) s->scheduler->Stop(s);
    }
  }
}

RoutineHandle RoutineHost::Start(Routine routine, std::string name) {
  if (!scheduler_) {
    Log::Error("Routine:", "no engine is running; routine " + name + " not started");
    return {};
  }
  return scheduler_->Start(this, std::move(routine), std::move(name));
}

void RoutineHost::StopAll() {
  // Works on a copy, since Finish calls Forget, which erases from routines_.
  auto routines = routines_;
  for (auto& [raw, w] : routines) {
    if (auto s = w.lock()) {
      if (s->scheduler) s->scheduler->Stop(s);
    }
  }
}

size_t RoutineHost::RunningCount() const {
  size_t n = 0;
  for (auto& [raw, w] : routines_) {
    auto s = w.lock();
    if (s && !s->finished) ++n;
  }
  return n;
}

void RoutineHost::Forget(RoutineState* state) {
  for (auto it = routines_.begin(); it != routines_.end(); ++it) {
    if (it->first == state) {
      routines_.erase(it);
      return;
    }
  }
}

}  // namespace Platform
