/*
 * Reports the device's push token and its notification permission as analytics events, and sets
 * the push-test group as a user property. Init sends a stored token first and then subscribes for
 * a new one; both paths end in SendToken, whose flag lets one token event through per object. The
 * test group is applied in Init and again on each remote configuration update.
 */
#include "services/PushMessages.h"

#include <charconv>
#include <exception>

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "platform/services/AppPlatform.h"
#include "services/RemoteConfig.h"

namespace Corvanta::Notifications {
namespace {
constexpr const char* kPushMessagesArea = "Push";
}

Platform::Routine FirebaseCloudMessageManager::Init() {
  // Set before the work below, so the module counts as initialized even when a token call throws.
  SetIsInitialized(true);
  const PushNotificationSettings settings = services_.settings ? services_.settings() : PushNotificationSettings{};
  auto sdk = services_.firebase && services_.firebase->IsAvailable() ? services_.firebase->sdk() : nullptr;
  if (settings.IsRemotePushNotificationEnabled) {
    try {
      const std::string stored = Tillbrook::Game::Preferences::GetString(kTokenKey, "");
      // Sending here sets isTokenSent_, so a token that arrives later in this run is stored for
      // the next start but not sent.
      if (!stored.empty()) SendToken(stored);
      if (sdk) {
        // The subscription may outlive this object. alive_ dies with it, so the callback tests the
        // weak pointer before it touches this.
        std::weak_ptr<int> alive = alive_;
        sdk->SubscribeTokenReceived([this, alive](const std::string& token) {
          if (!alive.expired()) OnTokenReceived(token);
        });
      }
    } catch (const std::exception& e) {
      ReportError(e.what());
    }
  }
  Analytics::HACustomEvent enabled("pushNotificationEnabled");
  enabled.AddParams("value", Analytics::AnalyticsValue(ArePushNotificationsAvailable()));
  if (services_.send) services_.send(enabled);
  ApplyTestGroup();
  if (services_.remoteConfig) update_ = services_.remoteConfig->OnUpdate.Subscribe([this] { ApplyTestGroup(); });
  co_return;
}

void FirebaseCloudMessageManager::OnTokenReceived(const std::string& token) {
  Tillbrook::Game::Preferences::SetString(kTokenKey, token);
  Tillbrook::Game::Preferences::Save();
  SendToken(token);
}

void FirebaseCloudMessageManager::SendToken(const std::string& token) {
  // An empty token leaves the flag unset, so a real one can still be sent later.
  if (isTokenSent_ || token.empty()) return;
  Analytics::HACustomEvent event("push_token");
  // A token of 163 characters gives 100 in push_token_0 and 63 in push_token_1; one of exactly 100
  // adds neither part.
  if (token.size() > kMaxParametrLength) {
    event.AddParams("push_token_0", token.substr(0, kMaxParametrLength));
    event.AddParams("push_token_1", token.substr(kMaxParametrLength));
  }
  event.AddParams("push_token", token);
  if (services_.send) services_.send(event);
  isTokenSent_ = true;
}

bool FirebaseCloudMessageManager::ArePushNotificationsAvailable() {
  auto sdk = services_.firebase ? services_.firebase->sdk() : nullptr;
  bool enabled = false;
  try {
    // No sdk and a throwing sdk both count as not enabled.
    enabled = sdk && sdk->AreNotificationsEnabled();
  } catch (const std::exception& e) {
    ReportError(e.what());
    enabled = false;
  }
  Platform::Log::Info(kPushMessagesArea, std::string("FCM:: ArePushNotificationsAvailable: ") + (enabled ? "True" : "False"));
  return enabled;
}

void FirebaseCloudMessageManager::RequestNotificationPermission() {
  auto sdk = services_.firebase ? services_.firebase->sdk() : nullptr;
  if (!sdk) return;
  sdk->RequestNotificationPermission([](Platform::AppServices::PermissionStatus status) {
    Platform::Log::Info(kPushMessagesArea,
                        std::string("FCM:: Push notification permission: ") + Platform::AppServices::StatusName(status));
  });
}

void FirebaseCloudMessageManager::ApplyTestGroup() {
  if (!services_.remoteConfig) return;
  auto sdk = services_.firebase && services_.firebase->IsAvailable() ? services_.firebase->sdk() : nullptr;
  for (const std::string& key : services_.remoteConfig->GetKeys(kTestPrefix)) {
    const std::string value = services_.remoteConfig->GetValue(key);
    int32_t n = 0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole text must be one number that fits: "2" passes, while "2x", " 2" and an empty value
    // are skipped and leave the property untouched.
    if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) continue;
    // 2 and above give "ngrow"; 1, 0 and negatives give "local". With several matching keys the
    // last valid one stands, since all set the same property.
    const std::string group = n > 1 ? "ngrow" : "local";
    if (sdk) sdk->SetUserProperty("ngrow_test_group", group);
    Platform::Log::Info(kPushMessagesArea, "#: SetUserProperty + " + group);
  }
}

void FirebaseCloudMessageManager::ReportError(const std::string& message) {
  Platform::Log::Error(kPushMessagesArea, message);
  if (services_.reportError) services_.reportError(message);
}

}  // namespace Corvanta::Notifications
