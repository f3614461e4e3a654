#pragma once
// The vegetables as the player sees them, drawn in code: on the map a badge with the main vegetable
// and the drops held (a sign when a pour or a harvest is possible, or the run's welcome waits); the
// garden's dialog with the main vegetable, whose size follows its stage, the weight bar to the next
// stage, the four carrot beds (a tap harvests a ripe carrot), the drops, the run's time and the
// buttons to pour, to play a level and to read the rules; a reached stage presents its reward,
// collected by a tap, and a fully grown vegetable moves to the next tier. The first opening gives
// the free drops and walks through pour, bar, second pour and carrot.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "events/vegetables/VegetablesManager.h"
#include "liveops/presenters/BadgeTipPresenters.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class SceneObject;
class TextLabel;
class Button;
}  // namespace Platform

namespace Tillbrook::Game {

class ProgressBar;

// One plant drawn: a bed's carrot (empty, growing, ripe; golden for the rare kind) or the main
// vegetable (bigger with every stage).
class VegetableView : public Corvanta::Core::Structure::BaseComponent {
 public:
  // A stage's growth: the plant swells to its new size, overshooting a little.
  static constexpr float kGrowSeconds = 0.6f;
  // A harvest: the ripe carrot jumps out of its bed and fades while the bed shows empty.
  static constexpr float kHarvestSeconds = 0.9f;
  // A pour that leaves the stage as it was: the plant wobbles under the water.
  static constexpr float kWaterSeconds = 0.45f;

  Platform::Event<int32_t> ClickEvent;
  VegetableState state;
  bool isMain = false;
  // Shows `newState`: at once, or (`animated`) growing to it; a lower grow state than the one
  // shown reads as a harvest.
  void UpdateState(const VegetableState& newState, bool animated = false);
  void OnWater();
  void OnVegetableClick();
  int32_t Harvests() const { return harvests_; }
  bool BodyShown() const;
  bool IsAnimating() const { return growFor_ > 0 || harvestFor_ > 0 || waterFor_ > 0; }
  // The size the plant grows to at its stage (1 = fully grown).
  float TargetScale() const { return targetScale_; }
  std::string ClassName() const override { return "VegetableView"; }

  Platform::Handle<Platform::SceneObject> _body, _leaves, _harvested;
  Platform::Handle<Platform::TextLabel> _label;
  std::function<bool()> carrotsLocked;

 protected:
  void Update() override;

 private:
  float ScaleOf(const VegetableState& s) const;
  void ApplyScale(float scale);
  int32_t _previousGrowState = -1;
  int32_t harvests_ = 0;
  float fromScale_ = 0, targetScale_ = 0, shownScale_ = 0;
  float growFor_ = 0, harvestFor_ = 0, waterFor_ = 0;
};

// The four beds in index order.
class VegetablesFieldView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Event<int32_t> ClickEvent;
  std::vector<Platform::Handle<VegetableView>> _vegetables;
  void Init(const std::vector<VegetableState>& states, bool animated = false);
  void UpdateView(const VegetableState& state);
  const VegetableView* Bed(int32_t index) const;
  void Visibility(bool visible);
  std::string ClassName() const override { return "VegetablesFieldView"; }
};

class VegetablesDialog : public TypedBaseDialog<VegetablesDialogData> {
 public:
  static constexpr const char* kClassName = "VegetablesDialog";
  static constexpr float TIME_BEFORE_GROW_ANIMATION = 1.0f;
  // The end of the run: the dialog's buttons stay locked this long, then the player is offered the
  // run's end and the dialog closes on the answer.
  static constexpr float kEndOfRunDelay = 0.4f;
  enum LockType { LockTouch = 1, LockButtons = 2, LockTouchAndButtons = 3, LockCarrots = 4 };

