#include "services/NotificationManager.h"

#include <algorithm>

namespace Corvanta::Notifications {

void LocalNotificationManager::CreateBasicNotification(const std::string& key, int64_t delaySeconds) {
  std::erase_if(scheduled_, [&](const Scheduled& s) { return s.key == key; });
  scheduled_.push_back({key, delaySeconds});
}

void LocalNotificationManager::CancelNotifications(const std::string& key) {
  std::erase_if(scheduled_, [&](const Scheduled& s) { return s.key == key; });
}

}  // namespace Corvanta::Notifications
