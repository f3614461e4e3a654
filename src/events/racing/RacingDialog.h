#pragma once
// The racing dialog: five tracks (the player's and the rivals'), the league sign, the stage's target,
// the time left and the progress gift's bar. Opened, it replays what happened since the player last
// looked: vehicles with pending wins run forward, the won levels fly into the gift bar (opening the
// gift when it is full), finished racers celebrate their places, the pending scores are applied;
// a decided race then pays the podium and moves the player a league up (the league change scene),
// or shows the loss and starts the stage again. The first time, three tips walk the player through
// it (the racer, the podium, the gift); the rivals start racing when the last one is read.
//
// The mediator turns the dialog's actions into the manager's changes through single-use callbacks,
// so a replayed or reopened dialog never applies a change twice; the detour through the info dialog
// hands on the callbacks not used yet. A decided race left after the run's time is up closes the
// race and the dialog instead of starting another stage.
//
// Which rivals show online: each rival's active cycle; when none is, one or two are shown online by
// a rule of the current five-minute period, the same for every opening within it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "data/RacingRecords.h"
#include "economy/rewards/RewardPack.h"
#include "events/racing/RacingConfig.h"
#include "events/racing/RacingViews.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class RacingManager;

enum class RacingDialogActions : int32_t {
  None = 0,
  CollectProgressReward = 1,
  CollectVictoryReward = 2,
  ApplyProgressGiftScore = 3,
  ApplyPendingScore = 4,
  StartNextStage = 5,
  OpenInfoDialog = 6,
  OpenLeagueTooltip = 7,
  OpenGuaranteeRewardsTooltip = 8,
  OpenRewardTooltip1 = 9,
  OpenRewardTooltip2 = 10,
  OpenRewardTooltip3 = 11,
  RestartStage = 12,
  LevelStartDialog = 13,
};
const char* RacingDialogActionName(RacingDialogActions action);
// None for a text that names no action.
RacingDialogActions RacingDialogActionOf(const std::string& action);

// The online marks of the rivals: each rival's own, and when none is online one or two shown online
// by the rule of the five-minute period `nowMs` is in (indices taken modulo the rivals' count).
std::vector<bool> RacingOnlineFlags(std::vector<bool> online, int64_t nowMs);

// One rival as the dialog shows it.
struct RacingRivalLook {
  std::string name;
  std::string imageUrl;
  std::string countryCode;
};

struct RacingMainDialogData {
  bool IsFirstShow = true;
  std::weak_ptr<RacingManager> manager;
  std::shared_ptr<const RacingConfig> Config;
  int32_t CurrentStage = 0;
  int32_t LeaguesAmount = 0;
  int32_t StartScore = 0;
  int32_t TargetScore = 0;
  RacerProfile UserProfile;
  std::vector<RacerProfile> Opponents;
  std::vector<RacerProfile> LeaderboardByCurrentScore;
  std::vector<RacerProfile> LeaderboardByPendingScore;
  VictoryRewardPack StageRewardPack;
  RewardPack ProgressReward;
  RewardPack NextProgressReward;
  int32_t CurrentProgressGiftScore = 0;
  int32_t PendingProgressGiftScore = 0;
  int32_t LastClaimedVictoryRewardId = -1;
  bool TutorialDone = false;
  std::vector<bool> OnlineFlags;
  std::vector<RacingRivalLook> Rivals;
  PlayerAvatarData Player;
  AvatarContextSource Pictures;
  int64_t SecondsLeft = 0;
};

class RacingMainDialog : public TypedBaseDialog<RacingMainDialogData> {
 public:
  using Data = RacingMainDialogData;
  static constexpr const char* kClassName = "RacingMainDialog";
  static constexpr float MOVING_DURATION_BASE = 1.0f;
  static constexpr float MOVING_DELAY = 0.2f;
  static constexpr float MOVING_DELAY_DELTA = 0.2f;
  static constexpr float HAPPY_DELAY = 1.2f;
  static constexpr float START_DELAY = 1.0f;

  Platform::Handle<RacingProgressRewardLayer> _progressRewardLayer;
  Platform::Handle<RacingVictoryRewardLayer> _victoryRewardLayer;
  Platform::Handle<RacingLeaguesLayer> _racingLeaguesLayer;
  Platform::Handle<RacingStageView> _racingStageView;
  std::vector<Platform::Handle<RacingTrackView>> _racingTrackView;
  Platform::Handle<RacingTrackView> _playersTrack;
  Platform::Handle<Platform::Image> _giftBar;
  Platform::Handle<Platform::TextLabel> _giftText, _timerText;
  Platform::Handle<Platform::SceneObject> _giftChest, _giftTarget;
  std::vector<Platform::Handle<Platform::SceneObject>> _hidableNoisyElements;
  std::vector<Platform::Handle<Platform::Button>> _lockableButtons;
  Platform::Handle<Platform::SceneObject> _rewardsTransform, _leagueSignContainer, _tooltip;
  Platform::Handle<Platform::TextLabel> _tooltipText;
  Platform::Handle<Platform::SceneObject> _racHintTransform, _rewardsHintTransform, _guaranteeRewardsHintTransform;
  int32_t ftueProgress = 0;

  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void Hide() override;
  void Destroy() override;

