/*
 * Queues the badge's mission effects as actions and builds the animation step that plays each one.
 * A method of the animator puts an FXAction on the queue; when the map reaches it, the
 * registration for its type builds a step over the badge found at that moment. The steps share one
 * flow: lock touch, begin, wait for the clip's end, then release and complete. One counter ties
 * both halves together: queuing raises it, a step's release lowers it, and constructing an
 * animator sets it to zero.
 */
#include "events/missions/MissionMapAnimations.h"

#include <any>
#include <memory>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/SceneLockManager.h"
#include "events/missions/MissionDialogs.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "platform/render/TextLabel.h"
#include "ui/framework/UiServices.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

using MissionActions = MissionActionTypes;

// Shared by every animator and step, since a step has no link back to the animator that queued it.
int32_t& Pending() {
  static int32_t pending = 0;
  return pending;
}

// A type used here also needs a MapSteps registration below and a method that queues it; the three
// are joined only by the type string.
const ActionKind kMissionActionKinds[] = {
    {.type = MissionActions::SHOW_MISSION_BADGE_RESUME, .neverUndone = true},
    {.type = MissionActions::SHOW_MISSION_BADGE_TUTORIAL_START, .neverUndone = true},
    {.type = MissionActions::SHOW_MISSION_BADGE_START, .neverUndone = true},
    {.type = MissionActions::SHOW_MISSION_BADGE_PROGRESS, .neverUndone = true},
    {.type = MissionActions::SHOW_MISSION_BADGE_COMPLETE, .neverUndone = true},
    {.type = MissionActions::SHOW_MISSION_BADGE_FAIL, .neverUndone = true},
};
const ActionKindRegistrar kRegisterMissionActionKinds(kMissionActionKinds);

// One badge step: touch is locked while it plays; it completes when the badge's clip ends (at once
// without a badge). Its place among the waiting badge steps is given back when it goes.
class MissionBadgeStep : public BaseAnimation {
 public:
  // The lock is a raw pointer the step does not own, so it has to outlive the step: even the
  // destructor may still unlock through it. The badge is a handle instead, and is looked up again
  // before each use.
  MissionBadgeStep(Platform::Handle<MissionBadge> badge, SceneLockManager* lock) : badge_(std::move(badge)), lock_(lock) {}
  ~MissionBadgeStep() override { Release(); }
  std::string_view ClassName() const override { return "MissionBadgeStep"; }

  // Touch is locked before Begin because Begin may finish the step at once, as the resume step
  // does. Locking afterwards would leave a lock behind that Release had already passed.
  void OnInitialStart() final {
    MissionBadge* badge = badge_.get();
    if (!badge) {
      Finish();
      return;
    }
    if (lock_) {
      lock_->LockTouch(this);
      locked_ = true;
    }
    Begin(*badge);
  }

 protected:
  // Starts the badge's clip; End runs at its ANIMATION_COMPLETED.
  virtual void Begin(MissionBadge& badge) = 0;
  virtual void End(MissionBadge& badge) { badge.PlayIdle(); }

  // Subscribes before playing, so a completion raised during Play is not missed. An empty clip
  // means the caller starts the animation itself right after this call.
  void AwaitClipThenPlay(MissionBadge& badge, const std::string& clip) {
    listener_ = badge.OnClipEvent.Add([this](LabelsOfAnimation label) {
      if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
      if (MissionBadge* b = badge_.get()) {
        // The listener goes before End runs, because End may start another clip (PlayIdle) whose
        // events must not come back here. Zeroing the id keeps Release from removing it a second
        // time.
        b->OnClipEvent.Remove(listener_);
        listener_ = 0;
        End(*b);
      }
      Finish();
    });
    if (!clip.empty()) badge.Play(clip);
  }

  // Releases first, so touch is free and the pending count already lowered when OnCompleted runs.
  void Finish() {
    Release();
    OnCompleted();
  }

  void DoDestroy() override {
    Release();
    BaseAnimation::DoDestroy();
  }

  Platform::Handle<MissionBadge> badge_;

