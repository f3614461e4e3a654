#pragma once
// The player's bet, 1 to 3: it multiplies what a level costs and most of what it pays. Kept in the
// profile between rounds; changed only here (and dropped to 1 by the win dialog).
//
// It also runs the offer check: whether the player's coins and free rounds still pay for the next
// level at the chosen bet, reported to the offers as the entry points it reached.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/SaleRecords.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class IBetEffects;
class UserProfileData;

// What the offer check reads besides the profile, and where it hands the entry points it reached
// (with the player's count of completed levels).
struct BetOfferSources {
  std::function<int32_t()> levelPrice;
  std::function<void(const std::vector<EntryPoints>&, int32_t completedLevels)> trigger;
};

class BetManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr int32_t MIN_BET = 1;
  static constexpr int32_t MAX_BET = 3;
  static constexpr const char* BETS_HINT_POPUP = "BETS_HINT_POPUP";

  using ProfileSource = std::function<std::shared_ptr<UserProfileData>()>;

  // Wiring: the data module (a dependency) and where the profile comes from.
  void SetDataManager(Corvanta::Core::Structure::IAppModule* dataManager) { dataManager_ = dataManager; }
  void SetProfileSource(ProfileSource source) { profile_ = std::move(source); }
  // Where the bet hint shows: the active screen's effects (asked for when needed; none where no
  // screen shows the bet).
  void SetEffects(std::function<IBetEffects*()> effects) { effects_ = std::move(effects); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  // A saved bet below 1 becomes 1.
  Platform::Routine Init() override;

  // The profile's current bet; 1 without a profile.
  int32_t GetBet() const;
  bool IsBetHighest() const { return GetBet() == MAX_BET; }
  bool IsBetLowest() const { return GetBet() == MIN_BET; }
  // The bet moved by delta within 1..3 (saved); the hint when asked and the bet changed.
  void ChangeBet(int32_t delta, bool showPopup);
  // The next bet, 3 going back to 1; the hint whenever the bet changed.
  void RiseBetLooped();
  void DropBet();
  void ShowBetPopup(int32_t bet);

  void SetOfferSources(BetOfferSources sources) { offers_ = std::move(sources); }
  // The offer check: no free round and coins below the level price reach NotEnoughCoinsToPlayNextGame;
  // fewer free rounds than the bet and coins below the price of the rest reach NotEnoughCoinsForBet.
  // Whatever was reached goes to the trigger; the list is returned as well.
  std::vector<EntryPoints> OnUpdatedCoins();
  // The next level cannot be paid: no free round is left and the coins are below its price.
  static bool CannotPayNextLevel(const UserProfileData& profile, int64_t levelPrice);

  // Raised after every change request, also when the value did not change.
  Platform::Event<> BetChangeEvent;

  std::string ClassName() const override { return "BetManager"; }

 private:
  void SetBet(int32_t bet, bool showPopup);
  Corvanta::Core::Structure::IAppModule* dataManager_ = nullptr;
  ProfileSource profile_;
  std::function<IBetEffects*()> effects_;
  BetOfferSources offers_;
};

}  // namespace Tillbrook::Game
