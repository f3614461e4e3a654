/*
 * Changes the player's coin balance and free helpers in the shared profile, then tells listeners
 * and analytics. Coin changes, whether direct, pending or recovered at start, all end in Book,
 * which checks the charge, updates the record, notifies once and then raises the events. Coins of
 * a round can wait in pendingCoins_ through KeepCoins or SetPendingCoins; after SecurePendingCoins
 * their amount is mirrored in the profile, so Init can book them if the game closed first.
 * ApplyPendingCoins or DropPendingCoins ends that waiting state. A booking from a Market source
 * also arms one TrackDeficit report.
 */
#include "economy/AccountantManager.h"

#include <algorithm>
#include <array>

#include "data/UserProfileData.h"
#include "economy/ProgressivePriceCounter.h"
#include "platform/engine/Log.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "AccountantManager:";

// Negative changes under these do not count as spending.
constexpr std::array<std::string_view, 14> kRewardSources = {"AdvertisementLootbox",
                                                             "AdvertisementWheel",
                                                             "AdminReward",
                                                             "WheelOfFortune",
                                                             "SlotCoinReward",
                                                             "AdvertisementHarvest",
                                                             "AdvertisementBonus",
                                                             "AdvertisementFreeGame",
                                                             "Market",
                                                             "DailyBonus",
                                                             "Market_PaidWheelOfFortune",
                                                             "ExchangeVipPoints",
                                                             "Harvest",
                                                             "ExchangeVipStatus"};
// Bonus coins count as extra coins within the day's limit.
constexpr std::array<std::string_view, 13> kBonusSources = {
    "AdvertisementLootbox", "AdvertisementWheel",        "AdminReward",           "SlotCoinReward",
    "AdvertisementHarvest", "AdvertisementBonus",        "AdvertisementFreeGame", "GladeMiddleReward",
    "DailyBonus",           "Market_PaidWheelOfFortune", "ExchangeVipPoints",     "Harvest",
    "ExchangeVipStatus"};

// Substring match, so "Market" is found in "Market_PaidWheelOfFortune" too, while the two source
// lists are compared by the whole name.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The sum must already be 64-bit when it arrives: 2147483600 + 100 gives 2147483700 and is held at
// 2147483647, where 32-bit addition would have overflowed before the clamp.
int32_t Saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

bool AccountantManager::IsRewardSource(std::string_view source) {
  return std::find(kRewardSources.begin(), kRewardSources.end(), source) != kRewardSources.end();
}

bool AccountantManager::IsBonusSource(std::string_view source) {
  return std::find(kBonusSources.begin(), kBonusSources.end(), source) != kBonusSources.end();
}

// Passing null leaves an empty handle, which turns sending off.
void AccountantManager::SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ =
      analytics ? Platform::SceneObject::HandleOf(analytics) : Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>();
}

// With no manager behind the handle the event is dropped, so the booking code can send without
// checking.
void AccountantManager::SendEvent(const Corvanta::Analytics::HACustomEvent& event) const {
  if (auto* analytics = analytics_.get()) analytics->Send(event);
}

std::vector<Corvanta::Core::Structure::IAppModule*> AccountantManager::dependencies() const {
  if (dataManager_) return {dataManager_};
  return {};
}

// Both bookings come before the initialized flag, so code that waits for it finds the opening
// balance and recovered round coins already in place. Without a profile both steps do nothing and
// the flag is still set.
Platform::Routine AccountantManager::Init() {
  BookOpeningBalance();
  BookUnbookedRoundCoins();
  SetIsInitialized(true);
  co_await Platform::NextFrame{};
}

// A change that leaves exactly zero passes: with 50 coins, -50 is accepted and -51 is not. Without
// a profile the answer is false even for a gain.
bool AccountantManager::CheckChangeCoins(int32_t amount) const {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (!profileNow) return false;
  return int64_t(profileNow->coins) + amount >= 0;
}

// Splits a bonus at the day's limit. With a limit of 100 and 80 already earned, a bonus of 50 adds
// 20 to extraCoins and 30 to additionalCoins; once the limit is reached, the whole amount goes to
// additionalCoins. Nothing is notified here, because Book does that after the call.
void AccountantManager::CountExtraCoins(UserProfileData& profile, int32_t amount, std::string_view source) {
  if (IsBonusSource(source)) {
    auto day = profile.GetLastEarnCoinsPerDay();
    const int64_t limit = day.limit;
    const int64_t before = day.coins;
    day.coins += amount;
    // The day record was changed as a local, so it has to be stored back for the next bonus to
    // start from the raised count.
    profile.lastEarnCoinsPerDay = day;
    int64_t extra;
    if (before >= limit)
      extra = 0;
    else if (before + amount > limit)
      extra = limit - before;
    else
      extra = amount;
    profile.extraCoins += double(extra);
    profile.additionalCoins += double(std::max<int64_t>(0, int64_t(amount) - std::max<int64_t>(0, limit - before)));
  }
  // The day's limit plays no part here; the full amount is added.
  if (Contains(source, "Market")) profile.extraCoins += double(amount);
}

