#pragma once
// The app rater: it asks a player who plays often and is doing well to rate the game in the store.
// When rests on the days played (counted from when the rater arrived for the player), a schedule
// of growing intervals between asks, the coin balance, a server connection and runs of won levels.
// One offer per run at most; a player who went to the store page is never asked again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Rater {

struct AppRaterConfig {
  bool isFeatureAvailable = true;
  std::vector<int32_t> dayIntervals{3, 3, 3, 7, 7, 14};
  int32_t minAvailableCoins = 5000;
  int32_t daysForStartAppRater = 3;
  int32_t lengthOfVictoryChain = 2;
  std::string appRaterAppleStoreURL;
  std::string appRaterGooglePlayURL;
};

// What the rater reads and writes of the player.
struct RaterPlayer {
  int32_t playedDays = 0;
  int32_t diffDays = 0;  // DiffNumberDaysForOldUsersHaventSeenAppRater
  int64_t coins = 0;
  int32_t attempts = 0;  // NumberAttemptsToRateGame
  bool rated = false;    // SuccessfullyRateGame
};

class AppRaterManager final : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* kDialogName = "AppRaterDialog";

  struct Services {
    std::function<std::optional<AppRaterConfig>()> config;
    std::function<RaterPlayer()> player;
    std::function<void(int32_t attempts)> setAttempts;
    std::function<void()> setRated;
    std::function<bool()> online;
    // Whether the dialog can be made, and showing it (auto-open, context); none: no dialog.
    std::function<bool(const std::string&)> isAvailableDialog;
    std::function<void(bool autoOpen, const std::string& context)> showDialog;
  };
  void Configure(Services services) { services_ = std::move(services); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "AppRaterManager"; }
  Platform::Routine Init() override;

  // The threshold of the ask after `attempts` asks.
  static int32_t DayThreshold(const std::vector<int32_t>& intervals, int32_t attempts);

  bool IsAvailableToShow();
  bool Show();
  bool ShowByVictoryChain(int32_t chainOfVictories);
  bool ShowFromMenu();
  bool IsAvailableForMenu() const;
  // The settings' rate button shows the dialog without the automatic test; it counts as this
  // run's offer all the same.
  void MarkShownInThisRun() { wasShownEarlier_ = true; }
  // The store page the dialog's store button opens (the empty text without a configuration).
  std::string GetAppRaterURL() const;
  void OnGameRated();
  std::string GetContext() const;
  // The threshold of this run (0 until first needed).
  int32_t days() const { return days_; }
  bool wasShownEarlier() const { return wasShownEarlier_; }
  Platform::Event<> OnRatedGame;
  // Per run; tests start a new run.
  void ResetRun() {
    days_ = 0;
    wasShownEarlier_ = false;
  }

 private:
  int32_t RaterDays(const RaterPlayer& p) const { return p.playedDays - p.diffDays; }
  bool DialogAvailable() const;

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  bool wasShownEarlier_ = false;
  int32_t days_ = 0;
};

}  // namespace Corvanta::Rater
