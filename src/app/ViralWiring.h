#pragma once
// The invite event's services, set before the live-ops module makes its managers: the summary, the
// server, the profile, the share sheet's stand-in, the attribution's conversion data, the event's
// configuration, the game's reward granters and the analytics.
#include <memory>

namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}

namespace Tillbrook::Game {

class ServiceBag;

struct AppContext;
class MapScreenFeature;
class RadevoLevelMapScreen;

void WireViral(const AppContext& context, Corvanta::Core::Summary::BundlesSummaryManager* summary, ServiceBag& events);
// The invite event's presenters for one visit of the map (none without the event).
std::shared_ptr<MapScreenFeature> MakeViralMapFeatureOfTheGame(RadevoLevelMapScreen& screen);

}  // namespace Tillbrook::Game
