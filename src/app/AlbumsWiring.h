#pragma once
// The album event's services, set before the live-ops module makes its managers: the profile, the
// album balance and view, the market for a pack the coins do not reach; and the reward texts and
// views, which show a pack as its coins while the album does not take packs.
#include <memory>

namespace Tillbrook::Game {

class MapScreenFeature;
class RadevoLevelMapScreen;
class ServiceBag;
struct AppContext;

void WireAlbums(const AppContext& context, ServiceBag& events);
// The album's packs on the map: the presenter that opens the pending packs, in its place of the
// map's order of popups (none while the game has no album event).
std::shared_ptr<MapScreenFeature> MakeAlbumsMapFeature(RadevoLevelMapScreen& screen);

}  // namespace Tillbrook::Game
