#pragma once
// The part of the developer panel that the clock reads: the hour shift. In a build without the
// developer tools the shift is always 0 and cannot be changed.
#include <cstdint>

namespace Tillbrook::Game {

class AdminPanel {
 public:
  // Whole hours added to every clock reading.
  static int32_t HoursShift() {
#ifdef TILLBROOK_DEV_TOOLS
    return hoursShift_;
#else
    return 0;
#endif
  }

#ifdef TILLBROOK_DEV_TOOLS
  // The preference under which the panel keeps the shift.
  static constexpr const char* kHoursShiftKey = "HoursShift";
  // Only the panel (and tests) change it. The panel raises TimeManager::OnHoursShiftChanged()
  // before it stores the new value, so the time-skipped event comes while the old shift is in force.
  static void SetHoursShift(int32_t hours) { hoursShift_ = hours; }

 private:
  static inline int32_t hoursShift_ = 0;
#endif
};

}  // namespace Tillbrook::Game
