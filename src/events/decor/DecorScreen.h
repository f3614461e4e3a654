#pragma once
// The decor event's own scene ("DecorScene"): the garden under its camera, the markers of the
// upgrades on offer, and a HUD with the decor currency, the player's coins, the run's time left, the
// stage's progress slider with its chest, and the back, info and photo buttons.
//
// The player pans the garden with one finger (a mouse drag), zooms it with two (or the wheel), taps
// a marker to open its tooltip (the camera flies to it) and buys the upgrade there when the balance
// covers it: the garden changes, the slider fills, a completed stage shows its chest (paid with the
// purchase), the next phase's markers come. Once every upgrade is bought the photo button shows
// off the finished garden. Back ("CLOSE", allowed 1.5 s after the screen starts) returns to the map.
//
// Every button reports an action string to the mediator: "APPLY" or "YES" followed by an upgrade's
// index buys it or opens its tooltip; a purchase goes through the decor manager, which takes only an
// upgrade on offer that the balance covers, so a stray or forged action buys nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "core/Constants.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "events/decor/DecorScreenCameraController.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseScreen.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class DecorConfig;
class DecorManager;
class DialogButton;
class FXAnimationManager;
class GUICoinsCounterManager;
class UserProfileData;
class IBaseDialogMediator;
class Upgrade;
class UpgradesView;

struct DecorScreenServices {
  std::function<std::shared_ptr<DecorManager>()> decor;
  // The player's profile and the coin ledger, for the HUD's coin counter.
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<AccountantManager*()> ledger;
  // Books status experience under its key (a purchase's).
  std::function<void(const std::string& key)> experience;
};

// The stage's progress: the upgrades bought in the stage of the total it takes, and its chest.
class ProgressSlider : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr float SLIDING_TIME = 0.75f;
  static constexpr const char* COMPLETE_ANIMATION = "SliderCompleteAnimation";
  static constexpr const char* NORMAL_ANIMATION = "SliderNormal";
  static constexpr const char* NEW_REWARD_ANIMATION = "SliderNewPrizeAppear";
  static constexpr const char* SHINE_ANIMATION = "SliderShine";

  struct Values {
    int32_t current = 0;  // bought in the stage
    int32_t total = 0;    // the stage's upgrades
    float share = 0;      // current / total, 0 for an empty stage
  };
  // The values for `stage` with `bought` upgrades bought, over the stage thresholds.
  static Values ValuesFor(const std::vector<int32_t>& upgradesCountForStage, int32_t bought, int32_t stage);

  Platform::Handle<Platform::Image> _fill, _box;
  Platform::Handle<Platform::TextLabel> text;
  std::function<Values(int32_t stage)> values;

  void InitSlider(int32_t stage);
  void UpdateSlider(int32_t stage);
  void AddUpgradeAnimation(std::function<void()> callback);
  void ShowNewReward();
  void ShowCompleteAnimation(std::function<void()> callback);
  int32_t stage() const { return curStage_; }
  float shownValue() const { return shown_; }
  const std::string& lastAnimation() const { return lastAnimation_; }
  std::string ClassName() const override { return "ProgressSlider"; }

 private:
  void Show(float share, const Values& v);
  Platform::Routine Slide(float from, Values to, std::function<void()> callback);
  int32_t curStage_ = 0;
  float shown_ = 0;
  std::string lastAnimation_;
  Platform::RoutineHandle routine_;
};

// The market's icon on the HUD: the market's cart, or a gift while a video's reward waits in the
// market (the coin counters' ad mark says the same). A tap opens the market, as the coin counter's.
class DecorMarketIcon : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> _market, _gift;
  Platform::Handle<GUICoinsCounterManager> _counter;
  void Init();
  void OnMarketAdStateChanged(bool adRewardWaits);
  bool giftShown() const;
  void OnDestroy() override { changed_.Reset(); }
  std::string ClassName() const override { return "DecorMarketIcon"; }

 private:
  Platform::Subscription changed_;
};

