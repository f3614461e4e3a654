#pragma once
// The start-up summary module. The last summary is kept in the preferences
// ("SUMMARY_CACHE_PREFS_KEY") so that cohorts are known at once, even offline; a fresh one is
// asked for at start when online, and later, while none has come, when the connection is gained.
// The server's cohorts win over cached ones; cached ones fill the gaps.
//
// The start never waits on a server that does not answer: after kStartWaitSeconds the module
// finishes with the cached summary, and a reply that comes later is still taken. An unreadable
// reply is a failed request and keeps the cache.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "server/ServerRequest.h"
#include "services/summary/LMSummary.h"

namespace Tillbrook::Game {
class ServerConnectionModule;
}

namespace Corvanta::Core::Summary {

struct SummaryRequestData {
  int64_t clientTime = 0;
  std::optional<std::string> mediaSource;
  std::optional<std::string> campaignId;
  std::string socialId;
  int64_t sessionNumber = 1;
};

// The reply: the summary read from it, and its "actions" as they came (the presents, messages and
// cloud copy among them), both from one reading of the text.
struct SummaryResponse {
  LMSummary summary;
  nlohmann::json actions;
  // False when the text is not a summary.
  static bool FromText(const std::string& text, SummaryResponse& out);
};

class SummaryRequest : public Tillbrook::Game::BaseServerRequest<SummaryResponse> {
 public:
  explicit SummaryRequest(SummaryRequestData data) : data_(std::move(data)) {}
  Tillbrook::Game::RequestType Type() const override { return Tillbrook::Game::RequestType::summary; }
  void WriteBody(nlohmann::json& body) const override;

 protected:
  bool Parse(const std::string& text, SummaryResponse& out) const override;

 private:
  SummaryRequestData data_;
};

class BundlesSummaryManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* SUMMARY_CACHE_PREFS_KEY = "SUMMARY_CACHE_PREFS_KEY";
  static constexpr const char* Present = "Present";
  static constexpr const char* SupportMessage = "SupportMessage";
  static constexpr const char* ClientVersions = "ClientVersions";
  static constexpr const char* CloudSave = "CloudSave";
  static constexpr const char* AB_TEST_NAME_PREFIX = "ab_test_name_";
  static constexpr float kStartWaitSeconds = 10;
  void SetStartWaitSeconds(float seconds) { startWaitSeconds_ = seconds; }

  void SetServerStarter(Tillbrook::Game::ServerConnectionModule* starter);
  // The saved play session's index (the session number sent is one more), or nothing.
  void SetSessionIndex(std::function<std::optional<int64_t>()> index) { sessionIndex_ = std::move(index); }

  // The remote configuration (the composition root, once it exists): the cohorts it names (keys
  // "ab_test_name_..." with a whole number) fill the summary's gaps at start and at every update.
  struct RemoteConfiguration {
    std::function<std::vector<std::string>(const std::string& prefix)> keys;
    std::function<std::string(const std::string& key)> value;
    Platform::Event<>* updated = nullptr;
  };
  void SetRemoteConfiguration(RemoteConfiguration remote);
  // The attribution's conversion data as it arrives: while no fresh summary has come, the summary
  // is asked for again, with the attribution now stored.
  void SetConversionDataEvent(Platform::Event<const std::string&>* received);
  // Whether the support desk's addresses are the maker's own support page (a device in Russian, or
  // the card-payment store).
  void SetMakersSupportPage(std::function<bool()> makersPage) { makersSupportPage_ = std::move(makersPage); }
  // Adds the remote configuration's cohorts the summary lacks (never over one it has); the cache is
  // written.
  void MergeRemoteCohorts();

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  void OnDestroy() override;

  // The group of a cohort; 0 (the control group) when unknown.
  int32_t GetCohort(const std::string& name) const;
  const LMSummary& Summary() const { return summary_; }
  bool SummaryReceived() const { return summaryReceived_; }
  // Writes the cache now.
  void SaveCachedSummary();
  // The friends the server counts under the player's key, asked afresh (the invite event); the
  // cache is written.
  void SetViralFriendsAmount(int32_t friends);
  // The cloud copy the last summary brought (null when none), handed over once: the summary no
  // longer holds it.
  nlohmann::json TakeUserProgress();
  // Cohorts from elsewhere (a device link's reply) over the summary's: an existing name takes the
  // new group, a missing one is added; the cache is written.
  void MergeAbTests(const std::map<std::string, int32_t>& tests);
  // Takes a fresh summary (the reply of the summary request, read off the main thread), or its
  // text (read here).
  void HandleSummaryActions(SummaryResponse reply);
  void HandleSummaryActions(const std::string& text);

  Platform::Event<> SummaryReceivedEvent;

  std::string ClassName() const override { return "BundlesSummaryManager"; }

 private:
  void LoadCache();
  void LogCohorts(const char* title) const;
  Platform::Routine RequestSummary();

  Platform::Handle<Tillbrook::Game::ServerConnectionModule> starter_;
  std::function<std::optional<int64_t>()> sessionIndex_;
  LMSummary summary_;
  bool summaryReceived_ = false;
  bool loaded_ = false;
  int requesting_ = 0;  // request routines running (the start's and the attribution's may overlap)
  int64_t sessionId_ = 1;
  float startWaitSeconds_ = kStartWaitSeconds;
  Platform::Subscription connection_;
  RemoteConfiguration remote_;
  Platform::Subscription remoteUpdated_;
  Platform::Subscription conversion_;
  std::function<bool()> makersSupportPage_;
};

}  // namespace Corvanta::Core::Summary
