/*
 * Decides when the rating dialog may open, reading configuration, player and connection through
 * the callbacks given to Configure. Automatic offers and ShowFromMenu pass the full test in
 * IsAvailableToShow, which also fixes the run's day threshold, while IsAvailableForMenu applies a
 * lighter one. Without a configuration no offer is made.
 */
#include "services/AppRater.h"

#include <nlohmann/json.hpp>

namespace Corvanta::Rater {

Platform::Routine AppRaterManager::Init() {
  SetIsInitialized(true);
  co_return;
}

// Adds up the intervals from the first through the one at index `attempts`. With 3, 3, 3, 7, 7,
// 14, no asks give 3 and two asks give 9; seven asks give the whole sum, 37, plus one more 14, so
// 51.
int32_t AppRaterManager::DayThreshold(const std::vector<int32_t>& intervals, int32_t attempts) {
  if (intervals.empty()) return 0;
  const auto count = static_cast<int32_t>(intervals.size());
  int32_t days = 0;
  for (int32_t i = 0; i < count && attempts >= i; ++i) days += intervals[static_cast<size_t>(i)];
  if (attempts >= count) days += intervals.back() * (attempts - count);
  return days;
}

bool AppRaterManager::DialogAvailable() const {
  return services_.showDialog && services_.isAvailableDialog && services_.isAvailableDialog(kDialogName);
}

bool AppRaterManager::IsAvailableToShow() {
  const auto config = services_.config ? services_.config() : std::nullopt;
  const RaterPlayer p = services_.player ? services_.player() : RaterPlayer{};
  // Worked out once per run and then kept, so the attempt that Show adds does not move the
  // threshold until ResetRun or a new run.
  if (days_ < 1 && config) days_ = DayThreshold(config->dayIntervals, p.attempts);
  return config && RaterDays(p) >= days_ && services_.online && services_.online() && config->isFeatureAvailable &&
         !config->dayIntervals.empty() && DialogAvailable() && !p.rated && p.coins >= config->minAvailableCoins &&
         !wasShownEarlier_;
}

bool AppRaterManager::Show() {
  if (!IsAvailableToShow()) return false;
  // Set before the dialog opens, so a call made while it is opening finds the offer already used.
  wasShownEarlier_ = true;
  if (services_.setAttempts) services_.setAttempts(services_.player().attempts + 1);
  services_.showDialog(true, GetContext());
  return true;
}

bool AppRaterManager::ShowByVictoryChain(int32_t chainOfVictories) {
  const auto config = services_.config ? services_.config() : std::nullopt;
  return config && chainOfVictories >= config->lengthOfVictoryChain && Show();
}

// Uses up the run's offer but leaves the attempts alone, so the schedule does not advance.
bool AppRaterManager::ShowFromMenu() {
  if (!IsAvailableToShow()) return false;
  wasShownEarlier_ = true;
  services_.showDialog(false, GetContext());
  return true;
}

// Looks at neither coins, connection nor an earlier offer, and asks only for the first interval of
// days.
bool AppRaterManager::IsAvailableForMenu() const {
  const auto config = services_.config ? services_.config() : std::nullopt;
  const RaterPlayer p = services_.player ? services_.player() : RaterPlayer{};
  return !p.rated && config && config->isFeatureAvailable && !config->dayIntervals.empty() && DialogAvailable() &&
         RaterDays(p) >= config->dayIntervals.front();
}

std::string AppRaterManager::GetAppRaterURL() const {
  const auto config = services_.config ? services_.config() : std::nullopt;
  return config ? config->appRaterGooglePlayURL : std::string();
}

void AppRaterManager::OnGameRated() {
  if (services_.setRated) services_.setRated();
  OnRatedGame.Invoke();
}

// Every value is written as text, and "schedule" is "0" until IsAvailableToShow has worked out the
// threshold.
std::string AppRaterManager::GetContext() const {
  const RaterPlayer p = services_.player ? services_.player() : RaterPlayer{};
  nlohmann::ordered_json j;
  j["online"] = services_.online && services_.online() ? "True" : "False";
  j["coins"] = std::to_string(p.coins);
  j["schedule"] = std::to_string(days_);
  j["days"] = std::to_string(RaterDays(p));
  return j.dump();
}

}  // namespace Corvanta::Rater
