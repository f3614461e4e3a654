#pragma once
// The hang guard around ad operations. Starting the ad service and showing an interstitial run
// native code that can freeze the application until the system kills it. Before such an operation
// its name goes into a small marker file, afterwards it comes out; a start that finds a name left
// (the last run died during that operation) keeps the service from starting in this run, or keeps
// interstitials off. The marker is then aged (the names acted on are taken out), so one hang costs
// one run without ads, never every later run.
//
// The marker: line 1 the names in progress separated by spaces, line 2 the UTC time of the last
// write in ISO-8601 ("2026-12-29T12:34:56Z"). It is rewritten from the ad service's threads too, so
// every rewrite runs under one lock.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "core/BaseAppModule.h"
#include "resources/BaseConfigAsset.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Corvanta::Ads {

class ANRDConfig : public Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(ANRDConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  bool IS_OVERRIDE_SAVED_ANR_DATA = false;
  std::int32_t OVERRIDE_ID = 0;
  // A left name counts only when the marker is older than this (seconds); below 0: at once.
  std::int32_t DISABLING_ADS_TIME = -1;
  bool ANRD_DISABLED = false;

  template <class V>
  void Fields(V& v) {
    TB_F(IS_OVERRIDE_SAVED_ANR_DATA);
    TB_F(OVERRIDE_ID);
    TB_F(DISABLING_ADS_TIME);
    TB_F(ANRD_DISABLED);
  }
};

class ANRDetectorManager final : public Core::Structure::BaseAppModule {
 public:
  static constexpr const char* DATA_PATH = "/ANRdata.txt";
  static constexpr const char* OVERRIDE_ANR_ID = "Override_ANR_id";

  struct Services {
    std::filesystem::path dataDir;
    std::function<std::shared_ptr<const ANRDConfig>()> config;  // none: the defaults
    std::function<void(const Analytics::HACustomEvent&)> send;
    std::function<std::int64_t()> nowSeconds;  // UTC; the device clock by default
  };

  std::string ClassName() const override { return "ANRDetectorManager"; }
  void Configure(Services services) { services_ = std::move(services); }
  void SetDependencies(std::vector<Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  void ResetForRestart() override;

  // Any thread. UNTRACKED and REWARDED are not written.
  void SetTrackingState(TrackingState state, bool isStart);
  // The application went to the background (a kill there is no hang) or came back.
  void OnPause(bool paused);

  bool IsAdsDisabled() const { return adsInitialisationDisabled_; }
  bool InterstitialDisabled() const { return interstitialDisabled_; }
  // Deletes the marker.
  void ClearTrackingState();
  std::filesystem::path MarkerPath() const;

  // The marker's time form, and its reading (none when the text is not one).
  static std::string FormatUtc(std::int64_t unixSeconds);
  static std::optional<std::int64_t> ParseUtc(const std::string& text);

 private:
  void Check(const ANRDConfig& config);
  void Save(TrackingState state, bool add);  // under the lock
  void SaveLine(const std::string& line1);   // under the lock
  std::vector<std::string> ReadLines() const;
  std::int64_t NowSeconds() const;
  void SendSegment(const char* name);

  Services services_;
  std::vector<Core::Structure::IAppModule*> dependencies_;
  std::vector<std::string> savedData_;
  bool adsInitialisationDisabled_ = false;
  bool interstitialDisabled_ = false;
  std::mutex mutex_;
  TrackingState lastAdded_ = TrackingState::UNTRACKED;
  TrackingState addBack_ = TrackingState::UNTRACKED;
};

}  // namespace Corvanta::Ads
