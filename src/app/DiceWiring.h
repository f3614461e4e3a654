#pragma once
// The dice board's services, added to the dice tournament's (provided after the tournaments'): its
// part in levels (tickets for streak goals) and its board dialog, opened from the leaderboard, over
// the event, the profile, the player's teaching and the main action queue.
namespace Tillbrook::Game {

struct AppContext;
class ServiceBag;

void WireDice(const AppContext& context, ServiceBag& events);

}  // namespace Tillbrook::Game
