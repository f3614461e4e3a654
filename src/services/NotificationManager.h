#pragma once
// Local notifications. The device's notification service is not part of this build, so the game
// schedules through this interface and the local form keeps what was asked: the notification a
// key names and when it is due. An OS-backed form replaces LocalNotificationManager alone.
#include <cstdint>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"

namespace Corvanta::Notifications {

class INotificationManager {
 public:
  virtual ~INotificationManager() = default;
  // Schedules the notification the key names. A delay of 0 keeps the key's own delay.
  virtual void CreateBasicNotification(const std::string& key, int64_t delaySeconds) = 0;
  // Drops every pending notification of the key.
  virtual void CancelNotifications(const std::string& key) = 0;
};

class LocalNotificationManager final : public Corvanta::Core::Structure::BaseAppModule, public INotificationManager {
 public:
  std::string ClassName() const override { return "NotificationManager"; }

  struct Scheduled {
    std::string key;
    int64_t delaySeconds = 0;
  };

  // Scheduling a key again replaces its earlier entry: a player gets one reminder per key.
  void CreateBasicNotification(const std::string& key, int64_t delaySeconds) override;
  void CancelNotifications(const std::string& key) override;
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

 private:
  std::vector<Scheduled> scheduled_;
};

}  // namespace Corvanta::Notifications
