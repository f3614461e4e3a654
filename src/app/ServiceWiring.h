#pragma once
// The composition root's hand-over of the application's modules to the parts that use them, so that
// no part below the application object reaches for its statics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Platform {
class SceneManager;
}

namespace Tillbrook::Game {

struct GameStartServices;
class BackgroundFactory;

// The background templates every game screen shows its pictures from (made once).
std::shared_ptr<BackgroundFactory> GameBackgroundTemplates();

// The round's scene as the game plays it: the round screen with the main action queue, the scene
// lock, analytics, the clock's frame, the main camera, the touch input, the coin ledger, the balance
// module and the configuration assets.
//
// `cohorts` answers the player's group in a named split test for the deal; none: the split tests'
// own answer (the control group until the start-up summary is part of the game).
using CohortSource = std::function<int32_t(std::string_view testName)>;
void RegisterRoundScene(Platform::SceneManager& scenes, CohortSource cohorts = {});

// Fills what the level start was not given: the first module of each class, the data module's
// profile, the main action queue, analytics and the scene switch through the screen module. Run by
// the application object when it prepares; what was set already is kept.
void FillGameStartServices(GameStartServices& services);
// Takes back what FillGameStartServices handed over that dies with the application object.
void ReleaseGameStartServices(GameStartServices& services);

}  // namespace Tillbrook::Game
