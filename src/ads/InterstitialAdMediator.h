#pragma once
// The one interstitial placement, owned by the ads module: between a round and the map, every few
// levels. The caller's next step always runs, exactly once: at once when no ad can be shown, else when
// the show ends, however it ends (succeeded, failed, or closed without either answer), so the way
// back to the map never waits for an ad that will not report.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/AdsSettingsConfig.h"
#include "ads/ConditionCheckers.h"
#include "ads/RewardedAdPlacement.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

// The rhythm of interstitials: none before `MinLevelForSessionThreshold` levels in this run of the
// game, then one every `LevelsBetweenAd` played levels counted from
// `MinLevelAndZeroAttemptPurchaseThreshold`. A rhythm below 1 never passes (the settings refuse it at
// load; this is the last guard against a division by zero).
class LevelInRowConditionChecker final : public Corvanta::Ads::ConditionCheckers::IConditionChecker {
 public:
  LevelInRowConditionChecker(AdsPlacementSettingsInterstitial settings, std::function<std::int32_t()> playedInSession,
                             std::function<std::int64_t()> totalPlayed)
      : settings_(std::move(settings)), playedInSession_(std::move(playedInSession)), totalPlayed_(std::move(totalPlayed)) {}
  bool Check() const override;
  static bool Allows(const AdsPlacementSettingsInterstitial& settings, std::int32_t playedInSession, std::int64_t totalPlayed);

 private:
  AdsPlacementSettingsInterstitial settings_;
  std::function<std::int32_t()> playedInSession_;
  std::function<std::int64_t()> totalPlayed_;
};

class InterstitialAdMediator final : public BaseAdMediator {
 public:
  static constexpr const char* kPlacementId = "Interstitial";
  std::string PlacementId() const override { return kPlacementId; }

  // The levels played since the game started (the map progress's count).
  void SetPlayedLevelsInSession(std::function<std::int32_t()> source) { playedInSession_ = std::move(source); }

  // Shows an interstitial when one may be shown; `finished` runs once in every case.
  void TryShowInterstitial(std::function<void()> finished);
  bool IsAvailable() const override;
  void TryWatch(std::function<void()> finished) override;
  bool HasPendingStep() const { return static_cast<bool>(finished_); }

  // A show started (nothing needs it; it is there for a feature that counts interstitials).
  Platform::Event<> OnAdWasShown;

 protected:
  void OnInit() override;
  void OnFail(const std::string& placement) override;
  void OnClosed() override;
  void OnClear() override;

 private:
  void RunFinished();
  std::function<std::int32_t()> playedInSession_;
  std::function<void()> finished_;
};

}  // namespace Tillbrook::Game
