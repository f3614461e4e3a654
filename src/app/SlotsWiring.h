#pragma once
// The slot tournament's services (provided after the tournaments'): its configurations, the main
// action queue its level currency is announced on, the opening of its machine's screen, and what
// the machine reaches (the level's coin price, the sales, the player status, the process's visits).
#include <memory>

namespace Tillbrook::Game {

struct AppContext;
class ServiceBag;
class SlotsManager;
struct SlotMachineServices;

void WireSlots(const AppContext& context, ServiceBag& events);
// The running application's slot tournament (none before the live-ops module has made it).
std::shared_ptr<SlotsManager> SlotsTournament();
// What a slot machine on the screen reaches.
SlotMachineServices SlotMachineServicesOfGame(const AppContext& context);

}  // namespace Tillbrook::Game