// The HUD's counter of the garden points; a tap on it opens nothing (unlike the coin counter's).
class DecorPointCountManager : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> text;
  void UpdateValue(int32_t balance);
  void OnClick() {}
  std::string ClassName() const override { return "DecorPointCountManager"; }
};

class DecorScreenHUD : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<DecorPointCountManager> _decorPointCountManager;
  Platform::Handle<GUICoinsCounterManager> _coinsCounter;
  Platform::Handle<DecorMarketIcon> _marketIcon;
  Platform::Handle<Platform::TextLabel> _timerText, _boxRewardsText, _eventOverText;
  Platform::Handle<ProgressSlider> _progressSlider;
  Platform::Handle<Platform::SceneObject> _boxRewardsTooltip, _decorEventHintAnimation, _topBar, _ftueTip;
  Platform::Handle<Platform::TextLabel> _ftueText;
  std::vector<Platform::Handle<Platform::SceneObject>> _hideOnComplete;

  // The HUD over the canvas object.
  static DecorScreenHUD* Build(Platform::SceneObject& canvas);

  // Every button of the HUD, and later ones (the markers'), report their actions through
  // OnButtonAction, each once.
  void SubscribeButtons();
  void SubscribeButtons(const std::vector<DialogButton*>& buttons);
  void ReleaseButtons();
  void InvokeButtonAction(const std::string& action);
  // The coin counter over the ledger and the profile, its tap (and the market icon's) queueing the
  // market on `queue`; the market icon follows whether a video's reward waits.
  void InjectInto(ActionManager* queue, AccountantManager* ledger, std::shared_ptr<UserProfileData> profile);
  void UpdateCurrency(int32_t balance);
  void UpdateTime(int64_t secondsLeft);
  void SetBoxRewards(const std::vector<RewardData>& rewards);
  void ShowCloseRewardsHint(bool show);
  bool rewardsHintShown() const;
  void ShowEventOverHint(const std::string& text);
  // The guide's tip over the garden (empty: hidden).
  void ShowFtueTip(const std::string& text);
  bool ftueTipShown() const;
  void HideOnComplete();
  // Whether a screen point (pixels) is over the HUD's own panels.
  bool IsOver(Platform::Vector2 screen) const;
  std::vector<DialogButton*> Buttons() const;

  Platform::Event<const std::string&> OnButtonAction;
  std::string ClassName() const override { return "DecorScreenHUD"; }

 private:
  std::vector<Platform::Handle<DialogButton>> subscribed_;
  std::vector<Platform::Subscription> subscriptions_;
};

// The first visit's guide in the garden: a tip over the garden names the first task and the
// marker it waits for (upgrade 0's), a later visit the second (upgrade 1's). The tip ends, and its
// knowledge is learned, when the player taps that marker; one tip at a time.
class DecorLearningManager {
 public:
  static constexpr const char* DECOR_FIRST_TASK = "DecorFirstHint";
  static constexpr const char* DECOR_SECOND_TASK = "DecorSecondHint";

  DecorLearningManager(std::weak_ptr<DecorManager> manager, DecorScreenHUD* hud);
  // Starts the task's tip pointing at the marker of `index`; nothing while another is in process.
  void Show(Knowledge k, int32_t index);
  // The marker of `index` was tapped: the task in process that waits for it is done.
  void OnMarkerTapped(int32_t index);
  void Complete(Knowledge k);
  void Complete();
  Knowledge GetKnowledgeInProcess() const { return knowledgeInProcess_; }
  void Destroy();

 private:
  std::weak_ptr<DecorManager> manager_;
  Platform::Handle<DecorScreenHUD> hud_;
  Knowledge knowledgeInProcess_ = Knowledge::NONE;
  int32_t target_ = -1;
};

class DecorScreen;

class DecorScreenMediator {
 public:
  static constexpr float EXIT_DISABLE_TIME = 1.5f;

  DecorScreenMediator(DecorScreen& screen, std::shared_ptr<DecorManager> manager);
  ~DecorScreenMediator();

