/*
 * Gives the harvest's seconds from the server when known, otherwise from an anchored device
 * reading plus the real time elapsed.
 */
#include "map/harvest/HarvestClock.h"

#include <cmath>

namespace Tillbrook::Game {

int64_t HarvestClock::NowInSeconds() {
  if (sources_.serverSeconds)
    if (const int64_t server = sources_.serverSeconds(); server > 0) return server;
  const double real = sources_.realSeconds ? sources_.realSeconds() : 0;
  if (!anchored_ || real < anchorReal_) {
    anchored_ = true;
    anchorSeconds_ = sources_.deviceSeconds ? sources_.deviceSeconds() : 0;
    anchorReal_ = real;
  }
  // An anchor of 1000 taken at 5.0 gives 1002 when real time reads 7.9.
  return anchorSeconds_ + static_cast<int64_t>(std::floor(real - anchorReal_));
}

}  // namespace Tillbrook::Game
