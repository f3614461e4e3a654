/*
 * Turns requests by key into notifications on the device. Configure and then Init must run before
 * any request, since Init makes the adapter through which the device is reached. A request passes
 * through CreateNotification, which first cancels what the key still has pending, then
 * ScheduleDefinition, which works out the delays, then SheduleWithDelayIfMatch, which settles
 * equal delays and calls the adapter. These steps share two records: pendingNotificationsIds_, the
 * ids by key, which is saved to the preferences, and pushTimestamps_, the delays to compare, which
 * lives only in memory.
 */
#include "services/NotificationManager.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "platform/services/NotificationScheduler.h"

namespace Corvanta::Notifications {
namespace {
constexpr const char* kNotificationManagerArea = "NotificationManager";
constexpr const char* kChannelId = "channel_id";
constexpr int64_t kDaySeconds = 86400;

// The id as a 32-bit integer, 0 when it is not one.
int32_t IdNumber(const std::string& id) {
  int32_t value = 0;
  // The whole text must be consumed: "42" gives 42, while "42a", an empty text or a number too
  // large for 32 bits gives 0.
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
  return ec == std::errc() && end == id.data() + id.size() ? value : 0;
}

// A missing or non-string field gives a key with an empty id, not an error. ScheduleDefinition
// builds on this: an empty override falls back to the definition's own text.
Tillbrook::Game::LocalizationKey Key(const nlohmann::json& item, const char* name) {
  auto it = item.find(name);
  return {it != item.end() && it->is_string() ? it->get<std::string>() : std::string()};
}
}  // namespace

// One bad entry rejects the whole text, so a half-read table never gets out. `error` may be null
// and is written only on failure.
std::optional<NotificationConfig> NotificationConfig::Parse(const std::string& text, std::string* error) {
  const auto fail = [&](std::string why) -> std::optional<NotificationConfig> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions off, broken JSON comes back as a discarded value, which is not an object
  // either, so the next test covers both cases.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return fail("not a JSON object");
  const auto map = json.find("notifications");
  if (map == json.end() || !map->is_object()) return fail("no \"notifications\" object");
  NotificationConfig config;
  // value() uses its default only for an absent field. A field of the wrong type throws, as does a
  // schedule entry that is not an object, and the catch below turns both into an ordinary failure.
  try {
    config.farthestTimestampInHours = json.value("farthestTimestampInHours", 0);
    for (const auto& [key, item] : map->items()) {
      if (!item.is_object()) return fail("the notification \"" + key + "\" is not an object");
      LmNotificationInfo info;
      info.header = Key(item, "header");
      info.text = Key(item, "text");
      // Read as 64 bits so that bad values can still be seen and refused: in a uint32_t, -1 would
      // already have become 4294967295.
      const int64_t delay = item.value("delaySeconds", int64_t{0});
      if (delay < 0 || delay > UINT32_MAX) return fail("the notification \"" + key + "\" has a delay out of range");
      info.delaySeconds = static_cast<uint32_t>(delay);
      info.SendOnApplicationQuit = item.value("SendOnApplicationQuit", false);
      info.priority = item.value("priority", 0);
      info.ifMatchDelayInSeconds = item.value("ifMatchDelayInSeconds", 3600);
      if (auto s = item.find("schedules"); s != item.end()) {
        if (!s->is_array()) return fail("the schedules of \"" + key + "\" are not a list");
        for (const auto& entry : *s) {
          ScheduleInfo schedule;
          const int64_t days = entry.value("daysAfterToday", int64_t{0});
          const float hour = entry.value("hourToShow", 0.0f);
          // Hours run from 0 up to but not including 24, so 9.5 is half past nine. The day limit
          // keeps the later sums small: 366 days are 31622400 seconds.
          if (days < 0 || days > 366 || hour < 0 || hour >= 24) return fail("a schedule of \"" + key + "\" is out of range");
          schedule.daysAfterToday = static_cast<uint32_t>(days);
          schedule.hourToShow = hour;
          schedule.OverrideHeader = Key(entry, "OverrideHeader");
          schedule.OverrideText = Key(entry, "OverrideText");
          info.schedules.push_back(std::move(schedule));
        }
      }
      config.notificationMap.emplace(key, std::move(info));
    }
  } catch (const nlohmann::json::exception& e) {
    return fail(std::string("a value of the wrong type: ") + e.what());
  }
  return config;
}

// ---- the device's scheduler ----

AndroidNotificationAdapter::AndroidNotificationAdapter(std::shared_ptr<Platform::Notifications::NotificationScheduler> scheduler,
                                                       std::function<int64_t()> nowMs,
                                                       std::function<void(const Analytics::HACustomEvent&)> send)
    : scheduler_(std::move(scheduler)), nowMs_(std::move(nowMs)), send_(std::move(send)) {}

// Registers the channel first, because ScheduleNotification names it. Initialized fires before the
// opening intent is handled, so the manager's status check still lists the notification the game
// was opened from. After that it is cancelled and its id handed back to be struck from the pending
// list.
void AndroidNotificationAdapter::Initialize(std::function<void(const std::string&)> onRemoveNotification) {
  Platform::Log::Info(kNotificationManagerArea, "AndroidNotificationAdapter :: Initialize");
  scheduler_->RegisterChannel({kChannelId, "Generic notification", "Generic notifications", true});
  OnInitialized();
  if (auto intent = scheduler_->TakeLastIntent()) {
    Analytics::HACustomEvent opened("openGameAfterNotifications");
    // Milliseconds between showing and opening: due at 10000 and opened at 14000 gives 4000.
    opened.AddParams("time", static_cast<double>(nowMs_() - intent->fireTimeMs));
    opened.AddParams("id", intent->id);
    if (send_) send_(opened);
    scheduler_->Cancel(intent->id);
    if (onRemoveNotification) onRemoveNotification(std::to_string(intent->id));
  }
}

std::string AndroidNotificationAdapter::ScheduleNotification(const std::string& header, const std::string& text,
                                                             uint32_t delaySeconds) {
#ifndef NDEBUG
  Platform::Log::Debug(kNotificationManagerArea,
                       "SCHEDULE NOTIFICATION : " + header + ":" + text + ":  delay seconds:" + std::to_string(delaySeconds));
#endif
  Platform::Notifications::ScheduledNotification n;
  n.title = header;
  n.text = text;
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_1";
  n.channel = kChannelId;
  // Widened before multiplying: 5000000 seconds are 5000000000 ms, more than 32 bits hold.
  n.fireTimeMs = nowMs_() + static_cast<int64_t>(delaySeconds) * 1000;
  const int32_t id = scheduler_->Schedule(std::move(n));
  return id > 0 ? std::to_string(id) : std::string();
}

void AndroidNotificationAdapter::CancelNotification(const std::string& id) {
  if (id.empty()) return;
  // IdNumber's 0 means the text was no id, so it is not passed to the scheduler.
  if (const int32_t number = IdNumber(id)) scheduler_->Cancel(number);
}

void AndroidNotificationAdapter::CheckPendingNotificationsStatus(const std::map<std::string, std::vector<std::string>>& ids) {
  for (const auto& [key, list] : ids)
    for (const auto& id : list) {
      if (const int32_t number = IdNumber(id))
        Platform::Log::Info(kNotificationManagerArea, "Notification key=" + key + "   id=" + id + "    status=" +
                                                          Platform::Notifications::StatusName(scheduler_->Status(number)));
      else
        Platform::Log::Error(kNotificationManagerArea, "Failed parse id. Notification key=" + key + " id=" + id);
    }
}

void AndroidNotificationAdapter::CancelAllNotifications() { scheduler_->CancelAll(); }

std::unique_ptr<NotificationAdapter> NotificationAdapterFactory::Create(
    std::shared_ptr<Platform::Notifications::NotificationScheduler> scheduler, std::function<int64_t()> nowMs,
    std::function<void(const Analytics::HACustomEvent&)> send) {
  // Without a scheduler the caller still gets a usable object, so it needs no null test; the dummy
  // fires Initialized as well.
  if (!scheduler) return std::make_unique<DummyNotificationAdapter>();
  return std::make_unique<AndroidNotificationAdapter>(std::move(scheduler), std::move(nowMs), std::move(send));
}

// ---- the manager ----

void NotificationManager::Configure(NotificationConfig config, Services services) {
  // Only stores the values. Init reads them when it makes the adapter, so services set later do
  // not change an adapter already made.
  config_ = std::move(config);
  services_ = std::move(services);
}

int64_t NotificationManager::NowMs() const { return services_.nowMs ? services_.nowMs() : 0; }

std::string NotificationManager::Text(const Tillbrook::Game::LocalizationKey& key) const {
  return services_.translate ? services_.translate(key) : key.id;
}

// Restores the pending ids before the adapter starts, because Initialize can call back at once,
// into the status check and into RemoveNotification, and both work on the restored list.
Platform::Routine NotificationManager::Init() {
  const std::string saved = Tillbrook::Game::Preferences::GetString(PREFS_KEY);
  if (!saved.empty()) {
    const auto json = nlohmann::json::parse(saved, nullptr, false);
    if (json.is_object()) {
      for (const auto& [key, ids] : json.items()) {
        // Reading is lenient: an entry that is not a list is passed over and ids that are not
        // strings are dropped, while the rest is kept.
        if (!ids.is_array()) continue;
        std::vector<std::string> list;
        for (const auto& id : ids)
          if (id.is_string()) list.push_back(id.get<std::string>());
        pendingNotificationsIds_[key] = std::move(list);
      }
    } else {
      Platform::Log::Error(kNotificationManagerArea, "the saved pending notifications are not readable; starting with none");
    }
  }
  pushTimestamps_.clear();
  adapter_ = services_.makeAdapter ? services_.makeAdapter() : nullptr;
  // From here on adapter_ is not null, which the scheduling methods rely on without testing.
  if (!adapter_) adapter_ = std::make_unique<DummyNotificationAdapter>();
  if (services_.localNotificationsEnabled) {
    // Must be added before Initialize, which fires the event; a later handler would miss it. It
    // removes itself and zeroes the id, so OnDestroy has nothing left to remove.
    initializedHandler_ = adapter_->Initialized.Add([this] {
      adapter_->Initialized.Remove(initializedHandler_);
      initializedHandler_ = 0;
      adapter_->CheckPendingNotificationsStatus(pendingNotificationsIds_);
    });
    adapter_->Initialize([this](const std::string& id) { RemoveNotification(id); });
  } else {
    // The device is cleared through the adapter just made, and only then does the dummy take its
    // place. Swapped earlier, the cancel would do nothing.
    CancelAllNotification();
    adapter_->CancelAllNotifications();
    adapter_ = std::make_unique<DummyNotificationAdapter>();
  }
  SetIsInitialized(true);
  return {};
}

void NotificationManager::OnDestroy() {
  if (!adapter_) return;
  adapter_->Destroy();
  if (initializedHandler_) adapter_->Initialized.Remove(initializedHandler_);
  initializedHandler_ = 0;
}

void NotificationManager::CreateBasicNotification(const std::string& key, int64_t delaySeconds) {
  // A delay of 0 or less counts as not given, so the table's delay stays. One above UINT32_MAX is
  // cut to that limit.
  CreateNotification(key, static_cast<uint32_t>(std::clamp<int64_t>(delaySeconds, 0, UINT32_MAX)), delaySeconds > 0);
}

void NotificationManager::CreateEventNotification(const PushNotificationData& data) {
  // The fraction of a second is dropped: 90500 ms ahead gives 90, and 999 ms ahead gives 0, which
  // is treated as past.
  const int64_t delay = (data.startTimestamp - NowMs()) / 1000;
  // A moment already past would wrap to a delay of about 136 years: such a wish is dropped.
  if (delay <= 0) {
    Platform::Log::Info(kNotificationManagerArea,
                        "the notification " + data.key + " is for a moment already past: not scheduled");
    return;
  }
  CreateNotification(data.key, static_cast<uint32_t>(std::min<int64_t>(delay, UINT32_MAX)), true);
}

void NotificationManager::CreateNotification(const std::string& key, uint32_t delaySeconds, bool delayGiven) {
  auto it = config_.notificationMap.find(key);
  if (it == config_.notificationMap.end()) {
    Platform::Log::Error(kNotificationManagerArea, "Undefined notification type: " + key);
    return;
  }
  // Comes before the new scheduling, so a repeated request replaces the earlier one. An unknown
  // key has already returned and cancels nothing.
  CancelNotification(key);
  LmNotificationInfo& definition = it->second;
  // This writes into the table itself, so a delay given once also serves later requests that bring
  // none, such as the one made on quitting.
  if (delayGiven && delaySeconds != 0) definition.delaySeconds = delaySeconds;
  // The first request for such a key only puts it on the list. Once it is there, this test fails
  // and the next request, such as the one from OnApplicationQuit, goes on to schedule.
  if (definition.SendOnApplicationQuit &&
      std::find(sendOnQuitList_.begin(), sendOnQuitList_.end(), key) == sendOnQuitList_.end()) {
    sendOnQuitList_.push_back(key);
    return;
  }
  const std::vector<std::string> ids = ScheduleDefinition(key, definition);
  Analytics::HACustomEvent event("setPushNotification");
  event.AddParams("startTrigger", key);
  event.AddParams("notifyType", Text(definition.text));
  // The platform id of what was scheduled (the last one of several schedules), 0 when none.
  event.AddParams("id", ids.empty() ? 0 : IdNumber(ids.back()));
  const int64_t offset = services_.localOffsetSeconds ? services_.localOffsetSeconds() : 0;
  event.AddParams("date", Analytics::AnalyticsValue(NowMs() + (offset + static_cast<int64_t>(definition.delaySeconds)) * 1000));
  if (services_.send) services_.send(event);
}

// Schedules take precedence: if the key has any, its plain delay is not used here. The result is
// empty when each scheduled hour is past, or when there are no schedules and the delay is 0.
std::vector<std::string> NotificationManager::ScheduleDefinition(const std::string& key, LmNotificationInfo& definition) {
  std::vector<std::string> ids;
  if (!definition.schedules.empty()) {
    const int64_t offset = services_.localOffsetSeconds ? services_.localOffsetSeconds() : 0;
    const int64_t localSeconds = NowMs() / 1000 + offset;
    // The second modulo keeps the result between 0 and 86399 for a negative time too, as % takes
    // the sign of its left side: -3600 gives 82800.
    const int64_t sinceMidnight = ((localSeconds % kDaySeconds) + kDaySeconds) % kDaySeconds;
    const int64_t untilMidnight = kDaySeconds - sinceMidnight;
    for (const ScheduleInfo& schedule : definition.schedules) {
      const int64_t hour = static_cast<int64_t>(static_cast<double>(schedule.hourToShow) * 3600.0);
      // At 20:00, sinceMidnight is 72000 and untilMidnight 14400. Tomorrow at 9 gives 14400 +
      // 86400 + 32400 - 86400 = 46800, or 13 hours; today at 21 gives 75600 - 72000 = 3600.
      const int64_t delay = schedule.daysAfterToday > 0
                                ? untilMidnight + static_cast<int64_t>(schedule.daysAfterToday) * kDaySeconds + hour - kDaySeconds
                                : hour - sinceMidnight;
      // An hour already past today is not shown (it would wrap to a delay of about 136 years).
      if (delay <= 0) continue;
      // A temporary definition carries this schedule's delay, so the table entry keeps its own.
      LmNotificationInfo once;
      once.header = schedule.OverrideHeader.id.empty() ? definition.header : schedule.OverrideHeader;
      once.text = schedule.OverrideText.id.empty() ? definition.text : schedule.OverrideText;
      once.delaySeconds = static_cast<uint32_t>(std::min<int64_t>(delay, UINT32_MAX));
      once.priority = definition.priority;
      once.ifMatchDelayInSeconds = definition.ifMatchDelayInSeconds;
      ids.push_back(SheduleWithDelayIfMatch(key, once));
    }
  } else if (definition.delaySeconds != 0) {
    ids.push_back(SheduleWithDelayIfMatch(key, definition));
  }
  definition.id.clear();
  return ids;
}

// Looks for the first record with the same delay and lets priority decide. Say both have a table
// delay of 7200 and 3600 to give way: a new priority 2 against an old 1 stays at 7200 and moves
// the old one to 10800, while with equal priorities the new one goes to 10800.
std::string NotificationManager::SheduleWithDelayIfMatch(const std::string& key, const LmNotificationInfo& definition) {
  // Held in 64 bits so that adding the extra wait cannot wrap; it is cut to the 32-bit range only
  // at the call.
  int64_t delay = definition.delaySeconds;
  auto match = std::find_if(pushTimestamps_.begin(), pushTimestamps_.end(),
                            [&](const auto& record) { return record.second.startTimestamp == delay; });
  if (match != pushTimestamps_.end()) {
    auto other = config_.notificationMap.find(match->second.key);
    if (other != config_.notificationMap.end()) {
      if (other->second.priority < definition.priority) {
        // The earlier one gives way; its id stays in its key's pending list.
        const PushNotificationData moved = match->second;
        // The copy above is needed because the erase below invalidates `match`, while the key is
        // still used for the new id.
        adapter_->CancelNotification(match->first);
        pushTimestamps_.erase(match);
        const int64_t movedDelay = static_cast<int64_t>(other->second.delaySeconds) + other->second.ifMatchDelayInSeconds;
        const std::string id = adapter_->ScheduleNotification(Text(other->second.header), Text(other->second.text),
                                                              static_cast<uint32_t>(std::max<int64_t>(movedDelay, 0)));
        pendingNotificationsIds_[moved.key].push_back(id);
        pushTimestamps_.emplace_back(id, PushNotificationData(moved.key, id, movedDelay));
      } else {
        delay += definition.ifMatchDelayInSeconds;
      }
    }
  }
  const std::string id = adapter_->ScheduleNotification(Text(definition.header), Text(definition.text),
                                                        static_cast<uint32_t>(std::clamp<int64_t>(delay, 0, UINT32_MAX)));
  pendingNotificationsIds_[key].push_back(id);
  pushTimestamps_.emplace_back(id, PushNotificationData(key, id, definition.delaySeconds));
  Save();
  return id;
}

// Removing the delay record along with the id keeps a cancelled notification from pushing later
// ones aside. An empty id means nothing was scheduled, so it is not reported. A key with no entry
// returns without writing the preferences.
void NotificationManager::CancelNotification(const std::string& key) {
  auto it = pendingNotificationsIds_.find(key);
  if (it == pendingNotificationsIds_.end()) return;
  for (const std::string& id : it->second) {
    adapter_->CancelNotification(id);
    if (id.empty()) continue;
    Analytics::HACustomEvent discard("discardPushNotification");
    discard.AddParams("id", IdNumber(id));
    if (services_.send) services_.send(discard);
    std::erase_if(pushTimestamps_, [&](const auto& record) { return record.first == id; });
  }
  pendingNotificationsIds_.erase(it);
  Save();
}

void NotificationManager::CancelAllNotification() {
  // Clears only the manager's list and its saved text; the device is cleared by the adapter's own
  // CancelAllNotifications, which Init calls next.
  pendingNotificationsIds_.clear();
  Tillbrook::Game::Preferences::SetString(PREFS_KEY, "");
  Tillbrook::Game::Preferences::Save();
}

void NotificationManager::RemoveNotification(const std::string& id) {
  for (auto& [key, ids] : pendingNotificationsIds_) {
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) continue;
    // The erase is harmless to the loop because the method returns right after it. The adapter has
    // already cancelled the notification on the device.
    ids.erase(it);
    Save();
    return;
  }
}

void NotificationManager::OnApplicationQuit() {
  // A copy, because CreateNotification can append to sendOnQuitList_ and so invalidate a loop
  // running over it.
  const std::vector<std::string> keys = sendOnQuitList_;
  for (const auto& key : keys) CreateNotification(key, 0, false);
}

void NotificationManager::Save() const {
  // Starting from an object matters when no key is pending: a default value would be written as
  // null, which Init reports as unreadable.
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, ids] : pendingNotificationsIds_) json[key] = ids;
  Tillbrook::Game::Preferences::SetString(PREFS_KEY, json.dump(2));
  Tillbrook::Game::Preferences::Save();
}

}  // namespace Corvanta::Notifications
