#include "app/NotificationWiring.h"

#include <sstream>

#include "core/TimeManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/storage/Files.h"
#include "services/NotificationManager.h"
#include "services/localization/LocalizationManager.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "NotificationWiring";
}

std::filesystem::path NotificationSchedulerFile(const std::filesystem::path& dataDir) {
  return dataDir.empty() ? std::filesystem::path() : dataDir / "device-notifications.json";
}

Corvanta::Notifications::NotificationManager* AddNotificationModule(
    Platform::SceneObject& root, const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  using namespace Corvanta::Notifications;
  NotificationConfig config;
  if (!assetsDir.empty()) {
    const auto file = assetsDir / "Resources" / "Notifications" / "NotificationConfig.json";
    auto text = Platform::ReadFile(file);
    std::string error = text ? std::string() : text.error;
    std::optional<NotificationConfig> parsed = text ? NotificationConfig::Parse(*text, &error) : std::nullopt;
    if (parsed)
      config = std::move(*parsed);
    else
      Platform::Log::Error(kArea, "no notification table (" + error + "): no notification is scheduled");
  }
  auto now = [] { return TimeManager::Now(); };
  auto scheduler = std::make_shared<Platform::Notifications::NotificationScheduler>(NotificationSchedulerFile(dataDir), now);
  NotificationManager::Services services;
  services.nowMs = now;
  services.localOffsetSeconds = [] { return TimeManager::Clock().LocalOffsetSeconds(); };
  services.translate = [](const LocalizationKey& key) { return Loc::Str(key).value_or(key.id); };
  services.send = send;
  services.makeAdapter = [scheduler, now, send] { return NotificationAdapterFactory::Create(scheduler, now, send); };
  auto* manager = root.AddComponent<NotificationManager>();
  manager->Configure(std::move(config), std::move(services));
  return manager;
}

std::string DescribeScheduledNotifications(const std::filesystem::path& dataDir) {
  const Platform::Notifications::NotificationScheduler scheduler(NotificationSchedulerFile(dataDir));
  std::ostringstream out;
  for (const auto& n : scheduler.List())
    out << n.id << "\t" << n.fireTimeMs << "\t" << Platform::Notifications::StatusName(scheduler.Status(n.id)) << "\t" << n.title
        << "\t" << n.text << "\n";
  return out.str();
}

}  // namespace Tillbrook::Game
