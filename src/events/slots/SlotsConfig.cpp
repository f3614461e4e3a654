/*
 * Puts the tournament's configuration values in range and draws from its weighted tables. The
 * Check methods report a bad value and mostly repair it in place. Both draws collect their table's
 * weights and go through DrawWeightedIndex, which picks a number and lets WeightedIndexAt find the
 * entry it falls on. The draws cope with empty tables and negative weights themselves, so they do
 * not depend on a check having run.
 */
#include "events/slots/SlotsConfig.h"

#include <algorithm>
#include <string>

#include "economy/rewards/RewardPack.h"
#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(SlotsConfig)
TB_CONFIG_ASSET_JSON(SlotsGameplayTimerConfig)
TB_CONFIG_ASSET_JSON(SlotsViewConfig)
TB_CONFIG_ASSET_JSON(SlotsLeaderboardConfig)

std::optional<size_t> DrawWeightedIndex(const std::vector<int32_t>& weights, Platform::RandomGenerator* random) {
  if (weights.empty()) return std::nullopt;
  // The sum is 64-bit because a few large 32-bit weights could overflow an int32_t. Negative
  // weights count as 0, as they do in WeightedIndexAt; the two must agree or the odds shift.
  int64_t total = 0;
  for (const int32_t w : weights) total += std::max(w, 0);
  // A table that has entries but no positive weight yields its first entry; only an empty table
  // yields nothing.
  if (total < 1) return 0;
  Platform::RandomGenerator& source = random ? *random : Platform::Random::Global();
  const int64_t clamped = std::min<int64_t>(total, INT32_MAX);
  return WeightedIndexAt(weights, source.Range(0, static_cast<int32_t>(clamped)));
}

// Walks the running sum until it passes `r`. Weights {2, 0, 3} give sums 2, 2, 5, so r of 0 or 1
// picks index 0 and r of 2 to 4 picks index 2; for r of 0 or more a zero weight is never picked
// here.
std::optional<size_t> WeightedIndexAt(const std::vector<int32_t>& weights, int64_t r) {
  if (weights.empty()) return std::nullopt;
  int64_t running = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    running += std::max(weights[i], 0);
    if (running > r) return i;
  }
  // Reached when `r` is at or past the total of the weights.
  return 0;
}

namespace {

void NotNegative(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsConfig>& c, const char* field, int32_t& value) {
  if (value >= 0) return;
  c.Report(field, "must not be negative");
  value = 0;
}

void CheckRewards(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsConfig>& c, const char* field,
                  std::vector<RewardData>& rewards) {
  for (auto& r : rewards) NotNegative(c, field, r.Count);
}

}  // namespace

void SlotsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsConfig>& c) {
  CheckRewards(c, "participationRewards", participationRewards);
  for (auto& pack : _placeRewards) CheckRewards(c, "_placeRewards", pack.Rewards);
  const size_t bets = betList.size();
  // Bad bets are removed, not raised to 1: {0, 1, 3} becomes {1, 3}. The size comparison gives one
  // report however many were dropped, and a list left empty makes BetsInUse fall back to its own
  // bets.
  std::erase_if(betList, [](int32_t b) { return b < 1; });
  if (betList.size() != bets) c.Report("betList", "bets must be 1 or more");
  c.Range("SPIN_PRICE", &SlotsConfig::SPIN_PRICE, 1, 1'000'000);
  c.Range("DefaultPointsPerStep", &SlotsConfig::DefaultPointsPerStep, 0, 1'000'000);
  for (auto& item : slotsRewardItems) {
    NotNegative(c, "slotsRewardItems.weight", item.weight);
    NotNegative(c, "slotsRewardItems.points", item.points);
    CheckRewards(c, "slotsRewardItems.rewards", item.rewards);
  }
  // An empty table is only reported, nothing is filled in, so GetRandomSlotReward still has to
  // handle it.
  if (slotsRewardItems.empty()) c.Report("slotsRewardItems", "must hold at least one outcome");
  NotNegative(c, "_slotsTutorialRewardItem.points", _slotsTutorialRewardItem.points);
  CheckRewards(c, "_slotsTutorialRewardItem.rewards", _slotsTutorialRewardItem.rewards);
  for (auto& table : currencyOnFieldItems) {
    NotNegative(c, "currencyOnFieldItems.weight", table.weight);
    for (auto& amount : table.currencyByCards) NotNegative(c, "currencyOnFieldItems.currencyByCards", amount);
  }
}

// A preset inside the table wins over the weights, even for an entry of weight 0. Any other
// preset, such as -1, leads to a draw; an empty table gives a default-constructed item.
SlotRewardItem SlotsConfig::GetRandomSlotReward(Platform::RandomGenerator* random, int32_t presetIndex) const {
  if (slotsRewardItems.empty()) return {};
  if (presetIndex >= 0 && static_cast<size_t>(presetIndex) < slotsRewardItems.size())
    return slotsRewardItems[static_cast<size_t>(presetIndex)];
  std::vector<int32_t> weights;
  weights.reserve(slotsRewardItems.size());
  for (const auto& item : slotsRewardItems) weights.push_back(item.weight);
  return slotsRewardItems[DrawWeightedIndex(weights, random).value_or(0)];
}

