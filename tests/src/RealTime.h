#pragma once
// Frames stepped in real time until a condition holds, for tests whose answer comes from another
// thread or process (a stand-in server, a store's worker): frames stepped as fast as they go would
// run out of a frame limit before the other side has answered on a loaded machine.
#include <chrono>
#include <functional>
#include <thread>

namespace RealTime {

// Calls step() until done() holds, sleeping a millisecond after each step to leave the other side
// its turn; false once `limitMs` of real time have passed without it.
inline bool StepUntil(const std::function<bool()>& done, const std::function<void()>& step, int limitMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace RealTime
