/*
 * Builds the duels' analytics events and returns them unsent, passing the pace figures through one
 * rounding helper on the way.
 */
#include "events/pvp/PvpAnalytics.h"

#include <cmath>

namespace Tillbrook::Game::PvpAnalytics {

using Corvanta::Analytics::AnalyticsValue;

double ThreeDecimals(float value) {
  // NaN and infinities become 0.0 here; a finite 1.2346f scales to about 1234.6, rounds to 1235
  // and gives 1.235.
  if (!std::isfinite(value)) return 0.0;
  return std::nearbyint(static_cast<double>(value) * 1000.0) / 1000.0;
}

HACustomEvent PaceUpdate(float newPace, float correction) {
  HACustomEvent e("paceUpdate");
  e.AddParams("newPace", AnalyticsValue(ThreeDecimals(newPace)));
  e.AddParams("correction", AnalyticsValue(ThreeDecimals(correction)));
  return e;
}

HACustomEvent ChestOpen(int32_t picksCount) {
  HACustomEvent e("pvpChestOpen");
  e.AddParams("picksCount", picksCount);
  return e;
}

}  // namespace Tillbrook::Game::PvpAnalytics
