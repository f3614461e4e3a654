#pragma once
// The live-ops module in the started game: the player's records, the packaged calendars,
// requirements and browse thresholds, the bundles the events need, the play sessions the
// requirements count, the runs' analytics and the calendar notifications.
#include <memory>
#include <vector>

namespace Corvanta::Core::ResourceManagement {
class BaseResourceManager;
}
namespace Corvanta::Notifications {
class NotificationManager;
}

namespace Tillbrook::Game {

struct AppContext;
class LiveOpsManager;
class ServiceBag;
struct LevelStartEventBadge;

// `events`: each event type's services, handed to the managers the module makes.
void WireLiveOps(LiveOpsManager& liveOps, const AppContext& context,
                 Corvanta::Core::ResourceManagement::BaseResourceManager* resources,
                 Corvanta::Notifications::NotificationManager* notifications, std::shared_ptr<const ServiceBag> events);

// The level-start dialog's badges: one for each running event with a badge there that has one to
// show now, lower priority first; a tap opens the dialog its event names.
std::vector<LevelStartEventBadge> LevelStartEventBadges(const LiveOpsManager* liveOps);

#ifdef TILLBROOK_DEV_TOOLS
// Moves the game's clock by whole hours through the developer clock shift, so that any run of the
// calendar can be reached in the game as it ships; stored as the developer panel's shift, which the
// panel would otherwise put back on its first frame.
void SetDeveloperClockShift(int hours);
#endif

}  // namespace Tillbrook::Game
