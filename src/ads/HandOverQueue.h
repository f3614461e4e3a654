#pragma once
// The hand-over of the ad service's callbacks to the main thread: any thread adds a step; the main
// thread takes the oldest one, at most one a frame. One lock guards the queue, taken on both sides
// and never held while a step runs (a step may add another).
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace Corvanta::Ads {

class HandOverQueue {
 public:
  using Action = std::function<void()>;

  void RegisterAction(Action action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  // The oldest step, removed; none when the queue is empty.
  std::optional<Action> Take() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    Action a = std::move(queue_.front());
    queue_.pop_front();
    return a;
  }
  // Takes and runs one step; false when there was none.
  bool DispatchOne() {
    auto action = Take();
    if (!action) return false;
    if (*action) (*action)();
    return true;
  }
  size_t Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Action> queue_;
};

}  // namespace Corvanta::Ads
