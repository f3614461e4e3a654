#pragma once
// The mobile platform's app services as the game uses them (their dependency check, analytics with
// user properties, crash reports' user id, installations, remote configuration and push messaging),
// and our stand-in for them.
//
// The stand-in's remote configuration serves the values of a local JSON file of our own (an object
// of key to text, or to any JSON, which is served as its text) as the platform's server would. It
// keeps what it fetched and what was activated in a file of the player's data folder, as the
// platform's library keeps them on a phone: activated values serve the next start, and a fetch
// within the cache's age answers from what was fetched without asking the server. Every answer
// comes on the main thread after its delay, as the real continuations do.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/StandIn.h"

namespace Platform::AppServices {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* StatusName(DependencyStatus status);

enum class FetchStatus { Success, Failure, Pending };
const char* StatusName(FetchStatus status);

enum class PermissionStatus { NotRequested, Allowed, Denied, DeniedAndDontAskAgain };
const char* StatusName(PermissionStatus status);

struct PlatformScript {
  DependencyStatus dependencies = DependencyStatus::Available;
  int checkDelayMs = 0;
  // The remote server's values; none named: a server with no values set. A file that cannot be
  // read (or is no JSON object) is a failed fetch.
  std::filesystem::path remoteValuesFile;
  // A fetch that is told to fail, or to be still running when its task is looked at.
  std::optional<FetchStatus> fetchOutcome;
  int fetchDelayMs = 0;
  // The push token the messaging service hands out after its delay; empty: none.
  std::string pushToken;
  int tokenDelayMs = 0;
  bool notificationsEnabled = true;
  bool notificationsQueryFails = false;
  PermissionStatus permissionAnswer = PermissionStatus::Allowed;
};

class LocalAppPlatform final : public Services::StandInService {
 public:
  // `dataFile`: where fetched and activated values are kept (none: in memory); `now` in Unix ms.
  LocalAppPlatform(PlatformScript script, std::filesystem::path dataFile, std::function<int64_t()> now);
  PlatformScript& script() { return script_; }

  // Dependencies.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  void SetLogLevelDebug();

  // Analytics and crash reports.
  void SetAnalyticsCollectionEnabled(bool enabled);
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetUserId(const std::string& id);
  void SetSessionTimeoutMinutes(int minutes);
  void LogEvent(const std::string& name, const Services::ParamMap& parameters);
  void SetCrashlyticsUserId(const std::string& id);
  struct LoggedEvent {
    std::string name;
    Services::ParamMap parameters;
  };
  const std::vector<LoggedEvent>& events() const { return events_; }
  const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
  const std::string& userId() const { return userId_; }
  std::optional<bool> collectionEnabled() const { return collection_; }

  // Installations: a token, made fresh when asked to.
  void GetInstallationsToken(bool forceRefresh, std::function<void(const std::string&)> done);

  // Remote configuration.
  void SetDefaults(std::map<std::string, std::string> defaults);
  // `completed` false: the task had not finished when its continuation ran.
  void FetchAsync(int64_t cacheExpirationMs, std::function<void(bool completed, FetchStatus last)> done);
  void ActivateAsync(std::function<void()> done);
  // The activated value, else the default; nothing when the key has neither.
  std::optional<std::string> GetValue(const std::string& key) const;
  std::vector<std::string> GetKeysByPrefix(const std::string& prefix) const;
  int serverReads() const { return serverReads_; }

  // Messaging.
  void SubscribeTokenReceived(std::function<void(const std::string&)> handler);
  // Throws std::runtime_error when told to fail, as the platform's call may.
  bool AreNotificationsEnabled();
  void RequestNotificationPermission(std::function<void(PermissionStatus)> done);
  // Hands out a new token now (developer tools, tests).
  void ReceiveToken(const std::string& token);

 private:
  void Load();
  void Store() const;

  PlatformScript script_;
  std::filesystem::path file_;
  std::function<int64_t()> now_;
  std::optional<bool> collection_;
  std::map<std::string, std::string> userProperties_;
  std::string userId_;
  std::vector<LoggedEvent> events_;
  int tokenCount_ = 0;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> activated_;
  int64_t fetchedAtMs_ = 0;
  int serverReads_ = 0;
  std::vector<std::function<void(const std::string&)>> tokenHandlers_;
};

}  // namespace Platform::AppServices