  Platform::Event<int32_t> VegetableClickEvent;
  Platform::Event<> DialogUpdateCompleteEvent;
  Platform::Event<> RequestUpdateEvent;

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }

  // A fresh record from the mediator: the changes are shown, then a reached stage is presented.
  void UpdateView(VegetablesDialogData newData);
  // A harvested bed empties (its harvest is shown).
  void CollectCarrot(const VegetableState& state, const std::vector<RewardData>& rewards);
  // The presented reward was collected ("COLLECT_2") or the last stage's header confirmed ("OK").
  void HideStageRewardDialog();
  void LockTouchOf(bool isLocked, int type);
  bool IsCarrotsLocked() const { return _isCarrotsLocked; }
  bool ButtonsLocked() const { return buttonsLocked_; }
  bool StageHeaderShown() const { return _lastStageHeaderShown; }
  bool StageRewardShown() const;
  bool EndOfRunShown() const;
  bool IsTimeOver() const { return _isTimeOver; }
  // The tutorial step shown now (0: none), the next pour a tutorial pour.
  int32_t FtueProgress() const { return ftueProgress; }
  bool isFtuePour = false;
  // The tutorial's hint was read: its knowledge is got and the next step comes.
  void OnKnowledgeGot(Knowledge k);
  Knowledge ShownHintKnowledge() const { return hintKnowledge_; }
  // Reads what is shown: the drops, the weight, the bar, the beds.
  std::string DropsText() const;
  std::string WeightText() const;
  std::string TimerText() const;
  float BarValue() const;
  const VegetablesFieldView* Field() const { return _vegetablesFieldView.get(); }
  const VegetableView* MainVegetable() const { return _mainVegetableView.get(); }
  // The step of the tutorial the player has reached (1 when the free drops were not given).
  static int32_t TutorialStep(const std::function<bool(Knowledge)>& has);
  // The garden of the run's first opening, before anything was poured: the main vegetable's bed is
  // still empty.
  static bool IsNotYetSown(const VegetablesDialogData& d);
  std::function<bool(Knowledge)> hasKnowledge;
  std::function<void(Knowledge)> gotKnowledge;
  std::function<bool()> levelStartByDialog;
  std::function<bool()> canPour;

  // The template's parts.
  Platform::Handle<Platform::TextLabel> _currentCurrency, _currentWeight, _targetWeightText, _timerText, _nextRewardText;
  Platform::Handle<ProgressBar> _slider;
  Platform::Handle<VegetablesFieldView> _vegetablesFieldView;
  Platform::Handle<VegetableView> _mainVegetableView;
  Platform::Handle<Platform::SceneObject> _pourButtonPod, _getMoreButton, _stageReward, _endOfRun, _hint;
  Platform::Handle<Platform::TextLabel> _stageRewardTitle, _stageRewardText, _stageRewardButtonText, _hintText;
  Platform::Handle<Platform::SceneObject> _stageRewardButton;
  std::vector<Platform::Handle<Platform::Button>> _lockableButtons;

 protected:
  void Show() override;
  void OnSetData() override;
  void Update() override;

 private:
  void Present(const VegetablesDialogData& data, bool animated);
  void ShowStageReward();
  void CheckCurrency();
  void ShowFtueStep(int32_t step);
  void ShowHint(Knowledge knowledge, const std::string& textKey);
  void AwardFreeDrops();
  void StartEndOfRun(float delay);
  bool _isTimeOver = false;
  bool _isCarrotsLocked = false;
  bool buttonsLocked_ = false;
  bool _lastStageHeaderShown = false;
  int32_t ftueProgress = 0;
  Knowledge hintKnowledge_ = Knowledge::NONE;
  // A stage reward waits to be presented after this many seconds (below 0: none waits).
  float presentIn_ = -1;
  float endOfRunIn_ = -1;
  float nextFtueIn_ = -1;
  int32_t nextFtueStep_ = 0;
  int32_t shownPoured_ = -1;
  bool shown_ = false;
};

class VegetablesDialogMediator : public BaseDialogMediator<VegetablesDialog, VegetablesDialogData> {
 public:
  explicit VegetablesDialogMediator(std::weak_ptr<VegetablesManager> manager);
  ~VegetablesDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void UpdateView();
  void OnVegetableClick(int32_t index);
  void Destroy() override;

