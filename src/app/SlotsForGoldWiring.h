#pragma once
// The coin slots' services: their configurations, the profile, the main action queue, the free-spin
// buff (the buffs' view of the slots' run is bound to the manager once it is made) and the dialogs'
// templates.
#include <memory>

namespace Tillbrook::Game {

struct AppContext;
class ServiceBag;
class SlotsForGoldBuffEvent;

// The event state the free-spin buff follows; made before the buffs, bound to the slots later.
std::shared_ptr<SlotsForGoldBuffEvent> SlotsForGoldBuffState();
void WireSlotsForGold(const AppContext& context, ServiceBag& events, std::shared_ptr<SlotsForGoldBuffEvent> buffState);

}  // namespace Tillbrook::Game
