#pragma once
// The part of the developer panel that the clock reads: the hour shift, kept by the clock's own
// ClockShift. In a build without the developer tools the shift is always 0 and cannot be changed.
#include <cstdint>

#include "core/ClockShift.h"

namespace Tillbrook::Game {

class AdminPanel {
 public:
  // Whole hours added to every clock reading.
  static int32_t HoursShift() { return ClockShift::Hours(); }

#ifdef TILLBROOK_DEV_TOOLS
  // The preference under which the panel keeps the shift.
  static constexpr const char* kHoursShiftKey = "HoursShift";
  // Only the panel (and tests) change it. The panel raises TimeManager::OnHoursShiftChanged()
  // before it stores the new value, so the time-skipped event comes while the old shift is in force.
  static void SetHoursShift(int32_t hours) { ClockShift::SetHours(hours); }
#endif
};

}  // namespace Tillbrook::Game
