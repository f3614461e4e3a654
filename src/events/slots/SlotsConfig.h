#pragma once
// The slot tournament's configuration: the bets of a spin, the spin table (each outcome's weight, its
// tournament points per bet unit and its reward), the fixed outcome of the player's very first spin,
// and the weighted tables of slot currency that a level puts on its field cards. The timer
// configuration gives the counters of the items on cards; the view configuration the names of the
// event's dialogs and templates.
//
// The weighted draws pick a whole number r uniformly in [0, W) for the weights' sum W, and the first
// entry whose running sum is greater than r wins: every entry with a weight above 0 can come, each
// with the chance weight / W. (An entry of weight 0 never comes; a table whose weights are all 0
// gives its first entry.) The tables are checked at load: negative weights and counts are reported
// and set to 0; an empty spin table is reported, and a spin then pays points only, from an outcome
// worth nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/BaseEventRewardManager.h"
#include "liveops/kits/leaderboards/TimeLeaderboard.h"
#include "liveops/kits/leaderboards/TournamentConfig.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}
namespace Corvanta::Core::ResourceManagement {
template <class T>
class ConfigCheck;
}

namespace Tillbrook::Game {

// One outcome of a spin: its weight in the draw, its tournament points per bet unit, and its reward
// (the first entry; none: points only).
struct SlotRewardItem {
  int32_t weight = 0;
  int32_t points = 0;
  std::vector<RewardData> rewards;

  template <class V>
  void Fields(V& v) {
    TB_F(weight);
    TB_F(points);
    TB_F(rewards);
  }
  const RewardData* FirstReward() const { return rewards.empty() ? nullptr : &rewards.front(); }
};

// One table of slot currency for a level's field cards: one amount per card that gets an item, in
// the order the cards get them.
struct SlotCurrencyOnFieldItem {
  int32_t weight = 0;
  int32_t totalCurrency = 0;  // the table's sum as its author noted it; the game does not read it
  std::vector<int32_t> currencyByCards;

  template <class V>
  void Fields(V& v) {
    TB_F(weight);
    TB_F(totalCurrency);
    TB_F(currencyByCards);
  }
};

// The index a weighted draw picks among `weights` (see the top of the file); none for an empty list.
// `random` none: the game's global source.
std::optional<size_t> DrawWeightedIndex(const std::vector<int32_t>& weights, Platform::RandomGenerator* random = nullptr);
// The index the draw r (from [0, W)) picks: the first entry whose running sum is greater than r;
// the first entry when none is (r out of range, or no weights); none for an empty list.
std::optional<size_t> WeightedIndexAt(const std::vector<int32_t>& weights, int64_t r);

class SlotsConfig : public TournamentConfig {
  TB_CONFIG_ASSET(SlotsConfig)
 public:
  std::vector<int32_t> betList = {1, 2, 3};
  std::vector<SlotCurrencyOnFieldItem> currencyOnFieldItems;
  std::vector<SlotRewardItem> slotsRewardItems;
  int32_t DefaultPointsPerStep = 50;
  SlotRewardItem _slotsTutorialRewardItem;
  int32_t SPIN_PRICE = 10;

  template <class V>
  void Fields(V& v) {
    TournamentConfig::Fields(v);
    TB_F(betList);
    TB_F(currencyOnFieldItems);
    TB_F(slotsRewardItems);
    TB_F(DefaultPointsPerStep);
    TB_F(_slotsTutorialRewardItem);
    TB_F(SPIN_PRICE);
  }
  // Weights, points, amounts and counts not negative; bets from 1; a price from 1; an empty spin
  // table reported.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsConfig>& c);

  // The outcome of a normal spin: the developer panel's preset entry `presetIndex` when it lies in
  // the table (-1: none), else a weighted draw; an empty table gives an outcome worth nothing.
  SlotRewardItem GetRandomSlotReward(Platform::RandomGenerator* random = nullptr, int32_t presetIndex = -1) const;
  const SlotRewardItem& GetTutorialSlotReward() const { return _slotsTutorialRewardItem; }
  // The level's table of slot currency on cards, drawn by weight; none when there is no table.
  std::optional<SlotCurrencyOnFieldItem> GetCurrencyOnField(Platform::RandomGenerator* random = nullptr) const;
  // The bets a machine cycles through: the configured list, or 1, 2, 3 when it is empty.
  std::vector<int32_t> BetsInUse() const;
  // The symbols of the reels: the type-and-key text of every reward the table and the tutorial
  // outcome pay, in table order, then plain symbols of points-only outcomes up to three at least.
  std::vector<std::string> ReelSymbols() const;
};

// The slot tournament's items on cards: their templates, the counters' limits and the event's
// first-time level.
class SlotsGameplayTimerConfig : public BaseEventGameplayTimerConfig {
  TB_CONFIG_ASSET(SlotsGameplayTimerConfig)
 public:
  template <class V>
  void Fields(V& v) {
    BaseEventGameplayTimerConfig::Fields(v);
  }
  static constexpr int32_t kMaxLimit = 10'000;
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsGameplayTimerConfig>& c);
};

// The names of the slot tournament's dialogs and templates.
class SlotsViewConfig : public TournamentViewConfig {
  TB_CONFIG_ASSET(SlotsViewConfig)
 public:
  SlotsViewConfig();
  template <class V>
  void Fields(V& v) {
    TournamentViewConfig::Fields(v);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsViewConfig>& c);
};

// The slot tournament's leaderboard parameters: the time engine's Params and the tick engine's
// TournamentParams.
class SlotsLeaderboardConfig : public LeaderboardConfig {
  TB_CONFIG_ASSET(SlotsLeaderboardConfig)
 public:
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsLeaderboardConfig>& c);
};

// What the slot screen hands its machine. The machine's balance has nothing of its own: the spin
// table and the bets are the tournament's configuration.
struct SlotsBalanceConfig {};

}  // namespace Tillbrook::Game
