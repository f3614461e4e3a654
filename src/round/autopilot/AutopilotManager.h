#pragma once
// The autopilot of the developer build: it plays the live round on the screen over time, as a
// player would, through the same touches a player's fingers give (a press and a lift at the card's,
// the deck's or a helper button's place on the screen). It waits four seconds, then takes a turn
// whenever the round takes a tap, with a pause of 0.6 to 1.2 seconds of game time between turns
// (drawn from its own seeded random source), and when it is stuck it buys the extra cards or a wild
// card on the round's own buttons. It stops, saying why, when a helper cannot be bought (too few
// coins) or it has asked for help as often as a round allows; it never pays for the player.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/autopilot/AutopilotRules.h"

namespace Platform {
class Button;
}

namespace Tillbrook::Game {

class GameSessionModel;
class RadevoGameScreen;

// How the autopilot's fingers reach the game, handed over by the composition root.
struct AutopilotInput {
  // A press (down) or a lift of the pointer at a screen point, through the game's touch input.
  std::function<void(bool down, Platform::Vector2 screen)> press;
  // The touches are held now (the scene lock, the developer panel in front): the autopilot waits.
  std::function<bool()> touchesHeld;
};

class AutopilotManager {
 public:
  static constexpr float kStartWait = 4.0f;
  static constexpr float kMinTurnWait = 0.6f, kMaxTurnWait = 1.2f;
  static constexpr float kMaxStuckWait = 1.3f;
  // Turns in a row that change nothing on the table (only cards the autopilot does not play are
  // left, or the deck keeps refusing) before it gives the round back.
  static constexpr int32_t kMaxIdleTurns = 5;
  // Game time the autopilot waits for a bought helper to arrive.
  static constexpr float kHelpArrivalWait = 3.0f;

  enum class State { Idle, Waiting, Running, Complete, Stopped };

  AutopilotManager(AutopilotInput input, uint32_t seed);
  ~AutopilotManager();
  AutopilotManager(const AutopilotManager&) = delete;
  AutopilotManager& operator=(const AutopilotManager&) = delete;

  // Raised when the autopilot has ended: the field cleared (Complete) or it stopped (Stopped).
  Platform::Event<> OnComplete;

  // Starts playing the round: its routine runs on the round's routine host, so it ends with the
  // round. False when the round has no routine host or is not built.
  bool Start(RadevoGameScreen& round);
  // Stops now; the round is the player's again.
  void Stop(const std::string& reason);

  State state() const;
  // One line for the developer: the state, the turns played, the helpers asked for, why it stopped.
  std::string Describe() const;
  const std::string& stopReason() const { return stopReason_; }
  const AutopilotRules& rules() const { return rules_; }

 private:
  Platform::Routine Run();
  Platform::Routine Tap(Platform::Vector2 screen);
  Platform::Routine AskForHelp(AutopilotTable table);
  bool RoundTakesTaps() const;
  // The round it started on is over or left (the screen plays another round, or none).
  bool RoundGone() const;
  bool FieldCleared() const;
  bool Stuck() const;
  AutopilotTable ReadTable() const;
  float RandomWait(float max) { return random_.Range(kMinTurnWait, max); }
  void End(State state, const std::string& reason);

  AutopilotInput input_;
  Platform::RandomGenerator random_;
  AutopilotRules rules_;
  Platform::Handle<RadevoGameScreen> round_;
  std::weak_ptr<GameSessionModel> session_;
  Platform::RoutineHandle routine_;
  State state_ = State::Idle;
  bool isRunning_ = false;
  bool playingWithWildCard_ = false, playingWithAdditionalCards_ = false;
  int32_t idleTurns_ = 0;
  std::string stopReason_;
};

}  // namespace Tillbrook::Game
