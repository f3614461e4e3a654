/*
 * Answers questions about the battle pass's track, mission kinds and slots, and checks their
 * configuration. Two look-ups rest on derived data: GetStagesInARow flattens the tiers on first
 * use, and Init must have sorted the mission kinds by difficulty before they are asked for. The
 * Problems methods collect readable messages instead of stopping at a bad value, and the one for
 * slots needs the missions to check against.
 */
#include "events/battlepass/AdventureBoxConfigs.h"

#include <algorithm>

#include "platform/engine/Random.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(StagesConfig)

const std::vector<BattlePassStageConfig>& StagesConfig::GetStagesInARow() const {
  // Filled once and then reused, so changes made to Stage after the first call do not show here.
  // Tiers follow one another, with the start entry expected first.
  if (aggregatedStages_.empty())
    for (const auto& tier : Stage)
      for (const auto& [stage, entry] : tier) aggregatedStages_.push_back(entry);
  return aggregatedStages_;
}

std::vector<std::string> StagesConfig::Problems() const {
  std::vector<std::string> out;
  const auto& row = GetStagesInARow();
  // The checks below read the first entry and compare neighbours, so a shorter row ends here.
  if (row.size() < 2) {
    out.push_back("the track needs the start entry and at least one stage");
    return out;
  }
  const BattlePassStageConfig& start = row.front();
  if (start.stage != -1 || start.experience != 0 || start.tier != 0)
    out.push_back("the first entry must be the start entry (stage -1, 0 points, tier 0)");
  // The start entry takes index 0, so index i must hold stage i - 1: stage 0 sits at 1, stage 4 at
  // 5.
  for (size_t i = 1; i < row.size(); ++i) {
    const auto& e = row[i];
    if (e.stage != static_cast<int32_t>(i) - 1) {
      out.push_back("stage " + std::to_string(e.stage) + " sits where stage " + std::to_string(i - 1) + " belongs");
      // A misplaced stage has no meaningful neighbour, so its points and tier are not judged.
      continue;
    }
    if (e.experience <= row[i - 1].experience)
      out.push_back("stage " + std::to_string(e.stage) + " needs more points than the stage before it");
    if (e.tier != e.stage / STAGES_PER_TIER)
      out.push_back("stage " + std::to_string(e.stage) + " is in tier " + std::to_string(e.tier) + ", not " +
                    std::to_string(e.stage / STAGES_PER_TIER));
  }
  // The flattened row has lost the map keys and the tier each entry was stored in, so these are
  // checked on the maps themselves.
  for (size_t t = 0; t < Stage.size(); ++t)
    for (const auto& [key, entry] : Stage[t]) {
      if (key != entry.stage) out.push_back("stage " + std::to_string(entry.stage) + " is stored under " + std::to_string(key));
      // The start entry, stage -1, is exempt.
      if (entry.stage >= 0 && static_cast<size_t>(entry.stage / STAGES_PER_TIER) != t)
        out.push_back("stage " + std::to_string(entry.stage) + " is in the map of tier " + std::to_string(t));
    }
  if (PremiumRewardsForTier.empty()) out.push_back("no premium reward of a tier");
  return out;
}

