#pragma once
// The developer page over the coin slots (developer builds only): the reward every spin pays picked
// from the pay table (the jackpot's row guarantees the jackpot), the auto-spin, the free spins held,
// the first-use guide and the record reset, the run started over with its introduction, and a
// payout simulation of many spins.
//
// The simulation plays on a copy: a scratch record and the configuration's own copy drawn with a
// generator of its own, so the player's losing-run counters, the game's shared generator and the
// configuration are never touched, and nothing is granted.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "events/slotsforgold/SlotsForGoldConfig.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class SlotsForGoldManager;

// What a simulation of many spins paid back.
struct SlotsForGoldPayoutReport {
  int32_t spins = 0;
  int32_t wins = 0;           // spins that paid (a card counts only when it completed a collection)
  int32_t winsWithCards = 0;  // spins that drew anything, cards included
  int32_t fullCollections = 0;
  // Per reward type, the amounts won (bet included), the largest first.
  std::vector<RewardData> tally;
  int64_t sum = 0;   // the coins' worth of everything won
  int64_t lost = 0;  // the coins the spins cost
  std::string message;
};

class SlotsForGoldAdminManager {
 public:
  // The coins' worth of one free helper in the simulation's sum.
  static constexpr int64_t kUndoWorth = 1500, kWildCardWorth = 4000, kRoundOrExtraCardsWorth = 3500;
  // The most spins one simulation runs (a larger entry is kept to it).
  static constexpr int32_t kMaxSimulatedSpins = 1'000'000;

  SlotsForGoldAdminManager(std::function<SlotsForGoldManager*()> manager, std::function<void()> showMap)
      : manager_(std::move(manager)), showMap_(std::move(showMap)) {}

  // The page's controls.
  int32_t rewardOption = 0;
  std::string freeSpinsInput, spinsAmount = "1000", spinsBet = "1";
  bool spinsFreeSpin = false;

  void Refresh();
  std::string Status() const;
  // One option per row of the pay table: its reward's type and count.
  std::vector<std::string> RewardOptions() const;

  // Every following spin pays row i's reward (the jackpot's row: every coin-paid spin wins the
  // jackpot); an index outside the table changes nothing.
  bool SelectReward(int32_t i);
  // The spins draw again.
  bool ClearSelectedReward();
  bool IsAutoSpin() const;
  void OnToggleAutospin(bool on);
  // The four steps of the first-use guide forgotten (saved).
  bool ResetFtue();
  // The guide forgotten and the run started over with its introduction, on the map.
  bool StartTutorialEvent();
  // The record becomes a new, empty one (saved).
  bool ResetAllData();
  // The free spins held: the field's number kept within 0 and the most a player may hold (saved).
  bool OnFreeSpinsInput();
  bool OnFreeSpinsPlus();
  bool OnFreeSpinsMinus();
  // The simulation of the fields' spins and bet (free spins when the toggle is on); its report is
  // logged and becomes the page's status.
  bool GetNSpinResult();

  // Simulates `spinsCount` spins at `bet` on a copy (see the top of this file). `adminSelected`:
  // the developer's pick the real spins would pay.
  static SlotsForGoldPayoutReport RollNSpins(const SlotsForGoldConfig& config, int32_t spinsCount, int32_t bet, bool isFreespins,
                                             Platform::RandomGenerator& random,
                                             std::optional<RewardData> adminSelected = std::nullopt);
  // The coins' worth of an amount of a reward type (0 for a type that is worth nothing here).
  static int64_t WorthOf(const RewardData& amount);

  const std::string& lastReport() const { return lastReport_; }

 private:
  SlotsForGoldManager* Manager() const { return manager_ ? manager_() : nullptr; }
  bool SetFreeSpins(int32_t n);

  std::function<SlotsForGoldManager*()> manager_;
  std::function<void()> showMap_;
  std::string lastReport_;
};

}  // namespace Tillbrook::Game
#endif
