/*
 * Drives the frame loop: Step advances the clocks, takes in input and finished work, updates
 * components, routines and tweens, renders, and destroys last what was queued. Components sit in
 * two walk lists, one for Update and one for LateUpdate, whose places stay fixed during a walk.
 * Between frames RunWhile asks SecondsUntilNeeded whether it can rest longer than one frame.
 * Exceptions derived from std::exception that leave component hooks or timers are logged, so the
 * frame goes on.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tasks.h"

namespace Platform {
namespace {
// The engine built last; each engine remembers the one it replaced and restores it, so nested
// engines must be destroyed in reverse order.
Engine* g_current = nullptr;
constexpr size_t kNoSlot = static_cast<size_t>(-1);
}  // namespace

Engine::Engine() : tasks_(std::make_unique<TaskPool>()), previous_(g_current) { g_current = this; }

// The order matters: quitting handlers still find scenes, timers and workers, and destroy hooks
// run before the pool goes. g_current is restored last, so code called during the teardown can
// still use Current().
Engine::~Engine() {
  quitting.Invoke();
  scenes_.DestroyAll();
  ProcessDestroyQueue();
  timers_.clear();  // what was not due yet is dropped, like the callbacks of unfinished work
  tasks_.reset();   // joins the workers; callbacks of unfinished work are dropped
  g_current = previous_;
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("Engine:", "no engine exists");
    std::terminate();
  }
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// Only queued here; the next Step applies it, and until then SecondsUntilNeeded returns 0 so the
// loop doesn't rest.
void Engine::SetFocus(bool focused) { pendingFocus_.push_back(focused); }

void Engine::WalkList::Add(Component* c, size_t& slot) {
  slot = items.size();
  items.push_back(c);
  ++live;
}

// Clears the place instead of erasing it, because a walk may be under way and erasing would shift
// the components after it. Resetting the slot makes a second call do nothing.
void Engine::WalkList::Remove(Component* c, size_t& slot) {
  if (slot == kNoSlot) return;
  if (slot < items.size() && items[slot] == c) {
    items[slot] = nullptr;
    --live;
  }
  slot = kNoSlot;
}

// `slot` selects the index field that belongs to this list. Of 100 places, 50 live ones stay as
// they are and 49 close up; lists of 64 places or fewer are left alone.
void Engine::WalkList::Compact(size_t Component::*slot) {
  // When at least half the places are empty the survivors close up, keeping their order.
  if (items.size() <= 64 || live * 2 >= items.size()) return;
  size_t w = 0;
  for (size_t r = 0; r < items.size(); ++r) {
    if (Component* c = items[r]) {
      // The stored index must follow the move, or a later Remove would miss the component and
      // leave its pointer in the list.
      c->*slot = w;
      items[w++] = c;
    }
  }
  items.resize(w);
}

void Engine::RegisterComponent(Component* c) {
  c->registered_ = true;
  ++liveComponents_;
  // Every component is visited until it has started; after that only for an Update of its own.
  updates_.Add(c, c->updateSlot_);
  if (!c->noLateUpdate_) lateUpdates_.Add(c, c->lateSlot_);
}

void Engine::UnregisterComponent(Component* c) {
  // Keeps the live count right when a component is unregistered more than once.
  if (!c->registered_) return;
  c->registered_ = false;
  --liveComponents_;
  updates_.Remove(c, c->updateSlot_);
  lateUpdates_.Remove(c, c->lateSlot_);
}

size_t Engine::ComponentCount() const { return liveComponents_; }

void Engine::QueueDestroy(std::shared_ptr<SceneObject> o) { destroyObjects_.push_back(std::move(o)); }
void Engine::QueueDestroy(std::shared_ptr<Component> c) { destroyComponents_.push_back(std::move(c)); }

void Engine::UpdateComponents(bool late) {
  WalkList& list = late ? lateUpdates_ : updates_;
  auto& items = list.items;
  // The count is fixed before the walk, so components registered by a hook wait for the next walk.
  // Places are read by index because such an addition may reallocate the vector.
  const size_t n = items.size();
  iterating_ = true;
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      if (!late) {
        if (!c->started_) {
          // Set before Start runs, so a Start that throws is not tried again.
          c->started_ = true;
          // Started, a component without an Update leaves the walk.
          if (c->noUpdate_) updates_.Remove(c, c->updateSlot_);
          c->Start();
          // Start may have unregistered or disabled the component; an unregistered one no longer
          // holds this place, and its Update is skipped.
          if (c->noUpdate_ || items[i] != c || !c->isActiveAndEnabled()) continue;
        }
        c->Update();
      } else if (c->started_) {
        c->LateUpdate();
      }
    } catch (const std::exception& e) {
      Log::Exception("Engine:", c->ClassName() + (late ? ".LateUpdate: " : ".Update: ") + e.what());
    }
  }
  iterating_ = false;
  // Compacting moves places, so it waits until the walk is over.
  list.Compact(late ? &Component::lateSlot_ : &Component::updateSlot_);
}

void Engine::ProcessDestroyQueue() {
  // Destroy hooks may destroy more; loop until nothing is queued.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The batch is moved out so that hooks can queue more without disturbing this loop; the clear
    // makes the moved-from vector surely empty.
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& o : objects) o->DestroyNow();
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : comps) {
      // The same component may be queued twice, or again by its own OnDestroy; only the first
      // entry does the work.
      if (!c->alive_) continue;
      SceneObject* owner = c->owner_;
      if (owner) owner->Deactivate(*c);
      c->StopAllRoutines();
      if (c->awoken_) {
        try {
          c->OnDestroy();
        } catch (const std::exception& e) {
          Log::Exception("Engine:", c->ClassName() + ".OnDestroy: " + e.what());
        }
      }
      c->alive_ = false;
      UnregisterComponent(c.get());
      if (owner) {
        auto& v = owner->components_;
        // The batch still holds a shared_ptr, so the component outlives its removal from the
        // owner.
        v.erase(std::remove(v.begin(), v.end(), c), v.end());
        owner->ComponentsChanged();
      }
      c->owner_ = nullptr;
    }
  }
}

void Engine::Step(float dt) {
  if (dt < 0) dt = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  // With dt 0.25 and timeScale 2, time advances by 0.5 and unscaledTime by 0.25.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  routines_.SetClock(time_.frameCount, time_.time, time_.unscaledTime);

  // Input.
  auto focus = std::move(pendingFocus_);
  pendingFocus_.clear();
  for (bool f : focus) {
    // Only changes are announced: while focused, a queued false then true fires twice, a lone true
    // not at all.
    if (f == focused_) continue;
    focused_ = f;
    focusChanged.Invoke(f);
  }
  inputPhase.Invoke();
  tasks_->PollCompletions();
  RunTimers();
  scenes_.Step();

  UpdateComponents(false);
  routines_.ResumeFrame();
  tweenPhase.Invoke(time_.deltaTime, time_.unscaledDeltaTime);
  clipPhase.Invoke(time_.deltaTime, time_.unscaledDeltaTime);
  UpdateComponents(true);
  lateFramePhase.Invoke();
  renderPhase.Invoke();
  routines_.ResumeEndOfFrame();
  // Runs after rendering and the end-of-frame routines, so what was queued earlier in the frame is
  // still there for them.
  ProcessDestroyQueue();
  stepEnded.Invoke();
}

void Engine::After(double realSeconds, std::function<void()> call) {
  if (!call) return;
  // Measured on unscaledTime, so timeScale has no effect, but the cap on a frame's dt in RunWhile
  // delays timers too.
  timers_.emplace(time_.unscaledTime + std::max(0.0, realSeconds), std::move(call));
}

void Engine::RunTimers() {
  // Only what is due now: a timer added by one that runs waits for its own time, at the earliest
  // the next frame.
  const double now = time_.unscaledTime;
  // Due calls leave timers_ before any of them runs, so a call may use After freely.
  std::vector<std::function<void()>> due;
  for (auto it = timers_.begin(); it != timers_.end() && it->first <= now; it = timers_.erase(it))
    due.push_back(std::move(it->second));
  for (auto& call : due) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Exception("Engine:", std::string("a timer: ") + e.what());
    }
  }
}

HandlerId Engine::AddWakeSource(WakeSource source, std::string name) {
  const HandlerId id = nextWakeId_++;
  wakeSources_.push_back({id, std::move(source), std::move(name)});
  return id;
}

void Engine::RemoveWakeSource(HandlerId id) {
  wakeSources_.erase(std::remove_if(wakeSources_.begin(), wakeSources_.end(), [id](const Wake& w) { return w.id == id; }),
                     wakeSources_.end());
}

// Names the reasons SecondsUntilNeeded has for asking for a frame now, one per line, empty when
// there are none. A new reason added there belongs here too.
std::string Engine::WhatNeedsAFrame() const {
  std::string out;
  const auto add = [&out](const std::string& line) { out += line + "\n"; };
  if (!pendingFocus_.empty()) add("a focus change");
  if (scenes_.HasPendingWork()) add("a scene load");
  if (tasks_->HasWork()) add("worker tasks");
  if (!destroyObjects_.empty() || !destroyComponents_.empty()) add("objects to destroy");
  if (!timers_.empty() && timers_.begin()->first <= time_.unscaledTime) add("a timer");
  for (const std::string& name : routines_.WaitingForAFrame())
    add("routine: " + (name.empty() ? std::string("(unnamed)") : name));
  for (const Wake& w : wakeSources_)
    if (w.source() <= 0) add("wake source: " + (w.name.empty() ? "#" + std::to_string(w.id) : w.name));
  return out;
}

double Engine::SecondsUntilNeeded() const {
  // Work the next frame takes in: focus changes, scene loads, worker results, the destroy queue.
  if (!pendingFocus_.empty() || scenes_.HasPendingWork() || tasks_->HasWork() || !destroyObjects_.empty() ||
      !destroyComponents_.empty())
    return 0;
  double best = routines_.SecondsUntilDue(time_.timeScale, kIdleTick);
  if (!timers_.empty()) best = std::min(best, std::max(0.0, timers_.begin()->first - time_.unscaledTime));
  // A source returns the seconds until it needs a frame, 0 or less meaning now; once that is
  // reached the remaining sources are not asked.
  for (const Wake& w : wakeSources_) {
    if (best <= 0) break;
    best = std::min(best, w.source());
  }
  return best;
}

void Engine::Run(uint64_t maxFrames) { RunWhile({}, maxFrames); }

// An empty goOn sets no condition and maxFrames 0 no limit. goOn is asked before each frame, so it
// can prevent even the first.
void Engine::RunWhile(const std::function<bool()>& goOn, uint64_t maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  uint64_t frames = 0;
  while (!quitRequested_ && (maxFrames == 0 || frames < maxFrames) && (!goOn || goOn())) {
    const auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A long stall (a debugger, a suspended process) must not jump game time ahead.
    dt = std::min(dt, 1.0f / 3.0f);
    // The first frame has no predecessor to measure from, so it advances no time.
    Step(frames == 0 ? 0.0f : dt);
    ++frames;
    if (quitRequested_) break;
    const auto frameEnd =
        targetFrameRate_ > 0
            ? now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate_))
            : now;
    // At rest (nothing animates, nothing to draw, no wait due before the next frame would come)
    // the loop waits for input, the nearest timed wait or the idle tick, whichever comes first.
    const double due = SecondsUntilNeeded();
    const double frameSeconds = targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 0;
    // At 60 frames per second, work due in 0.01 s just takes the normal frame wait, while work due
    // in 2 s comes here.
    if (due > frameSeconds) {
      // The time this frame has already used is taken off, since `due` is counted from its clock.
      const double wait = std::min(due, kIdleTick) - std::chrono::duration<double>(Clock::now() - now).count();
      if (wait > 0) {
        ++idleWaits_;
        // When set, this hook replaces the sleep and receives the longest time to wait, in
        // seconds.
        if (idleWait_)
          idleWait_(wait);
        else
          std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      }
      continue;
    }
    std::this_thread::sleep_until(frameEnd);
  }
}

}  // namespace Platform
