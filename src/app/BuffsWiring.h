#pragma once
// The buffs in the started game: their module under the application object, on the game's trusted
// clock, started by the market's purchases, and the live-ops events their kinds belong to.
//
// The battle pass runs from the calendar (app/BattlePassWiring.h); this build runs neither the coin
// slot nor the gem hunt, so their buffs are never allowed.
#include <memory>

namespace Corvanta::Core::Structure {
class IAppModule;
}

namespace Tillbrook::Game {

struct AppContext;
class BuffEventState;
class BuffsManager;

// `battlePass`: the battle pass's state; `liveOps`: the live-ops module, which the buffs start after.
BuffsManager* WireBuffs(const AppContext& context, std::shared_ptr<BuffEventState> battlePass,
                        Corvanta::Core::Structure::IAppModule* liveOps);

}  // namespace Tillbrook::Game
