#pragma once
// The cascade offer's services, set before the live-ops module makes its managers: its
// configuration, the profile, the catalogue, the game's reward granters for free steps, and the
// market's purchases that move a paid step on.
#include <memory>
#include <vector>

namespace Tillbrook::Game {

class ServiceBag;

struct AppContext;
class IStartViewPresenter;
class RadevoLevelMapScreen;

void WireCascadeOffer(const AppContext& context, ServiceBag& events);

// The chain's presenters of one visit of the map, with its badge's slot bound: first the one that
// shows the chain by itself, then the one of the badge's taps. None while no chain runs. The offers'
// order of the map places the first among the offers; the caller keeps them for the visit.
std::vector<std::shared_ptr<IStartViewPresenter>> MakeMapCascadeOfferPresenters(RadevoLevelMapScreen& map);

}  // namespace Tillbrook::Game
