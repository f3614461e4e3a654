#pragma once
// Waits: "TIME_INTERVAL" (a pause of game time), "TIME_INTERVAL_CALLBACK" (a pause, with a
// callback before or after it) and "WAIT_FOR_RESULT_" (until a condition holds, checked once a
// frame). Each runs on the routine host its creator gives; its undo does nothing visible.
#include <functional>

#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class TimeIntervalAnimation : public BaseAnimation {
 public:
  TimeIntervalAnimation(float timeInterval, RoutineHostHandle host);
  ~TimeIntervalAnimation() override;
  std::string_view ClassName() const override { return "TimeIntervalAnimation"; }
  void OnInitialStart() override;
  float timeInterval() const { return timeInterval_; }

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  float timeInterval_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

class TimeIntervalCallbackAnimation : public BaseAnimation {
 public:
  struct Data {
    float delay = 0;
    std::function<void()> callback;
    bool isShowOnStart = false;  // run the callback at the start instead of the end
  };

  TimeIntervalCallbackAnimation(Data data, RoutineHostHandle host);
  ~TimeIntervalCallbackAnimation() override;
  std::string_view ClassName() const override { return "TimeIntervalCallbackAnimation"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  Data data_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

class WaitForAResult : public BaseAnimation {
 public:
  // The callee sets the flag true when the wait is over.
  using ActionRef = std::function<void(bool&)>;
  struct Data {
    ActionRef conditionCallback;
  };
  static constexpr const char* kTypePrefix = "WAIT_FOR_RESULT_";

  WaitForAResult(Data data, RoutineHostHandle host);
  ~WaitForAResult() override;
  std::string_view ClassName() const override { return "WaitForAResult"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Platform::Routine Run();
  bool Check();
  Data data_;
  RoutineHostHandle host_;
  Platform::RoutineHandle routine_;
};

}  // namespace Tillbrook::Game