  void InitCurrentState(bool isRefresh);
  // The won or lost scene of a decided race.
  void ShowFinishState(bool isWin);
  void OnFinishStateShown(bool moveToNextRace);
  // The next race's data comes in behind the new-stage scene.
  void StartNewStage(Data data);
  void ShowLeagueTooltip();
  void ShowGuaranteedRewardsTooltip();
  void ShowRewardsTooltip(int32_t place, const std::vector<RewardData>& rewards);
  void HideTimerForSeconds(float seconds);
  void HideNoisyElements();
  void ShowNoisyElements();
  void SetLockButtons(bool isUnlocked);
  void TryShowFtueStep(int32_t step);
  void OnKnowledgeGot(Knowledge knowledge);
  RacingTrackView* GetRacingTrackViewByProfile(const RacerProfile& profile) const;
  // Some racer holds place 3 or beyond: the podium is full.
  bool RaceIsOver() const;
  bool IsRewardForCurrentStateClaimed() const;
  RacingProgressRewardLayer* GetProgressRewardDropContainer() const { return _progressRewardLayer.get(); }
  RacingVictoryRewardLayer* GetVictoryRewardDropContainer() const { return _victoryRewardLayer.get(); }
  // What the player looks at now, for the player's eyes in tests: the replay's step, the tooltip.
  const std::string& Step() const { return step_; }
  std::string TooltipText() const;
  bool Replaying() const { return replaying_; }
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
  void Update() override;

 private:
  Platform::Routine ShowProgress();
  Platform::Routine TakeTurnReward(int32_t pendingScore);
  Platform::Routine ChangeLeague(int32_t before, int32_t after);
  Platform::Routine NewStage();
  Platform::Routine WinScene();
  Platform::Routine FlyPoints(int32_t points);
  void FadeVehicles(bool fadeIn, std::function<void()> callback);
  void ShowLoseTooltip();
  void SetGiftBar(int32_t score, int32_t coast);
  void Start(Platform::Routine routine, const char* name);
  void ShowTooltipAt(Platform::Vector3 at, const std::string& text);
  std::vector<Platform::RoutineHandle> localRoutines_;
  Data newStageData_;
  int32_t movingElementsCount_ = 0;
  std::string step_;
  bool replaying_ = false;
  int64_t shownSeconds_ = -1;
  float tooltipSeconds_ = 0;
  float timerHiddenSeconds_ = 0;
};

// The manager's changes a dialog may make, each at most once.
struct RacingDialogCallbacks {
  std::function<void()> onProgressGiftApply;
  std::function<void()> onProgressApply;
  std::function<void()> onStartNewStage;
  std::function<void()> onStartCurrentStage;
};

class RacingDialogMediator : public BaseDialogMediator<RacingMainDialog, RacingMainDialogData> {
 public:
  RacingDialogMediator(std::weak_ptr<RacingManager> manager, RacingDialogCallbacks callbacks, bool autoShow);
  void ActionHandler(const std::string& action) override;
  // Closes; the info dialog, then (when asked) this dialog again with the callbacks not used yet.
  void ShowInfoDialog(bool reshowAfter);
  const RacingDialogCallbacks& callbacks() const { return callbacks_; }
  // The dialog queued after the info dialog.
  const std::shared_ptr<RacingDialogMediator>& next() const { return next_; }
  static RacingMainDialogData MakeData(RacingManager& manager);

 protected:
  RacingMainDialogData GetData() override;
  void OnClose() override;

 private:
  static void Once(std::function<void()>& callback);
  void LeaveDecidedRace(bool moveOn);
  std::weak_ptr<RacingManager> manager_;
  RacingDialogCallbacks callbacks_;
  std::shared_ptr<IBaseDialogMediator> info_;
  std::shared_ptr<RacingDialogMediator> next_;
};

struct RacingInfoDialogData {
  bool IsFirstShow = true;
};

class RacingInfoDialog : public TypedBaseDialog<RacingInfoDialogData> {
 public:
  static constexpr const char* kClassName = "RacingInfoDialog";
  std::string ClassName() const override { return kClassName; }
};

// Any action closes it.
class RacingInfoDialogMediator : public BaseDialogMediator<RacingInfoDialog, RacingInfoDialogData> {
 public:
  explicit RacingInfoDialogMediator(bool autoShow) { AutoShow = autoShow; }
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  RacingInfoDialogData GetData() override { return {}; }
};

namespace RacingDialogTemplates {
// The main and the info dialog's templates, and the level-end badge's.
void Register();
}  // namespace RacingDialogTemplates

}  // namespace Tillbrook::Game
