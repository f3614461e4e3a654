#pragma once
// The fireworks and the chest beside the play button: their services, and the chest's share of the
// map for one visit.
#include <memory>

namespace Tillbrook::Game {

class MapScreenFeature;
class RadevoLevelMapScreen;
class ServiceBag;
struct AppContext;

void WireLevelGames(const AppContext& context, ServiceBag& events);

// None while the chest module is not made.
std::shared_ptr<MapScreenFeature> MakeChestMapFeatureOfTheGame(RadevoLevelMapScreen& screen);

}  // namespace Tillbrook::Game
