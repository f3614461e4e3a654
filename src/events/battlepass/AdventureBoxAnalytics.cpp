/*
 * Turns battle pass moments into custom analytics events, one method per event. Each method copies
 * what it needs from its arguments into named parameters and passes the event to Send, keeping
 * nothing between calls. Only the mission start and completion events ask stageWithPendingPoints_
 * for their level; the others that carry a level get it from the caller. Event and parameter names
 * are plain strings, so the compiler will not notice a changed one.
 */
#include "events/battlepass/AdventureBoxAnalytics.h"

#include <nlohmann/json.hpp>

namespace Tillbrook::Game {
namespace {
using Corvanta::Analytics::AnalyticsJson;
using Corvanta::Analytics::AnalyticsValue;

AnalyticsValue Rewards(const std::vector<RewardData>& rewards) {
  // Starts as an explicit array so that no rewards are sent as [] and not as null. The ordered
  // type keeps the keys as written.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& r : rewards)
    list.push_back({{"RewardType", static_cast<int32_t>(r.RewardType)}, {"Count", r.Count}, {"Key", r.Key}});
  return AnalyticsValue(AnalyticsJson::Of(std::move(list)));
}
}  // namespace

std::string TaskDifficultyName(TaskDifficulty difficulty) {
  switch (difficulty) {
    case TaskDifficulty::Easy: return "Easy";
    case TaskDifficulty::Medium: return "Medium";
    case TaskDifficulty::Hard: return "Hard";
    case TaskDifficulty::Ultra: return "Ultra";
  }
  // Reached only by a value outside the four enumerators, which is then reported as Easy.
  return "Easy";
}

void AdventureBoxAnalytics::SendMissionStart(const MissionData& mission, const std::string& typeName) const {
  HACustomEvent e("battlePassMissionStart");
  // Without a stage callback the event is still sent, with level -1.
  e.AddParams("levelId", stageWithPendingPoints_ ? stageWithPendingPoints_() : -1);
  e.AddParams("type", AnalyticsValue(typeName));
  // The target is sent as text and the reward as a number: a target of 40 goes out as "40".
  e.AddParams("target", AnalyticsValue(std::to_string(mission.targetProgress)));
  e.AddParams("difficulty", AnalyticsValue(TaskDifficultyName(mission.difficulty)));
  e.AddParams("reward", mission.reward);
  Send(e);
}

void AdventureBoxAnalytics::SendMissionComplete(const MissionData& mission) const {
  HACustomEvent e("battlePassMissionComplete");
  e.AddParams("levelId", stageWithPendingPoints_ ? stageWithPendingPoints_() : -1);
  e.AddParams("difficulty", AnalyticsValue(TaskDifficultyName(mission.difficulty)));
  e.AddParams("reward", mission.reward);
  Send(e);
}

void AdventureBoxAnalytics::SendGetBattlePoints(const MissionData& mission) const {
  HACustomEvent e("getBattlePassPoints");
  e.AddParams("amount", mission.reward);
  // The source of the points is named by the mission's difficulty, not by its id.
  e.AddParams("from", AnalyticsValue(TaskDifficultyName(mission.difficulty)));
  Send(e);
}

void AdventureBoxAnalytics::SendBattlePassLevelCompleted(int32_t stage, const std::vector<RewardData>& rewards,
                                                         bool isPremium) const {
  HACustomEvent e("battlePassLevelCompleted");
  e.AddParams("levelId", stage);
  e.AddParams("isPremium", AnalyticsValue(isPremium));
  e.AddParams("rewards", Rewards(rewards));
  Send(e);
}

void AdventureBoxAnalytics::SendBattlePassRewardClaimed(const std::vector<RewardData>& rewards, int32_t stage,
                                                        bool isPremium) const {
  HACustomEvent e("battlePassRewardClaimed");
  e.AddParams("rewards", Rewards(rewards));
  e.AddParams("levelId", stage);
  e.AddParams("isPremium", AnalyticsValue(isPremium));
  Send(e);
}

void AdventureBoxAnalytics::SendBattlePassEnds(int32_t stage, int32_t totalMissionsCompleted, int32_t levels,
                                               bool hasPremium) const {
  HACustomEvent e("battlePassEnds");
  e.AddParams("levelId", stage);
  e.AddParams("taskAmount", totalMissionsCompleted);
  e.AddParams("levelAmount", levels);
  e.AddParams("goldenTicket", AnalyticsValue(hasPremium));
  Send(e);
}

void AdventureBoxAnalytics::SendBuyPremium() const { Send(HACustomEvent("buyPremium")); }

void AdventureBoxAnalytics::SendCloseDialog(int64_t openMs, int64_t beforeFirstTapMs, const std::string& tapType) const {
  HACustomEvent e("bpCloseDialogTest");
  e.AddParams("time", AnalyticsValue(openMs));
  e.AddParams("to", AnalyticsValue(beforeFirstTapMs));
  // An empty tap type is sent as null, not as an empty string. Both branches build an
  // AnalyticsValue because nullptr and a string share no type the conditional could use.
  e.AddParams("type", tapType.empty() ? AnalyticsValue(nullptr) : AnalyticsValue(tapType));
  Send(e);
}

}  // namespace Tillbrook::Game
