#pragma once
// The slot machine's screen: its scene registered with what it reaches (the running slot
// tournament, the machine's services, the leaderboard's rows and dialogs, the tips).
namespace Tillbrook::Game {

struct AppContext;

void WireSlotsScreen(const AppContext& context);

}  // namespace Tillbrook::Game
