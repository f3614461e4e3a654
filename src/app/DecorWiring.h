#pragma once
// The garden decor's services, set before the live-ops module makes its managers: its two
// configurations, the profile, the result of the round started last (whether a change of the wins
// in a row was a win) and the game's reward granters for the stages' chests.
#include <memory>

namespace Tillbrook::Game {

class IHasLevelEndBadge;
class MapScreenFeature;
class RadevoLevelMapScreen;
class RadevoEconomicManager;
class ServiceBag;
struct AppContext;

void WireDecor(const AppContext& context, RadevoEconomicManager& economics, ServiceBag& events);

// The garden's part of the map while a run is on: the end of its guide; none otherwise.
std::shared_ptr<MapScreenFeature> MakeDecorMapFeature(RadevoLevelMapScreen& screen);

// The decor's badge of the level-end dialogs while a run of the garden is on; none otherwise.
std::shared_ptr<IHasLevelEndBadge> DecorLevelEndBadgeProvider();

}  // namespace Tillbrook::Game
