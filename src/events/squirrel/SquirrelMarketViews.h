#pragma once
// The squirrel market as the player sees it, drawn in code: on the map a badge with the current
// box's fill and the run's time left; the market's dialog with the squirrel's box on its conveyor,
// the box's points out of its cost, the goal text in the squirrel's bubble, the timer, and the
// collect button once the box is full. Opening the dialog moves the pending points into the box
// when they do not fill it; a full box is opened and paid by the collect tap, and the next box comes
// in with the points carried over.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "economy/rewards/views/RewardLayers.h"
#include "events/squirrel/SquirrelMarketBoxViews.h"
#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/components/Badges.h"
#include "ui/components/Tooltips.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/StandardDialogs.h"

namespace Platform {
class Button;
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class SquirrelMarketManager;
class DialogButton;

// The dialog's actions (the names are what its buttons report).
namespace SquirrelMarketDialogActions {
inline constexpr const char* CollectProgressReward = "CollectProgressReward";
inline constexpr const char* ApplyProgressScore = "ApplyProgressScore";
inline constexpr const char* OpenCurrentBoxRewardTooltip = "OpenCurrentBoxRewardTooltip";
inline constexpr const char* OpenNextBoxRewardTooltip = "OpenNextBoxRewardTooltip";
inline constexpr const char* CollectFinalReward = "CollectFinalReward";
inline constexpr const char* OpenInfoDialog = "OpenInfoDialog";
inline constexpr const char* Quit = "Quit";
}  // namespace SquirrelMarketDialogActions

// The map's flight of a won level's points into the market's badge.
namespace SquirrelMarketActionTypes {
inline constexpr const char* FLYING_LEVEL_MAP_SQUIRREL_POINTS = "FLYING_LEVEL_MAP_SQUIRREL_POINTS";
}  // namespace SquirrelMarketActionTypes
struct SquirrelPointsFlightData {
  int32_t points = 0;
  std::string item;
};

class SquirrelMarketBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "SquirrelMarketBadge";
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  // The current box's fill and its points; the sign while the introduction waits or a box is full.
  void Refresh();
  void UpdateSign() override;
  std::weak_ptr<SquirrelMarketManager> manager;
  std::string ClassName() const override { return "SquirrelMarketBadge"; }
  std::string ProgressText() const;
  bool SignShown() const;
  // The points have landed: the badge swells once and shows its new count.
  void ShowAddPointsAnimation();
  int32_t AddPointsShown() const { return addPointsShown_; }
  // The place plate: hidden below 1, else the place in digits. The map's badge starts without one.
  void SetPlace(int32_t place);
  bool PlaceShown() const;
  std::string PlaceText() const;

  Platform::Handle<Platform::SceneObject> _fill, _sign, _placeContainer;
  Platform::Handle<Platform::TextLabel> _progressText, _placeText;

 private:
  int32_t addPointsShown_ = 0;
};

class SquirrelMarketBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "squirrelMarketBadgeContainer";
  void Init(const std::shared_ptr<SquirrelMarketManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  SquirrelMarketBadge* MarketBadge() const;
  void ShowAddPointsAnimation();
  std::string ClassName() const override { return "SquirrelMarketBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<SquirrelMarketManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The market's badge in the win dialog: the level's points and a basket with the fruit they brought.
class SquirrelMarketLevelEndBadge : public BaseEventBadgeEndLevel {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  std::string ClassName() const override { return "SquirrelMarketLevelEndBadge"; }
  std::string CounterText() const;
  // The item names in the basket, in the order they came.
  const std::vector<std::string>& Basket() const { return basket_; }

  Platform::Handle<Platform::TextLabel> _counter;
  Platform::Handle<Platform::SceneObject> _basketContainer;

 private:
  EventBadgeInDialogData _eventBadgeInDialogData;
  std::vector<std::string> basket_;
};

struct SquirrelMarketDialogData {
  bool IsFirstShow = false;
  bool AutoOpened = false;
  std::weak_ptr<SquirrelMarketManager> manager;
};

class SquirrelMarketDialog : public TypedBaseDialog<SquirrelMarketDialogData> {
 public:
  static constexpr const char* kClassName = "SquirrelMarketDialog";
  // The turn skin's market, with the look its skin bundle brings.
  static constexpr const char* kTurnBasedTemplate = "SquirrelMarketDialogTurnBased";
  // The chest the reward layer shows a box's rewards in.
  static constexpr int32_t kRewardChestType = 5;
  // How long the timer stays hidden while a box's coins fly to the counter.
  static constexpr float kCoinsTimerHideSeconds = 2.8f;
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void Destroy() override;

  // --- what the mediator asks of the view ---
  // The rewards of a box in the tooltip at the current box (or the next one).
  void ShowRewardsTooltip(const std::vector<RewardData>& rewards, bool currentBox);
  // The box's rewards were granted into the reward layer: it stops waiting for the collect.
  void RewardsCollected();
  // The reward layer, the box's rewards' drop container while it shows.
  ProgressRewardLayer* RewardLayer() const { return _progressRewardLayer.get(); }
  bool WaitsForTheCollect() const { return waitsForCollect_; }
  void HideTimerForSeconds(float seconds);
  // The bubble with the goal for the configured seconds.
  void ShowSquirrelTooltip();

  // --- what the player sees ---
  std::string BoxText() const;
  std::string BubbleText() const;
  bool BubbleShown() const;
  std::string TimerText() const;
  bool TimerShown() const;
  std::string TooltipText() const;
  // The reward layer's collect button is up.
  bool CollectShown() const;
  // The reward layer's box waits for its tap to open.
  bool OpenShown() const;
  Platform::Button* OpenButton() const;
  SquirrelBox* Box(size_t i) const { return i < _boxes.size() ? _boxes[i].get() : nullptr; }
  SquirrelConveyor* Conveyor() const { return _conveyorAnimation.get(); }
  Squirrel* Figure() const { return _squirrel.get(); }
  // Points flown into the box since the dialog opened (one per flight).
  int32_t FlightsLanded() const { return flightsLanded_; }
  // The points flying into the box now.
  int32_t PointsInFlight() const;
  bool ProgressPlaying() const { return _isProgressAnimationRunning; }
  // The run's end was shown (its time ran out with the dialog open, after its progress).
  bool EndShown() const { return _endShown; }

  Platform::Handle<SquirrelConveyor> _conveyorAnimation;
  Platform::Handle<ProgressRewardLayer> _progressRewardLayer;
  Platform::Handle<Platform::TextLabel> _timerText, _bubbleText;
  Platform::Handle<Tooltip> _rewardTooltip;
  Platform::Handle<Platform::SceneObject> _timerAnimation, _bubble;
  std::vector<Platform::Handle<SquirrelBox>> _boxes;
  Platform::Handle<Platform::SceneObject> _flyingPointsSpawnTarget, _flyingPointsTarget;
  Platform::Handle<Squirrel> _squirrel;
  Platform::Handle<Platform::SceneObject> _currentBoxRewardAnchor, _nextBoxRewardAnchor, _progressRewardSpawnPoint;
  std::vector<Platform::Handle<Platform::Button>> _lockableButtonsList;

 protected:
  void Update() override;

 private:
  void InitCurrentState();
  void LockButtons(bool locked);
  Platform::Routine ShowProgress();
  Platform::Routine ShowMainProgressAnimation(float delay);
  Platform::Routine ShowSecondaryProgressAnimation(float delay);
  Platform::Routine ShowFlyingPointsToBox(int32_t points, std::function<void()> onHit);
  Platform::Routine ShowEndOfEventAnimation(float delay);
  Platform::Routine WhileTipsShow();
  Platform::Routine BubbleFor(float seconds);
  Platform::Routine TimerHidden(float seconds);
  bool TryShowFtueStep(Knowledge knowledge);
  void FinalClose(bool hideTimer);
  std::string GoalText() const;
  int32_t _lastGamePints = 0;
  bool _isProgressAnimationRunning = false;
  bool _istImeOver = false;
  bool _isCloseDialogEventSent = false;
  bool _endShown = false;
  bool bubbleLocked_ = false;
  bool waitsForCollect_ = false;
  int32_t flightsLanded_ = 0;
  int32_t tipsShowing_ = 0;
  int64_t _fakeSeconds = 150;
  std::vector<Platform::RoutineHandle> _localRoutines;
  Platform::RoutineHandle bubble_;
  std::vector<Platform::Handle<Platform::SceneObject>> pieces_;
};

class SquirrelMarketDialogMediator : public BaseDialogMediator<SquirrelMarketDialog, SquirrelMarketDialogData> {
 public:
  SquirrelMarketDialogMediator(std::weak_ptr<SquirrelMarketManager> manager, bool autoShow) : manager_(std::move(manager)) {
    AutoShow = autoShow;
  }
  void ActionHandler(const std::string& action) override;

 protected:
  SquirrelMarketDialogData GetData() override;
  std::string GetName() const override;
  void SendCloseDialogEvent() override {}
  void OnClose() override;

 private:
  // Closes the market and queues the run's rules, then the market again when `reShow`.
  void ShowInfoDialog(bool reShow);
  std::weak_ptr<SquirrelMarketManager> manager_;
};

// The run's rules: the streak game's ("SquirrelMarketInfoDialog") and the turn game's
// ("SquirrelMarketTurnInfoDialog"): a title, a text and one button. Their texts are the templates'.
class SquirrelMarketInfoDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "SquirrelMarketInfoDialog";
  static constexpr const char* kTurnClassName = "SquirrelMarketTurnInfoDialog";
  void Show() override { ElasticDialog<InfoDialogData>::Show(); }
  std::string ClassName() const override { return kClassName; }
  std::string TextShown() const;
};

// Any action closes the rules; their sound plays as they are asked for.
class SquirrelMarketInfoDialogMediator : public BaseDialogMediator<SquirrelMarketInfoDialog, InfoDialog::Data> {
 public:
  explicit SquirrelMarketInfoDialogMediator(bool autoShow) { AutoShow = autoShow; }
  void ShowDialog() override;
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  InfoDialog::Data GetData() override { return {}; }
  std::string GetName() const override { return SquirrelMarketInfoDialog::kClassName; }
};

class SquirrelMarketTurnInfoDialogMediator : public UniversalInfoDialogMediator<SquirrelMarketInfoDialog, InfoDialog::Data> {
 public:
  SquirrelMarketTurnInfoDialogMediator(bool autoShow, std::function<void()> callback)
      : UniversalInfoDialogMediator(autoShow, std::move(callback)) {}

 protected:
  std::string GetName() const override { return SquirrelMarketInfoDialog::kTurnClassName; }
};

// The run's flows on the map: the market opens by itself once a run (its badge's introduction) and
// while a box is full; a tap on the badge opens it.
class SquirrelMarketStartingPresenter : public BaseEventStartingPresenter {
 public:
  SquirrelMarketStartingPresenter(const std::shared_ptr<SquirrelMarketManager>& manager, SquirrelMarketBadgeContainer* badge,
                                  std::shared_ptr<BaseEventProgressPresenter> progress);
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.SquirrelMarketStartingPresenter"; }

 private:
  std::weak_ptr<SquirrelMarketManager> market_;
  Platform::Handle<SquirrelMarketBadgeContainer> badge_;
};

class SquirrelMarketProgressPresenter : public BaseEventProgressPresenter {
 public:
  SquirrelMarketProgressPresenter(const std::shared_ptr<SquirrelMarketManager>& manager, SquirrelMarketBadgeContainer* badge);
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.SquirrelMarketProgressPresenter"; }

 private:
  Platform::Handle<SquirrelMarketBadgeContainer> badge_;
};

// The run's end on the map: while a box is still full the market opens once more to collect it; a
// run whose boxes were all collected ends without a dialog. The badge goes once the last box is
// collected, or with the end when nothing is left to collect; while a box is still full it stays,
// and its tap opens the market.
class SquirrelMarketEndingPresenter : public BaseEventEndingPresenter {
 public:
  SquirrelMarketEndingPresenter(const std::shared_ptr<SquirrelMarketManager>& manager, SquirrelMarketBadgeContainer* badge);
  void Show() override;
  void Complete() override;
  void Destroy() override;
  void HideBadge();
  // The event-over tip's end: the stop is recorded (saved) and the badge goes.
  void SaveEventStopped();
  std::string ClassName() const override { return "Tillbrook.Game.SquirrelMarketEndingPresenter"; }

 private:
  std::weak_ptr<SquirrelMarketManager> market_;
  Platform::Subscription lastBox_;
};

}  // namespace Tillbrook::Game
