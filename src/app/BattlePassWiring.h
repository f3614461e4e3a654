#pragma once
// The battle pass in the started game: its configurations, the market whose purchases unlock its
// premium, the player status its missions give experience to, and the state the buffs read of it
// (its harvest buff is allowed while a run is on and its premium is owned).
#include <memory>

namespace Tillbrook::Game {

struct AppContext;
class BuffEventState;
class ServiceBag;

// The battle pass as the buffs see it: running, premium owned, and a notice at each start and stop
// of a run and at the premium's purchase (from the moment the live-ops module has made the battle
// pass). One is made for each start of the game and handed to both wirings.
std::shared_ptr<BuffEventState> BattlePassBuffState();

void WireBattlePass(const AppContext& context, ServiceBag& events, std::shared_ptr<BuffEventState> buffState);

#ifdef TILLBROOK_DEV_TOOLS
// The developer's way into the battle pass (`--battle-pass`): at each start of the game, when no
// run is on the developer run starts, and a run without its premium buys the golden ticket through
// the market's purchase path (the test store grants it without charging anyone).
void SetDeveloperBattlePass(bool on);
#endif

}  // namespace Tillbrook::Game
