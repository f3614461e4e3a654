/*
 * Keeps the scheduled notifications in a list that is mirrored to a JSON file, and works out their
 * status from the clock; nothing here fires them. The constructor loads the file, and changes to
 * the list or to the pending tap rewrite it whole through Store. A failed write is logged and the
 * state in memory stands. Channels are not in the file, so they have to be registered again after
 * each start before Schedule accepts a notification on them.
 */
#include "platform/services/NotificationScheduler.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace Platform::Notifications {
namespace {
constexpr const char* kArea = "NotificationScheduler";
}

const char* StatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable: return "Unavailable";
    case NotificationStatus::Unknown: return "Unknown";
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
  }
  return "Unknown";
}

NotificationScheduler::NotificationScheduler(std::filesystem::path file, std::function<int64_t()> now)
    : file_(std::move(file)), now_(std::move(now)) {
  Load();
}

int64_t NotificationScheduler::Now() const {
  if (now_) return now_();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// An id registered again replaces the channel in its old position, so the list holds one entry per
// id.
void NotificationScheduler::RegisterChannel(Channel channel) {
  auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = std::move(channel);
  else
    channels_.push_back(std::move(channel));
}

int32_t NotificationScheduler::Schedule(ScheduledNotification notification) {
  const bool known =
      std::any_of(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == notification.channel; });
  if (!known) {
    Log::Warning(kArea, "a notification on the unregistered channel \"" + notification.channel + "\" is refused");
    // Real ids start at 1, so 0 can mean refusal; a refused notification uses up no id and writes
    // nothing.
    return 0;
  }
  // Any id the caller filled in is overwritten. The raised counter goes to the file in the same
  // Store as the notification, which keeps a cancelled id from being given again after a restart.
  notification.id = nextId_++;
  const int32_t id = notification.id;
  scheduled_.push_back(std::move(notification));
  Store();
  return id;
}

void NotificationScheduler::Cancel(int32_t id) {
  const auto before = scheduled_.size();
  std::erase_if(scheduled_, [&](const ScheduledNotification& n) { return n.id == id; });
  if (scheduled_.size() != before) Store();
}

void NotificationScheduler::CancelAll() {
  // The id counter and a pending tap are left alone.
  scheduled_.clear();
  Store();
}

NotificationStatus NotificationScheduler::Status(int32_t id) const {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const ScheduledNotification& n) { return n.id == id; });
  // An id that was given out but is no longer listed is Unknown, one never given is Unavailable.
  // With nextId_ at 4 and notification 2 cancelled, 2 is Unknown, while 0 and 4 are Unavailable.
  if (it == scheduled_.end()) return id > 0 && id < nextId_ ? NotificationStatus::Unknown : NotificationStatus::Unavailable;
  return it->fireTimeMs <= Now() ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

std::vector<ScheduledNotification> NotificationScheduler::List() const {
  std::vector<ScheduledNotification> list = scheduled_;
  // The stable sort keeps notifications with equal fire times in the order they were scheduled.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.fireTimeMs < b.fireTimeMs; });
  return list;
}

std::optional<ScheduledNotification> NotificationScheduler::TakeLastIntent() {
  auto intent = std::exchange(intent_, std::nullopt);
  // Storing here clears the tap in the file too; otherwise the next start would report it again.
  if (intent) Store();
  return intent;
}

bool NotificationScheduler::OpenFromNotification(int32_t id) {
  auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [&](const ScheduledNotification& n) { return n.id == id; });
  if (it == scheduled_.end()) return false;
  // A copy is kept, so cancelling the notification later in this run does not take the tap away.
  // It replaces an earlier tap not yet taken.
  intent_ = *it;
  Store();
  return true;
}

void NotificationScheduler::Load() {
  if (file_.empty() || !std::filesystem::exists(file_)) return;
  auto text = ReadFile(file_);
  if (!text) {
    Log::Error(kArea, "the scheduled notifications cannot be read: " + text.error);
    return;
  }
  // With exceptions switched off, malformed text gives a discarded value, which is not an object
  // and so ends in the branch below.
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object() || !json.contains("notifications") || !json["notifications"].is_array()) {
    Log::Error(kArea, "the file of scheduled notifications is damaged; starting with none");
    return;
  }
  // The floor of 1 keeps 0 free as the refusal value.
  nextId_ = std::max<int32_t>(1, json.value("nextId", 1));
  for (const auto& item : json["notifications"]) {
    if (!item.is_object()) continue;
    ScheduledNotification n;
    n.id = item.value("id", 0);
    n.title = item.value("title", std::string());
    n.text = item.value("text", std::string());
    n.smallIcon = item.value("smallIcon", std::string());
    n.largeIcon = item.value("largeIcon", std::string());
    n.channel = item.value("channel", std::string());
    n.fireTimeMs = item.value("fireTimeMs", int64_t{0});
    if (n.id <= 0) continue;
    // The counter is moved past every id loaded: a stored nextId of 3 beside a notification 5
    // gives 6.
    nextId_ = std::max(nextId_, n.id + 1);
    scheduled_.push_back(std::move(n));
  }
  // The tap that opens the next start is kept with the rest, as the device keeps its launch intent.
  const int32_t opened = json.value("openedFrom", 0);
  // The tap is looked up among the loaded notifications, so one whose notification was cancelled
  // before the last write is dropped here.
  for (const auto& n : scheduled_)
    if (n.id == opened) intent_ = n;
}

void NotificationScheduler::Store() const {
  if (file_.empty()) return;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : scheduled_)
    list.push_back({{"id", n.id},
                    {"title", n.title},
                    {"text", n.text},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"channel", n.channel},
                    {"fireTimeMs", n.fireTimeMs}});
  // An openedFrom of 0 means no tap; it can match nothing on loading, because entries without a
  // positive id are skipped.
  const nlohmann::json json{{"nextId", nextId_}, {"notifications", list}, {"openedFrom", intent_ ? intent_->id : 0}};
  if (auto status = WriteFileAtomic(file_, json.dump(2)); !status)
    Log::Error(kArea, "the scheduled notifications cannot be written: " + status.error);
}

}  // namespace Platform::Notifications
