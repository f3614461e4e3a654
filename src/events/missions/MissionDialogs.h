#pragma once
// The missions event on the map: the mission dialog (the current task's text, its progress, the
// mission's time left and the task's rewards; any button closes it), the badge in the HUD's mission
// slot (the task's short text, its progress as value/target and the mission's time left) and the
// start-of-screen presenters in the event's rows of the order of popups: the starting one at a new
// mission, the progress one at a new session or while a reward waits, which first queues the chest
// dialog of the oldest waiting reward. A tap on the badge runs the progress presenter again.
// A staged mission has its own dialog ("EventMissionDialog_" + the mission's name): the mission's
// description and a mark per stage, the finished ones filled, over the same task views.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/missions/MissionMapAnimations.h"
#include "events/missions/Missions.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class ProgressBar;
class SimpleMissionManager;

struct DefaultMissionDialogData {
  bool IsFirstShow = false;
  std::shared_ptr<IBaseMission> mission;
  std::shared_ptr<const MissionsConfig> config;
  // The tasks' texts and pictures; none: the task shows no text.
  std::shared_ptr<const MissionsViewConfig> view;
  bool autoOpenOnStartMission = false;
};

// The views both mission dialogs show a task with: its text, its progress, the mission's time left
// (following the mission's timer) and the task's rewards.
class MissionTaskViews {
 public:
  Platform::Handle<Platform::TextLabel> _titleText, _taskDescriptionText, _progressText, _timerText, _rewardsText;
  Platform::Handle<ProgressBar> _progressBar;

 protected:
  void ShowTask(IBaseMission& mission, const MissionsViewConfig* view);
  void StopTimer() { timer_.Reset(); }

 private:
  Platform::Subscription timer_;
};

class DefaultMissionDialog : public TypedBaseDialog<DefaultMissionDialogData>, public MissionTaskViews {
 public:
  static constexpr const char* kClassName = "DefaultMissionDialog";
  // The object templates of the task's pictures (named by the view configuration).
  static constexpr const char* kPictureAssetType = "MissionPicture";
  std::string ClassName() const override { return kClassName; }
  void Destroy() override;

  // Where the task's picture goes, and the picture shown (none for a kind without one).
  Platform::Handle<Platform::SceneObject> _missionImagePlaceholder;
  Platform::SceneObject* Picture() const { return picture_.get(); }

  // Hours, minutes and seconds of the day part, two digits each ("03:00:00" for 1 day 3 hours).
  static std::string FormatTimer(int64_t seconds);

 protected:
  void OnSetData() override;

 private:
  void ShowPicture();
  Platform::Handle<Platform::SceneObject> picture_;
};

class DefaultMissionDialogMediator : public BaseDialogMediator<DefaultMissionDialog, DefaultMissionDialogData> {
 public:
  // `onShown` runs once the dialog is on screen (the mission counts as seen then).
  explicit DefaultMissionDialogMediator(DefaultMissionDialogData data, std::function<void()> onShown = nullptr)
      : data_(std::move(data)), onShown_(std::move(onShown)) {}
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  DefaultMissionDialogData GetData() override { return data_; }
  void OnShown() override {
    if (onShown_) onShown_();
  }

 private:
  DefaultMissionDialogData data_;
  std::function<void()> onShown_;
};

// What the staged mission's dialog shows, taken when the dialog is asked for.
struct EventMissionDialogData {
  bool IsFirstShow = false;
  std::shared_ptr<EventMission> mission;
  std::shared_ptr<const MissionsConfig> config;
  // The tasks' texts and pictures; none: the task shows no text.
  std::shared_ptr<const MissionsViewConfig> view;
  bool autoOpenOnStartMission = false;
  bool showProgressAnimation = false;
  ::Tillbrook::Game::MissionEventType MissionEventType = ::Tillbrook::Game::MissionEventType::None;
  std::string DescriptionLocKey;
  int32_t TaskValue = 0;
  int32_t TargetTaskValue = 0;
  float TaskCompletePercent = 0;
  int32_t StageProgress = 0;
  int32_t StageCount = 0;
  bool IsComplete = false;
  // The dialog's "COLLECT": the level start (none: it only closes).
  std::function<void()> play;
  static EventMissionDialogData Of(const std::shared_ptr<EventMission>& mission, std::shared_ptr<const MissionsConfig> config,
                                   bool startMission, bool showProgress);
};

// One stage's mark: filled once the stage is done.
class EventMissionStageView : public Platform::Component {
 public:
  Platform::Handle<Platform::SceneObject> completeState, unCompleteState, progressBarSector;
  std::string ClassName() const override { return "EventMissionStageView"; }
  void SetCompleted(bool complete);
  bool Completed() const { return completed_; }

 private:
  bool completed_ = false;
};

