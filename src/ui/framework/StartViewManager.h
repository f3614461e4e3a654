#pragma once
// The queue of start-of-screen presenters: strictly one at a time, in the order they were added. It
// shows the first presenter that needs to show, waits for it to complete, and then looks again from
// the front of the list.
//
// Stall guard: a presenter that never completes would hold every later one back for the rest of the
// run. While a presenter is showing, the queue checks once a frame whether anything is on screen for
// the player to act on (a dialog shown or waiting, a scene switch, a presenter's own tip); once nothing has been for
// stallTimeoutSeconds of real time, the presenter is logged as stalled and treated as completed, so
// the queue moves on. A presenter that throws from its Show is treated the same way at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Tillbrook::Game {

class IStartViewPresenter;

class StartViewManager {
 public:
  static constexpr float kDefaultStallTimeoutSeconds = 30.0f;

  StartViewManager();
  ~StartViewManager();
  StartViewManager(const StartViewManager&) = delete;
  StartViewManager& operator=(const StartViewManager&) = delete;

  // Appends the presenter unless the list already holds it. The queue keeps it alive until it is
  // removed; the owner keeps its own reference.
  void AddViewPresenter(std::shared_ptr<IStartViewPresenter> presenter);
  // Destroys the presenter and takes it out of the list.
  void RemoveViewPresenter(IStartViewPresenter* presenter);
  // Puts the named presenters, in the given order, behind those not named (which keep theirs).
  // Names of presenters the queue does not hold are skipped.
  void Arrange(const std::vector<IStartViewPresenter*>& order);
  // The presenters in queue order.
  const std::vector<std::shared_ptr<IStartViewPresenter>>& Presenters() const { return presenters_; }
  // Shows the next presenter that needs to show, unless one is being shown.
  void Show();
  // Logs the presenters still in the list (a screen calls it when it ends).
  void LogLeftPresentersQueue() const;
  // Destroys every presenter and drops the list.
  void Destroy();

  bool IsShowing() const { return isShowing_; }
  // Raised when Show finds no presenter that needs to show: the queue is through for now.
  Platform::Event<> QueueIdle;
  IStartViewPresenter* CurrentPresenter() const { return currentPresenter_; }
  size_t Count() const { return presenters_.size(); }
  bool Contains(const IStartViewPresenter* presenter) const;

  // What counts as "something on screen" for the stall guard; by default the dialogs manager's and
  // the screen manager's state through the application object. Tests give their own.
  void SetBusyCheck(std::function<bool()> busy) { busyCheck_ = std::move(busy); }
  // 0 or below switches the guard off.
  void SetStallTimeout(float seconds) { stallTimeoutSeconds_ = seconds; }
  float StallTimeout() const { return stallTimeoutSeconds_; }

 private:
  void OnComplete(IStartViewPresenter* presenter);
  void StartWatch(IStartViewPresenter* presenter);
  void StopWatch();
  Platform::Routine Watch(IStartViewPresenter* presenter);
  bool AnythingOnScreen() const;
  bool IsGivenUp(const IStartViewPresenter* presenter) const;

  std::vector<std::shared_ptr<IStartViewPresenter>> presenters_;
  // Presenters the guard gave up on (or whose Show threw): skipped until they are removed.
  std::vector<IStartViewPresenter*> givenUp_;
  bool isShowing_ = false;
  IStartViewPresenter* currentPresenter_ = nullptr;
  bool destroyed_ = false;
  std::function<bool()> busyCheck_;
  float stallTimeoutSeconds_ = kDefaultStallTimeoutSeconds;
  std::unique_ptr<Platform::RoutineHost> host_;
  Platform::RoutineHandle watch_;
  std::shared_ptr<bool> alive_;
};

}  // namespace Tillbrook::Game
