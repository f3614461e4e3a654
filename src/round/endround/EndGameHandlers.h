#pragma once
// What the end of a round asks of the application's modules: to hear once that the round has
// really ended (the running events hear it through liveops/LiveOpsInterfaces.h).
namespace Tillbrook::Game {

class GameSessionModel;

// An application module that reacts to the end of a round while its event does not run.
class IHasInactiveEndGameHandler {
 public:
  virtual ~IHasInactiveEndGameHandler() = default;
  virtual void OnEndGame(GameSessionModel& gameSessionModel) = 0;
};

}  // namespace Tillbrook::Game
