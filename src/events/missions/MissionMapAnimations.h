#pragma once
// What the missions event shows on the map's badge goes through the main action queue, one step
// after another with the map's other steps: a task's progress (the counter from the old value to
// the new one), a finished task, the next task or a new mission starting, a failed mission, and a
// mission resumed. The map's animator queues the actions; the map plays each as a step over the
// badge of the HUD's mission slot (without that badge a step completes at once). While steps of
// the badge wait in the queue, the badge does not follow the mission by itself, so a counter step
// starts from the value the player last saw.
#include <cstdint>

#include "core/BaseAction.h"

namespace Tillbrook::Game {

class ActionManager;

struct MissionActionTypes {
  static constexpr const char* SHOW_MISSION_BADGE_RESUME = "SHOW_MISSION_BADGE_RESUME";
  static constexpr const char* SHOW_MISSION_BADGE_TUTORIAL_START = "SHOW_MISSION_BADGE_TUTORIAL_START";
  static constexpr const char* SHOW_MISSION_BADGE_START = "SHOW_MISSION_BADGE_START";
  static constexpr const char* SHOW_MISSION_BADGE_PROGRESS = "SHOW_MISSION_BADGE_PROGRESS";
  static constexpr const char* SHOW_MISSION_BADGE_COMPLETE = "SHOW_MISSION_BADGE_COMPLETE";
  static constexpr const char* SHOW_MISSION_BADGE_FAIL = "SHOW_MISSION_BADGE_FAIL";
};

struct MissionProgressBadgeData {
  int32_t oldValue = 0;
  int32_t newValue = 0;
  int32_t targetValue = 0;
  int32_t Diff() const { return newValue - oldValue; }
};

class IMissionAnimationManager {
 public:
  virtual ~IMissionAnimationManager() = default;
  virtual void ResumeMission() = 0;
  virtual void ShowProgress(int32_t oldValue, int32_t newValue, int32_t targetValue) = 0;
  virtual void ShowStartAnimation(Priority priority, bool tutorial) = 0;
  virtual void ShowBadgeCompleteAnimation() = 0;
  virtual void ShowFailAnimation() = 0;
};

// The map's animator: each operation adds one effect action to the queue (the main one when none
// is given).
class MissionMapAnimationManager : public IMissionAnimationManager {
 public:
  explicit MissionMapAnimationManager(ActionManager* queue = nullptr);
  void ResumeMission() override;
  void ShowProgress(int32_t oldValue, int32_t newValue, int32_t targetValue) override;
  void ShowStartAnimation(Priority priority, bool tutorial) override;
  void ShowBadgeCompleteAnimation() override;
  void ShowFailAnimation() override;

  // Badge steps queued and not yet played (reset when a map screen makes its animator: the steps
  // of a left screen are gone with its queue).
  static int32_t PendingSteps();

 private:
  ActionManager* queue_;
};

}  // namespace Tillbrook::Game
