#pragma once
// The clock of the double-tap guards, in 100-ns ticks: the running engine's unscaled frame time, the
// steady clock where no engine runs. It is monotonic, so a wall clock moved back or forward by the
// player or the network time cannot open or shut a guard. Tests put their own clock in place.
#include <cstdint>
#include <functional>

namespace Tillbrook::Game {

class TapClock {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static int64_t NowTicks();
  static double NowMilliseconds() { return static_cast<double>(NowTicks()) / kTicksPerMillisecond; }
  // An empty function puts the steady clock back.
  static void Set(std::function<int64_t()> ticks);
  // Whether `now` is less than `guardMs` after `last` (a reading before `last` counts as within).
  static bool Within(int64_t last, int64_t now, int64_t guardMs) { return now - last < guardMs * kTicksPerMillisecond; }
};

}  // namespace Tillbrook::Game