namespace AdventureBox {

TB_CONFIG_ASSET_JSON(MissionsConfig)
TB_CONFIG_ASSET_JSON(DifficultyConfig)

void MissionsConfig::Init() {
  // Empties the lists but keeps their keys, so a second call does not double the entries and the
  // search below still finds its lists.
  for (auto& [difficulty, list] : configsByDifficulty_) list.clear();
  for (const auto& [type, config] : configs)
    for (const auto& [difficulty, target] : config.difficultyConfigs) {
      // A kind with Easy and Hard targets is copied into both lists; a difficulty without a list
      // is passed over.
      const auto list = configsByDifficulty_.find(difficulty);
      if (list != configsByDifficulty_.end()) list->second.push_back(config);
    }
}

const std::vector<MissionConfig>& MissionsConfig::GetMissionsConfigsByTaskDifficulty(TaskDifficulty difficulty) const {
  const auto list = configsByDifficulty_.find(difficulty);
  // A difficulty without a list gets that of the highest key, so the map must never be empty.
  return list != configsByDifficulty_.end() ? list->second : configsByDifficulty_.rbegin()->second;
}

std::vector<std::string> MissionsConfig::Problems() const {
  std::vector<std::string> out;
  if (configs.Empty()) out.push_back("no kind of mission");
  for (const auto& [type, config] : configs) {
    const std::string name(GameEventTypeName(type));
    if (config.gameEventType != type) out.push_back("the kind stored under " + name + " counts another game event");
    if (config.id.empty()) out.push_back("the kind " + name + " has no id");
    if (type == GameEventType::CollectEventCurrencySquirrelMarket)
      out.push_back("nothing counts " + name + ": it cannot be a mission");
    if (config.difficultyConfigs.Empty()) out.push_back("the kind " + name + " names no target");
    for (const auto& [difficulty, target] : config.difficultyConfigs) {
      // Init would silently skip such a target, so it is reported here.
      if (difficulty == TaskDifficulty::Ultra) out.push_back("the kind " + name + " names an Ultra target, which no list holds");
      if (target <= 0) out.push_back("the kind " + name + " has a target below 1");
    }
    const bool filtered = type == GameEventType::CollectCardOfRank || type == GameEventType::CollectCardOfColor ||
                          type == GameEventType::CollectCardOfSuit;
    if (filtered && config.filters.empty()) out.push_back("the kind " + name + " counts by filter and has none");
  }
  return out;
}

int32_t IntRangeStepped::GetRandomValue(Platform::RandomGenerator& random) const {
  // From 10 to 50 by 10, n is 4: the inclusive range draws k from 0 to 4 and can return 50, the
  // other stops at 40. The subtraction is done in 64 bits so that extreme limits cannot overflow.
  const int64_t n = _step <= 0 ? 0 : (static_cast<int64_t>(_max) - _min) / _step;
  // At least one value is left to draw, so a step of 0 or equal limits return _min.
  const int64_t upper = std::max<int64_t>(_maxInclusive ? n + 1 : n, 1);
  const int32_t k = random.Range(0, static_cast<int32_t>(upper));
  return static_cast<int32_t>(_min + static_cast<int64_t>(k) * _step);
}

TaskDifficulty SlotConfig::DifficultyAt(int32_t completed) const {
  // Without this exit, size() - 1 below would wrap around on an empty list.
  if (allowedDifficulty.empty()) return TaskDifficulty::Easy;
  const size_t i = static_cast<size_t>(std::max(completed, 0));
  // With Easy, Medium, Hard, counts 0, 1 and 2 take them in turn, and any higher count stays at
  // Hard.
  return allowedDifficulty[std::min(i, allowedDifficulty.size() - 1)];
}

bool SlotConfig::Allows(GameEventType type) const {
  return std::find(allowedGameEvents.begin(), allowedGameEvents.end(), type) != allowedGameEvents.end();
}

int32_t DifficultyConfig::GetRewardBySlot(int32_t slot, Platform::RandomGenerator& random) const {
  const IntRangeStepped* range = _rewardConfigs.Find(slot);
  // A slot without a range pays 0 and draws no random number.
  return range ? range->GetRandomValue(random) : 0;
}

void DifficultyConfig::FillByParsedData(const std::vector<SlotConfig>& slots) {
  // Nothing is cleared first, so slots missing from the parsed list keep what they had.
  for (const auto& s : slots) _slotsConfigsMap.Set(s.slotId, s);
}

std::vector<std::string> DifficultyConfig::Problems(const MissionsConfig& missions) const {
  std::vector<std::string> out;
  for (int32_t slot = 0; slot < MissionsData::kSlots; ++slot) {
    const SlotConfig* s = GetSlotConfig(slot);
    const std::string name = "slot " + std::to_string(slot);
    if (!s) {
      out.push_back(name + " has no configuration");
      continue;
    }
    if (s->allowedDifficulty.empty()) out.push_back(name + " allows no difficulty");
    if (!_rewardConfigs.ContainsKey(slot)) out.push_back(name + " pays no points");
    bool any = false;
    // One kind that the missions configure is enough; others may be unknown.
    for (GameEventType type : s->allowedGameEvents) any = any || missions.ConfigOf(type) != nullptr;
    if (!any) out.push_back(name + " allows no configured kind of mission");
  }
  return out;
}

}  // namespace AdventureBox

}  // namespace Tillbrook::Game
