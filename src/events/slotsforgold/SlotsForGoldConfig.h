#pragma once
// The coin slots' configuration: the paid-spin table and the free-spin table (each row a weight, the
// reel pattern that shows it and its reward), the bets and the price of a bet unit, the losing-run
// guarantees, the free-spin caps, the jackpot's numbers and the collection cards; and the view
// configuration with the names of the simulated jackpot winners.
//
// Reward types mean in the slots: free helpers (0 to 3) and coins (4) as everywhere; VIPPoints (5)
// is the jackpot (its row has count 1; the coins won are the jackpot amount); tournamentCurrency (6)
// is free spins of the slots; tournamentPoints (7) is one collection card. A row of count 0 loses.
//
// A pattern is three reel places, each a symbol (0 to 8) or Same, Any or AnyCoin; Same is asked for in
// exactly two places (a pair). The tables are checked at load: negative weights become 0, bets below 1
// are dropped, a table without a losing row or a card-chance list too short are reported.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "resources/BaseConfigAsset.h"

namespace Platform {
class RandomGenerator;
}
namespace Corvanta::Core::ResourceManagement {
template <class T>
class ConfigCheck;
}

namespace Tillbrook::Game {

enum class SlotRewardType : int32_t {
  Same = -3,
  Any = -2,
  AnyCoin = -1,
  Seven = 0,
  Coin = 1,
  DoubleCoin = 2,
  TripleCoin = 3,
  ExtraCards = 4,
  FreeRounds = 5,
  WildCards = 6,
  Undo = 7,
  Heart = 8,
};
inline constexpr int32_t kSlotSymbolCount = 9;

// Three reel places: a pattern of a row, or the symbols shown.
struct Combination {
  SlotRewardType s1 = SlotRewardType::Any;
  SlotRewardType s2 = SlotRewardType::Any;
  SlotRewardType s3 = SlotRewardType::Any;

  template <class V>
  void Fields(V& v) {
    TB_FR(s1, Kinds(SlotRewardType::Same, SlotRewardType::Heart));
    TB_FR(s2, Kinds(SlotRewardType::Same, SlotRewardType::Heart));
    TB_FR(s3, Kinds(SlotRewardType::Same, SlotRewardType::Heart));
  }
  bool operator==(const Combination&) const = default;
  SlotRewardType At(int i) const { return i == 0 ? s1 : i == 1 ? s2 : s3; }

  // Does the shown symbol `a` fit the pattern symbol `b`.
  static bool MatchSymbol(SlotRewardType a, SlotRewardType b);
  // Is this combination of shown symbols one the pattern `sh` describes.
  bool Match(const Combination& sh) const;
  // A combination of shown symbols made from this pattern.
  Combination RandomizeAnySymbols(Platform::RandomGenerator& random) const;
};

struct SlotsWeightedRewardConfigMap {
  int32_t weight = 0;
  ::Tillbrook::Game::Combination Combination;
  RewardData Reward;

  template <class V>
  void Fields(V& v) {
    TB_F(weight);
    TB_F(Combination);
    TB_F(Reward);
  }
};

// Two rewards are equal when both have the same type, count and key.
bool SameSlotReward(const RewardData& a, const RewardData& b);

class SlotsForGoldConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SlotsForGoldConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<SlotsWeightedRewardConfigMap> weightedRewards;
  std::vector<SlotsWeightedRewardConfigMap> weightedFreeSpinRewards;
  int32_t coinsForOpenByProgress = 50000;
  int32_t spinPerMinute = 75;
  int32_t spinPrice = 1000;
  std::vector<int32_t> betList;
  int32_t guaranteeWin = 10;
  int32_t guaranteeFreeWin = 5;
  int32_t maxFreespins = 20;
  int32_t freeSpinsForPurchase = 5;
  int32_t betAvailableFromSpins = 5;
  int32_t minJackpot = 50000;
  int32_t minJackpotSpin = 3000;
  int32_t maxJackpotSpin = 5000;
  int32_t JackpotBuffPerSpin = 100;
  int32_t minBetToGetJackpot = 5;
  int32_t collectionCardsAmount = 5;
  RewardData collectionReward{RewardTypes::coins, 20000, {}};
  std::vector<int32_t> collectionCardsChancesList;

  template <class V>
  void Fields(V& v) {
    TB_F(weightedRewards);
    TB_F(weightedFreeSpinRewards);
    TB_F(coinsForOpenByProgress);
    TB_F(spinPerMinute);
    TB_F(spinPrice);
    TB_F(betList);
    TB_F(guaranteeWin);
    TB_F(guaranteeFreeWin);
    TB_F(maxFreespins);
    TB_F(freeSpinsForPurchase);
    TB_F(betAvailableFromSpins);
    TB_F(minJackpot);
    TB_F(minJackpotSpin);
    TB_F(maxJackpotSpin);
    TB_F(JackpotBuffPerSpin);
    TB_F(minBetToGetJackpot);
    TB_F(collectionCardsAmount);
    TB_F(collectionReward);
    TB_F(collectionCardsChancesList);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsForGoldConfig>& c);

  // betList[betIndex], the first bet for an index beyond the list (1 for an empty list).
  int32_t GetBet(int32_t betIndex) const;
  int32_t BetCount() const { return static_cast<int32_t>(betList.size()); }
  // The chance in percent of a card with `collected` cards of the collection held (0 beyond the list).
  int32_t CardChance(int32_t collected) const;
};

// Template names of the four steps of the slots' first-use guide.
struct SlotsResourceLinks {
  std::string ShowWidgetTutorialHint = "SlotsForGoldWidgetHint";
  std::string ShowSpinTutorialHint = "SlotsForGoldSpinHint";
  std::string ShowBetTutorialHint = "SlotsForGoldBetHint";
  std::string ShowGemTutorialHint = "SlotsForGoldGemHint";

  template <class V>
  void Fields(V& v) {
    TB_F(ShowWidgetTutorialHint);
    TB_F(ShowSpinTutorialHint);
    TB_F(ShowBetTutorialHint);
    TB_F(ShowGemTutorialHint);
  }
};

class SlotsForGoldViewConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SlotsForGoldViewConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::vector<std::string> botNames;
  SlotsResourceLinks resourceLinks;

  template <class V>
  void Fields(V& v) {
    TB_F(botNames);
    TB_F(resourceLinks);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsForGoldViewConfig>& c);
};

}  // namespace Tillbrook::Game
