/*
 * Turns the configured mission lists into concrete choices: which mission runs, which task it
 * gets, what the task pays and which texts and pictures show it. A day's order or a stage is first
 * turned into a difficulty and a budget; DrawTask then picks a task index, and GetRewards spends
 * the budget on picks from the first reward pack. The two Check methods spell out rules that the
 * lookups rely on. Lookups leave the configuration unchanged and hand out copies, indexes or
 * pointers into its lists.
 */
#include "events/missions/MissionsConfig.h"

#include <algorithm>
#include <cmath>

#include "core/StringUtils.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/RenderTypes.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kMissionsConfigArea = "Missions";
}

TB_CONFIG_ASSET_JSON(MissionsConfig)
TB_CONFIG_ASSET_JSON(MissionsViewConfig)

const char* MissionEventTypeName(MissionEventType type) {
  switch (type) {
    case MissionEventType::LevelComplete: return "LevelComplete";
    case MissionEventType::GetStars: return "GetStars";
    case MissionEventType::GetStreak: return "GetStreak";
    case MissionEventType::GetCards: return "GetCards";
    case MissionEventType::None: break;
  }
  return "None";
}

// Compares with the output of MissionEventTypeName, so the spelling lives in one place. A new kind
// needs a case there and an entry in this list; without the entry its name maps to None.
MissionEventType MissionEventTypeFromName(std::string_view name) {
  for (const auto t :
       {MissionEventType::LevelComplete, MissionEventType::GetStars, MissionEventType::GetStreak, MissionEventType::GetCards})
    if (name == MissionEventTypeName(t)) return t;
  return MissionEventType::None;
}

const char* MissionTypeName(MissionType type) {
  switch (type) {
    case MissionType::Default: return "Default";
    case MissionType::Event: return "Event";
    case MissionType::None: break;
  }
  return "None";
}

const MissionTaskData* BaseMissionTaskConfig::GetTask(int32_t taskIndex) const {
  // An empty list has to leave first, because its upper bound below would be -1 and std::clamp
  // needs ordered bounds. With 3 tasks, index 7 becomes 2 and index -1 becomes 0.
  if (_tasks.empty()) return nullptr;
  const auto i = std::clamp<int64_t>(taskIndex, 0, static_cast<int64_t>(_tasks.size()) - 1);
  return &_tasks[static_cast<size_t>(i)];
}

int32_t BaseMissionTaskConfig::ScaleCoins(int32_t count, int32_t lastLevelPrice) const {
  const int32_t step = std::max(1, coinsRoundValue);
  // Halves go to the even neighbour (the default rounding mode).
  const float steps = std::nearbyint(static_cast<float>(lastLevelPrice) / static_cast<float>(step));
  return static_cast<int32_t>(static_cast<int64_t>(count) * static_cast<int64_t>(steps * static_cast<float>(step)));
}

// Makes up to three passes, each looser than the one before: difficulty and kind, difficulty
// alone, anything. The last one accepts every task, so a list that is not empty always gives an
// index. GetTaskByDay and GetTaskByStage dereference the result on that ground, after their own
// test for an empty list.
std::optional<int32_t> BaseMissionTaskConfig::DrawTask(TaskDifficulty difficulty, MissionEventType excludeEventType,
                                                       Platform::RandomGenerator& random) const {
  // A pass without candidates returns before it asks the random source, so falling back does not
  // use up an extra number of a seeded sequence.
  const auto pick = [&](auto&& fits) -> std::optional<int32_t> {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < _tasks.size(); ++i)
      if (fits(_tasks[i])) candidates.push_back(static_cast<int32_t>(i));
    if (candidates.empty()) return std::nullopt;
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int32_t>(candidates.size())))];
  };
  auto index =
      pick([&](const MissionTaskData& t) { return t.Difficulty == difficulty && t.MissionEventType != excludeEventType; });
  if (index) return index;
  // A configuration that breaks its rule (two kinds per difficulty) still gives the player a task:
  // one of the difficulty, though of the excluded kind, else any task.
  const std::string name = std::to_string(static_cast<int>(difficulty));
  index = pick([&](const MissionTaskData& t) { return t.Difficulty == difficulty; });
  if (index) {
    Platform::Log::Error(kMissionsConfigArea, "no task of difficulty " + name + " other than " +
                                                  MissionEventTypeName(excludeEventType) + "; the kind repeats");
    return index;
  }
  Platform::Log::Error(kMissionsConfigArea, "no task of difficulty " + name + "; any task is drawn");
  return pick([](const MissionTaskData&) { return true; });
}

