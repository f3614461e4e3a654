#pragma once
// The racing event's services, provided in the events' services bag before the live-ops module
// makes its managers: its two configurations, the competitors' identities and rank shares and the
// player's side as the tournaments have them (provided after the tournaments'), the level start
// its dialog's play button opens, and the main action queue.
namespace Tillbrook::Game {

struct AppContext;
class ServiceBag;

void WireRacing(const AppContext& context, ServiceBag& events);

}  // namespace Tillbrook::Game
