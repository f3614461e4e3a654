#pragma once
// The very first round of a new player, started by the start chain during application start-up:
// level 1 at bet 1 on glade 1, nothing charged, no booster, the plain deal, and no scene switch
// (the start chain loads the game scene itself).
#include <memory>
#include <string>

#include "round/start/GameStarter.h"

namespace Tillbrook::Game {

class ActionManager;

class FirstGameStarter : public GameStarter {
 public:
  static constexpr const char* kFrom = "FirstGame";

  explicit FirstGameStarter(ActionManager* actionManager);

  // The arguments are not used.
  StartGameResult StartGame(const std::string& from, std::shared_ptr<GameSessionModel> gameSessionModel) override;
  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override;
  std::string ClassName() const override { return "FirstGameStarter"; }

  // The start chain's first game: starts a new player's first round with the main action queue and
  // logs why when it does not start.
  static void StartFirstGame(ActionManager* actionManager, const std::string& from);
};

}  // namespace Tillbrook::Game
