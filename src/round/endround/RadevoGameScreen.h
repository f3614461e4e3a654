#pragma once
// The regular round's screen: the game screen with the parts that make a round end: undo over the
// log, the coins of the round, the streak with its queue, the end of the round and the rules of the
// undo and end-round buttons. Effects whose art is not there yet (the lose scene, dialogs) play
// as next-frame stand-ins that keep their consequences.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/BoosterTypes.h"
#include "game/boosters/IBetEffects.h"
#include "game/status/IPlayerStatusEffects.h"

#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/RoundHudView.h"
#include "round/endround/RoundLearningView.h"
#include "round/table/GameScreen.h"

namespace Tillbrook::Game {

class AccountantManager;
class AddCardsManager;
class BoostersGameplayManager;
class GUIAddCardsManager;
class GUIUseWildCardManager;
class CardCoinsBalance;
class CoinsManager;
class CoinAnimationManager;
class FlyingPointsViews;
class ICoinsCounterView;
class IStreakStarMeter;
class UserProfileData;
class GUIEndGameManager;
class GUIUndoManager;
class GameConfigsFactory;
class GameScreenMenuManager;
class RadevoCoinsManager;
class StreakAnimationManager;
class UndoManager;

struct RadevoRoundServices {
  // The end of the round's services (ledger, balance module, dialogs, HUD, map hand-over). Its
  // profile and scene lock default to the screen's.
  RoundEndServices end;
  StreakViews streakViews;
  ICurrencySafe* currencySafe = nullptr;
  // Configuration assets (the coin-card configuration, the glades' prices); none: defaults.
  GameConfigsFactory* configs = nullptr;
  // The coin-card configuration to use instead of the factory's.
  std::shared_ptr<CardCoinsBalance> cardCoinsBalance;
  // The HUD's coin counter and streak star meter, when the HUD has them.
  ICoinsCounterView* coinsCounter = nullptr;
  IStreakStarMeter* streakStarMeter = nullptr;
  // A dialog's backdrop is on screen: the lose finale waits until it is gone.
  std::function<bool()> isDialogBackdropVisible;
  // The boosters the level started with (the booster stock's list for the round); none: no boosters.
  std::function<std::vector<BoosterType>()> boosters;
  // The running sale's discounts on the round's helper prices, set once the coin flow is made and
  // before the HUD shows its prices; none: full prices.
  std::function<void(CoinsManager&)> discountPrices;
  // Makes the round's HUD over the screen; none: the round plays without a HUD.
  std::function<std::shared_ptr<IRoundHudView>(RadevoGameScreen&)> makeHud;
  // Makes the round's tutorial once the round's managers and HUD exist; none: no tips.
  std::function<std::shared_ptr<IRoundLearning>(RadevoGameScreen&)> makeLearning;
};

class RadevoGameScreen : public GameScreen, public IBetEffects, public IPlayerStatusEffects {
 public:
  RadevoGameScreen();
  ~RadevoGameScreen() override;
  std::string ClassName() const override { return "RadevoGameScreen"; }

  // The bet's and the status's effects in the round, on the main queue: the hint, the "+N" pop-up
  // (from the round HUD's pool); no progress check (the status's badge is the map's).
  void ShowBetHint(int32_t bet) override;
  void ShowXpGain(const XpAnimationModel& gain) override;
  bool QueueProgressCheck() override { return false; }

  void SetRoundServices(RadevoRoundServices services) { round_ = std::move(services); }
  // Registers "RadevoGameScene" with this screen: the round with its end, undo, streak and coins.
  // `wire` hands each new screen its services (the composition root's part).
  static void RegisterScene(Platform::SceneManager& scenes, std::function<void(RadevoGameScreen&)> wire);

  bool IsAnimating() const override;
  void Destroy() override;

