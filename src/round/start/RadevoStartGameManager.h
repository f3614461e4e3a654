#pragma once
// The starter of the regular levels of the map. One is made per level-start dialog and per leave
// handler; once a start of it has got past the coin check, further starts of the same object are
// ignored (a start refused for lack of coins, or one that failed and gave the coins back, may be
// repeated).
#include <cstdint>
#include <memory>
#include <vector>

#include "round/start/GameStarter.h"

namespace Tillbrook::Game {

class ActionManager;
class GladesBalanceConfig;
class LiveOpsManager;
class RadevoLevelProgressManager;

class RadevoStartGameManager : public GameStarter {
 public:
  static constexpr int32_t kMechanicExceptionAttempts = 20;

  // The queue is not kept (the market request goes to the main action queue); the level progress,
  // when given, replaces the one of the services.
  RadevoStartGameManager(ActionManager* actionManager, std::shared_ptr<RadevoLevelProgressManager> levelProgressManager,
                         std::shared_ptr<const GladesBalanceConfig> configs,
                         std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions,
                         LiveOpsManager* liveOpsManager);

  StartGameResult StartGame(const std::string& from, std::shared_ptr<GameSessionModel> gameSessionModel) override;
  void OnGameSessionStart(GameSessionModel& gameSessionModel) override;
  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override;
  std::string ClassName() const override { return "RadevoStartGameManager"; }

  bool GameWasStarted() const { return gameWasStarted_; }

 protected:
  // The price, the bet and the glade of a record made here.
  bool CompleteRecord(GameSessionModel& model);

  std::shared_ptr<RadevoLevelProgressManager> levelProgressManager_;
  std::shared_ptr<const GladesBalanceConfig> configs_;
  bool gameWasStarted_ = false;
  LiveOpsManager* liveOpsManager_ = nullptr;
};

}  // namespace Tillbrook::Game
