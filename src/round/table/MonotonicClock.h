#pragma once
// Seconds of a clock that never runs backwards, for tap guards: the engine's real-time clock
// (which tests step by hand), or the system's steady clock when no engine runs.
#include <chrono>
#include <functional>

#include "platform/engine/Engine.h"

namespace Tillbrook::Game {

using SecondsClock = std::function<double()>;

inline double MonotonicSeconds() {
  if (Platform::Engine::HasCurrent()) return Platform::Engine::Current().time().unscaledTime;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Tillbrook::Game
