/*
 * Holds the coin slots' rules for reel combinations and the checks that make their configuration
 * usable. A pay-table row may use the placeholders Same, Any and AnyCoin: RandomizeAnySymbols
 * turns such a pattern into symbols to show, and Match tests shown symbols against a pattern. The
 * Check methods report bad values and repair many of them in place, while the getters still answer
 * for an index outside their list.
 */
#include "events/slotsforgold/SlotsForGoldConfig.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(SlotsForGoldConfig)
TB_CONFIG_ASSET_JSON(SlotsForGoldViewConfig)

namespace {
using T = SlotRewardType;

bool IsCoinSymbol(T s) { return s == T::Coin || s == T::DoubleCoin || s == T::TripleCoin; }

// A row with a negative weight stays in the table at weight 0, so the other rows keep their index.
// The result tells the caller to report once per table, however many rows were changed.
bool RepairTable(std::vector<SlotsWeightedRewardConfigMap>& rows) {
  bool repaired = false;
  for (auto& row : rows)
    if (row.weight < 0) {
      row.weight = 0;
      repaired = true;
    }
  return repaired;
}
}  // namespace

// The wildcards work from either side, so the order of the arguments does not matter. AnyCoin
// accepts the three coin symbols, itself and Any.
bool Combination::MatchSymbol(T a, T b) {
  if (a == T::Any || b == T::Any || a == b) return true;
  return (a == T::AnyCoin && IsCoinSymbol(b)) || (b == T::AnyCoin && IsCoinSymbol(a));
}

// This object is the shown combination and sh the pattern. Two Same places demand equal symbols
// there, and the third place is matched on its own: against Same, Same, AnyCoin, the reels
// DoubleCoin, DoubleCoin, Coin match, but Coin, DoubleCoin, Coin do not.
bool Combination::Match(const Combination& sh) const {
  const bool same1 = sh.s1 == T::Same, same2 = sh.s2 == T::Same, same3 = sh.s3 == T::Same;
  if (same1 && same2 && !same3) return s1 == s2 && MatchSymbol(s3, sh.s3);
  if (same1 && same3 && !same2) return s1 == s3 && MatchSymbol(s2, sh.s2);
  if (same2 && same3 && !same1) return s2 == s3 && MatchSymbol(s1, sh.s1);
  if (!same1 && !same2 && !same3) return MatchSymbol(s1, sh.s1) && MatchSymbol(s2, sh.s2) && MatchSymbol(s3, sh.s3);
  // Same once, or in all three places: no shown combination is such a pair.
  return false;
}

Combination Combination::RandomizeAnySymbols(Platform::RandomGenerator& random) const {
  // Drawn once and shared, so that the Same places come out equal. It is drawn even for a pattern
  // without Same, which moves the generator one step on.
  const auto same = static_cast<T>(random.Range(0, kSlotSymbolCount));
  auto pick = [&](T p) {
    switch (p) {
      case T::Same: return same;
      case T::Any: return static_cast<T>(random.Range(0, kSlotSymbolCount));
      // These bounds are enum values, so reordering SlotRewardType would change what AnyCoin
      // draws.
      case T::AnyCoin: return static_cast<T>(random.Range(1, 4));
      default: return p;
    }
  };
  Combination out;
  out.s1 = pick(s1);
  out.s2 = pick(s2);
  out.s3 = pick(s3);
  return out;
}

bool SameSlotReward(const RewardData& a, const RewardData& b) {
  return &a == &b || (a.RewardType == b.RewardType && a.Count == b.Count && a.Key == b.Key);
}

// With bets 1, 3 and 5, index 1 gives 3, while index 7 or -1 falls back to the first bet, 1.
int32_t SlotsForGoldConfig::GetBet(int32_t betIndex) const {
  if (betList.empty()) return 1;
  if (betIndex >= 0 && betIndex < BetCount()) return betList[static_cast<size_t>(betIndex)];
  return betList.front();
}