 private:
  // Reached from Finish, DoDestroy and the destructor, often more than once for the same step, so
  // each part checks its own flag. A step destroyed halfway still drops its listener and lock, and
  // one that never started still gives back its place in the count.
  void Release() {
    if (MissionBadge* b = badge_.get(); b && listener_) b->OnClipEvent.Remove(listener_);
    listener_ = 0;
    if (locked_ && lock_) lock_->UnlockTouch(this);
    locked_ = false;
    if (!released_) {
      released_ = true;
      // The count may have been reset while older steps were alive. With two queued and a reset to
      // 0, their releases leave it at 0 instead of -2.
      if (Pending() > 0) --Pending();
    }
  }

  SceneLockManager* lock_;
  Platform::HandlerId listener_ = 0;
  bool locked_ = false;
  bool released_ = false;
};

class MissionStartBadgeAnimation : public MissionBadgeStep {
 public:
  using MissionBadgeStep::MissionBadgeStep;
  std::string_view ClassName() const override { return "MissionStartBadgeAnimation"; }

 protected:
  void Begin(MissionBadge& badge) override {
    if (!badge.gameObject().activeSelf()) badge.gameObject().SetActive(true);
    badge.UpdateView();
    // Turns back on what the complete and fail steps turn off.
    badge.UpdateTimer = true;
    AwaitClipThenPlay(badge, MissionBadge::START_MISSION);
  }
};

class MissionProgressBadgeAnimation : public MissionBadgeStep {
 public:
  MissionProgressBadgeAnimation(MissionProgressBadgeData data, Platform::Handle<MissionBadge> badge, SceneLockManager* lock)
      : MissionBadgeStep(std::move(badge), lock), data_(data) {}
  std::string_view ClassName() const override { return "MissionProgressBadgeAnimation"; }

 protected:
  // The badge chooses its own animation for the counter, so no clip is named. The listener still
  // has to be in place before ShowProgress starts anything.
  void Begin(MissionBadge& badge) override {
    AwaitClipThenPlay(badge, std::string());
    badge.ShowProgress(data_);
  }

 private:
  MissionProgressBadgeData data_;
};

class MissionCompleteBadgeAnimation : public MissionBadgeStep {
 public:
  using MissionBadgeStep::MissionBadgeStep;
  std::string_view ClassName() const override { return "MissionCompleteBadgeAnimation"; }

 protected:
  void Begin(MissionBadge& badge) override {
    badge.UpdateTimer = false;
    badge.SetVisible(true);
    AwaitClipThenPlay(badge, MissionBadge::COMPLETE_MISSION);
  }
  // The finished task leaves the badge; the next task's start shows it again.
  void End(MissionBadge& badge) override { badge.SetVisible(false); }
};

// Writes the final "0s" itself, then stops the badge's timer updates before the fail clip plays.
// End hides the badge instead of returning it to idle.
class MissionFailBadgeAnimation : public MissionBadgeStep {
 public:
  using MissionBadgeStep::MissionBadgeStep;
  std::string_view ClassName() const override { return "MissionFailBadgeAnimation"; }

 protected:
  void Begin(MissionBadge& badge) override {
    if (Platform::TextLabel* time = badge.timeLabel.get()) time->SetText("0s");
    badge.UpdateTimer = false;
    AwaitClipThenPlay(badge, MissionBadge::FAIL_MISSION);
  }
  void End(MissionBadge& badge) override { badge.SetVisible(false); }
};

// Has no clip to wait for: it shows the badge in its idle state and finishes inside Begin, so
// touch is locked and unlocked within the same call.
class MissionResumeBadgeAnimation : public MissionBadgeStep {
 public:
  using MissionBadgeStep::MissionBadgeStep;
  std::string_view ClassName() const override { return "MissionResumeBadgeAnimation"; }

 protected:
  void Begin(MissionBadge& badge) override {
    badge.SetVisible(true);
    badge.UpdateView();
    badge.PlayIdle();
    Finish();
  }
};

// Looks the badge up when a step is built, not when its action is queued. An empty slot, or a
// badge of another class (the dynamic_cast gives null), takes the step down its path without a
// badge.
Platform::Handle<MissionBadge> MissionMapAnimationsBadgeOf(MapAnimationFactory& f) {
  RadevoLevelMapHUD* hud = f.context().hud.get();
  auto* slot = GUILevelMapHUD::BadgeSlot<MissionBadgeContainer>(hud, MissionBadgeContainer::kSlotName);
  auto* badge = slot ? dynamic_cast<MissionBadge*>(slot->Badge()) : nullptr;
  return Platform::SceneObject::HandleOf(badge);
}

