#pragma once
// The missions event's services, set before the live-ops module makes its managers: its
// configuration, the profile and the clock's correction (the game's reward granters are taken when a reward is shown);
// and the round's end, which reports its results to the event.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Tillbrook::Game {

class ServiceBag;

struct AppContext;

void WireMissions(const AppContext& context, ServiceBag& events);
// The round's report of one result ("LevelComplete", "GetStars", "GetStreak", "GetCards") to the
// missions event, when it runs in this game.
std::function<void(std::string_view mission, int32_t value)> MissionReportsOfTheGame();
// Whether the active mission's task is full once the round's reported results count: the win
// dialog then offers no next level, so the player sees the task finish on the map.
std::function<bool(int32_t stars)> MissionFullAfterTheRound();

}  // namespace Tillbrook::Game
