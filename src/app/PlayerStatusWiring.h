#pragma once
// The player status in the started game: its module (under the application object), its dialog's
// template, the XP of a won round, and its badge and presenter on the map.
#include <memory>

namespace Tillbrook::Game {

struct AppContext;
class MapScreenFeature;
class RadevoLevelMapScreen;
class PlayerStatusManager;
class ScreenManager;

// The status module under the application object; none without one.
PlayerStatusManager* WirePlayerStatus(const AppContext& context);
// The screens the status follows: the active scene (the map's progress check) and its changes.
void WirePlayerStatusScreens(PlayerStatusManager* status, ScreenManager& screens);
// The status's part of one visit of the map (none without a HUD).
std::shared_ptr<MapScreenFeature> MakePlayerStatusMapFeature(RadevoLevelMapScreen& screen);

}  // namespace Tillbrook::Game
