/*
 * Brings loaded gem hunt settings back within their rules and answers questions about the progress
 * stages. The Check methods report what breaks a rule, and the corrections written out here put a
 * usable value in its place. The stage lookups walk ProgressStages from the front and lean on the
 * numbering and rising costs that GemHuntConfig::Check establishes, so they belong after it.
 */
#include "events/gemhunt/GemHuntConfig.h"

#include <string>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
TB_CONFIG_ASSET_JSON(GemHuntConfig)
TB_CONFIG_ASSET_JSON(GemHuntLeaderboardConfig)
TB_CONFIG_ASSET_JSON(GemHuntGameplayTimerConfig)
TB_CONFIG_ASSET_JSON(GemHuntViewConfig)

GemHuntViewConfig::GemHuntViewConfig() {
  ResourceConfig.IntroducingLeaderboardDialogLink = "GemHuntIntroducingLeaderboardDialog";
  ResourceConfig.PvpValueItem = "GemHuntPvpValueItem";
}

void GemHuntViewConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntViewConfig>& c) {
  CheckNames(c.defaults(), [&c](const std::string& field) { c.Report(field.c_str(), "must be a plain template name"); });
  // An empty name would leave the leaderboard's introduction without a dialog to open, so the
  // default name takes its place.
  if (ResourceConfig.IntroducingLeaderboardDialogLink.empty()) {
    c.Report("ResourceConfig.IntroducingLeaderboardDialogLink", "must name a dialog");
    ResourceConfig.IntroducingLeaderboardDialogLink = c.defaults().ResourceConfig.IntroducingLeaderboardDialogLink;
  }
}

void GemHuntConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntConfig>& c) {
  c.Range("MaxMultiplier", &GemHuntConfig::MaxMultiplier, 1, 100);
  c.Range("PointsNeedToStart", &GemHuntConfig::PointsNeedToStart, 0, 1'000'000);
  c.Range("ExchangeMultiplier", &GemHuntConfig::ExchangeMultiplier, 0, 1'000'000);
  c.Range("DefaultPointsPerStep", &GemHuntConfig::DefaultPointsPerStep, 0, 1'000'000);
  for (auto& level : multipliers.multipliers)
    for (auto& step : level.steps)
      if (step < 0) {
        c.Report("multipliers", "gem values must not be negative");
        step = 0;
      }
  // The record keeps a mark per stage number: the stages must be 1, 2, ... in order, and each must
  // cost more than the one before (a stage's part is its share of the points between the two).
  if (static_cast<int32_t>(ProgressStages.size()) > kMaxStages) {
    // The surplus goes before the loop below, so dropped stages are neither renumbered nor
    // reported one by one. Of 7 stages, the last 2 go.
    c.Report("ProgressStages", "must hold at most " + std::to_string(kMaxStages) + " stages");
    ProgressStages.resize(kMaxStages);
  }
  int32_t before = 0;
  for (size_t i = 0; i < ProgressStages.size(); ++i) {
    RewardPack& stage = ProgressStages[i];
    // Ids follow position: 1, 3, 4 becomes 1, 2, 3. The leaderboard dialog finds a stage's bar at
    // Id - 1, so a gap would fill the wrong bar.
    if (stage.Id != static_cast<int32_t>(i) + 1) {
      c.Report("ProgressStages", "stage numbers must be 1, 2, ... in order");
      stage.Id = static_cast<int32_t>(i) + 1;
    }
    // With before starting at 0, the first stage costs at least 1. Costs 20, 15, 40 become 20, 21,
    // 40, because the corrected cost is what the next stage is measured against.
    if (stage.Coast <= before) {
      c.Report("ProgressStages", "each stage must cost more than the one before");
      stage.Coast = before + 1;
    }
    before = stage.Coast;
    for (auto& r : stage.Rewards)
      if (r.Count < 0) {
        c.Report("ProgressStages", "reward counts must not be negative");
        r.Count = 0;
      }
  }
  for (auto& pack : _placeRewards)
    for (auto& r : pack.Rewards)
      if (r.Count < 0) {
        c.Report("_placeRewards", "counts must not be negative");
        r.Count = 0;
      }
}

// A stage is complete once the points equal its Coast. With costs 20 and 50, 19 points give stage
// 1, 20 give stage 2, and 50 or more still give stage 2.
int32_t GemHuntConfig::GetStageByPoints(int32_t points) const {
  for (const auto& stage : ProgressStages)
    if (stage.Coast > points) return stage.Id;
  return ProgressStages.empty() ? 0 : ProgressStages.back().Id;
}

int32_t GemHuntConfig::GetStageCost(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(ProgressStages.size())) return 0;
  return ProgressStages[static_cast<size_t>(index)].Coast;
}

std::vector<RewardData> GemHuntConfig::GetStageRewards(int32_t stageId) const {
  for (const auto& stage : ProgressStages)
    if (stage.Id == stageId) return stage.Rewards;
  return {};
}

std::vector<float> GemHuntConfig::GetStagesProgress(int32_t points) const {
  std::vector<float> out;
  int32_t prev = 0;
  for (const auto& stage : ProgressStages) {
    const int32_t cost = stage.Coast;
    // With costs 20 and 50, 30 points give 1 and (30 - 20) / 30 = 0.33, while 10 points give 0.5
    // and (10 - 20) / 30 = -0.33. The cost > prev test keeps a zero span out of the division.
    out.push_back(points < cost && cost > prev ? static_cast<float>(points - prev) / static_cast<float>(cost - prev) : 1.0f);
    prev = cost;
  }
  return out;
}

void GemHuntLeaderboardConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntLeaderboardConfig>& c) {
  // Params is inherited, so its member pointer has the base's type; the cast turns it into one of
  // this class.
  c.That(
      "Params", static_cast<LeaderboardParams GemHuntLeaderboardConfig::*>(&LeaderboardConfig::Params),
      [](const LeaderboardParams& p) { return p.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
}

void GemHuntGameplayTimerConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<GemHuntGameplayTimerConfig>& c) {
  const GemHuntGameplayTimerConfig& d = c.defaults();
  // Both ends are allowed values; anything outside is reported and replaced by the fallback, not
  // clamped to the nearer end.
  auto limit = [&](const char* field, int32_t& value, int32_t fallback, int32_t max) {
    if (value >= 0 && value <= max) return;
    c.Report(field, "must be from 0 to " + std::to_string(max));
    value = fallback;
  };
  limit("turnMaxLimit", turnMaxLimit, d.turnMaxLimit, kMaxLimit);
  limit("timerMaxLimit", timerMaxLimit, d.timerMaxLimit, kMaxLimit);
  // The two max limits are checked first because their corrected values are the upper bounds here.
  limit("turnFtueLimit", turnFtueLimit, d.turnFtueLimit, turnMaxLimit);
  limit("timerFtueLimit", timerFtueLimit, d.timerFtueLimit, timerMaxLimit);
  limit("ftueLevelId", ftueLevelId, d.ftueLevelId, INT32_MAX);
}

}  // namespace Tillbrook::Game