 protected:
  void ActionHandler(const std::string& action) override;
  VegetablesDialogData GetData() override;
  void OnClose() override;

 private:
  void Hook();
  void ShowInfoDialog(bool autoShow);
  void ReshowDialog();
  std::weak_ptr<VegetablesManager> _manager;
  bool _isFtue = false;
  Platform::Subscription updateView_;
  Platform::HandlerId click_ = 0, request_ = 0;
};

// The rules of the garden, over the dialog or alone.
struct VegetablesInfoDialogData {
  bool IsFirstShow = false;
};
class VegetablesInfoDialog : public TypedBaseDialog<VegetablesInfoDialogData> {
 public:
  static constexpr const char* kClassName = "VegetablesInfoDialog";
  std::string ClassName() const override { return kClassName; }
};
class VegetablesInfoDialogMediator : public BaseDialogMediator<VegetablesInfoDialog, VegetablesInfoDialogData> {
 public:
  VegetablesInfoDialogMediator(bool autoShow, std::function<void()> callback) : callback_(std::move(callback)) {
    AutoShow = autoShow;
  }

 protected:
  void ActionHandler(const std::string&) override { CloseDialog(); }
  VegetablesInfoDialogData GetData() override { return {AutoShow}; }
  void OnClose() override {
    if (callback_) callback_();
  }

 private:
  std::function<void()> callback_;
};

// ---- the map ----

class VegetablesTournamentBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "VegetablesBadge";
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Init(const std::shared_ptr<VegetablesManager>& manager);
  // The sign: more drops than a pour takes, a ripe carrot, or the run's welcome still due.
  void UpdateSign() override;
  bool SignShown() const;
  void UpdateValuesView();
  std::string ClassName() const override { return "VegetablesTournamentBadge"; }

  Platform::Handle<Platform::SceneObject> _notification;
  Platform::Handle<Platform::TextLabel> _countText;

 protected:
  void Update() override;

 private:
  std::weak_ptr<VegetablesManager> _manager;
};

class VegetablesBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "vegetablesBadgeContainer";
  void Init(const std::shared_ptr<VegetablesManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  // A run whose end the player confirmed shows no badge.
  void OnStartedMetaGameEvent(const std::string& name) override;
  VegetablesTournamentBadge* VegetablesBadge() const { return dynamic_cast<VegetablesTournamentBadge*>(Badge()); }
  std::string ClassName() const override { return "VegetablesBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<VegetablesManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The run's introduction: a tip at the badge, the first time; a tap on the badge opens the garden.
class VegetablesStartingPresenter : public BadgeTipStartingPresenter {
 public:
  VegetablesStartingPresenter(const std::shared_ptr<VegetablesManager>& manager, VegetablesBadgeContainer* badge,
                              std::shared_ptr<BaseEventProgressPresenter> progress);
  void Complete() override;
  // The tip was seen: the welcome is done and its knowledge got (saved).
  void TrackLearningProgress(Knowledge knowledge) override;
  std::string ClassName() const override { return "Tillbrook.Game.VegetablesStartingPresenter"; }

 protected:
  ActionManager* TipQueue() const override;
  BadgeTip Tip() const override;

 private:
  std::weak_ptr<VegetablesManager> vegetables_;
  Platform::Handle<VegetablesBadgeContainer> badge_;
};

class VegetablesProgressPresenter : public BaseEventProgressPresenter {
 public:
  VegetablesProgressPresenter(const std::shared_ptr<VegetablesManager>& manager, VegetablesBadgeContainer* badge);
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.VegetablesProgressPresenter"; }

 private:
  std::weak_ptr<VegetablesManager> vegetables_;
  Platform::Handle<VegetablesBadgeContainer> badge_;
};

class VegetablesEndingPresenter : public BaseEventEndingPresenter {
 public:
  VegetablesEndingPresenter(const std::shared_ptr<VegetablesManager>& manager, VegetablesBadgeContainer* badge);
  std::string ClassName() const override { return "Tillbrook.Game.VegetablesEndingPresenter"; }
};

}  // namespace Tillbrook::Game