// The number of cards already held is the index: with chances 80 and 50, one card held gives 50
// and two give 0.
int32_t SlotsForGoldConfig::CardChance(int32_t collected) const {
  if (collected < 0 || collected >= static_cast<int32_t>(collectionCardsChancesList.size())) return 0;
  return collectionCardsChancesList[static_cast<size_t>(collected)];
}

void SlotsForGoldConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsForGoldConfig>& c) {
  c.Range("spinPerMinute", &SlotsForGoldConfig::spinPerMinute, 1, 6000);
  c.Range("spinPrice", &SlotsForGoldConfig::spinPrice, 1, 10'000'000);
  c.Range("guaranteeWin", &SlotsForGoldConfig::guaranteeWin, 0, 10'000);
  c.Range("guaranteeFreeWin", &SlotsForGoldConfig::guaranteeFreeWin, 0, 10'000);
  c.Range("maxFreespins", &SlotsForGoldConfig::maxFreespins, 0, 10'000);
  c.Range("freeSpinsForPurchase", &SlotsForGoldConfig::freeSpinsForPurchase, 1, 10'000);
  c.Range("minJackpotSpin", &SlotsForGoldConfig::minJackpotSpin, 1, 10'000'000);
  c.Range("maxJackpotSpin", &SlotsForGoldConfig::maxJackpotSpin, 1, 10'000'000);
  // A minimum of 3000 with a maximum of 2000 becomes 3000 for both, so the span JackpotManager
  // draws from is never negative.
  if (maxJackpotSpin < minJackpotSpin) {
    c.Report("maxJackpotSpin", "must not be below minJackpotSpin");
    maxJackpotSpin = minJackpotSpin;
  }
  c.Range("minJackpot", &SlotsForGoldConfig::minJackpot, 0, 100'000'000);
  c.Range("JackpotBuffPerSpin", &SlotsForGoldConfig::JackpotBuffPerSpin, 0, 100'000);
  c.Range("collectionCardsAmount", &SlotsForGoldConfig::collectionCardsAmount, 1, 100);
  const auto bets = betList.size();
  // Bad bets are removed, not limited: 0, 5, 2000 leaves just 5. The empty test comes afterwards
  // so that a list of nothing but bad bets also ends as a single bet of 1.
  std::erase_if(betList, [](int32_t b) { return b < 1 || b > 1000; });
  if (betList.size() != bets) c.Report("betList", "bets must be from 1 to 1000");
  if (betList.empty()) {
    c.Report("betList", "is empty: every spin bets 1");
    betList = {1};
  }
  if (RepairTable(weightedRewards)) c.Report("weightedRewards", "weights must not be negative");
  if (RepairTable(weightedFreeSpinRewards)) c.Report("weightedFreeSpinRewards", "weights must not be negative");
  const auto loses = [](const SlotsWeightedRewardConfigMap& r) { return r.Reward.Count == 0; };
  // Reported but not repaired, and tested for the paid table only.
  if (std::none_of(weightedRewards.begin(), weightedRewards.end(), loses))
    c.Report("weightedRewards", "holds no losing row (count 0), which the reels show when a spin loses");
  if (static_cast<int32_t>(collectionCardsChancesList.size()) < collectionCardsAmount)
    c.Report("collectionCardsChancesList", "needs a chance for every card count below collectionCardsAmount; missing ones are 0");
  // Chances are brought into 0 to 100 without a report.
  for (auto& chance : collectionCardsChancesList) chance = std::clamp(chance, 0, 100);
}

void SlotsForGoldViewConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsForGoldViewConfig>& c) {
  // Empty names go first, so a list holding nothing else also gets the fallback name.
  std::erase_if(botNames, [](const std::string& n) { return n.empty(); });
  if (botNames.empty()) {
    c.Report("botNames", "is empty: the simulated winners are named \"Player\"");
    botNames = {"Player"};
  }
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsForGoldConfig)
