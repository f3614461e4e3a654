#pragma once
// What the end of a round asks of the running live-ops events and of the application's modules:
// to hear once that the round has really ended.
namespace Tillbrook::Game {

class GameSessionModel;

// A running live-ops event manager that reacts to the end of a round.
class IHasEndGameHandler {
 public:
  virtual ~IHasEndGameHandler() = default;
  virtual void OnEndGame(GameSessionModel& gameSessionModel) = 0;
};

// An application module that reacts to the end of a round while its event does not run.
class IHasInactiveEndGameHandler {
 public:
  virtual ~IHasInactiveEndGameHandler() = default;
  virtual void OnEndGame(GameSessionModel& gameSessionModel) = 0;
};

}  // namespace Tillbrook::Game
