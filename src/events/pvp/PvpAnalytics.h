#pragma once
// The duels' own analytics events, with their keys in the order they are set. The points and the
// run's results go out as the tournaments' events (liveops/kits/leaderboards/TournamentAnalytics.h).
#include <cstdint>

#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::PvpAnalytics {

using Corvanta::Analytics::HACustomEvent;

// "paceUpdate": the new pace and its change, each rounded to 3 decimals.
HACustomEvent PaceUpdate(float newPace, float correction);
// "pvpChestOpen": how many cards the chest let the player open.
HACustomEvent ChestOpen(int32_t picksCount);
// Rounded to 3 decimals, halves to the even neighbour.
double ThreeDecimals(float value);

}  // namespace Tillbrook::Game::PvpAnalytics
