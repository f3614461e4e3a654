#pragma once
// The dialogs that close a regular round. They share one view base (RadevoLevelEndDialog) and one
// data record. The win dialog shows the round's pending coins and stars and, where an ad may add a
// bonus, the ad button; its buttons book the coins and lead to the next level or the map. The lose
// dialog is a variant of the win dialog shown when the player gives up a round that holds coins:
// leaving counts the numbers down and ends the round, staying puts the safe back and goes on.
//
// Template names are per bet: the dialog's name, "X" and the bet (RadevoGameWinDialogX2).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/RewardedAdPlacement.h"
#include "economy/Currency.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "round/hud/LevelEndBadges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/views/AnimationHost.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {
enum class SoundKey;

class AccountantManager;
class ActionManager;
class AnimatedCounter;
class DialogButton;
class GameSessionModel;
class GUICurrencyStorageManager;
class GUIStarStorageManager;
class LeaveGameScreenHandler;

// One extra currency counter of a level-end dialog (the live-ops events fill them).
struct CounterData {
  std::string safeCounterTemplateName;
  int32_t result = 0;
  bool moveUp = false;
  CurrencyTypes currencyType = CurrencyTypes::Coin;
  std::string topHudCurrencyCounterIcon;
  int32_t from = 0;
  bool isCurrencyWillFlyToHud = false;
};

struct RadevoLevelEndDialogData {
  bool IsFirstShow = false;
  bool isAdApplied = false;
  int32_t collected = 0;
  int32_t bonus = 0;
  int32_t total = 0;
  int32_t stars = 0;
  int32_t bonusModifier = 0;
  std::vector<CounterData> ExtraCounterDatas;
  // The features' badges, in the order they were added.
  std::vector<EventBadgeInDialogData> LevelEndBadgeDatas;
  ActionManager* actionManager = nullptr;
  int32_t bet = 1;
  Platform::Handle<GUICurrencyStorageManager> currencyStorage;
  Platform::Handle<GUIStarStorageManager> starStorage;
  bool isAdAvailable = false;
  std::vector<std::string> tournamentsAdItemId;
  bool isReturnToFarmButtonAvailable = false;
  std::string keyOfMainButtonLabel;
  std::string keyOfNextLevelButtonLabel;
  // Raised when the badges have finished animating; shared, since the record is copied into the view.
  std::shared_ptr<Platform::Event<>> OnEndBadgeAnimation = std::make_shared<Platform::Event<>>();
};

class RadevoLevelEndDialog : public TypedBaseDialog<RadevoLevelEndDialogData> {
 public:
  using Data = RadevoLevelEndDialogData;
  static constexpr const char* kClassName = "RadevoLevelEndDialog";
  std::string ClassName() const override { return kClassName; }
};

class RadevoGameWinDialog : public RadevoLevelEndDialog {
 public:
  static constexpr const char* kClassName = "RadevoGameWinDialog";
  static constexpr float floatingRewardDelay_ = 0.5f;
  static constexpr float counterRewardDelay_ = 0.7f;
  static constexpr float kCollectSeconds = 1.5f;

  Platform::Handle<AnimatedCounter> coins_;
  Platform::Handle<AnimatedCounter> stars_;
  // Heard when the dialog first shows.
  virtual SoundKey ShowSound() const;
  Platform::Handle<Platform::SceneObject> adButton_;
  Platform::Handle<Platform::TextLabel> acceptRewardButtonLabel_;
  Platform::Handle<Platform::SceneObject> returnButton_;
  Platform::Handle<Platform::TextLabel> nextLevelButtonLabel_;
  Platform::Handle<Platform::SceneObject> bonusForUnusedCoins_;
  Platform::Handle<Platform::TextLabel> title_;
  // Where the features' badges go.
  Platform::Handle<DialogBadgesContainer> badgesContainer_;
  // The badges count one after another, this far apart.
  static constexpr float kBadgeStepSeconds = 1.0f;

  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void OnHide() override;
  void Destroy() override;
  // After a watched ad with multiplier m: the coin counter counts on by ⌈m × shown⌉.
  void UpdateValuesAfterAd(float m);
  // Buttons off, the coins fly to the HUD, the dialog hides; "OK" follows as if pressed.
  void CollectValues();
  void HideAdButton();
  bool levelEndInProgress() const { return levelEndInProgress_; }
  int32_t shownCoins() const;
  int32_t shownStars() const;
  const std::vector<Platform::Handle<BaseEventBadgeEndLevel>>& badges() const { return badges_; }
  std::string ClassName() const override { return kClassName; }

 protected:
  bool built_ = false;
  bool levelEndInProgress_ = false;

 private:
  void AddBadges();
  Platform::Routine AnimateBadges();
  Platform::Routine SendOkLater();
  Platform::RoutineHandle collect_;
  Platform::RoutineHandle badgesRoutine_;
  std::vector<Platform::Handle<BaseEventBadgeEndLevel>> badges_;
};

class RadevoGameLoseDialog : public RadevoGameWinDialog {
 public:
  static constexpr const char* kClassName = "RadevoGameLoseDialog";
  static constexpr const char* MOVE_BACK = "MoveBack";

  bool SupportDialogShadow() const override { return true; }
  void OnHide() override {}
  // Every number counts down to zero (stars, coins, then the extra counters).
  void CountDown();
  void MoveBack();
  void ShowStorage();
  void ShowSafe();
  std::string ClassName() const override { return kClassName; }
  // The safe comes up with the coins at stake: not the win's fireworks.
  SoundKey ShowSound() const override;
};

