#pragma once
// The undoing of one set-up step, owned by whoever made the step: it runs once, when reset or
// when its owner goes, so a teardown cannot forget a step and a step never undone twice.
#include <functional>
#include <utility>

namespace Tillbrook::Game {

class ScopedAction {
 public:
  ScopedAction() = default;
  explicit ScopedAction(std::function<void()> undo) : undo_(std::move(undo)) {}
  ScopedAction(ScopedAction&& o) noexcept : undo_(std::exchange(o.undo_, nullptr)) {}
  ScopedAction& operator=(ScopedAction&& o) noexcept {
    if (this != &o) {
      Reset();
      undo_ = std::exchange(o.undo_, nullptr);
    }
    return *this;
  }
  ScopedAction(const ScopedAction&) = delete;
  ScopedAction& operator=(const ScopedAction&) = delete;
  ~ScopedAction() { Reset(); }

  void Reset() {
    if (auto undo = std::exchange(undo_, nullptr)) undo();
  }
  explicit operator bool() const { return static_cast<bool>(undo_); }

 private:
  std::function<void()> undo_;
};

}  // namespace Tillbrook::Game
