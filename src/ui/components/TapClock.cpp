#include "ui/components/TapClock.h"

#include <chrono>

namespace Tillbrook::Game {
namespace {
std::function<int64_t()>& Source() {
  static std::function<int64_t()> source;
  return source;
}
}  // namespace

int64_t TapClock::NowTicks() {
  if (auto& s = Source()) return s();
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return static_cast<int64_t>(ns / 100);
}

void TapClock::Set(std::function<int64_t()> ticks) { Source() = std::move(ticks); }

}  // namespace Tillbrook::Game
