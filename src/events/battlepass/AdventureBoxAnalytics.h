#pragma once
// The battle pass's analytics events, each with its keys in the order they are set. A list of
// rewards goes out as a list of records {"RewardType", "Count", "Key"} (the type as its number).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/AdventureBoxData.h"
#include "data/EventRecords.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {

using Corvanta::Analytics::HACustomEvent;

// "Easy", "Medium", "Hard", "Ultra".
std::string TaskDifficultyName(TaskDifficulty difficulty);

class AdventureBoxAnalytics {
 public:
  // `stageWithPendingPoints`: the stage the points reach with the completed missions' rewards.
  AdventureBoxAnalytics(std::function<void(const HACustomEvent&)> send, std::function<int32_t()> stageWithPendingPoints)
      : send_(std::move(send)), stageWithPendingPoints_(std::move(stageWithPendingPoints)) {}

  // "battlePassMissionStart": a new mission in a slot.
  void SendMissionStart(const MissionData& mission, const std::string& typeName) const;
  // "battlePassMissionComplete".
  void SendMissionComplete(const MissionData& mission) const;
  // "getBattlePassPoints": at a mission's completion and again at its claim.
  void SendGetBattlePoints(const MissionData& mission) const;
  // "battlePassLevelCompleted": the stage the pending points reach moved.
  void SendBattlePassLevelCompleted(int32_t stage, const std::vector<RewardData>& rewards, bool isPremium) const;
  // "battlePassRewardClaimed": stage or tier rewards were paid.
  void SendBattlePassRewardClaimed(const std::vector<RewardData>& rewards, int32_t stage, bool isPremium) const;
  // "battlePassEnds": a run's stop completed.
  void SendBattlePassEnds(int32_t stage, int32_t totalMissionsCompleted, int32_t levels, bool hasPremium) const;
  // "buyPremium".
  void SendBuyPremium() const;
  // "bpCloseDialogTest": how long the golden ticket's dialog was open and how long before the first
  // tap (ms; -1 without one), and that tap's kind ("CloseButton", "BuyButton"; none without a tap).
  void SendCloseDialog(int64_t openMs, int64_t beforeFirstTapMs, const std::string& tapType) const;
  void Send(const HACustomEvent& event) const {
    if (send_) send_(event);
  }

 private:
  std::function<void(const HACustomEvent&)> send_;
  std::function<int32_t()> stageWithPendingPoints_;
};

}  // namespace Tillbrook::Game
