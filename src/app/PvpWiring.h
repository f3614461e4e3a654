#pragma once
// The duels in play, as the composition root wires them: the duel scene ("PvpGameScene") with the
// regular round's services and the duel's own (the running duel event, the opponent's card art, the
// server connection the duel guards, the player), the duel's round starter for the duel event, and
// the duel's dialog templates.
#include <functional>
#include <memory>

namespace Platform {
class SceneManager;
}

namespace Tillbrook::Game {

class IPvpGameStarter;
class RadevoGameScreen;

// Registers the duel scene; `wireRound` hands each new duel screen the regular round's services.
void RegisterDuelScene(Platform::SceneManager& scenes, std::function<void(RadevoGameScreen&)> wireRound);
// The resource module's factory of the opponent's card art, for the bundles of a launch to feed
// (before the resource module starts).
void AddDuelResources();
// A new duel round starter over the game's level start services and the running duel event.
std::unique_ptr<IPvpGameStarter> MakeDuelStarter();

}  // namespace Tillbrook::Game
