#pragma once
// The tournaments' services, set before the live-ops module makes its managers: the profile, the
// start-up summary's cohorts that choose the leaderboard engine, the competitors' identity
// catalogue and rank shares, the player's rank and name, the play session, and the dice
// tournament's configurations.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Tillbrook::Game {

struct AppContext;

// `cohorts`: the split-test groups; none: the start-up summary's.
void WireTournaments(const AppContext& context, std::function<int32_t(std::string_view)> cohorts);
// The session is over: the tournaments' services of the application are dropped.
void UnwireTournaments();

}  // namespace Tillbrook::Game
