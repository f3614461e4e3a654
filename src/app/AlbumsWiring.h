#pragma once
// The album event's services, set before the live-ops module makes its managers: the profile, the
// album balance and view, the market for a pack the coins do not reach; and the reward texts and
// views, which show a pack as its coins while the album does not take packs.
namespace Tillbrook::Game {

class ServiceBag;
struct AppContext;

void WireAlbums(const AppContext& context, ServiceBag& events);

}  // namespace Tillbrook::Game
