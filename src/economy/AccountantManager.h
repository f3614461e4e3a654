#pragma once
// The only writer of the player's coin balance and free-helper counts. Every charge and reward
// goes through it with a signed amount and a source name; the balance is written into the profile
// (which saves itself at once), spending and extra-coin statistics are kept, views are told, and
// each change is reported to analytics. It also holds the coins a round has won but not yet
// confirmed (pending coins) and sends at most one coin-deficit report per session, re-armed by a
// purchase.
//
// Two guards the balance never goes without: a charge the balance cannot cover is refused (the
// balance stays, an error is logged; callers ask CheckChangeCoins first), and a credit that would
// overflow the balance stops at the largest balance. Free helpers are guarded the same way.
//
// Crediting coins (purchases, rewards, events): one call, with the source name the statistics and
// analytics go by; purchases use "Market_" followed by the product's id:
//   ledger.ChangeAmountCoins(coins, "Market_" + productId, true);
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/DataTypes.h"
#include "economy/Currency.h"
#include "platform/engine/Event.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
class HACustomEvent;
}  // namespace Corvanta::Analytics

namespace Tillbrook::Game {

class UserProfileData;

// What the round's coin flow asks of the ledger.
class IAccountCoinManager {
 public:
  virtual ~IAccountCoinManager() = default;
  virtual bool CheckChangeCoins(int32_t amount) const = 0;
  virtual Currency ChangeAmountCoins(int32_t amount, std::string_view source, bool updateCoinsView) = 0;
};

class AccountantManager : public Corvanta::Core::Structure::BaseAppModule, public IAccountCoinManager {
 public:
  // Views refresh to the change (none: refresh to the balance).
  Platform::Event<const Currency*> OnNeedUpdateCoinsView;
  Platform::Event<int32_t, const std::string&> OnCoinsWereChanged;
  Platform::Event<RewardTypes, int32_t, const std::string&> OnFreeHelpersWereChanged;

  // The player's profile; without one every booking is refused with an error in the log.
  void SetProfile(std::shared_ptr<UserProfileData> profile) { profile_ = std::move(profile); }
  // Or where to find it when a booking comes: the data module's profile is replaced when it loads.
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profileSource_ = std::move(source); }
  std::shared_ptr<UserProfileData> profile() const { return profileSource_ ? profileSource_() : profile_; }
  // Where "getCoins", "earnCurrency", "spendCurrency", "getBooster" and "deficit" go.
  void SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* analytics);

  bool CheckChangeCoins(int32_t amount) const override;
  Currency ChangeAmountCoins(int32_t amount, std::string_view source, bool updateCoinsView) override;

  // The data module, whose profile must be loaded before the ledger starts (its dependency).
  void SetDataManager(Corvanta::Core::Structure::IAppModule* dataManager) { dataManager_ = dataManager; }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;

  // Adds the amount (negative takes back) to the pending coins; books nothing.
  Currency KeepCoins(int32_t amount, std::string_view source);
  // Books the pending coins and clears them, in one write of the profile.
  void ApplyPendingCoins(std::string_view source);
  void DropPendingCoins();
  int32_t PendingCoins() const { return pendingCoins_; }
  void SetPendingCoins(int32_t value);
  // The round is won: from now until they are booked or dropped, the pending coins are kept in the
  // profile too, so that a process that ends before the booking loses none of them.
  void SecurePendingCoins();
  bool PendingCoinsSecured() const { return securePending_; }
  // Books the coins a won round left unbooked when the process ended (once; the start does it).
  // Answers the coins booked.
  int32_t BookUnbookedRoundCoins();
  static constexpr const char* kUnbookedRoundCoinsSource = "LevelBonus";
  // Books the catalog's opening balance a new player is still owed (the profile's
  // OpeningBalanceDue), once: afterwards the player holds coins and nothing is due. Run at start.
  int32_t BookOpeningBalance();
  static constexpr const char* kOpeningBalanceSource = "StartBalance";

  void UpdateCoinsView(const Currency* currency) { OnNeedUpdateCoinsView.Invoke(currency); }
  void ChangeFreeHelper(RewardTypes type, int32_t amount, std::string_view source);
  void TrackDeficit(std::string_view type, int32_t level);

  bool IsDeficitTrackingAvailable() const { return deficitTrackingIsAvailable_; }
  const std::string& CurrentDeficitReason() const { return currentReason_; }

  // Books what a won round left unbooked, marks the module initialized and finishes in the next
  // frame.
  Platform::Routine Init() override;
  std::string ClassName() const override { return "AccountantManager"; }

  static bool IsRewardSource(std::string_view source);
  static bool IsBonusSource(std::string_view source);

 private:
  void SendEvent(const Corvanta::Analytics::HACustomEvent& event) const;
  void CountExtraCoins(UserProfileData& profile, int32_t amount, std::string_view source);
  // The booking; `clearUnbooked`: the profile's unbooked round coins are cleared in the same write.
  Currency Book(int32_t amount, std::string_view source, bool updateCoinsView, bool clearUnbooked);
  void WriteUnbooked(int32_t value);

  std::shared_ptr<UserProfileData> profile_;
  std::function<std::shared_ptr<UserProfileData>()> profileSource_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  Corvanta::Core::Structure::IAppModule* dataManager_ = nullptr;
  int32_t pendingCoins_ = 0;
  bool securePending_ = false;
  bool deficitTrackingIsAvailable_ = true;
  std::string currentReason_ = "FirstInSession";
};

}  // namespace Tillbrook::Game
