/*
 * Implements three waits as routines: OnInitialStart starts Run on the given host, and Run calls
 * OnCompleted when its wait is over. DoDestroy stops the routine and lets go of the host and any
 * callbacks before the base class cleans up, so a destroyed wait does not complete.
 */
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

// ---- TimeIntervalAnimation ----

TimeIntervalAnimation::TimeIntervalAnimation(float timeInterval, RoutineHostHandle host)
    : timeInterval_(timeInterval), host_(std::move(host)) {}

TimeIntervalAnimation::~TimeIntervalAnimation() { routine_.Stop(); }

void TimeIntervalAnimation::OnInitialStart() { routine_ = StartOnHost(host_, Run()); }

Platform::Routine TimeIntervalAnimation::Run() {
  // Keeps the animation alive while it waits. DoDestroy is therefore what ends a pending wait
  // early, as the destructor cannot run while this reference is held.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{timeInterval_};
  OnCompleted();
}

void TimeIntervalAnimation::DoDestroy() {
  routine_.Stop();
  host_.reset();
  BaseAnimation::DoDestroy();
}

// ---- TimeIntervalCallbackAnimation ----

TimeIntervalCallbackAnimation::TimeIntervalCallbackAnimation(Data data, RoutineHostHandle host)
    : data_(std::move(data)), host_(std::move(host)) {}

TimeIntervalCallbackAnimation::~TimeIntervalCallbackAnimation() { routine_.Stop(); }

void TimeIntervalCallbackAnimation::OnInitialStart() { routine_ = StartOnHost(host_, Run()); }

Platform::Routine TimeIntervalCallbackAnimation::Run() {
  // The callback may lead to this animation's destruction: the routine keeps it alive until it
  // ends (destroying the animation stops the routine, which releases it).
  const auto self = weak_from_this().lock();
  if (data_.isShowOnStart && data_.callback) {
    // Runs a copy, because the callback may destroy this animation, and DoDestroy resets data_ and
    // with it the stored function.
    auto callback = data_.callback;
    callback();
    if (IsDestroyed()) co_return;
  }
  // With a delay of 2, isShowOnStart runs the callback at 0 seconds and completes at 2; otherwise
  // both happen at 2, callback first.
  co_await Platform::Seconds{data_.delay};
  if (!data_.isShowOnStart && data_.callback) {
    auto callback = data_.callback;
    callback();
    if (IsDestroyed()) co_return;
  }
  OnCompleted();
}

void TimeIntervalCallbackAnimation::DoDestroy() {
  routine_.Stop();
  host_.reset();
  data_ = Data{};
  BaseAnimation::DoDestroy();
}

// ---- WaitForAResult ----

WaitForAResult::WaitForAResult(Data data, RoutineHostHandle host) : data_(std::move(data)), host_(std::move(host)) {}

WaitForAResult::~WaitForAResult() { routine_.Stop(); }

void WaitForAResult::OnInitialStart() { routine_ = StartOnHost(host_, Run()); }

bool WaitForAResult::Check() {
  // Starts false on every check, so a callback that leaves the flag alone keeps the wait going.
  // Without a callback the wait lasts until the animation is destroyed.
  bool result = false;
  if (data_.conditionCallback) data_.conditionCallback(result);
  return result;
}

Platform::Routine WaitForAResult::Run() {
  const auto self = weak_from_this().lock();
  while (true) {
    // Comes before the check, so even a condition that already holds completes one frame after the
    // start.
    co_await Platform::NextFrame{};
    if (IsDestroyed()) co_return;
    if (Check()) break;
  }
  OnCompleted();
}

void WaitForAResult::DoDestroy() {
  routine_.Stop();
  host_.reset();
  data_ = Data{};
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
