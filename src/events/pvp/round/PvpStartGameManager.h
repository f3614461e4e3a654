#pragma once
// The duel's round starter: the next duel level (from the duel level pack, after the last one the
// player had), its price (the current level price, or one free level, spent under "UseInGamePvP"),
// and the start through the shared start sequence into the duel scene. The start marks the duel
// pending in the duel record; the charge and the mark reach the profile in one write. A starter
// starts one duel; the duel event makes a new one whenever the map opens.
#include <memory>
#include <string>
#include <vector>

#include "events/pvp/PvpCompetitionManager.h"
#include "round/start/GameStarter.h"

namespace Tillbrook::Game {

class RadevoLevelProgressManager;

class PvpStartGameManager : public GameStarter {
 public:
  static constexpr const char* kSpendSource = "PvpLevelStart";
  static constexpr const char* kFreeLevelSource = "UseInGamePvP";

  // `duels`: told of the start; `levelProgress`: the map's progress (the services' when none).
  PvpStartGameManager(std::weak_ptr<PvpCompetitionManager> duels, std::shared_ptr<RadevoLevelProgressManager> levelProgress,
                      std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions = {});

  std::string GetSpendCoinsSource() const override { return kSpendSource; }
  StartGameResult StartGame(const std::string& from, std::shared_ptr<GameSessionModel> gameSessionModel) override;
  int32_t WithdrawCoinsAndFreeLevels(GameSessionModel& gameSessionModel) override;
  bool IsCoinsEnough(const GameSessionModel& gameSessionModel) const override;
  using GameStarter::IsCoinsEnough;
  void OnGameSessionStart(GameSessionModel& gameSessionModel) override;
  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override;
  std::string ClassName() const override { return "PvpStartGameManager"; }

  bool GameWasStarted() const { return _gameWasStarted; }

 private:
  std::weak_ptr<PvpCompetitionManager> duels_;
  std::shared_ptr<RadevoLevelProgressManager> _levelProgressManager;
  bool _gameWasStarted = false;
};

// The duel event's seam for its round starter, over the duel's starter.
class PvpGameStarter : public IPvpGameStarter {
 public:
  explicit PvpGameStarter(std::unique_ptr<PvpStartGameManager> starter) : starter_(std::move(starter)) {}
  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override { return starter_->CreateGameSessionModel(); }
  bool IsCoinsEnough(const GameSessionModel& gameSessionModel) const override {
    return starter_->IsCoinsEnough(gameSessionModel);
  }
  bool StartGame(const std::string& from, std::shared_ptr<GameSessionModel> gameSessionModel) override {
    return starter_->StartGame(from, std::move(gameSessionModel)) == StartGameResult::Started;
  }
  PvpStartGameManager& Starter() const { return *starter_; }

 private:
  std::unique_ptr<PvpStartGameManager> starter_;
};

}  // namespace Tillbrook::Game