std::optional<SlotCurrencyOnFieldItem> SlotsConfig::GetCurrencyOnField(Platform::RandomGenerator* random) const {
  std::vector<int32_t> weights;
  weights.reserve(currencyOnFieldItems.size());
  for (const auto& item : currencyOnFieldItems) weights.push_back(item.weight);
  // Needs no check for an empty table: no weights means no index, which becomes an empty result.
  const auto index = DrawWeightedIndex(weights, random);
  if (!index) return std::nullopt;
  return currencyOnFieldItems[*index];
}

// Lists the keys the reels need in table order, each once, taking only the first reward of an
// outcome. Outcomes without a reward add nothing.
std::vector<std::string> SlotsConfig::ReelSymbols() const {
  std::vector<std::string> symbols;
  auto add = [&symbols](const std::string& key) {
    if (!key.empty() && std::find(symbols.begin(), symbols.end(), key) == symbols.end()) symbols.push_back(key);
  };
  for (const auto& item : slotsRewardItems)
    if (const RewardData* r = item.FirstReward()) add(GetTypeKeyString(*r));
  if (const RewardData* r = _slotsTutorialRewardItem.FirstReward()) add(GetTypeKeyString(*r));
  // Plain symbols only fill the list up to three: two reward keys gain "seven", none gain all
  // three names, and three or more gain nothing.
  for (const char* plain : {"seven", "bell", "cherry"}) {
    if (symbols.size() >= 3) break;
    add(plain);
  }
  return symbols;
}

// Callers get at least one bet, even when the configured list is empty.
std::vector<int32_t> SlotsConfig::BetsInUse() const { return betList.empty() ? std::vector<int32_t>{1, 2, 3} : betList; }

void SlotsGameplayTimerConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsGameplayTimerConfig>& c) {
  const SlotsGameplayTimerConfig& d = c.defaults();
  // A value out of range is replaced by the default configuration's value, not moved to the
  // nearest bound.
  auto limit = [&](const char* field, int32_t& value, int32_t fallback, int32_t max) {
    if (value >= 0 && value <= max) return;
    c.Report(field, "must be from 0 to " + std::to_string(max));
    value = fallback;
  };
  // The two max limits go first because their corrected values are the upper bounds for the
  // matching Ftue limits below. With turnMaxLimit at 30, a turnFtueLimit of 40 is reported and
  // reset.
  limit("turnMaxLimit", turnMaxLimit, d.turnMaxLimit, kMaxLimit);
  limit("timerMaxLimit", timerMaxLimit, d.timerMaxLimit, kMaxLimit);
  limit("turnFtueLimit", turnFtueLimit, d.turnFtueLimit, turnMaxLimit);
  limit("timerFtueLimit", timerFtueLimit, d.timerFtueLimit, timerMaxLimit);
  limit("ftueLevelId", ftueLevelId, d.ftueLevelId, INT32_MAX);
}

SlotsViewConfig::SlotsViewConfig() {
  ResourceConfig.WelcomeDialogLink = "TournamentWelcomeDialog";
  ResourceConfig.IntroducingLeaderboardDialogLink = "TournamentIntroducingLeaderboardDialog";
  ResourceConfig.LeaderboardDialogLink = "TournamentLeaderboardDialog";
  ResourceConfig.InfoTournamentDialogLink = "TournamentInfoDialog";
  ResourceConfig.TournamentLeaderboardRewardDialog = "SlotsTournamentRewardDialog";
  ResourceConfig.TournamentBadgeHint = "SlotsBadgeTip";
  ResourceConfig.TournamentCurrencyIcon = "SlotsCurrencyIcon";
  ResourceConfig.TournamentPointsOnCardLink = "SlotsPointsOnCard";
  ResourceConfig.TournamentVictoryResult = "SlotsVictoryResult";
  // Must match the name the coin is registered under; the same text stands in
  // SlotsTemplates::kPvpValueItem, so change both together.
  ResourceConfig.PvpValueItem = "SlotsPvpValueItem";
  TARGET_TOURNAMENT_SCENE = "SlotsScene";
}

void SlotsViewConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsViewConfig>& c) {
  CheckNames(c.defaults(), [&c](const std::string& field) { c.Report(field.c_str(), "must be a plain template name"); });
}

void SlotsLeaderboardConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SlotsLeaderboardConfig>& c) {
  // Params comes from the base LeaderboardConfig, so its member pointer has the base's type; the
  // cast turns it into a pointer to a member of SlotsLeaderboardConfig, the type being checked.
  c.That(
      "Params", static_cast<LeaderboardParams SlotsLeaderboardConfig::*>(&LeaderboardConfig::Params),
      [](const LeaderboardParams& p) { return p.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
}

}  // namespace Tillbrook::Game
