/*
 * Builds the notification module from the packaged table and a scheduler stored in the player's
 * data folder, and prepares the map's ask for permission. AddNotificationModule reads the table,
 * makes the scheduler and configures the component with both. The ask is a map feature whose
 * presenter gets the main action queue and callables that find the push module and the profile
 * when called. A registrar at the end lets the gift's notice pass through the map's effects queue.
 */
#include "app/NotificationWiring.h"

#include <sstream>

#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "map/MapScreenFeature.h"
#include "map/dailygift/ProgressiveDailyMapFeature.h"
#include "map/harvest/HarvestAction.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/storage/Files.h"
#include "resources/DataManager.h"
#include "services/NotificationManager.h"
#include "services/PushMessages.h"
#include "services/localization/LocalizationManager.h"
#include "ui/settings/AskNotification.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kNotificationWiringArea = "NotificationWiring";
}

// An empty folder gives an empty path; joining it with the name would instead point to a file in
// the working directory.
std::filesystem::path NotificationSchedulerFile(const std::filesystem::path& dataDir) {
  return dataDir.empty() ? std::filesystem::path() : dataDir / "device-notifications.json";
}

Corvanta::Notifications::NotificationManager* AddNotificationModule(
    Platform::SceneObject& root, const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  using namespace Corvanta::Notifications;
  // This default configuration stays in use when there is no assets folder, which logs nothing, or
  // when reading or parsing fails, which logs an error. The module is added in all these cases.
  NotificationConfig config;
  if (!assetsDir.empty()) {
    const auto file = assetsDir / "Resources" / "Notifications" / "NotificationConfig.json";
    auto text = Platform::ReadFile(file);
    // One string carries either failure: the reader's message if the file could not be read,
    // otherwise whatever Parse writes into it.
    std::string error = text ? std::string() : text.error;
    std::optional<NotificationConfig> parsed = text ? NotificationConfig::Parse(*text, &error) : std::nullopt;
    if (parsed)
      config = std::move(*parsed);
    else
      Platform::Log::Error(kNotificationWiringArea, "no notification table (" + error + "): no notification is scheduled");
  }
  // The scheduler, the manager and the adapter share this one clock, so their fire times are
  // measured against the same now.
  auto now = [] { return TimeManager::Now(); };
  auto scheduler = std::make_shared<Platform::Notifications::NotificationScheduler>(NotificationSchedulerFile(dataDir), now);
  NotificationManager::Services services;
  services.nowMs = now;
  services.localOffsetSeconds = [] { return TimeManager::Clock().LocalOffsetSeconds(); };
  // A key without a translation shows its own id instead of an empty text.
  services.translate = [](const LocalizationKey& key) { return Loc::Str(key).value_or(key.id); };
  // Copied and not moved, because the adapter's callable on the next line captures it as well.
  services.send = send;
  // The captured shared pointer keeps the scheduler alive for as long as an adapter may still be
  // made.
  services.makeAdapter = [scheduler, now, send] { return NotificationAdapterFactory::Create(scheduler, now, send); };
  auto* manager = root.AddComponent<NotificationManager>();
  // The configuration and services are moved in here, so neither may be used afterwards.
  manager->Configure(std::move(config), std::move(services));
  return manager;
}

// Opens its own scheduler on the same file, so it needs no running module. Each line holds id,
// fire time in milliseconds, status, title and text, separated by tabs.
std::string DescribeScheduledNotifications(const std::filesystem::path& dataDir) {
  const Platform::Notifications::NotificationScheduler scheduler(NotificationSchedulerFile(dataDir));
  std::ostringstream out;
  for (const auto& n : scheduler.List())
    out << n.id << "\t" << n.fireTimeMs << "\t" << Platform::Notifications::StatusName(scheduler.Status(n.id)) << "\t" << n.title
        << "\t" << n.text << "\n";
  return out.str();
}

namespace {

// Holds the ask's presenter for one visit and hands it to the map through Presenters.
class NotificationAskMapFeature : public MapScreenFeature {
 public:
  explicit NotificationAskMapFeature(ActionManager& queue) {
    AskNotificationServices s;
    // Captures nothing and searches anew at each call, so the callables below can copy it freely
    // and notice a push module that appears or goes later.
    auto push = [] {
      const auto modules = AppManager::GetInheritorsOf<Corvanta::Notifications::FirebaseCloudMessageManager>();
      return modules.empty() ? nullptr : modules.front();
    };
    // Without the push module the list of days is empty.
    s.askDays = [push] {
      auto* p = push();
      return p ? p->AskDays() : std::vector<int32_t>{};
    };
    // Null until both the data manager and a profile exist.
    s.record = []() -> std::shared_ptr<NotificationData> {
      const auto data = AppManager::GetInheritorsOf<DataManager>();
      const auto profile = data.empty() ? nullptr : data.front()->Profile();
      return profile ? profile->NotificationData : nullptr;
    };
    // Without the push module the device's answer is unknown: the ask is not made.
    s.notificationsAvailable = [push] {
      auto* p = push();
      return !p || p->ArePushNotificationsAvailable();
    };
    s.requestPermission = [push] {
      if (auto* p = push()) p->RequestNotificationPermission();
    };
    s.harvestCompleted = HarvestAction::HARVEST_ANIMATION_COMPLETED;
    // Must be the same name that kGiftShown registers below, or the notice played on the queue and
    // the one awaited here would differ.
    s.dailyGiftCompleted = ProgressiveDailyPresenter::DAILY_GIFT_PRESENTER_COMPLETED;
    s.actionClasses = {typeid(HarvestAction), typeid(FXAction)};
    presenter_ = std::make_shared<AskNotificationPresenter>(queue, std::move(s));
  }
  // The qualified call names this class's own version, the one a destructor would run anyway. If
  // the map has already called Destroy, the presenter is destroyed a second time, since the
  // pointer is not cleared, so its Destroy has to allow that.
  ~NotificationAskMapFeature() override { NotificationAskMapFeature::Destroy(); }
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override {
    if (!presenter_) return {};
    return {presenter_};
  }
  void Destroy() override {
    if (presenter_) presenter_->Destroy();
  }

 private:
  // Shared with whoever took it from Presenters, so it can outlive this feature, though already
  // destroyed by then.
  std::shared_ptr<AskNotificationPresenter> presenter_;
};

// The gift's notice plays as nothing on the map's effects queue: the ask listens for it.
const FXAnimationCreatorRegistrar kGiftShown(ProgressiveDailyPresenter::DAILY_GIFT_PRESENTER_COMPLETED,
                                             [](const BaseAction::ActionPtr&) -> AnimationPtr {
                                               // Each notice gets a new animation, and the action
                                               // itself is not read.
                                               return std::make_shared<DummyAnimation>();
                                             });

}  // namespace

// Gives null when there is no main queue, because the feature takes the queue by reference. The
// screen is not used.
std::shared_ptr<MapScreenFeature> MakeNotificationAskMapFeature(RadevoLevelMapScreen&) {
  ActionManager* queue = AppManager::mainActionManager.get();
  if (!queue) return nullptr;
  return std::make_shared<NotificationAskMapFeature>(*queue);
}

}  // namespace Tillbrook::Game
