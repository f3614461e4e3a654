#pragma once
// Push messages: the device's push token is kept and reported once per run, whether the device
// allows the game's notifications is reported, and the player is put into the push-test group the
// remote configuration names. The token is a secret of the device: it goes to analytics (and so to
// the game server) and nowhere else, never into a log line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"

namespace Platform::AppServices {
class LocalAppPlatform;
}
namespace Corvanta::Firebase {
class FirebaseManager;
class RemoteConfigManager;
}  // namespace Corvanta::Firebase

namespace Corvanta::Notifications {

// Shared with the local notifications.
struct PushNotificationSettings {
  bool IsLocalPushNotificationEnabled = true;
  bool IsRemotePushNotificationEnabled = true;
  std::vector<int32_t> AskDays;
};

class FirebaseCloudMessageManager final : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* kTokenKey = "FCM_TOKEN_KEY";
  static constexpr size_t kMaxParametrLength = 100;
  static constexpr const char* kTestPrefix = "ab_test_name_ngrow_notifications";

  struct Services {
    Corvanta::Firebase::FirebaseManager* firebase = nullptr;
    Corvanta::Firebase::RemoteConfigManager* remoteConfig = nullptr;
    std::function<PushNotificationSettings()> settings;
    std::function<void(const Analytics::HACustomEvent&)> send;
    // The error log (level "error", the message and where it came from).
    std::function<void(const std::string& message)> reportError;
  };
  void Configure(Services services) { services_ = std::move(services); }
  // The platform manager and the resource manager, in that order.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "FirebaseCloudMessageManager"; }
  Platform::Routine Init() override;

  void SendToken(const std::string& token);
  bool ArePushNotificationsAvailable();
  // The platform's permission prompt; the answer is logged when it comes.
  void RequestNotificationPermission();
  void ApplyTestGroup();
  // The waiting days of the notification ask (from the push settings).
  std::vector<int32_t> AskDays() const { return services_.settings ? services_.settings().AskDays : std::vector<int32_t>{}; }

 private:
  void OnTokenReceived(const std::string& token);
  void ReportError(const std::string& message);

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  bool isTokenSent_ = false;
  Platform::Subscription update_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Corvanta::Notifications