// What the win and lose mediators are made with.
struct LevelEndServices {
  std::shared_ptr<GameSessionModel> session;
  std::shared_ptr<LeaveGameScreenHandler> leaveHandler;
  int32_t totalCoins = 0;
  int32_t totalStars = 0;
  Platform::Handle<GUICurrencyStorageManager> currencyStorage;
  Platform::Handle<GUIStarStorageManager> starStorage;
  RoutineHostHandle routineHost;
  ActionManager* actionManager = nullptr;
  AccountantManager* ledger = nullptr;
  // The ad that adds a share of the round's coins; none, or none available: no ad is offered.
  std::shared_ptr<AdditionalRewardForAdMediator> ad;
  // Books the round's pending coins as won (the win dialog's collect).
  std::function<void()> collectCoins;
  // The split-test group of a test ("free_pause_games").
  std::function<int32_t(std::string_view)> cohort;
  // The levels the player has completed, the level threshold of the next-level offer, and the coins.
  std::function<int32_t()> completedLevels;
  int32_t levelThreshold = 2;
  std::function<int64_t()> playerCoins;
  // The price of the next level for the player's stars after this round, and the player's bet
  // and its drop to 1.
  std::function<int32_t(int32_t starsAfterRound)> nextLevelPrice;
  std::function<int32_t()> bet;
  std::function<void()> dropBet;
  // Whether the star wheel, the current glade or the active mission would be full after the
  // round's stars; the offer of the next level waits while one is.
  std::function<bool(int32_t stars)> somethingFullAfter;
  // Switches the active screen's automatic HUD hiding (off when the player leaves from the lose dialog).
  std::function<void(bool)> enableHideUi;
  // The interstitial before leaving; `then` runs whether or not one was shown.
  std::function<void(std::function<void()> then)> tryShowInterstitial;
  // The features with a badge in the win dialog.
  std::function<std::vector<std::shared_ptr<IHasLevelEndBadge>>()> levelEndBadges;
};

// The next level is offered when the player is in the test group of "free_pause_games", has
// completed enough levels, nothing waits to be filled and the next level is affordable (at the
// bet, or at a bet of 1, which the player then plays at when they take the offer).
struct NextLevelOffer {
  bool available = false;
  bool needsBetDrop = false;
  static NextLevelOffer Check(const LevelEndServices& s);
};

template <class TDialog>
class RadevoGameWinDialogMediator : public BaseDialogMediator<TDialog, RadevoLevelEndDialogData> {
  using Base = BaseDialogMediator<TDialog, RadevoLevelEndDialogData>;

 public:
  explicit RadevoGameWinDialogMediator(LevelEndServices services)
      : services_(std::move(services)), offer_(NextLevelOffer::Check(services_)) {}
  ~RadevoGameWinDialogMediator() override {
    *alive_ = false;
    StopLeaving();
  }

  // The button actions; public so that a tool or test can answer as the view's buttons do.
  void ActionHandler(const std::string& action) override;
  void Destroy() override {
    StopLeaving();
    Base::Destroy();
  }
  bool IsNextLevelAvailable() const { return offer_.available; }
  bool GoesToNextLevel() const { return goToNextLevel_; }
  bool AdWatched() const { return isRewardedVideoWasWatched_; }

 protected:
  std::string GetName() const override;
  RadevoLevelEndDialogData GetData() override;
  virtual const char* BaseName() const { return RadevoGameWinDialog::kClassName; }
  void OnWatchAdSuccessCallback();
  void Leave();
  void StopLeaving() { leaving_.Stop(); }

  LevelEndServices services_;
  NextLevelOffer offer_;
  bool goToNextLevel_ = false;
  bool isRewardedVideoWasWatched_ = false;
  bool collected_ = false;
  // False once the mediator is gone: an ad whose reward comes after that books its bonus alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // The ad's bonus was booked (by the mediator or, once it is gone, alone): once per dialog.
  std::shared_ptr<bool> adBonusBooked_ = std::make_shared<bool>(false);
  std::optional<RadevoLevelEndDialogData> data_;
  Platform::RoutineHandle leaving_;
  // The badges' features, and whether a tap on a badge may open its info dialog yet (once the
  // badges have counted).
  std::vector<std::shared_ptr<IHasLevelEndBadge>> badgeProviders_;
  bool canOpenInfoDialogs_ = false;
  Platform::Subscription badgesEnded_;
  std::shared_ptr<IBaseDialogMediator> infoDialog_;
};

class RadevoGameLoseDialogMediator : public RadevoGameWinDialogMediator<RadevoGameLoseDialog> {
 public:
  RadevoGameLoseDialogMediator(LevelEndServices services, std::function<void()> leaveGameCallback,
                               std::function<void()> cancelLeaveGameCallback)
      : RadevoGameWinDialogMediator(std::move(services)),
        leaveGameCallback_(std::move(leaveGameCallback)),
        cancelLeaveGameCallback_(std::move(cancelLeaveGameCallback)) {}
  ~RadevoGameLoseDialogMediator() override { Unlisten(); }

  void ActionHandler(const std::string& action) override;
  void Destroy() override {
    Unlisten();
    RadevoGameWinDialogMediator::Destroy();
  }
  bool Answered() const { return answered_; }

 protected:
  const char* BaseName() const override { return RadevoGameLoseDialog::kClassName; }
  RadevoLevelEndDialogData GetData() override;

 private:
  void Unlisten();
  std::function<void()> leaveGameCallback_;
  std::function<void()> cancelLeaveGameCallback_;
  Platform::HandlerId disappear_ = 0;
  bool answered_ = false;
};

namespace LevelEndDialogTemplates {
// Registers the builders of the win and lose dialogs (every bet's template names them).
void Register();
}  // namespace LevelEndDialogTemplates

}  // namespace Tillbrook::Game
