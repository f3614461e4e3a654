#pragma once
// The buffs in the started game: their module under the application object, on the game's trusted
// clock, started by the market's purchases, and the live-ops events their kinds belong to.
//
// This build runs none of those events (the battle pass, the coin slot, the gem hunt), so no buff
// is allowed and no product is sold as a buff. The developer build can run a battle pass with its
// premium owned, so that the harvest buff can be bought and seen.
namespace Tillbrook::Game {

struct AppContext;
class BuffsManager;

BuffsManager* WireBuffs(const AppContext& context);

#ifdef TILLBROOK_DEV_TOOLS
// The developer's battle pass: running with its premium owned (from now on, raising its start or
// stop notice to the buffs), or not running.
void SetDeveloperBattlePass(bool runsWithPremium);
#endif

}  // namespace Tillbrook::Game