Currency AccountantManager::ChangeAmountCoins(int32_t amount, std::string_view source, bool updateCoinsView) {
  return Book(amount, source, updateCoinsView, false);
}

// A missing profile yields an empty Currency, a refused charge one with equal old and new values.
// In both cases no listener or analytics event runs.
Currency AccountantManager::Book(int32_t amount, std::string_view source, bool updateCoinsView, bool clearUnbooked) {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (!profileNow) {
    Platform::Log::Error(kArea,
                         "no player profile; " + std::to_string(amount) + " coins from " + std::string(source) + " not booked");
    return Currency();
  }
  UserProfileData& profile = *profileNow;
  const int32_t before = profile.coins;
  // A charge the balance cannot cover is a caller that skipped CheckChangeCoins: refused, so the
  // balance never goes below zero.
  if (amount < 0 && int64_t(before) + amount < 0) {
    Platform::Log::Error(kArea, "a charge of " + std::to_string(-int64_t(amount)) + " coins from " + std::string(source) +
                                    " exceeds the balance of " + std::to_string(before) + "; refused");
    // ApplyPendingCoins has already emptied pendingCoins_ by now, so the stored amount must go as
    // well, or the next Init would book it.
    if (clearUnbooked && profile.unbookedRoundCoins != 0) WriteUnbooked(0);
    return Currency(before, before);
  }
  // Placed after the refusal, so a rejected charge does not arm deficit tracking.
  if (Contains(source, "Market")) {
    deficitTrackingIsAvailable_ = true;
    currentReason_ = "FirstAfterPurchase";
  }
  const Currency result(before, Saturated(int64_t(before) + amount));
  if (amount > 0 && result.GetDiff() != amount)
    Platform::Log::Error(kArea, std::to_string(amount) + " coins from " + std::string(source) +
                                    " would overflow the balance; it stops at " + std::to_string(result.NewValue));
  profile.coins = result.NewValue;
  // Cleared together with the balance change, ahead of the single Notify. Written separately, a
  // record could hold both the paid coins and the unbooked amount, and Init would pay them twice.
  if (clearUnbooked) profile.unbookedRoundCoins = 0;
  // The amount is negative, so this total runs downward: charges of 30 and 20 leave it at -50.
  if (amount < 0 && !IsRewardSource(source)) profile.spentCoinsInTotal += double(amount);
  CountExtraCoins(profile, amount, source);
  profile.Notify();  // one write of the whole record

  const std::string from(source);
  // The pointer refers to a local, so a listener must not keep it after the call.
  if (updateCoinsView) OnNeedUpdateCoinsView.Invoke(&result);
  OnCoinsWereChanged.Invoke(amount, from);
  // A zero change still clears the unbooked amount and reaches the listeners above, but sends no
  // analytics.
  if (amount == 0) return result;

  Corvanta::Analytics::HACustomEvent getCoins("getCoins");
  getCoins.AddParams("amount", amount);
  getCoins.AddParams("from", from);
  SendEvent(getCoins);
  if (amount < 0) {
    Corvanta::Analytics::HACustomEvent spend("spendCurrency");
    // Widened before negation, since the lowest int32 value has no positive counterpart in 32
    // bits.
    spend.AddParams("value", -int64_t(amount));
    spend.AddParams("item_name", from);
    spend.AddParams("virtual_currency_name", "Coins");
    SendEvent(spend);
  } else {
    Corvanta::Analytics::HACustomEvent earn("earnCurrency");
    earn.AddParams("virtual_currency_name", "Coins");
    SendEvent(earn);
  }
  return result;
}

// An unchanged value returns early, which spares a needless Notify.
void AccountantManager::WriteUnbooked(int32_t value) {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (!profileNow || profileNow->unbookedRoundCoins == value) return;
  profileNow->unbookedRoundCoins = value;
  profileNow->Notify();
}

// The running sum may go below zero, but the stored copy may not: 30 pending and a change of -50
// leave -20 in memory and 0 in the profile. The balance itself stays untouched until
// ApplyPendingCoins.
Currency AccountantManager::KeepCoins(int32_t amount, std::string_view) {
  const Currency change(pendingCoins_, Saturated(int64_t(pendingCoins_) + amount));
  pendingCoins_ = change.NewValue;
  if (securePending_) WriteUnbooked(std::max(0, pendingCoins_));
  return change;
}

