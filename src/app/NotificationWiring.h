#pragma once
// The local notifications: the packaged notification table, the device's scheduler (kept in the
// player's data folder, as a phone keeps it across the game's restarts) and the module over both.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "services/AnalyticsEvent.h"

namespace Platform {
class SceneObject;
}
namespace Platform::Notifications {
class NotificationScheduler;
}
namespace Corvanta::Notifications {
class NotificationManager;
}

namespace Tillbrook::Game {

// The scheduler's file in a data folder.
std::filesystem::path NotificationSchedulerFile(const std::filesystem::path& dataDir);

Corvanta::Notifications::NotificationManager* AddNotificationModule(
    Platform::SceneObject& root, const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);

class MapScreenFeature;
class RadevoLevelMapScreen;
// The notification ask of one visit of the map: after the day's gift or the harvest it asks a player
// whose device blocks notifications to allow them.
std::shared_ptr<MapScreenFeature> MakeNotificationAskMapFeature(RadevoLevelMapScreen& screen);
// What the scheduler of that data folder holds, one notification a line (developer builds list it).
std::string DescribeScheduledNotifications(const std::filesystem::path& dataDir);

}  // namespace Tillbrook::Game
