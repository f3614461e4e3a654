#pragma once
// Worker tasks: a small thread pool for work that must not hold the frame (serialising request and
// save bodies, writing backup files). Results are read on the main thread only: poll IsComplete()
// from a routine (co_await Until{...}) or pass a callback, which the engine calls on the main thread
// at the start of the frame after the task ends.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

class TaskBase {
 public:
  virtual ~TaskBase() = default;
  // True once the task has finished, whether it succeeded or failed.
  bool IsComplete() const { return complete_.load(std::memory_order_acquire); }
  bool Failed() const { return IsComplete() && !error_.empty(); }
  const std::string& Error() const { return error_; }

 protected:
  friend class TaskPool;
  virtual void Execute() = 0;
  std::atomic<bool> complete_{false};
  std::string error_;
};

template <class T>
class Task : public TaskBase {
 public:
  explicit Task(std::function<T()> work) : work_(std::move(work)) {}
  // Valid once IsComplete() and not Failed().
  const T& Result() const { return *result_; }
  bool HasResult() const { return IsComplete() && result_.has_value(); }

 private:
  void Execute() override {
    try {
      result_.emplace(work_());
    } catch (const std::exception& e) {
      error_ = e.what()[0] ? e.what() : "task failed";
    } catch (...) {
      error_ = "task failed";
    }
    work_ = nullptr;
  }
  std::function<T()> work_;
  std::optional<T> result_;
};

class TaskPool {
 public:
  explicit TaskPool(unsigned threads = 0);  // 0: a few, by the machine's cores
  ~TaskPool();                              // finishes queued work first
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  template <class T>
  std::shared_ptr<Task<T>> Run(std::function<T()> work, std::function<void(Task<T>&)> onMainThread = {}) {
    auto task = std::make_shared<Task<T>>(std::move(work));
    std::function<void()> done;
    if (onMainThread) done = [task, cb = std::move(onMainThread)] { cb(*task); };
    Enqueue(task, std::move(done));
    return task;
  }

  // Calls the callbacks of finished tasks; the engine does this once a frame on the main thread.
  void PollCompletions();
  // Blocks until every queued task has run (tests and shutdown).
  void WaitIdle();
  // Whether work is queued, running or waiting for its callback on the main thread.
  bool HasWork();

 private:
  void Enqueue(std::shared_ptr<TaskBase> task, std::function<void()> done);
  void Worker();

  std::mutex mutex_;
  std::condition_variable cv_, idle_;
  std::deque<std::pair<std::shared_ptr<TaskBase>, std::function<void()>>> queue_;
  std::vector<std::function<void()>> completions_;
  std::vector<std::thread> threads_;
  size_t busy_ = 0;
  bool stopping_ = false;
};

}  // namespace Platform
