#pragma once
// The way from the map (or an event screen) into a round: the map's play button queues the
// level-start dialog ("SHOW_LEVEL_START" on the main action queue) with a fresh record of the next
// round; in the dialog the player sets the bet and selects or buys boosters; Play checks that the
// player can pay, writes the bet into the round's record and hands it to the game starter, which
// charges the price and switches to the round. A player who cannot pay is sent to the market and the
// dialog comes back behind it.
//
// One module for the whole run: the dialog's mediator, the start style and the opened-from text live
// as long as the application; the game starter is the current map screen's (Inject).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "core/BaseComponent.h"
#include "data/BoosterTypes.h"
#include "game/mechanics/Mechanics.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class Button;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class BetManager;
class CoinPricesRewardsManager;
class GameBoostersManager;
class GameSessionModel;
class GladesBalanceConfig;
class GUIBetManager;
class HardLevelsConfig;
class HardLevelsModeManager;
class LevelStartConfigFactory;
class LevelStartDialogMediator;
class LevelStartDialogPresenter;
class PlayForAdMediator;
class RadevoLevelMapHUD;
class RadevoLevelProgressManager;
class RadevoStartGameManager;
struct LevelStartDialogData;
struct LevelStartEventBadge;
class UserProfileData;

enum class LevelStartStyle : int32_t { Default = 0, MapScreen = 1, Dialog = 2 };

class LevelStartManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* DialogAnalyticsName = "LevelStartDialog";
  static constexpr const char* SHOW_LEVEL_START = "SHOW_LEVEL_START";
  // A timed booster granted at most this many seconds before the dialog opens starts its time then.
  static constexpr int64_t kAwaitingStartSeconds = 299;

  // The modules it works with; the composition root fills them.
  struct Services {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    Platform::Handle<GameBoostersManager> boosters;
    Platform::Handle<BetManager> bet;
    Platform::Handle<AccountantManager> ledger;
    Platform::Handle<CoinPricesRewardsManager> prices;
    std::function<ActionManager*()> actionQueue;
    std::function<std::shared_ptr<RadevoLevelProgressManager>()> levelProgress;
    std::function<std::shared_ptr<const GladesBalanceConfig>()> gladesConfig;
    // The starter of the next level: a hard level's or a regular one's.
    std::function<std::shared_ptr<RadevoStartGameManager>(bool hardLevel)> makeStarter;
    std::shared_ptr<HardLevelsModeManager> hardLevels;
    std::function<std::shared_ptr<const HardLevelsConfig>()> hardLevelsConfig;
    std::shared_ptr<LevelStartConfigFactory> configs;
    std::shared_ptr<PlayForAdMediator> playForAd;
    // The name of the active scene (the presenter's opened-from text).
    std::function<std::string()> activeSceneName;
    // The clock in milliseconds of the dialog's action throttle (default: the tap guards' clock).
    std::function<int64_t()> clockMs;
    // The badges of the running events that show one in the dialog, in the row's order.
    std::function<std::vector<LevelStartEventBadge>()> eventBadges;
  };

  LevelStartManager();
  ~LevelStartManager() override;

  void SetServices(Services services);
  // The clock of the dialog's action throttle, in milliseconds (scripts put the frame clock here).
  void SetActionClock(std::function<int64_t()> clockMs) { services_.clockMs = std::move(clockMs); }
  const Services& services() const { return services_; }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  void OnDestroy() override;

  bool IsLevelStartByDialog() const { return style_ == LevelStartStyle::Dialog; }
  bool IsBetButtonOnMap() const { return !IsLevelStartByDialog(); }
  LevelStartStyle GetLevelStartStyle() const { return style_; }
  void SetLevelStartStyle(LevelStartStyle style) { style_ = style; }
  GUIBetManager* GetGUIBetManager() const;
  void SetGUIBetManager(GUIBetManager* widget);
  PlayForAdMediator* GetPlayForAdMediator() const { return services_.playForAd.get(); }
  const std::vector<Mechanics>& ForcedMechanics() const { return forcedMechanics_; }
  LevelStartDialogMediator* mediator() const { return mediator_.get(); }
  RadevoStartGameManager* startGameManager() const { return startGameManager_.get(); }
  const std::string& dialogOpenedFrom() const { return dialogOpenedFrom_; }
  // A showing is queued, on screen, or held until the map's start of screen is through.
  bool DialogPending() const { return pendingShowings_ > 0 || held_.has_value(); }

  // The map screen's game starter, each time the map is built.
  void Inject(std::shared_ptr<RadevoStartGameManager> startGameManager);
  // While `running` holds (the map's start of screen shows its dialogs), a request for the dialog
  // other than its own presenter's is held, and comes once ReleaseHeld finds the start through: a
  // tap on Play never cuts the start's dialogs short (a welcome that would never come, a gift
  // prepared and left unpaid). The map sets it with each visit.
  void HoldWhile(std::function<bool()> running) { holdWhile_ = std::move(running); }
  // The map's start is through: a held request opens the dialog now.
  void ReleaseHeld();
  // Binds the play buttons of the map's HUD (each opens the dialog from "MapScreen"), once each.
  void InitPlayButton(RadevoLevelMapHUD* hud);
  // A play button's tap: the dialog from "MapScreen", unless a showing is already queued or shown.
  bool OpenFromMap();
  std::shared_ptr<RadevoStartGameManager> CreateStartGameManager();
  // The map's presenter of the dialog after a timed booster.
  std::shared_ptr<LevelStartDialogPresenter> CreateDialogPresenter();

  void ShowLevelStartDialog(const std::optional<std::string>& from, bool autoOpen);
  void ShowLevelStartDialog(std::function<void()> onDisappear, const std::optional<std::string>& from, bool autoOpen);
  // A new record for a showing of the dialog.
  LevelStartDialogData GetDialogData();
  // Play: affordable -> the round starts; not -> the market, then the dialog again.
  void StartGame(std::shared_ptr<GameSessionModel> gameSessionModel);
  // Buys the configured pieces of a booster for its price, selects it and closes the purchase popup;
  // without the coins the market opens and nothing changes.
  void BuyBooster(BoosterType booster);
  void WatchAd();
  void ShowMarket(bool needToShowLevelStartDialog);
  void ForceShowMarket(const std::string& from);
  void UpdateBoostersView();
  void SetLockOfMapElement(bool isLocked);
  void ResetFtue();
  void SetForcedMechanics(Mechanics a, Mechanics b);

  std::string ClassName() const override { return "LevelStartManager"; }

 private:
  // The hard levels with the configuration as loaded now: the configuration bundle may load after
  // this module started, and until it has, no level is hard.
  HardLevelsModeManager* HardLevels();
  bool hardConfigLoaded_ = false;
  // The map level number of the next round (completed levels + 1).
  int32_t NextLevel() const;
  // Makes the starter anew when the one held was chosen for another level or another kind.
  void KeepStarterForNextLevel();
  // The level and the kind (hard or regular) the held starter was chosen for.
  int32_t starterLevel_ = 0;
  bool starterHard_ = false;

  void QueueMarket(bool autoShow, const std::string& from, bool forced);
  void SubscribeBoosterViews();
  void UnsubscribeBoosterViews();

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  LevelStartStyle style_ = LevelStartStyle::Dialog;
  Platform::Handle<GUIBetManager> guiBetManager_;
  std::vector<Platform::Handle<Platform::Button>> playButtons_;
  std::vector<Platform::Handle<Platform::Button>> boundButtons_;
  std::shared_ptr<RadevoStartGameManager> startGameManager_;
  std::shared_ptr<LevelStartDialogMediator> mediator_;
  std::vector<Mechanics> forcedMechanics_;
  std::string dialogOpenedFrom_;
  bool isDialogAutoOpened_ = false;
  int pendingShowings_ = 0;
  struct HeldShowing {
    std::function<void()> onDisappear;
    std::optional<std::string> from;
  };
  std::optional<HeldShowing> held_;
  std::function<bool()> holdWhile_;
  Platform::HandlerId boostersViewHandler_ = 0;
};

