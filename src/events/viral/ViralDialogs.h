#pragma once
// The invite event on the map: the invitee's welcome dialog (the level goal, later the welcome
// reward) and the inviter's event dialog (the row of stages, the invite button and the chest of a
// friend who registered), each opened by a start-of-screen presenter of the map. The templates are
// drawn from the framework's dialog frame, their numbers from the bundles.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseComponent.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/viral/ViralConfig.h"
#include "liveops/presenters/EventBadges.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "tutorial/Tips.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/IStartViewPresenter.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform
namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

class ActionManager;
class DialogButton;
class ProgressBar;
class RewardsView;
class TimeManager;
class Tooltip;
class InviteeManager;
class ViralManager;

// The button actions of the invite dialogs, by name.
enum class ViralDialogActions : int32_t { None = 0, Invite = 1, CollectReward = 2, OpenRewardDialog = 3, Quit = 4 };
const char* ViralDialogActionName(ViralDialogActions action);
inline const char* EnumName(ViralDialogActions action) { return ViralDialogActionName(action); }

struct WelcomeFriendDialogData {
  bool IsFirstShow = false;
  bool IsWelcomeState = true;
  int32_t LevelsRequirements = 0;
  int32_t CompletedLevels = 0;
  std::vector<RewardData> Rewards;
};

// One reward of the welcome dialog: its amount, its type, and the clip it plays as it is collected.
class WelcomeDialogRewardItem : public RewardViewItem {
 public:
  static constexpr const char* CLAIM = "Claim";
  // The item's amount text (RewardViewItem's text), its type (rewardType) and its clips.
  Platform::ClipPlayer* Animation() const { return RewardViewItem::Animation(); }
  // Plays "Claim" when the item has it.
  void Claim();
  std::string ClassName() const override { return "WelcomeDialogRewardItem"; }
};

// The invitee's dialog: the level goal (welcome) or the welcome reward, shown on its items; the
// coins of the reward fly from its spawn anchor.
class WelcomeFriendDialog : public TypedBaseDialog<WelcomeFriendDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "WelcomeFriendDialog";
  Platform::Handle<Platform::TextLabel> _headerText, _mainText, _signText, _progressText, _buttonText;
  Platform::Handle<DialogButton> _button;
  Platform::Handle<Platform::SceneObject> _reward, _buttonClose, _coinsSpawnAnchor;
  Platform::Handle<RewardsView> _rewardsView;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  Platform::Vector3 CoinsRewardPosition() const override;
  // Every reward item plays its "Claim".
  void CollectReward();
  // The reward items shown.
  std::vector<WelcomeDialogRewardItem*> RewardItems() const;

 protected:
  void OnSetData() override;
};

class WelcomeFriendDialogMediator : public BaseDialogMediator<WelcomeFriendDialog, WelcomeFriendDialogData> {
 public:
  // The welcome state (the goal) or the reward state (the welcome reward).
  WelcomeFriendDialogMediator(InviteeManager& invitee, bool welcomeState) : invitee_(invitee), welcomeState_(welcomeState) {}
  // "Quit" closes; "CollectReward" grants the welcome reward and closes; anything else: nothing.
  void ActionHandler(const std::string& action) override;

 protected:
  WelcomeFriendDialogData GetData() override;

 private:
  InviteeManager& invitee_;
  bool welcomeState_;
  bool collected_ = false;
};

struct ViralDialogData {
  bool IsFirstShow = false;
  std::shared_ptr<const ViralConfig> Config;
  ::Tillbrook::Game::RewardPacks RewardPacks;  // the current row of prizes
  int32_t StagesAmount = 1;
  int32_t LastStage = 0;  // friends whose prize was collected
  int32_t NewStage = 0;   // friends the server counts
  int32_t LevelsRequirements = 0;
  // Where the dialog's own analytics go (the prize previews).
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  // The queue its tips go on, and what the player has learned of the event.
  std::function<ActionManager*()> actions;
  std::function<bool(Knowledge)> hasKnowledge;
  std::function<void(Knowledge)> knowledgeWasGot;
};

// One stage of the row: its mark plays the state it is in ("AvailableState", "CompletedState") and
// opens ("Open") when a friend's prize is revealed; a tap on it previews its prize.
class ViralDialogStageView : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* AVAILABLE = "AvailableState";
  static constexpr const char* COMPLETED = "CompletedState";
  static constexpr const char* OPEN = "Open";
  Platform::Handle<Platform::SceneObject> RewardTooltipAnchor;
  Platform::Handle<Platform::ClipPlayer> _animation;
  // Shown in the completed state.
  Platform::Handle<Platform::SceneObject> completedMark;

  void SetState(const std::string& state);
  // Plays the clip and waits until it stops; without the clip it ends at once.
  Platform::Routine ShowAnimation(std::string clip);
  const std::string& state() const { return state_; }
  std::string ClassName() const override { return "ViralDialogStageView"; }

 private:
  std::string state_;
};

