#include "ui/components/TapClock.h"

#include <chrono>

#include "platform/engine/Engine.h"

namespace Tillbrook::Game {
namespace {
std::function<int64_t()>& Source() {
  static std::function<int64_t()> source;
  return source;
}
}  // namespace

int64_t TapClock::NowTicks() {
  if (auto& s = Source()) return s();
  // The frames' own clock where a game runs: what the player saw pass between two taps, also when
  // the frames are stepped faster than real time.
  if (Platform::Engine::HasCurrent())
    return static_cast<int64_t>(Platform::Engine::Current().time().unscaledTime * 1e7);
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return static_cast<int64_t>(ns / 100);
}

void TapClock::Set(std::function<int64_t()> ticks) { Source() = std::move(ticks); }

}  // namespace Tillbrook::Game
