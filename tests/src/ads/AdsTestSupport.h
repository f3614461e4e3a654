/*
 * Lets ad tests run the provider and its handlers against a scripted service while deciding
 * themselves when each answer takes effect. The service queues its answers, and PumpUntil runs
 * them one by one on the test's thread until a condition holds. Placements see the world through
 * the module interface, whose answers come straight from public fields, so a test changes the
 * clock, the settings or the active flag by assignment. What the code under test reports back,
 * such as watch events, errors and refusals, gathers in other fields for the test to check.
 */
#pragma once
// A rewarded-ads world without the application: the ad service's stand-in on its own thread, the
// provider and its handlers, the hand-over queue pumped by the test as the frame would, and a
// module face for the placements.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/IAdsModule.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "platform/services/AdMediation.h"
#include "services/analytics/AnalyticsEvent.h"

namespace AdsTest {

// Both level thresholds are zero, so in tests it is the views per period that limit the placement.
inline Tillbrook::Game::AdsSettingsConfig FreeGameSettings(int maxPerPeriod = 3, std::int64_t period = 86400) {
  Tillbrook::Game::AdsSettingsConfig c;
  Tillbrook::Game::AdsPlacementSettingsFreeRound s;
  s.PlacementId = "FreeGame";
  s.MinLevelThreshold = 0;
  s.MinLevelAndZeroAttemptPurchaseThreshold = 0;
  s.MaxViewPerPeriod = maxPerPeriod;
  s.PeriodOffset = period;
  c.settingsFreeRounds.push_back(s);
  return c;
}

// The provider is given raw pointers to `sdk` and `queue` and a callback that captures `this`, so
// a World must not be copied or moved while in use.
class World : public Corvanta::Ads::IAdsModule {
 public:
  explicit World(Platform::Ads::AdMediationScript script = Quick()) {
    sdk = std::make_shared<Platform::Ads::LocalAdMediation>(script);
    profile = std::make_shared<Tillbrook::Game::UserProfileData>();
    profile->InitDefaultValuesOnCreate();
    profile->InjectChildData();
    config = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(FreeGameSettings());
    Corvanta::Ads::HandlerServices hs;
    hs.sdk = sdk.get();
    hs.queue = &queue;
    hs.sendError = [this](int code, const std::string& d) { errors.push_back(std::to_string(code) + d); };
    provider = std::make_unique<Corvanta::Ads::IronSourceProvider>(hs, nullptr);
    provider->Init("0123abcde");
  }
  // The provider goes first because it points into the service and the queue. The service is then
  // released here, since by member order the queue would be destroyed before it, while its thread
  // could still be adding steps.
  ~World() override {
    provider.reset();
    sdk.reset();
  }
  // Delays of a few milliseconds keep a whole view far inside PumpUntil's two seconds.
  static Platform::Ads::AdMediationScript Quick() {
    Platform::Ads::AdMediationScript s;
    s.latencyMs = 5;
    s.adSeconds = 0.02f;
    return s;
  }

  // Frames until `done` or two seconds have passed; one hand-over step a frame.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      // Sleeps only when nothing was queued, so a backlog is worked off at full speed. An idle
      // pass still counts as a frame, and `frames` is never reset, so a condition on it counts
      // from the World's creation.
      if (!queue.DispatchOne()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++frames;
    }
    return true;
  }

  bool IsActive() const override { return active; }
  bool TryGetPlacementHandler(const Corvanta::Ads::PlacementId& p, Corvanta::Ads::IAdPlacementHandler*& h) override {
    // Without a provider or a handler `h` is set to null, never left as it was.
    h = provider ? provider->TryGetHandler(p) : nullptr;
    return h != nullptr;
  }
  std::shared_ptr<const Tillbrook::Game::AdsSettingsConfig> Config() const override { return config; }
  std::shared_ptr<Tillbrook::Game::UserProfileData> Profile() const override { return profile; }
  std::int64_t Now() const override { return nowMs; }
  void SendWatchEvent(const std::string& p, Corvanta::Ads::AdsWatchStatus s) override {
    // Any status other than Reward is written down as StartWatch.
    watchEvents.push_back(p + (s == Corvanta::Ads::AdsWatchStatus::Reward ? " Reward" : " StartWatch"));
  }
  void ShowUnavailable() override { ++unavailable; }
  bool InterstitialDisabled() const override { return interstitialDisabled; }

  std::shared_ptr<Platform::Ads::LocalAdMediation> sdk;
  Corvanta::Ads::HandOverQueue queue;
  std::unique_ptr<Corvanta::Ads::IronSourceProvider> provider;
  std::shared_ptr<Tillbrook::Game::UserProfileData> profile;
  // Points to const settings, so a test changes them by assigning a new object; whoever holds the
  // old pointer keeps the old settings.
  std::shared_ptr<const Tillbrook::Game::AdsSettingsConfig> config;
  bool active = true;
  bool interstitialDisabled = false;
  std::int64_t nowMs = 1'798'459'200'000;  // 2026-12-28 12:00 UTC
  std::vector<std::string> watchEvents;
  std::vector<std::string> errors;
  int unavailable = 0;
  int frames = 0;
};

}  // namespace AdsTest