std::optional<DefaultMissionTaskConfig::Drawn> DefaultMissionTaskConfig::GetTaskByDay(MissionEventType excludeEventType,
                                                                                      int32_t todayTaskNumber,
                                                                                      Platform::RandomGenerator& random) const {
  if (_tasks.empty()) {
    Platform::Log::Error(kMissionsConfigArea, "no task to draw: the task list is empty");
    return std::nullopt;
  }
  const auto keys = _difficultyMap.Keys();
  if (keys.empty()) return Drawn{};
  // Orders past the end of the map reuse its last entry: with entries for 1, 2 and 3, the fifth
  // task of the day takes entry 3. An order in a gap between the keys finds no entry and gives
  // task 0 with a budget of 0.
  const int32_t n = std::min(todayTaskNumber, *std::max_element(keys.begin(), keys.end()));
  const TaskDifficultyData* entry = _difficultyMap.Find(n);
  if (!entry) return Drawn{};
  return Drawn{*DrawTask(entry->Difficulty, excludeEventType, random), entry->RewardValue};
}

std::vector<MissionStageData> EventMissionStagesConfig::GetStages(const std::string& missionName) const {
  std::vector<MissionStageData> out;
  for (const auto& s : stages)
    if (s.missionName == missionName) out.push_back(s);
  return out;
}

std::optional<EventMissionTaskConfig::Drawn> EventMissionTaskConfig::GetTaskByStage(MissionEventType excludeEventType,
                                                                                    const std::string& missionName,
                                                                                    int32_t stageId,
                                                                                    const EventMissionStagesConfig& stagesConfig,
                                                                                    Platform::RandomGenerator& random) const {
  if (_tasks.empty()) {
    Platform::Log::Error(kMissionsConfigArea, "no task to draw: the staged task list is empty");
    return std::nullopt;
  }
  const auto keys = stageRewardValueMap.Keys();
  if (keys.empty()) return Drawn{};
  // The budget map sets the limit, not the stage table: with budgets for stages 1 to 3, stage 5
  // becomes 3, and the table is then searched for stage 3 too.
  const int32_t s = std::min(stageId, *std::max_element(keys.begin(), keys.end()));
  const auto stages = stagesConfig.GetStages(missionName);
  const auto stage = std::find_if(stages.begin(), stages.end(), [s](const MissionStageData& e) { return e.stageId == s; });
  const int32_t* budget = stageRewardValueMap.Find(s);
  if (stage == stages.end() || !budget) return Drawn{};
  return Drawn{*DrawTask(stage->Difficulty, excludeEventType, random), *budget};
}

