#pragma once
// What the composition root adds to the map screen beside the map's own parts: the settings button
// and the menu of the map's HUD (with their services), the map's start-of-screen presenters of
// the story and of the tips, and the glades' stories and lessons in the map's entry pass.
#include <functional>
#include <memory>

namespace Platform {
class Engine;
}

namespace Tillbrook::Game {

class MapScreenFeature;
class RadevoLevelMapScreen;

// Fills the settings' and the menus' services (once per game run) and registers their templates.
void WireSettings(Platform::Engine& engine);
// The map's menu, tips and glade stories of one visit.
std::shared_ptr<MapScreenFeature> MakeMapMenuFeature(RadevoLevelMapScreen& screen);

}  // namespace Tillbrook::Game
