/*
 * Counts whole seconds down for the end of a duel and words the timer by who leads. StartTimer
 * remembers the kind of finish, subscribes to the countdown's ticks, starts it and queues a
 * pop-up; later calls of UpdateTimerText reuse that kind when the lead changes. The countdown runs
 * as a routine that lowers the number once a second and calls the end callback after the last one.
 */
#include "events/pvp/round/PvpTimer.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "core/StringUtils.h"
#include "events/pvp/PvpDialogRules.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

// ---- the countdown ----

RoundCountdown::RoundCountdown() = default;
RoundCountdown::~RoundCountdown() { Stop(); }

void RoundCountdown::Show() {
  if (auto* label = text.get()) label->SetText(MinutesSecondsText(left_));
}

void RoundCountdown::Start(float seconds, std::function<void()> onEnd, RoutineHostHandle host) {
  // Ends an earlier run without calling its end callback.
  Stop();
  // Rounded up, so 2.1 s shows as 3. NaN and infinity become 0. The upper bound is needed because
  // converting a float beyond the int32_t range is undefined.
  const float start = std::isfinite(seconds) ? std::ceil(seconds) : 0.0f;
  left_ = start <= 0                                                         ? 0
          : start >= static_cast<float>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                             : static_cast<int32_t>(start);
  Show();
  routine_ = StartOnHost(host, Run(std::move(onEnd)));
}

Platform::Routine RoundCountdown::Run(std::function<void()> onEnd) {
  // From 3 the listeners get 2, 1 and 0, then onEnd runs; from 0 it runs without a tick.
  while (left_ > 0) {
    co_await Platform::Seconds{1.0f};
    --left_;
    Show();
    OnSecond.Invoke(left_);
  }
  if (onEnd) onEnd();
}

void RoundCountdown::Stop() {
  if (routine_.IsRunning()) routine_.Stop();
  routine_ = Platform::RoutineHandle();
}

// ---- the grace timer ----

PvpTimer::PvpTimer() = default;
PvpTimer::~PvpTimer() { Destroy(); }

std::string PvpTimer::TimerTextKey(PvpFinishGameType type, bool isPlayer) {
  if (type == PvpFinishGameType::OpponentDecision)
    return isPlayer ? "pvp_timer_you_have_time_to_complete" : "pvp_timer_you_have_time_to_beat_opponent";
  if (type == PvpFinishGameType::PlayerDecision)
    return isPlayer ? "pvp_timer_opponent_has_time_to_catch_you" : "pvp_timer_opponent_has_time_to_complete";
  return {};
}

void PvpTimer::StartTimer(float sec, PvpFinishGameType pvpFinishGameType, bool isPlayerLeader,
                          std::function<void()> onCompleteCallback) {
  _pvpFinishGameType = pvpFinishGameType;
  blinked_ = false;
  if (auto* o = root.get()) o->SetActive(true);
  if (_timer) {
    // A repeated start would otherwise leave two handlers on the same ticks.
    if (tick_) _timer->OnSecond.Remove(tick_);
    tick_ = _timer->OnSecond.Add([this](int32_t left) { OnSecond(left); });
    _timer->Start(sec, std::move(onCompleteCallback), routines);
  }
  PvpPopUpData popUp;
  popUp.Position = _popupAnchor;
  popUp.Layer = _popupLayer;
  if (pvpFinishGameType == PvpFinishGameType::PlayerDecision) {
    popUp.Text = Corvanta::Core::Utils::CStringUtils::Localize("pvp_popup_you_request_end_game");
    popUp.CaseId = 6;
  } else if (pvpFinishGameType == PvpFinishGameType::OpponentDecision) {
    popUp.Text = Corvanta::Core::Utils::CStringUtils::Localize("pvp_popup_opponent_requests_end_game");
    popUp.CaseId = 7;
    popUp.Ahead = true;
  }
  QueuePvpPopUp(actionManager, std::move(popUp));
  UpdateTimerText(isPlayerLeader);
}

void PvpTimer::UpdateTimerText(bool isPlayer) {
  const std::string key = TimerTextKey(_pvpFinishGameType, isPlayer);
  // Any other kind of finish has no key: the text stays as it was, but the colour still follows
  // the leader.
  if (!key.empty()) {
    shownKey_ = key;
    if (auto* label = _timerText.get()) label->SetText(Corvanta::Core::Utils::CStringUtils::Localize(key));
  }
  if (!_timer) return;
  if (auto* label = _timer->text.get()) label->SetColor(isPlayer ? playerColor : opponentColor);
}

void PvpTimer::OnSecond(int32_t secondsLeft) {
  // With alertSeconds at 10, the tick for 10 is the first to pass. The handler then removes
  // itself, so the blink starts once per StartTimer.
  if (static_cast<float>(secondsLeft) > alertSeconds) return;
  blinked_ = true;
  if (_blinkAnimation) _blinkAnimation();
  if (_timer && tick_) _timer->OnSecond.Remove(tick_);
  tick_ = 0;
}

void PvpTimer::StopTimer() {
  if (_timer) _timer->Stop();
}

void PvpTimer::Destroy() {
  // The tick handler captures this, so it must be off the countdown before the object goes.
  if (_timer && tick_) _timer->OnSecond.Remove(tick_);
  tick_ = 0;
  if (_timer) _timer->Stop();
}

}  // namespace Tillbrook::Game