// The looks of the map's play button: full or short, and the marks of a hard level.
class PlayButtonViewController : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> full_;
  Platform::Handle<Platform::SceneObject> short_;
  std::vector<Platform::Handle<Platform::SceneObject>> hardLevelAssets_;
  // The button's widths (0: the width is left as it is): short while an event's badge takes the
  // room beside it.
  Platform::Handle<Platform::RectTransform> rect_;
  float fullWidth_ = 0, shortWidth_ = 0;
  void SetFull();
  void SetShort();
  bool IsShort() const { return isShort_; }
  void SetHardLevelMode();
  // The map's HUD stays from one visit to the next: the marks go again for a regular level.
  void SetRegularLevelMode();
  bool hardLevelMode() const { return hard_; }
  std::string ClassName() const override { return "PlayButtonViewController"; }

 private:
  void SetWidth(float width);
  bool hard_ = false;
  bool isShort_ = false;
};

// The map's start-of-screen presenter that opens the level-start dialog by itself when a timed
// booster has been granted (since the dialog was last shown, or while the map is open).
class LevelStartDialogPresenter : public BasePresenterWithAutoshow {
 public:
  LevelStartDialogPresenter(LevelStartManager* manager, GameBoostersManager* boosters, std::function<std::string()> activeScene);
  ~LevelStartDialogPresenter() override;
  bool NeedToAutoshow() override { return needToShow_; }
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.LevelStartDialogPresenter"; }

 private:
  LevelStartManager* manager_;
  Platform::Handle<GameBoostersManager> boosters_;
  std::function<std::string()> activeScene_;
  Platform::HandlerId added_ = 0;
  bool needToShow_ = false;
};

}  // namespace Tillbrook::Game
