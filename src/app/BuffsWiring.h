#pragma once
// The buffs in the started game: their module under the application object, on the game's trusted
// clock, started by the market's purchases, and the live-ops events their kinds belong to.
//
// The battle pass runs from the calendar (app/BattlePassWiring.h), and so does the gem hunt
// (app/TournamentWiring.h); this build runs no coin slot, so its buff is never allowed.
#include <memory>

namespace Corvanta::Core::Structure {
class IAppModule;
}

namespace Tillbrook::Game {

struct AppContext;
class BuffEventState;
class BuffsManager;

// `battlePass`: the battle pass's state; `liveOps`: the live-ops module, which the buffs start after;
// `gemHunt`: the gem hunt's state (none: the double gems are never allowed); `coinSlots`: the coin
// slots' state (none: the free spins are never allowed).
BuffsManager* WireBuffs(const AppContext& context, std::shared_ptr<BuffEventState> battlePass,
                        Corvanta::Core::Structure::IAppModule* liveOps, std::shared_ptr<BuffEventState> gemHunt = nullptr,
                        std::shared_ptr<BuffEventState> coinSlots = nullptr);

}  // namespace Tillbrook::Game
