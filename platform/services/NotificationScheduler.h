#pragma once
// The device's local-notification service, in process. A phone keeps what an app scheduled across
// the app's restarts, so this one keeps it in a file of the player's data folder (written whole and
// crash-safe at each change); without a file it lives in memory. Ids are positive integers that are
// never given twice, also across restarts.
//
// A notification whose fire time has passed counts as delivered. A developer or a test can make the
// next start look as if the player opened the game by tapping one of them (OpenFromNotification).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Notifications {

enum class NotificationStatus { Unavailable, Unknown, Scheduled, Delivered };
const char* StatusName(NotificationStatus status);

struct Channel {
  std::string id;
  std::string name;
  std::string description;
  bool highImportance = false;
};

struct ScheduledNotification {
  int32_t id = 0;
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string channel;
  int64_t fireTimeMs = 0;  // Unix ms
};

class NotificationScheduler {
 public:
  // `now` gives Unix ms; the system clock when empty.
  explicit NotificationScheduler(std::filesystem::path file = {}, std::function<int64_t()> now = {});

  void RegisterChannel(Channel channel);
  const std::vector<Channel>& Channels() const { return channels_; }

  // 0 when the channel was never registered (the platform refuses such a notification).
  int32_t Schedule(ScheduledNotification notification);
  void Cancel(int32_t id);
  void CancelAll();
  NotificationStatus Status(int32_t id) const;

  // Everything scheduled and not cancelled, delivered ones included, in fire-time order.
  std::vector<ScheduledNotification> List() const;

  // The notification the player tapped to open the game, once: the next call gives nothing.
  std::optional<ScheduledNotification> TakeLastIntent();
  // Makes the notification with that id the one the next start of the game is opened from (false:
  // no such id). Kept in the file, so that it also reaches a game started later.
  bool OpenFromNotification(int32_t id);

 private:
  void Load();
  void Store() const;
  int64_t Now() const;

  std::filesystem::path file_;
  std::function<int64_t()> now_;
  std::vector<Channel> channels_;
  std::vector<ScheduledNotification> scheduled_;
  std::optional<ScheduledNotification> intent_;
  int32_t nextId_ = 1;
};

}  // namespace Platform::Notifications
