#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

// ---- TimeIntervalAnimation ----

TimeIntervalAnimation::TimeIntervalAnimation(float timeInterval, RoutineHostHandle host)
    : _timeInterval(timeInterval), _host(std::move(host)) {}

TimeIntervalAnimation::~TimeIntervalAnimation() { _routine.Stop(); }

void TimeIntervalAnimation::OnInitialStart() { _routine = StartOnHost(_host, Run()); }

Platform::Routine TimeIntervalAnimation::Run() {
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{_timeInterval};
  OnCompleted();
}

void TimeIntervalAnimation::DoDestroy() {
  _routine.Stop();
  _host.reset();
  BaseAnimation::DoDestroy();
}

// ---- TimeIntervalCallbackAnimation ----

TimeIntervalCallbackAnimation::TimeIntervalCallbackAnimation(Data data, RoutineHostHandle host)
    : _data(std::move(data)), _host(std::move(host)) {}

TimeIntervalCallbackAnimation::~TimeIntervalCallbackAnimation() { _routine.Stop(); }

void TimeIntervalCallbackAnimation::OnInitialStart() { _routine = StartOnHost(_host, Run()); }

Platform::Routine TimeIntervalCallbackAnimation::Run() {
  // The callback may lead to this animation's destruction: the routine keeps it alive until it
  // ends (destroying the animation stops the routine, which releases it).
  const auto self = weak_from_this().lock();
  if (_data.isShowOnStart && _data.callback) {
    auto callback = _data.callback;
    callback();
    if (IsDestroyed()) co_return;
  }
  co_await Platform::Seconds{_data.delay};
  if (!_data.isShowOnStart && _data.callback) {
    auto callback = _data.callback;
    callback();
    if (IsDestroyed()) co_return;
  }
  OnCompleted();
}

void TimeIntervalCallbackAnimation::DoDestroy() {
  _routine.Stop();
  _host.reset();
  _data = Data{};
  BaseAnimation::DoDestroy();
}

// ---- WaitForAResult ----

WaitForAResult::WaitForAResult(Data data, RoutineHostHandle host) : _data(std::move(data)), _host(std::move(host)) {}

WaitForAResult::~WaitForAResult() { _routine.Stop(); }

void WaitForAResult::OnInitialStart() { _routine = StartOnHost(_host, Run()); }

bool WaitForAResult::Check() {
  bool result = false;
  if (_data.conditionCallback) _data.conditionCallback(result);
  return result;
}

Platform::Routine WaitForAResult::Run() {
  const auto self = weak_from_this().lock();
  while (true) {
    co_await Platform::NextFrame{};
    if (IsDestroyed()) co_return;
    if (Check()) break;
  }
  OnCompleted();
}

void WaitForAResult::DoDestroy() {
  _routine.Stop();
  _host.reset();
  _data = Data{};
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