std::vector<RewardData> BaseMissionTaskConfig::GetRewards(int32_t howManyItems, int32_t rewardValue, int32_t lastLevelPrice,
                                                          Platform::RandomGenerator& random) const {
  // Without a first pack to draw from, the player still gets coins: the plain price of the last
  // level, not passed through ScaleCoins.
  if (_rewardsList.empty() || _rewardsList.front().Rewards.empty()) {
    Platform::Log::Error(kMissionsConfigArea, "reward value : " + std::to_string(rewardValue) + " not found ");
    RewardData coins;
    coins.RewardType = RewardTypes::coins;
    coins.Count = lastLevelPrice;
    return {coins};
  }
  const MissionRewardsPack& pack = _rewardsList.front();
  // A pack value of 0 would never use up the budget and the loop below would not end, so anything
  // under 1 counts as 1.
  const int32_t cost = std::max(1, pack.RewardValue);
  std::vector<RewardData> chosen;
  std::vector<int32_t> totals;
  const size_t limit = static_cast<size_t>(std::max(1, howManyItems));
  // A started pack value is paid in full: a budget of 25 at a cost of 10 runs with 25, 15 and 5
  // left, which makes 3 picks. A budget of 0 makes none, and the result is empty.
  for (int64_t budget = rewardValue; budget > 0; budget -= cost) {
    // Once the limit of different rewards is reached, picks come from those already chosen, so the
    // rest of the budget raises their totals instead of adding new rewards.
    const bool full = chosen.size() >= limit;
    const auto& source = full ? chosen : pack.Rewards;
    const RewardData picked = source[static_cast<size_t>(random.Range(0, static_cast<int32_t>(source.size())))];
    auto it = std::find_if(chosen.begin(), chosen.end(),
                           [&](const RewardData& r) { return r.RewardType == picked.RewardType && r.Key == picked.Key; });
    size_t at = static_cast<size_t>(it - chosen.begin());
    if (it == chosen.end()) {
      chosen.push_back(picked);
      totals.push_back(0);
      at = chosen.size() - 1;
    }
    // The configured count of the pick (a chosen entry's own count is the configured one until the end).
    const auto configured = std::find_if(pack.Rewards.begin(), pack.Rewards.end(), [&](const RewardData& r) {
      return r.RewardType == picked.RewardType && r.Key == picked.Key;
    });
    totals[at] += configured != pack.Rewards.end() ? configured->Count : picked.Count;
  }
  for (size_t i = 0; i < chosen.size(); ++i) {
    chosen[i].Count = totals[i];
    // Coins are scaled once, on the total: 2 picks with a count of 1 at a rounded price of 1000
    // pay 2000.
    if (chosen[i].RewardType == RewardTypes::coins) chosen[i].Count = ScaleCoins(chosen[i].Count, lastLevelPrice);
  }
  return chosen;
}

std::vector<RewardData> DefaultMissionTaskConfig::GetTutorialRewards(int32_t stepId, int32_t lastLevelPrice) const {
  if (stepId < 0 || static_cast<size_t>(stepId) >= _rewardsList.size()) {
    Platform::Log::Error(kMissionsConfigArea, "no reward pack for tutorial step " + std::to_string(stepId));
    return {};
  }
  // Works on a copy, since scaled coin counts must not get into the configuration, where the next
  // call would scale them again.
  std::vector<RewardData> out = _rewardsList[static_cast<size_t>(stepId)].Rewards;
  for (auto& r : out)
    if (r.RewardType == RewardTypes::coins) r.Count = ScaleCoins(r.Count, lastLevelPrice);
  return out;
}

void MissionsConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<MissionsConfig>& c) {
  c.That(
      "tutorialMissionTaskConfig", &MissionsConfig::tutorialMissionTaskConfig,
      [](const DefaultMissionTaskConfig& t) { return t._rewardsList.size() >= t._tasks.size(); },
      "must give every tutorial task its reward pack");
  // A staged mission without stages would complete before its first task; one whose stages the
  // stage table or the budgets do not know would run the first task of the list for nothing.
  c.That(
      "eventMissions", &MissionsConfig::eventMissions,
      [this](const std::vector<EventMissionData>& missions) {
        for (const auto& m : missions) {
          if (m.Id.empty() || m.Stages.empty()) return false;
          const auto table = eventMissionStagesConfig.GetStages(m.Name);
          for (size_t i = 0; i < m.Stages.size(); ++i) {
            // Stages count from 1 without gaps: a mission with 3 Stages needs stage ids 1, 2 and 3
            // in the table and a budget for each. The stageId inside the mission's own Stages is
            // not looked at.
            const int32_t stage = static_cast<int32_t>(i) + 1;
            if (std::none_of(table.begin(), table.end(), [stage](const MissionStageData& s) { return s.stageId == stage; }) ||
                !eventMissionTaskConfig.stageRewardValueMap.Find(stage))
              return false;
          }
        }
        // An empty task list is accepted as long as there is no staged mission to draw for.
        return missions.empty() || !eventMissionTaskConfig._tasks.empty();
      },
      "must each have an id and stages that the stage table and the stage budgets know, over a task list");
}

