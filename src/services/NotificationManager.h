#pragma once
// Local notifications: reminders such as the harvest being ready or the daily bonus. Features ask
// by key; the table (NotificationConfig) says when each key shows and with which texts. The manager
// cancels the key's earlier notifications, keeps two of them from landing at the same moment, keeps
// the pending platform ids in the preferences ("Notifications") and reports each change to
// analytics. The device's scheduler is reached through a NotificationAdapter.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"
#include "services/localization/LocalizationModel.h"

namespace Platform::Notifications {
class NotificationScheduler;
}

namespace Corvanta::Notifications {

struct ScheduleInfo {
  uint32_t daysAfterToday = 0;
  float hourToShow = 0;  // hour of the local day, fractions allowed
  Tillbrook::Game::LocalizationKey OverrideHeader;
  Tillbrook::Game::LocalizationKey OverrideText;
};

struct LmNotificationInfo {
  std::string id;
  Tillbrook::Game::LocalizationKey header;
  Tillbrook::Game::LocalizationKey text;
  uint32_t delaySeconds = 0;
  std::vector<ScheduleInfo> schedules;
  bool SendOnApplicationQuit = false;
  int32_t priority = 0;
  int32_t ifMatchDelayInSeconds = 3600;
};

using NotificationMap = std::map<std::string, LmNotificationInfo>;

struct NotificationConfig {
  int32_t farthestTimestampInHours = 0;
  NotificationMap notificationMap;

  // The table as JSON: {"farthestTimestampInHours": n, "notifications": {key: {...}}}. Nothing when
  // the text is not such a table (the error says why).
  static std::optional<NotificationConfig> Parse(const std::string& text, std::string* error = nullptr);
};

struct PushNotificationData {
  PushNotificationData(std::string key, int64_t startTimestamp) : key(std::move(key)), startTimestamp(startTimestamp) {}
  PushNotificationData(std::string key, std::string id, int64_t startTimestamp)
      : key(std::move(key)), id(std::move(id)), startTimestamp(startTimestamp) {}
  std::string key;
  std::string id;
  int64_t startTimestamp = 0;
};

// The device's notification service as the manager uses it.
class NotificationAdapter {
 public:
  virtual ~NotificationAdapter() = default;
  Platform::Event<> Initialized;
  // `onRemoveNotification` gets the id of the notification the game was opened from.
  virtual void Initialize(std::function<void(const std::string&)> onRemoveNotification) = 0;
  // The platform id as text; empty when nothing was scheduled.
  virtual std::string ScheduleNotification(const std::string& header, const std::string& text, uint32_t delaySeconds) = 0;
  virtual void Destroy() {}
  virtual void CancelNotification(const std::string& id) = 0;
  virtual void CheckPendingNotificationsStatus(const std::map<std::string, std::vector<std::string>>& ids) = 0;
  virtual void CancelAllNotifications() = 0;

 protected:
  void OnInitialized() { Initialized.Invoke(); }
};

// Local notifications switched off: nothing reaches the device.
class DummyNotificationAdapter final : public NotificationAdapter {
 public:
  void Initialize(std::function<void(const std::string&)>) override { OnInitialized(); }
  std::string ScheduleNotification(const std::string&, const std::string&, uint32_t) override { return {}; }
  void CancelNotification(const std::string&) override {}
  void CheckPendingNotificationsStatus(const std::map<std::string, std::vector<std::string>>&) override {}
  void CancelAllNotifications() override {}
};

// The device's scheduler. `send` reports "openGameAfterNotifications".
class AndroidNotificationAdapter final : public NotificationAdapter {
 public:
  AndroidNotificationAdapter(std::shared_ptr<Platform::Notifications::NotificationScheduler> scheduler,
                             std::function<int64_t()> nowMs, std::function<void(const Analytics::HACustomEvent&)> send);
  void Initialize(std::function<void(const std::string&)> onRemoveNotification) override;
  std::string ScheduleNotification(const std::string& header, const std::string& text, uint32_t delaySeconds) override;
  void CancelNotification(const std::string& id) override;
  void CheckPendingNotificationsStatus(const std::map<std::string, std::vector<std::string>>& ids) override;
  void CancelAllNotifications() override;

