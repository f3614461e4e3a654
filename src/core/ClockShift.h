#pragma once
// The whole hours the developer panel adds to every clock reading. In a build without the developer
// tools the shift is always 0 and cannot be changed.
#include <cstdint>

namespace Tillbrook::Game {

class ClockShift {
 public:
  static int32_t Hours() {
#ifdef TILLBROOK_DEV_TOOLS
    return hours_;
#else
    return 0;
#endif
  }

#ifdef TILLBROOK_DEV_TOOLS
  static void SetHours(int32_t hours) { hours_ = hours; }

 private:
  static inline int32_t hours_ = 0;
#endif
};

}  // namespace Tillbrook::Game
