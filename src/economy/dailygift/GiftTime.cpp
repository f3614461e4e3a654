/*
 * Turns Unix-ms times into gift-day indexes and converts stored stamps through the shared time
 * helpers; the magnitude test runs first, so a stamp already in Unix ms is returned untouched.
 */
#include "economy/dailygift/GiftTime.h"

#include "core/TimeTools.h"

namespace Tillbrook::Game::GiftTime {

using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

int64_t GiftDay(int64_t unixMs, int64_t installTimeOfDay) { return TimeTools::GetDailyIntervalIndex(unixMs, installTimeOfDay); }

bool LooksLikeTicks(int64_t stored) { return stored >= DateTime::kEpochTicks; }

int64_t RepairStoredTime(int64_t stored) {
  if (!LooksLikeTicks(stored)) return stored;
  return TimeTools::GetUnixMilliseconds(DateTime{stored});
}

}  // namespace Tillbrook::Game::GiftTime