 private:
  std::shared_ptr<Platform::Notifications::NotificationScheduler> scheduler_;
  std::function<int64_t()> nowMs_;
  std::function<void(const Analytics::HACustomEvent&)> send_;
};

struct NotificationAdapterFactory {
  static std::unique_ptr<NotificationAdapter> Create(std::shared_ptr<Platform::Notifications::NotificationScheduler> scheduler,
                                                     std::function<int64_t()> nowMs,
                                                     std::function<void(const Analytics::HACustomEvent&)> send);
};

class INotificationManager {
 public:
  virtual ~INotificationManager() = default;
  // Schedules the key's notification; a delay other than 0 replaces the table's delay first.
  virtual void CreateBasicNotification(const std::string& key, int64_t delaySeconds) = 0;
  // Schedules the key's notification at `data.startTimestamp` (Unix ms); a moment already past
  // schedules nothing.
  virtual void CreateEventNotification(const PushNotificationData& data) = 0;
  // Cancels every pending notification of the key.
  virtual void CancelNotification(const std::string& key) = 0;
};

class NotificationManager final : public Corvanta::Core::Structure::BaseAppModule, public INotificationManager {
 public:
  static constexpr const char* PREFS_KEY = "Notifications";

  struct Services {
    std::function<int64_t()> nowMs;               // Unix ms
    std::function<int64_t()> localOffsetSeconds;  // local time minus UTC
    std::function<std::string(const Tillbrook::Game::LocalizationKey&)> translate;
    std::function<void(const Analytics::HACustomEvent&)> send;
    std::function<std::unique_ptr<NotificationAdapter>()> makeAdapter;
    bool localNotificationsEnabled = true;
  };

  std::string ClassName() const override { return "NotificationManager"; }
  void Configure(NotificationConfig config, Services services);
  // The analytics module and the resources, which start first.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  void OnDestroy() override;

  void CreateBasicNotification(const std::string& key, int64_t delaySeconds) override;
  void CreateEventNotification(const PushNotificationData& data) override;
  void CancelNotification(const std::string& key) override;
  void CancelAllNotification();
  // The quitting application schedules the keys held back for it.
  void OnApplicationQuit();
  int64_t PushNotificationFarthestTimestamp() const { return config_.farthestTimestampInHours; }

  const std::map<std::string, std::vector<std::string>>& PendingNotificationsIds() const { return pendingNotificationsIds_; }
  const NotificationConfig& Config() const { return config_; }
  // A table text in the player's language.
  std::string TextOf(const Tillbrook::Game::LocalizationKey& key) const { return Text(key); }
#ifdef TILLBROOK_DEV_TOOLS
  // The developer panel's test: these texts a second from now, past the table's rules; false when
  // the device's service scheduled nothing.
  bool SendTestNotification(const std::string& header, const std::string& text) {
    return adapter_ && !adapter_->ScheduleNotification(header, text, 1).empty();
  }
#endif

 private:
  void CreateNotification(const std::string& key, uint32_t delaySeconds, bool delayGiven);
  // The platform ids it scheduled (several with several schedules).
  std::vector<std::string> ScheduleDefinition(const std::string& key, LmNotificationInfo& definition);
  std::string SheduleWithDelayIfMatch(const std::string& key, const LmNotificationInfo& definition);
  void RemoveNotification(const std::string& id);
  void Save() const;
  std::string Text(const Tillbrook::Game::LocalizationKey& key) const;
  int64_t NowMs() const;

  NotificationConfig config_;
  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::unique_ptr<NotificationAdapter> adapter_;
  Platform::HandlerId initializedHandler_ = 0;
  std::map<std::string, std::vector<std::string>> pendingNotificationsIds_;
  std::vector<std::string> sendOnQuitList_;
  std::vector<std::pair<std::string, PushNotificationData>> pushTimestamps_;  // in the order added
};

}  // namespace Corvanta::Notifications
