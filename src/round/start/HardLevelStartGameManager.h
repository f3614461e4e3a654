#pragma once
// The starter of a hard level: it replays a regular level file from the hard-level configuration as
// game type Hard with a reward multiplier of 1.5, skipping (and counting as played) layouts with a
// mechanic the player has still to learn or one the current exceptions hold back.
#include <cstdint>
#include <memory>

#include "game/balance/strategies/HardLevelsConfig.h"
#include "round/start/RadevoStartGameManager.h"

namespace Tillbrook::Game {

class HardLevelStartGameManager : public RadevoStartGameManager {
 public:
  static constexpr int32_t kLayoutAttempts = 30;
  static constexpr float kRewardMultiplier = 1.5f;

  HardLevelStartGameManager(ActionManager* actionManager, std::shared_ptr<RadevoLevelProgressManager> levelProgressManager,
                            std::shared_ptr<const GladesBalanceConfig> configs,
                            std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions,
                            LiveOpsManager* liveOpsManager, std::shared_ptr<const HardLevelsConfig> hardLevelsConfig);

  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override;
  void OnGameSessionStart(GameSessionModel& gameSessionModel) override;
  std::string ClassName() const override { return "HardLevelStartGameManager"; }

 private:
  std::shared_ptr<const HardLevelsConfig> hardLevelsConfig_;
};

}  // namespace Tillbrook::Game
