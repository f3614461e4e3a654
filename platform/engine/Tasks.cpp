/*
 * Runs queued tasks on worker threads and hands their callbacks to whichever thread polls. The
 * queue, the busy count and the callback list share one mutex, while tasks and callbacks run
 * outside it. On shutdown the workers drain the queue before the destructor joins them.
 */
#include "platform/engine/Tasks.h"

#include <algorithm>

namespace Platform {

TaskPool::TaskPool(unsigned threads) {
  // Half the cores, held between 1 and 4: 6 cores give 3, and an unknown count of 0 gives 1.
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Worker(); });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& t : threads_) t.join();
}

void TaskPool::Enqueue(std::shared_ptr<TaskBase> task, std::function<void()> done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back(std::move(task), std::move(done));
  }
  cv_.notify_one();
}

void TaskPool::Worker() {
  for (;;) {
    std::pair<std::shared_ptr<TaskBase>, std::function<void()>> item;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing left to run
      item = std::move(queue_.front());
      queue_.pop_front();
      ++busy_;
    }
    item.first->Execute();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      item.first->complete_.store(true, std::memory_order_release);
      // Stored under the same lock that lowers busy_, so HasWork sees no gap between running and
      // awaiting a callback.
      if (item.second) completions_.push_back(std::move(item.second));
      --busy_;
    }
    idle_.notify_all();
  }
}

bool TaskPool::HasWork() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !queue_.empty() || busy_ > 0 || !completions_.empty();
}

void TaskPool::PollCompletions() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready.swap(completions_);
  }
  // Runs unlocked, so a callback may start another task.
  for (auto& cb : ready) cb();
}

void TaskPool::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

}  // namespace Platform