class EventMissionDialog : public TypedBaseDialog<EventMissionDialogData>, public MissionTaskViews {
 public:
  static constexpr const char* kClassName = "EventMissionDialog";
  static constexpr const char* PROGRESS_STAGE_ANIMATION = "ProgressStage";
  static constexpr int32_t MAX_PROGRESS = 5;
  Platform::Handle<Platform::TextLabel> _missionDescriptionText;
  // The current task's picture, from the view configuration (hidden without one).
  Platform::Handle<Platform::Image> _taskImage;
  Platform::Handle<Platform::SceneObject> _stagesRow;
  std::vector<Platform::Handle<EventMissionStageView>> stages;
  float stagesWidth = 600;
  std::string ClassName() const override { return kClassName; }
  void Destroy() override;

 protected:
  void OnSetData() override;
};

class EventMissionDialogMediator : public BaseDialogMediator<EventMissionDialog, EventMissionDialogData> {
 public:
  // `onShown` runs once the dialog is on screen (the mission counts as seen then).
  explicit EventMissionDialogMediator(EventMissionDialogData data, std::function<void()> onShown = nullptr)
      : data_(std::move(data)), onShown_(std::move(onShown)) {}
  // "COLLECT" opens the level start, then the dialog closes; anything else only closes it.
  void ActionHandler(const std::string& action) override;

 protected:
  // Each staged mission has its own template.
  std::string GetName() const override;
  EventMissionDialogData GetData() override { return data_; }
  void OnShown() override {
    if (onShown_) onShown_();
  }

 private:
  EventMissionDialogData data_;
  std::function<void()> onShown_;
};

// The badge: the task's kind, its progress and the mission's time left. It follows the manager at
// every step of its slot, except while badge steps of the map wait: then the steps show what
// changed, one after another.
class MissionBadge : public BaseEventBadge {
 public:
  static constexpr const char* kTemplateName = "MissionBadge";
  static constexpr const char* START_MISSION = "Start";
  static constexpr const char* COMPLETE_MISSION = "Complete";
  static constexpr const char* FAIL_MISSION = "Fail";
  static constexpr const char* COUNTER = "Counter";
  static constexpr const char* IDLE = "Idle";
  Platform::Handle<Platform::SceneObject> _content;
  Platform::Handle<Platform::Image> _icon;
  Platform::Handle<Platform::TextLabel> _header, _progressText, _progressPlusText;
  std::weak_ptr<SimpleMissionManager> manager;
  // Whether the mission's time is shown (off while a finished or failed task plays).
  bool UpdateTimer = true;
  float clipSeconds = 0.4f;
  // The clip's marks: PREPARING_COMPLETED half-way (the counter's new value), ANIMATION_COMPLETED
  // at its end. An inactive badge plays nothing: both come at once.
  Platform::Event<LabelsOfAnimation> OnClipEvent;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  // The mission's time, not the run's.
  void UpdateTime(int64_t seconds) override;
  void UpdateView();
  void SetProgressValue(int32_t value, int32_t target);
  void SetVisible(bool visible);
  // "+<gain>", the old value over the target, then the new one at the counter's half-way mark.
  void ShowProgress(const MissionProgressBadgeData& data);
  void Play(const std::string& clip);
  void PlayIdle();
  const std::string& LastClip() const { return lastClip_; }
  std::string ClassName() const override { return "MissionBadge"; }

 private:
  Platform::Routine Run(std::string clip);
  std::string lastClip_;
  Platform::RoutineHandle routine_;
  MissionProgressBadgeData progress_;
};

class MissionBadgeContainer : public SimpleMissionBadgeContainer {
 public:
  static constexpr const char* kSlotName = "missionBadgeContainer";
  void Init(const std::shared_ptr<SimpleMissionManager>& manager, TimeManager* timeManager);
  using BaseBadgeContainer::Init;
  std::string ClassName() const override { return "MissionBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::unique_ptr<EventBadgeSource> source_;
  std::weak_ptr<SimpleMissionManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

class SimpleMissionStartingPresenter : public BaseEventStartingPresenter {
 public:
  SimpleMissionStartingPresenter(const std::shared_ptr<SimpleMissionManager>& manager, BaseBadgeContainer* badge,
                                 std::shared_ptr<BaseEventProgressPresenter> progress);
  std::string ClassName() const override { return "Tillbrook.Game.SimpleMissionStartingPresenter"; }
};

class SimpleMissionProgressPresenter : public BaseEventProgressPresenter {
 public:
  SimpleMissionProgressPresenter(const std::shared_ptr<SimpleMissionManager>& manager, BaseBadgeContainer* badge);
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.SimpleMissionProgressPresenter"; }

 private:
  std::weak_ptr<SimpleMissionManager> missions_;
};

// The event's ending flow, which the missions never want: the mission simply ends with the run.
class SimpleMissionEndingPresenter : public BaseEventEndingPresenter {
 public:
  SimpleMissionEndingPresenter(const std::shared_ptr<SimpleMissionManager>& manager, BaseBadgeContainer* badge);
  std::string ClassName() const override { return "Tillbrook.Game.SimpleMissionEndingPresenter"; }
};

namespace MissionDialogTemplates {
void Register();
}  // namespace MissionDialogTemplates

}  // namespace Tillbrook::Game