const DefaultMissionData* MissionsConfig::BestDefaultMission() const {
  const DefaultMissionData* best = nullptr;
  // The strict comparison settles ties: with priorities 5, 2 and 2, the second mission stays the
  // best. The result points into the list and is valid until that list changes.
  for (const auto& m : defaultMissions)
    if (!best || m.Priority < best->Priority) best = &m;
  return best;
}

const EventMissionData* MissionsConfig::BestEventMission(const std::vector<std::string>& completed,
                                                         const std::function<bool(const EventMissionData&)>& runnable) const {
  const EventMissionData* best = nullptr;
  for (const auto& m : eventMissions) {
    // The completed list is tested before the callback, so runnable is asked just about missions
    // that are still open. An empty callback lets them all through.
    if (std::find(completed.begin(), completed.end(), m.Id) != completed.end()) continue;
    if (runnable && !runnable(m)) continue;
    if (!best || m.Priority < best->Priority) best = &m;
  }
  return best;
}

const EventMissionData* MissionsConfig::FindEventMission(const std::string& id) const {
  for (const auto& m : eventMissions)
    if (m.Id == id) return &m;
  return nullptr;
}

const DefaultMissionData* MissionsConfig::FindDefaultMission(const std::string& id) const {
  for (const auto& m : defaultMissions)
    if (m.Id == id) return &m;
  return nullptr;
}

namespace {
std::optional<std::string> Entry(const MissionTaskImageMap& map, MissionEventType type) {
  if (const std::string* v = map.Find(type)) return *v;
  return std::nullopt;
}

std::string Description(const MissionDescriptionMap& map, MissionEventType type, bool badge) {
  // The first entry for the kind decides. An entry with an empty key gives an empty text quietly;
  // the error below is for a kind that has no entry at all.
  for (const auto& d : map._descriptions)
    if (d._missionEventType == type) {
      const std::string& key = badge ? d._badgeDescription : d._dialogDescription;
      return key.empty() ? std::string() : Tillbrook::Utils::StringUtils::Localize(key);
    }
  Platform::Log::Error(kMissionsConfigArea, std::string("MissionsViewConfig : no ") + (badge ? "badge" : "dialog") +
                                                " description for mission event type : " + MissionEventTypeName(type));
  return {};
}
}  // namespace

void MissionsViewConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<MissionsViewConfig>& c) {
  // A picture that is no colour would draw the kind's plate in the fallback grey without a word.
  const auto colours = [](const MissionTaskImageMap& map) {
    for (const auto& [type, colour] : map)
      if (!Platform::ParseHtmlColor(colour)) return false;
    return true;
  };
  // missionDefaultDialogTaskTemplatesMap is left out here, since it holds names of picture
  // templates and not colours.
  c.That("missionBadgeTaskImages", &MissionsViewConfig::missionBadgeTaskImages, colours, "must each be a colour \"#RRGGBB\"");
  c.That("missionEventDialogTaskImages", &MissionsViewConfig::missionEventDialogTaskImages, colours,
         "must each be a colour \"#RRGGBB\"");
}

std::optional<std::string> MissionsViewConfig::GetMissionDialogImageTemplate(MissionEventType type) const {
  return Entry(missionDefaultDialogTaskTemplatesMap, type);
}

std::optional<std::string> MissionsViewConfig::GetMissionBadgeSprite(MissionEventType type) const {
  return Entry(missionBadgeTaskImages, type);
}

std::optional<std::string> MissionsViewConfig::GetEventMissionTaskSprite(MissionEventType type) const {
  return Entry(missionEventDialogTaskImages, type);
}

std::string MissionsViewConfig::GetBadgeHeader(MissionEventType type) const {
  return Description(_missionDescriptions, type, true);
}

std::string MissionsViewConfig::GetMissionTaskDescription(MissionEventType type) const {
  return Description(_missionDescriptions, type, false);
}

}  // namespace Tillbrook::Game