void AccountantManager::SetPendingCoins(int32_t value) {
  pendingCoins_ = value;
  if (securePending_) WriteUnbooked(std::max(0, pendingCoins_));
}

// From here on KeepCoins and SetPendingCoins also update the profile, until the pending coins are
// applied or dropped.
void AccountantManager::SecurePendingCoins() {
  securePending_ = true;
  WriteUnbooked(std::max(0, pendingCoins_));
}

void AccountantManager::ApplyPendingCoins(std::string_view source) {
  const int32_t pending = pendingCoins_;
  const bool secured = securePending_;
  // Cleared first: a listener of the booking that asks for the pending coins must not see them
  // as still waiting.
  pendingCoins_ = 0;
  securePending_ = false;
  // The flag saved above tells Book to remove the stored copy in the same write that pays the
  // coins.
  Book(pending, source, false, secured);
}

void AccountantManager::DropPendingCoins() {
  pendingCoins_ = 0;
  securePending_ = false;
  WriteUnbooked(0);
}

// Returns the coins really added, which is 0 when nothing is due.
int32_t AccountantManager::BookOpeningBalance() {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (!profileNow) return 0;
  const int32_t due = profileNow->OpeningBalanceDue();
  if (due <= 0) return 0;
  return Book(due, kOpeningBalanceSource, false, false).GetDiff();
}

// Picks up an amount that was secured but neither applied nor dropped. It reads only the profile,
// as pendingCoins_ does not survive a restart.
int32_t AccountantManager::BookUnbookedRoundCoins() {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (!profileNow || profileNow->unbookedRoundCoins == 0) return 0;
  const int32_t unbooked = profileNow->unbookedRoundCoins;
  if (unbooked < 0) {
    Platform::Log::Error(kArea, "the stored unbooked round coins are negative (" + std::to_string(unbooked) + "); dropped");
    WriteUnbooked(0);
    return 0;
  }
  Platform::Log::Info(kArea,
                      std::to_string(unbooked) + " coins of a won round were not booked before the game closed; booked now");
  return Book(unbooked, kUnbookedRoundCoinsSource, false, true).GetDiff();
}

// A zero amount returns silently, even without a profile. The refusal check applies only when a
// helper entry exists for the type; a refused change raises no event.
void AccountantManager::ChangeFreeHelper(RewardTypes type, int32_t amount, std::string_view source) {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (amount == 0) return;
  if (!profileNow) {
    Platform::Log::Error(kArea, "no player profile; free helper change not booked");
    return;
  }
  // As with coins: a caller that takes more free helpers than the player owns is refused.
  if (const FreeHelper* helper = FreeHelperOf(*profileNow, type); helper && amount < 0 && int64_t(helper->value) + amount < 0) {
    Platform::Log::Error(kArea, "taking " + std::to_string(-int64_t(amount)) + " " + std::string(RewardTypeName(type)) +
                                    " from " + std::string(source) + " exceeds the " + std::to_string(helper->value) +
                                    " owned; refused");
    return;
  }
  if (profileNow->FreeHelpers)
    profileNow->FreeHelpers->ChangeValue(type, amount);
  else
    profileNow->Notify();
  const std::string from(source);
  OnFreeHelpersWereChanged.Invoke(type, amount, from);
  Corvanta::Analytics::HACustomEvent event("getBooster");
  event.AddParams("type", std::string(RewardTypeName(type)));
  event.AddParams("amount", amount);
  event.AddParams("from", from);
  SendEvent(event);
}

// Reports at most once per arming, with the latest reason set by Book.
void AccountantManager::TrackDeficit(std::string_view type, int32_t level) {
  const std::shared_ptr<UserProfileData> profileNow = this->profile();
  if (!deficitTrackingIsAvailable_ || !profileNow) return;
  // Raised before the event is built, so a counter of 4 is reported as id 5.
  profileNow->SetDeficitCounter(profileNow->deficitCounter + 1);
  Corvanta::Analytics::HACustomEvent event("deficit");
  event.AddParams("id", profileNow->deficitCounter);
  event.AddParams("coins", profileNow->coins);
  event.AddParams("type", std::string(type));
  event.AddParams("level", level);
  event.AddParams("reason", currentReason_);
  SendEvent(event);
  // The next report has to wait for another Market booking.
  deficitTrackingIsAvailable_ = false;
}

}  // namespace Tillbrook::Game
