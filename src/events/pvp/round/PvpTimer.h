#pragma once
// The duel's grace timer: after one side has asked to end the duel, the other has the end timer's
// seconds to catch up or to complete its field. It counts down in whole seconds (RoundCountdown),
// says whose time it is in the leader's colour (the player's blue, the opponent's red), posts the
// request's pop-up and blinks when few seconds are left.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "events/pvp/PvpDuelEnding.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class ActionManager;

// A per-second countdown on the round's own time (it stops with the round's routines), shown as
// minutes and seconds ("01:15", MinutesSecondsText). A fractional start counts from the next whole
// second up and the count stops at 0: it never shows a negative time.
class RoundCountdown {
 public:
  RoundCountdown();
  ~RoundCountdown();
  RoundCountdown(const RoundCountdown&) = delete;
  RoundCountdown& operator=(const RoundCountdown&) = delete;

  // Raised every second with the seconds left (the last with 0, just before the end callback).
  Platform::Event<int32_t> OnSecond;

  // Counts down from `seconds` on the host's game time; `onEnd` (none: nothing) when it reaches 0.
  void Start(float seconds, std::function<void()> onEnd, RoutineHostHandle host);
  void Stop();
  bool IsRunning() const { return routine_.IsRunning(); }
  int32_t SecondsLeft() const { return left_; }
  // Where it shows the time; none: nowhere.
  Platform::Handle<Platform::TextLabel> text;

 private:
  Platform::Routine Run(std::function<void()> onEnd);
  void Show();
  Platform::RoutineHandle routine_;
  int32_t left_ = 0;
};

class PvpTimer {
 public:
  static constexpr Platform::Color kPlayerColor{0, 0, 1, 1};
  static constexpr Platform::Color kOpponentColor{1, 0, 0, 1};

  PvpTimer();
  ~PvpTimer();
  PvpTimer(const PvpTimer&) = delete;
  PvpTimer& operator=(const PvpTimer&) = delete;

  // The scene's parts: the countdown, the text of whose time it is, the object shown while it runs,
  // where the request's pop-up shows, the host, the queue the pop-up goes to, the seconds left at
  // which it blinks, and the blink (none: no blink).
  std::shared_ptr<RoundCountdown> _timer = std::make_shared<RoundCountdown>();
  Platform::Handle<Platform::TextLabel> _timerText;
  Platform::Handle<Platform::SceneObject> root;
  Platform::Vector3 _popupAnchor;
  Platform::Handle<Platform::SceneObject> _popupLayer;
  RoutineHostHandle routines;
  ActionManager* actionManager = nullptr;
  float alertSeconds = 0;
  std::function<void()> _blinkAnimation;
  Platform::Color playerColor = kPlayerColor;
  Platform::Color opponentColor = kOpponentColor;

  // `onCompleteCallback`: none for the player's own request.
  void StartTimer(float sec, PvpFinishGameType pvpFinishGameType, bool isPlayerLeader, std::function<void()> onCompleteCallback);
  void UpdateTimerText(bool isPlayer);
  void StopTimer();
  void Destroy();

  PvpFinishGameType FinishType() const { return _pvpFinishGameType; }
  // The text key of whose time it is (empty: the text stays as it is).
  static std::string TimerTextKey(PvpFinishGameType type, bool isPlayer);
  const std::string& ShownKey() const { return shownKey_; }
  bool Blinked() const { return blinked_; }

 private:
  void OnSecond(int32_t secondsLeft);

  PvpFinishGameType _pvpFinishGameType = PvpFinishGameType::None;
  Platform::HandlerId tick_ = 0;
  std::string shownKey_;
  bool blinked_ = false;
};

}  // namespace Tillbrook::Game
