#pragma once
// The slot machine's rules, apart from its reels on screen: the bet, the price of a spin and its
// payment, the outcome drawn from the spin table, where the three reels stop, the tournament points
// and the reward of a spin, and the reward left unpaid by a quit, shown and paid at the next opening.
//
// A spin costs the bet times ten slot currency. The player's very first spin pays the tutorial
// outcome; every later one draws from the table. A spin's points, its price, its reward as pending
// and its count are booked in one write as the spin starts; the reward itself is paid when the
// screen has shown it (GrantReward), and the same write clears the pending mark, so a quit in
// between pays it once, at the next opening, never twice. A coin reward pays the level's coin price
// rounded down to thousands (at least 1,000), times the bet.
//
// The bet button steps through the bets and wraps to the first; a bet the player cannot pay falls
// back to the first. When the player cannot pay the spin (or a raised bet), the first time in the
// process the sales are told; later the tournament's information shows and the game goes back to the
// map.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/SaleRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "events/slots/SlotsConfig.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class SlotsManager;
class SlotsUserData;

// What lasts for the process across the machine's openings.
struct SlotMachineSession {
  bool showSaleForFirstRestrictedSpin = false;
  // Per run id: the openings of the machine in which the player tried to spin.
  std::map<std::string, int32_t> screenEnters;
};

// What the machine reaches (the composition root gives the game's; tests their own).
struct SlotMachineServices {
  // The coin price of the player's current level (none: 0, so the coin base is 1,000).
  std::function<int32_t()> levelPrice;
  // The sales are told of an entry point: NotEnoughCoinsForTournamentBet when a spin or a bet cannot
  // be paid the first time, TournamentScreenSecondTime on the first spin of the second opening
  // (none: nobody is told).
  std::function<void(EntryPoints)> sale;
  // The player status's pending experience for a spin, "slotsSpin" times the bet (none: none).
  std::function<void(const std::string& key, int32_t multiplier)> addPendingXp;
  // The granters of the spins' rewards (none: the game's).
  std::optional<RewardServices> rewards;
  Platform::RandomGenerator* random = nullptr;  // none: the game's global source
  SlotMachineSession* session = nullptr;        // none: the machine's own, for one opening
};

// One spin as the screen shows it.
struct SlotSpinOutcome {
  int32_t points = 0;                // tournament points of the spin (already booked)
  std::optional<RewardData> reward;  // the reward the reels show and GrantReward pays
  std::array<std::string, 3> stops;  // the symbol each reel stops on, reel 1 first
  // The first two reels show the same symbol: the last reel spins longer.
  bool lastReelLonger = false;
  bool tutorial = false;
  // The reward of an earlier spin shown again (no points, nothing paid).
  bool replay = false;
};

// What the screen does when a spin or a bet cannot be paid.
enum class SlotNotEnoughReaction { None, SaleOffered, InfoAndBackToMap };

struct SlotSpinResult {
  bool paid = false;
  SlotSpinOutcome outcome;
  SlotNotEnoughReaction reaction = SlotNotEnoughReaction::None;
};

struct SlotBetChange {
  int32_t bet = 1;
  bool changed = false;  // the screen shows the bet's popup
  SlotNotEnoughReaction reaction = SlotNotEnoughReaction::None;
};

// Pays a spin's reward: slot currency into the run, points onto the board, anything else through the
// game's granters; the pending mark is cleared in the same write.
class SlotMachineRewardManager : public BaseRewardManager {
 public:
  SlotMachineRewardManager(std::weak_ptr<SlotsManager> manager, RewardServices services);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return "Tournament"; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  void SetRewards(std::vector<RewardData> rewards) { rewards_ = std::move(rewards); }
  // "SlotBoosterReward" for free helpers, "SlotCoinReward" for coins, none otherwise.
  static std::optional<std::string> GetLogEventByReward(const RewardData& reward);

 protected:
  void HandleReward(const RewardData& reward, const IRewardDropContainer* container, const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::weak_ptr<SlotsManager> manager_;
  std::vector<RewardData> rewards_;
};

class SlotMachine {
 public:
  static constexpr int32_t kBetCurrencyValue = 10;

  SlotMachine(std::weak_ptr<SlotsManager> manager, SlotMachineServices services);

  // The screen opens the machine: the first bet, the visit counted for the run. A reward of an
  // earlier spin still unpaid comes back to be shown and paid again.
  std::optional<SlotSpinOutcome> Open();
  // One spin (see the top of the file).
  SlotSpinResult Spin();
  // The bet button: the next bet within reach.
  SlotBetChange OnBetButtonClick();
  // The next bet without the restriction's reactions; true when the bet changed.
  bool TryUpdateBet();
  // The reels have stopped: a bet the player can no longer pay falls back to the first; true when
  // it did.
  bool OnReelsStopped();
  // The screen has shown the spin's reward: it is paid, once. `container` is where its flights
  // start (none: no flight). False when nothing was due.
  bool GrantReward(const IRewardDropContainer* container = nullptr);
  // The first paid spin of the run's second opening: the screen waits a moment and the sales are told.
  bool IsSecondVisitFirstSpin() const;

  int32_t CurrentBet() const { return currentBet_; }
  int32_t BetCurrencyValue() const { return kBetCurrencyValue * currentBet_; }
  bool HasEnoughCurrency() const;
  const std::vector<int32_t>& Bets() const { return betList_; }
  int32_t SpinNumbers() const { return spinNumbers_; }
  // The reward shown now and not paid yet (none once paid).
  const std::optional<SlotSpinOutcome>& Current() const { return current_; }
  // The symbols the reels carry.
  std::vector<std::string> Symbols() const;

  // Where the reels stop for an outcome: all three on the reward's symbol; for points only, three
  // different symbols drawn from `symbols`, or a pair when the outcome is worth 50 points, in a
  // shuffled order.
  static std::array<std::string, 3> ChooseReelStops(const SlotRewardItem& item, const std::optional<RewardData>& reward,
                                                    const std::vector<std::string>& symbols, Platform::RandomGenerator* random);
  // The coin base of a coin reward: the level price rounded down to thousands, at least 1,000.
  static int32_t CoinBase(int32_t levelPrice);

 private:
  SlotsUserData* Record() const;
  int32_t GetNextBet();
  bool TryRestrictBetValue(int32_t& value);
  SlotNotEnoughReaction NotEnoughCurrency();
  std::optional<RewardData> RewardOf(const SlotRewardItem& item, bool multiplyByBet) const;

  std::weak_ptr<SlotsManager> manager_;
  SlotMachineServices services_;
  SlotMachineSession ownSession_;
  std::vector<int32_t> betList_{1, 2, 3};
  int32_t currentBet_ = 1;
  int32_t currentBetIndex_ = 0;
  int32_t maxBet_ = 2;
  bool betWasRestricted_ = false;
  int32_t spinNumbers_ = 0;
  bool isEntersTracked_ = false;
  std::optional<SlotSpinOutcome> current_;
  std::unique_ptr<SlotMachineRewardManager> granter_;
};

}  // namespace Tillbrook::Game
