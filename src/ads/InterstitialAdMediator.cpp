#include "ads/InterstitialAdMediator.h"

#include <utility>

#include "ads/IAdsModule.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

bool LevelInRowConditionChecker::Allows(const AdsPlacementSettingsInterstitial& settings, std::int32_t playedInSession,
                                        std::int64_t totalPlayed) {
  if (settings.LevelsBetweenAd < 1) return false;
  if (playedInSession < settings.MinLevelForSessionThreshold) return false;
  // Truncating remainder: a negative difference that is a multiple passes too (the level condition
  // keeps such players out anyway).
  return (totalPlayed - settings.MinLevelAndZeroAttemptPurchaseThreshold) % settings.LevelsBetweenAd == 0;
}

bool LevelInRowConditionChecker::Check() const {
  return Allows(settings_, playedInSession_ ? playedInSession_() : 0, totalPlayed_ ? totalPlayed_() : 0);
}

void InterstitialAdMediator::OnInit() {
  BaseAdMediator::OnInit();
  if (!config_ || !module_) return;
  for (const AdsPlacementSettingsInterstitial& s : config_->settingsInterstitials)
    if (s.PlacementId == PlacementId()) {
      Corvanta::Ads::IAdsModule* module = module_;
      auto played = playedInSession_;
      conditionCheckers_.push_back(std::make_unique<LevelInRowConditionChecker>(
          s, [played]() -> std::int32_t { return played ? played() : 0; },
          [module]() -> std::int64_t {
            const auto profile = module->Profile();
            return profile ? profile->TotalPlayedLevelsAmount() : 0;
          }));
      return;
    }
}

bool InterstitialAdMediator::IsAvailable() const {
  if (module_ && module_->InterstitialDisabled()) return false;
  return BaseAdMediator::IsAvailable();
}

void InterstitialAdMediator::TryShowInterstitial(std::function<void()> finished) {
  if (IsAvailable())
    TryWatch(std::move(finished));
  else if (finished)
    finished();
}

void InterstitialAdMediator::TryWatch(std::function<void()> finished) {
  if (InProgress()) {
    // The show in progress keeps its own step (it runs when that show ends); this caller goes on.
    SetInProgress(false);
    if (finished) finished();
    return;
  }
  if (!handler_ || !handler_->IsAvailable().Value() || !CheckConditions() || (module_ && module_->InterstitialDisabled())) {
    if (finished) finished();
    return;
  }
  finished_ = std::move(finished);
  // In progress before the show starts: a handler may answer at once.
  SetInProgress(true);
  onSuccessCallback_ = [this] { RunFinished(); };
  if (!handler_->TryToWatchAd(PlacementId())) {
    SetInProgress(false);
    onSuccessCallback_ = nullptr;
    RunFinished();
    return;
  }
  OnAdWasShown.Invoke();
  if (module_) module_->SendWatchEvent(PlacementId(), Corvanta::Ads::AdsWatchStatus::StartWatch);
  StateChanged.Invoke(IsAvailable());
}

void InterstitialAdMediator::OnFail(const std::string& placement) {
  RunFinished();
  BaseAdMediator::OnFail(placement);
}

// A show that closes without having reported success or failure still lets the caller go on.
void InterstitialAdMediator::OnClosed() {
  if (finished_) Platform::Log::Info("ADS::", "the interstitial closed without a result; the flow goes on");
  onSuccessCallback_ = nullptr;
  RunFinished();
  BaseAdMediator::OnClosed();
}

void InterstitialAdMediator::OnClear() { finished_ = nullptr; }

void InterstitialAdMediator::RunFinished() {
  auto step = std::move(finished_);
  finished_ = nullptr;
  if (step) step();
}

}  // namespace Tillbrook::Game