  // The index after `prefix` in an action ("APPLY3" → 3); none when the rest is not a whole
  // non-negative decimal number.
  static std::optional<int32_t> IndexAfter(const std::string& action, const std::string& prefix);
  // The status experience's key of a purchase made in `stage`: the early stages earn "decor1", the
  // middle ones "decor2", the late ones "decor3"; none past them.
  static std::string XpKeyForStage(int32_t stage);

  void ActionHandler(const std::string& action);
  void ZoomOut();
  void Exit();
  void ShowInfoDialog();
  void ShowPhotoDialog();
  void ShowAnimationsQueue();
  // A purchase from a marker: nothing unless the decor manager takes it.
  void Decorate(int32_t index);
  void ShowTooltipFor(int32_t index);
  void OnTimerEnd();
  void AllowExit() { canExit_ = true; }

  bool touchDisabled() const { return touchDisabled_; }
  bool canExit() const { return canExit_; }
  int32_t shownStage() const { return curStage_; }
  int32_t shownPhase() const { return curPhaze_; }
  // The dialog the screen shows now (none when none).
  IBaseDialogMediator* shownDialog() const { return dialog_.get(); }

 private:
  void OnDecorateEnd(bool isReward, bool isNewPhaze, bool completed, std::vector<RewardData> chest);
  void OnSliderAnimationEnd(bool isReward, bool isNewPhaze, bool completed, std::vector<RewardData> chest);
  void ShowRewardDialog(std::vector<RewardData> chest, std::function<void()> callback);
  void ShowEventEndDialog();
  void Show(std::shared_ptr<IBaseDialogMediator> dialog, std::function<void()> afterwards);
  void Unblock();

  DecorScreen& screen_;
  std::weak_ptr<DecorManager> manager_;
  bool touchDisabled_ = false;
  bool canExit_ = false;
  int32_t curPhaze_ = 0;
  int32_t curStage_ = 0;
  std::function<void()> onTap_;
  std::shared_ptr<IBaseDialogMediator> dialog_;
  Platform::Subscription action_;
};

class DecorScreen : public BaseScreen {
 public:
  static constexpr const char* kSceneName = Constants::Scenes::DecorScene;
  static constexpr const char* DECOR_UI = "DecorUI";
  static constexpr const char* kFallbackSkin = "garden";

  // Registers "DecorScene" with this screen.
  static void RegisterScene(DecorScreenServices services);
  ~DecorScreen() override;

  Platform::Routine Init() override;
  Platform::Routine DelayStart() override;
  void Show() override;
  void LockUI(bool isLock) override { locked_ = isLock; }
  void Destroy() override;
  void Update() override;
  void LateUpdate() override;
  std::string ClassName() const override { return "DecorScreen"; }

  std::shared_ptr<DecorManager> Decor() const;
  DecorScreenHUD* hud() const { return hud_.get(); }
  UpgradesView* upgradesView() const;
  DecorScreenCameraController& camera() { return camera_; }
  DecorScreenMediator* mediator() const { return mediator_.get(); }
  DecorLearningManager* learning() const { return learning_.get(); }
  bool locked() const { return locked_; }
  void BookExperience(const std::string& key) const {
    if (services_.experience && !key.empty()) services_.experience(key);
  }
  // The garden's place on the screen follows the camera.
  void ApplyCamera();

 private:
  Platform::Routine AllowExitLater();
  // The run's skin cannot be drawn: reported, the run falls back to the garden's skin, and the
  // player is back on the map.
  Platform::Routine BackToTheMap();
  DecorScreenServices services_;
  std::unique_ptr<FXAnimationManager> fxAnimationManager_;
  Platform::Handle<DecorScreenHUD> hud_;
  Platform::Handle<UpgradesView> view_;
  Platform::Handle<Platform::SceneObject> gardenHolder_;
  DecorScreenCameraController camera_;
  std::unique_ptr<DecorScreenMediator> mediator_;
  std::unique_ptr<DecorLearningManager> learning_;
  Platform::RoutineHandle exitRoutine_;
  bool locked_ = false;
  // The touch that is panning began over the garden (not the HUD).
  bool panning_ = false;
  int64_t lastSecond_ = -1;
};

}  // namespace Tillbrook::Game
