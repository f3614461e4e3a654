#pragma once
// The daily gift's two time rules, kept apart so they can be tested on their own.
#include <cstdint>

namespace Tillbrook::Game::GiftTime {

// The gift day of a Unix-ms time: days that begin at the player's install time of day
// (`installTimeOfDay`, ms after midnight UTC, floored to half an hour), counted from the epoch and
// truncated toward zero, so a time before the first such start is day 0 too.
int64_t GiftDay(int64_t unixMs, int64_t installTimeOfDay);

// A stored stamp read back: older saves wrote these stamps as 100-ns ticks since 0001-01-01; a
// value of that magnitude (at or past the epoch in ticks, which as Unix ms would lie millions of
// years ahead) is the matching Unix ms. Any other value is kept as it is, even one later than the
// device's clock: a clock set back must not make a valid stamp read as a time before 1970.
int64_t RepairStoredTime(int64_t stored);
bool LooksLikeTicks(int64_t stored);

}  // namespace Tillbrook::Game::GiftTime