// For steps that need nothing from their action, which is why the action parameter is ignored.
// Progress carries values and has its own builder below.
template <class Step>
MapStep StepOf() {
  return [](MapAnimationFactory& f, const BaseAction::ActionPtr&) -> std::shared_ptr<BaseAnimation> {
    return std::make_shared<Step>(MissionMapAnimationsBadgeOf(f), f.context().sceneLock);
  };
}

const MapSteps::Registration kResume(MissionActions::SHOW_MISSION_BADGE_RESUME, StepOf<MissionResumeBadgeAnimation>());
// The tutorial's start plays as the ordinary one: no lesson of the HUD comes with it here.
const MapSteps::Registration kTutorialStart(MissionActions::SHOW_MISSION_BADGE_TUTORIAL_START,
                                            StepOf<MissionStartBadgeAnimation>());
const MapSteps::Registration kStart(MissionActions::SHOW_MISSION_BADGE_START, StepOf<MissionStartBadgeAnimation>());
const MapSteps::Registration kComplete(MissionActions::SHOW_MISSION_BADGE_COMPLETE, StepOf<MissionCompleteBadgeAnimation>());
const MapSteps::Registration kFail(MissionActions::SHOW_MISSION_BADGE_FAIL, StepOf<MissionFailBadgeAnimation>());
const MapSteps::Registration kProgress(MissionActions::SHOW_MISSION_BADGE_PROGRESS,
                                       [](MapAnimationFactory& f,
                                          const BaseAction::ActionPtr& action) -> std::shared_ptr<BaseAnimation> {
                                         // A missing action or one with other data yields zeros
                                         // for all three values. The step keeps its own copy, so
                                         // it does not depend on how long the action lives.
                                         const auto* data = action ? action->DataAs<MissionProgressBadgeData>() : nullptr;
                                         return std::make_shared<MissionProgressBadgeAnimation>(
                                             data ? *data : MissionProgressBadgeData{}, MissionMapAnimationsBadgeOf(f),
                                             f.context().sceneLock);
                                       });

}  // namespace

MissionMapAnimationManager::MissionMapAnimationManager(ActionManager* queue) : queue_(queue) { Pending() = 0; }

int32_t MissionMapAnimationManager::PendingSteps() { return Pending(); }

namespace {
// Returns before counting when there is no queue, as an action that never plays would hold the
// count up. Counting comes before AddAction so that a step finishing within that call would find
// its place to give back.
void Queue(ActionManager* given, std::any data, const char* type, Priority priority) {
  ActionManager* queue = given ? given : UiServices::mainActionManager.get();
  if (!queue) return;
  ++Pending();
  queue->AddAction(std::make_shared<FXAction>(std::move(data), type, priority));
}
}  // namespace

void MissionMapAnimationManager::ResumeMission() {
  Queue(queue_, std::any(), MissionActions::SHOW_MISSION_BADGE_RESUME, Priority::MINOR);
}

// The values travel inside the action, fixed at the time of the call: 3, 5 and 10 play as a count
// from 3 to 5 of 10, whatever the record holds by then.
void MissionMapAnimationManager::ShowProgress(int32_t oldValue, int32_t newValue, int32_t targetValue) {
  Queue(queue_, std::any(MissionProgressBadgeData{oldValue, newValue, targetValue}), MissionActions::SHOW_MISSION_BADGE_PROGRESS,
        Priority::MINOR);
}

// The caller picks the priority here; the other effects are queued as MINOR.
void MissionMapAnimationManager::ShowStartAnimation(Priority priority, bool tutorial) {
  Queue(queue_, std::any(),
        tutorial ? MissionActions::SHOW_MISSION_BADGE_TUTORIAL_START : MissionActions::SHOW_MISSION_BADGE_START, priority);
}

void MissionMapAnimationManager::ShowBadgeCompleteAnimation() {
  Queue(queue_, std::any(), MissionActions::SHOW_MISSION_BADGE_COMPLETE, Priority::MINOR);
}

void MissionMapAnimationManager::ShowFailAnimation() {
  Queue(queue_, std::any(), MissionActions::SHOW_MISSION_BADGE_FAIL, Priority::MINOR);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MissionMapAnimations)
