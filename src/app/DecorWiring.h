#pragma once
// The garden decor's services, set before the live-ops module makes its managers: its two
// configurations, the profile, the result of the round started last (whether a change of the wins
// in a row was a win) and the game's reward granters for the stages' chests.
#include <memory>

namespace Tillbrook::Game {

class IHasLevelEndBadge;
class RadevoEconomicManager;
class ServiceBag;
struct AppContext;

void WireDecor(const AppContext& context, RadevoEconomicManager& economics, ServiceBag& events);

// The decor's badge of the level-end dialogs while a run of the garden is on; none otherwise.
std::shared_ptr<IHasLevelEndBadge> DecorLevelEndBadgeProvider();

}  // namespace Tillbrook::Game