// A button of the invite dialogs, reporting its action's name.
class ViralButtonAction : public EnumableCustomButtonAction<ViralDialogActions> {
 public:
  std::string ClassName() const override { return "ViralButtonAction"; }
};

class ViralDialog : public TypedBaseDialog<ViralDialogData> {
 public:
  static constexpr const char* kClassName = "ViralDialog";
  static constexpr const char* kFullClassName = "Tillbrook.Game.ViralDialog";
  Platform::Handle<Platform::TextLabel> _title, _levelTargetText, _levelTargetDescriptionText, _mainRewardText;
  std::vector<Platform::Handle<ViralDialogStageView>> _stageViews;
  std::vector<Platform::Handle<ProgressBar>> _progressBars;
  // The row's main prize: a card back, or the looping chest of any other prize.
  Platform::Handle<Platform::SceneObject> _shirtReward, _loopReward;
  Platform::Handle<Tooltip> _rewardTooltip;
  Platform::Handle<DialogButton> _inviteButton;
  // Where the tips of the main prize and of the invite button point.
  Platform::Handle<Platform::SceneObject> _mainRewardAnchor, _buttonAnchor;
  // Seconds before the dialog plays a waiting friend's stage.
  float progressDelaySeconds = 1;

  void Show() override;
  void Destroy() override;
  // Previews the prize of stage `boxNumber` (from 1) at its mark, and says so to analytics.
  void ShowRewardsTooltip(int32_t boxNumber);
  // Queues the tip of a knowledge not yet learned; false when it is learned (or nothing can show it).
  bool TryShowFtueStep(Knowledge knowledge);
  // The invite button's tip at the button, any other at the main prize.
  HintData GetHintData(Knowledge knowledge) const;
  void OnKnowledgeGot(Knowledge knowledge);
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  // The dialog's own showing of a waiting friend's stage is running.
  bool IsPlayingProgress() const { return progress_.IsRunning(); }

 protected:
  void OnSetData() override;

 private:
  void InitCurrentState();
  Platform::Routine Progress();
  Platform::RoutineHandle progress_;
  // Tips queued by this dialog and not yet over.
  std::shared_ptr<int> tipsShowing_ = std::make_shared<int>(0);
};

class ViralDialogMediator : public BaseDialogMediator<ViralDialog, ViralDialogData> {
 public:
  ViralDialogMediator(std::shared_ptr<ViralManager> manager, std::function<ActionManager*()> actions)
      : manager_(std::move(manager)), actions_(std::move(actions)) {}
  // "Invite": "inviteButton" and a share; "OpenRewardDialog": the next stage's chest, then the
  // event dialog again; "Quit" closes.
  void ActionHandler(const std::string& action) override;

 protected:
  ViralDialogData GetData() override;

 private:
  // The event dialog closes; the waiting stage's chest opens, and after it the event dialog again.
  void ShowRewardDialog();
  std::shared_ptr<ViralManager> manager_;
  std::function<ActionManager*()> actions_;
  bool collecting_ = false;
};

// The event's badge on the map: "Invite" and the friends of the row collected; a tap opens the
// event dialog.
class ViralBadge : public BaseEventBadgeWithSign {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  Platform::Handle<Platform::TextLabel> friendsLabel;
  // The friends collected and the stages of a row (none: the line stays as it is).
  std::function<std::pair<int32_t, int32_t>()> friends;
  void UpdateSign() override;
  // Each second of the slot's clock the count is read again, so a collected stage shows at once.
  void UpdateTime(int64_t seconds) override;
  std::string Text() const;
  std::string ClassName() const override { return "ViralBadge"; }
};

// The map HUD's slot of the invite event: its badge shows at once while the event runs; a stop
// notice of another event's run leaves it.
class ViralBadgeContainer : public BaseEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "viralBadgeContainer";
  void Init(const std::shared_ptr<ViralManager>& manager, TimeManager* timeManager);
  using BaseEventBadgeContainer::Init;
  void OnMetaGameEventStopped(const std::string& eventId) override;
  std::string ClassName() const override { return "ViralBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<ViralManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The map's presenters of the invite event for one visit: the welcome dialog (its reward state
// first), then the event dialog while a friend's chest waits; a tap on the badge in `slot` (none:
// no badge) opens the event dialog.
std::shared_ptr<MapScreenFeature> MakeViralMapFeature(std::shared_ptr<ViralManager> manager,
                                                      std::function<ActionManager*()> actions,
                                                      ViralBadgeContainer* slot = nullptr);

namespace ViralDialogTemplates {
void Register();
}  // namespace ViralDialogTemplates

}  // namespace Tillbrook::Game