  const std::shared_ptr<UndoManager>& radevoUndoManager() const { return radevoUndoManager_; }
  const std::shared_ptr<RadevoCoinsManager>& coinsManager() const { return coinsManager_; }
  const std::shared_ptr<RadevoStreakManager>& streakManager() const { return streakManager_; }
  const std::shared_ptr<StreakAnimationManager>& streakAnimationManager() const { return streakAnimationManager_; }
  const std::shared_ptr<RadevoEndGameManager>& endGameManager() const { return endGameManager_; }
  const std::shared_ptr<GUIUndoManager>& undoButton() const { return undoButton_; }
  const std::shared_ptr<GUIEndGameManager>& endGameButton() const { return endGameButton_; }
  const std::shared_ptr<GameScreenMenuManager>& menu() const { return menu_; }
  const std::shared_ptr<AddCardsManager>& addCardsManager() const { return addCardsManager_; }
  const std::shared_ptr<GUIAddCardsManager>& addCardsButton() const { return addCardsButton_; }
  const std::shared_ptr<GUIUseWildCardManager>& wildCardButton() const { return wildCardButton_; }
  const std::shared_ptr<BoostersGameplayManager>& boostersGameplayManager() const { return boostersGameplayManager_; }
  // The point of the table under a point of the screen, at the decks' depth (where cards that
  // leave from a HUD button start); none without a camera.
  std::optional<Platform::Vector3> TablePointUnder(Platform::Vector2 screenPoint) const;
  const std::shared_ptr<CoinAnimationManager>& coinAnimationManager() const { return coinAnimationManager_; }
  const std::shared_ptr<UserProfileData>& profile() const { return services_.profile; }
  AccountantManager* ledger() const { return round_.end.accountantManager; }
  // The configuration assets the round was given, or none.
  GameConfigsFactory* configs() const { return round_.configs; }
  // The round's HUD, or none.
  const std::shared_ptr<IRoundHudView>& hud() const { return hud_; }
  // The round's tutorial, or none.
  const std::shared_ptr<IRoundLearning>& learning() const { return learning_; }
  // The HUD shows and hides for the dialogs through the screen.
  void ShowUI(const std::string& dialogName, bool show) override;
  // Booked through the ledger (the counter refreshes when the coins land), flown from `from`.
  void PayMechanicCoins(int32_t coins, const std::string& source, Platform::Vector3 from) override;
  void EnableHideUiManager(bool isEnable) override;
  // While a dialog hides the HUD, the HUD takes no taps (its raycaster and the coin counter's
  // button are off); they take taps again once it shows.
  void LockUI(bool isLock) override;
  bool IsUILocked() const { return uiLocked_; }

 protected:
  // ---- the regular round's replaceable parts (another mode's screen swaps its own in) ----
  // The round's coin flow over the level's prices, the glade's prices and the HUD's safe.
  virtual std::shared_ptr<RadevoCoinsManager> CreateCoinsManager(const RoundEndServices& end, ICurrencySafe* safe);
  // The streak meter over the player's table; a regular round's completed goals earn as many stars
  // as the bet.
  virtual std::shared_ptr<RadevoStreakManager> CreateStreakManager(const StreakViews& views);
  // The end of the round over the round's managers and its services.
  virtual std::shared_ptr<RadevoEndGameManager> CreateEndGameManager(RoundEndServices end);
  // The boosters the level started with.
  virtual std::shared_ptr<BoostersGameplayManager> CreateBoostersGameplayManager();
  // The rules of the HUD's end-round button.
  virtual std::shared_ptr<GUIEndGameManager> CreateEndGameButton();
  const RadevoRoundServices& roundServices() const { return round_; }

  void ResetAfterDestroy() override;
  std::shared_ptr<IUndoManager> CreateUndoManager() override;
  std::shared_ptr<ICardCoinsManager> CreateCardCoonsManager() override;
  std::shared_ptr<IAnimationFactory> CreateCardAnimationFactory() override;
  std::shared_ptr<IAnimationFactory> CreateFXAnimationFactory() override;
  void ManagersDependencyInjection() override;
  void StartGame() override;
  void StartTutorial() override;
  bool ShowsLearningSteps() const override { return static_cast<bool>(round_.makeLearning); }
  // A live-ops event's own background first; otherwise the background of the round's glade.
  int32_t GetBackgroundId() const override;
  Platform::SceneObject* WildCardButtonObject() const override;

 private:
  std::optional<RadevoPrices> GladePrices() const;

  RadevoRoundServices round_;
  std::shared_ptr<UndoManager> radevoUndoManager_;
  std::shared_ptr<ICardCoinsManager> cardCoinsManager_;
  std::shared_ptr<RadevoCoinsManager> coinsManager_;
  std::shared_ptr<RadevoStreakManager> streakManager_;
  std::shared_ptr<StreakAnimationManager> streakAnimationManager_;
  std::shared_ptr<RadevoEndGameManager> endGameManager_;
  std::shared_ptr<GUIUndoManager> undoButton_;
  std::shared_ptr<GUIEndGameManager> endGameButton_;
  std::shared_ptr<GameScreenMenuManager> menu_;
  std::shared_ptr<AddCardsManager> addCardsManager_;
  std::shared_ptr<GUIAddCardsManager> addCardsButton_;
  std::shared_ptr<GUIUseWildCardManager> wildCardButton_;
  std::shared_ptr<BoostersGameplayManager> boostersGameplayManager_;
  std::shared_ptr<CoinAnimationManager> coinAnimationManager_;
  // The round's coin and pay-out flights, pooled, under their own object.
  std::shared_ptr<FlyingPointsViews> flyingViews_;
  std::shared_ptr<Platform::SceneObject> effectsObject_;
  std::shared_ptr<IRoundHudView> hud_;
  std::shared_ptr<IRoundLearning> learning_;
  bool radevoDestroyed_ = false;
  bool uiLocked_ = false;
};

}  // namespace Tillbrook::Game
