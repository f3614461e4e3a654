#pragma once
// The end of a regular round, in three jobs: noticing it (RoundEndDetector: the field and waiting
// patterns empty, then the wait for the card and streak animations that finish the round),
// booking the result once when the outcome is decided (RoundResultBook), and presenting it (this
// class: the cards left in the deck paid, the live-ops events told, the win scene and dialog). It also ends a round the player
// gives up (the end-round button or the menu's exit): a plain quit question when no coins are pending, else the lose dialog;
// leaving records the defeat, drops the pending coins and, from the lose dialog, plays the lose scene and grants the consolation
// prize before the map. A detonating bomb ends the round as a defeat at once.
//
// A round ends once: the first end (win, leave or bomb) wins, every later one is ignored.
// The operations keep their names and order so that another mode's end of round can derive
// from this class.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "game/mechanics/BombCardMechanic.h"

#include "core/BaseAction.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/BaseCard.h"
#include "game/table/GameResult.h"
#include "platform/engine/SceneObject.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/endround/RoundEndDetector.h"
#include "round/endround/RoundResultBook.h"
#include "round/endround/UnusedCardsReward.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class CardStorage;
class CardsAnimationManager;
class CoinsManager;
class EconomicManager;
class GameBalanceManager;
class GameSessionModel;
class IBaseDialogMediator;
class IHasInactiveEndGameHandler;
class LiveOpsManager;
class IRoundHud;
class RadevoGameRewardManager;
class RadevoStreakManager;
class SceneLockManager;
class StreakAnimationManager;
class UserProfileData;

namespace EndGameActionTypes {
inline constexpr const char* BOMB_HAS_DETONATED = MechanicActionTypes::BOMB_HAS_DETONATED;
inline constexpr const char* COLLECT_WIN_COINS = "LevelBonus";
}  // namespace EndGameActionTypes

// The data of "FINAL_LOSE_ANIMATION": the field and deck cards shown face up, and what comes after.
struct FinalLoseAnimationData {
  CardList cards;
  std::function<void()> onCompleted;
};

// What the win dialog is shown with.
struct WinDialogRequest {
  std::shared_ptr<GameSessionModel> session;
  std::shared_ptr<LeaveGameScreenHandler> leaveHandler;
  int32_t totalCoins = 0;
  int32_t totalStars = 0;
  // Books the round's pending coins (the dialog's collect).
  std::function<void()> collectCoins;
  // Books a watched ad's share of the live-ops events' hauls.
  std::function<void(float adMultiplier)> collectEventCurrency;
};

// What the lose dialog is shown with; it warns that the pending coins will be lost.
struct LoseDialogRequest {
  std::shared_ptr<GameSessionModel> session;
  std::shared_ptr<LeaveGameScreenHandler> leaveHandler;
  int32_t totalCoins = 0;
  int32_t totalStars = 0;
  std::function<void()> leave;   // the player leaves the round
  std::function<void()> cancel;  // the player goes on playing
};

// The round's dialogs. The application's dialog module implements them; a headless round has
// none, and the end of the round then takes the choice a player makes to leave: the quit question
// and the lose dialog leave, the win dialog collects the coins and goes to the map, the
// consolation prize is granted at once.
class IRoundEndDialogs {
 public:
  virtual ~IRoundEndDialogs() = default;
  virtual void ShowQuitQuestion(const std::string& titleKey, const std::string& textKey, const std::string& yesLabel,
                                const std::string& noLabel, std::function<void()> onYes, std::function<void()> onNo) = 0;
  virtual void ShowLoseDialog(LoseDialogRequest request) = 0;
  virtual std::shared_ptr<IBaseDialogMediator> CreateGameWinDialog(WinDialogRequest request) = 0;
  // The consolation dialog over the reward manager (named "CompensationRewardDialog", rewards from
  // "ConsolationPrize"); none to grant the prize without a dialog.
  virtual std::shared_ptr<IBaseDialogMediator> CreateCompensationDialog(
      std::shared_ptr<RadevoGameRewardManager> rewardManager) = 0;
};

struct RoundEndServices {
  std::shared_ptr<UserProfileData> profile;
  AccountantManager* accountantManager = nullptr;
  // Saves each ended round's result for the deal balance.
  EconomicManager* economicManager = nullptr;
  SceneLockManager* sceneLockManager = nullptr;
  IRoundEndDialogs* dialogs = nullptr;
  IRoundHud* hud = nullptr;
  // The glade's prices (the consolation prize); none: the level's price and no compensation range.
  std::optional<RadevoPrices> gladePrices;
  LeaveGameServices leave;
  // Adds the round to the map's level progress; booked with the rest of the round's end.
  std::function<void(const GameSessionModel&)> addProgress;
  // For the leave handler's start of the next level: the map's level progress, the glades'
  // configuration and the sources of level mechanics the start may skip (the chest event).
  std::shared_ptr<RadevoLevelProgressManager> levelProgressManager;
  std::shared_ptr<const GladesBalanceConfig> gladesConfig;
  std::vector<std::shared_ptr<ISkippableLevelMechanics>> skippableMechanics;
  // The ads module's interstitial; the callback runs whether or not an ad was shown (at once
  // when nothing is wired).
  std::function<void(std::function<void()>)> tryShowInterstitial;
  // Mission reports: "LevelComplete", "GetStars", "GetCards", "GetStreak".
  std::function<void(std::string_view mission, int32_t value)> reportMission;
  // The application's modules that hear the end of a round while their event does not run.
  std::function<std::vector<IHasInactiveEndGameHandler*>()> inactiveEndGameHandlers;
  // The live-ops module: the running events hear the end of the round, their in-level parts say
  // what a card left in the deck pays and may show a tip before the win's finale; none: no event runs.
  LiveOpsManager* liveOps = nullptr;
  // The stars won, for the map's star-collecting event.
  std::function<void(int32_t stars)> sendStarsEvent;
};

class RadevoEndGameManager : public std::enable_shared_from_this<RadevoEndGameManager> {
 public:
  static constexpr const char* DIALOG_TITLE = "quit_level_dialog_title";
  static constexpr const char* DIALOG_TEXT = "quit_level_dialog_text";

  RadevoEndGameManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                       std::shared_ptr<CoinsManager> coinsManager, std::shared_ptr<RadevoStreakManager> streakManager,
                       std::shared_ptr<StreakAnimationManager> streakAnimationManager,
                       std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                       std::shared_ptr<GameBalanceManager> gameBalanceManager, ActionManager* actionManager,
                       RoutineHostHandle routineHost, RoundEndServices services);
  virtual ~RadevoEndGameManager();
  RadevoEndGameManager(const RadevoEndGameManager&) = delete;
  RadevoEndGameManager& operator=(const RadevoEndGameManager&) = delete;

  // Registers on the action queue; the screen calls it once the round's queues exist.
  void Init();

  static std::vector<std::string> ActionsOfEndingGame();
  static bool IsFinishingAction(std::string_view type);

  void OnAddedAction(const BaseAction::ActionPtr& action);
  bool IsGameFinished() const;
  virtual void OnLastCardWasDropped();
  static bool HasAction(const std::vector<BaseAction::ActionPtr>& actions);
  void FinishGame();
  GameResultTypes GetGameResultType(bool victory) const;
  virtual void ApplyGameResult(GameSessionModel& session, GameResultTypes type);
  virtual void AddRewardForUnusedCards(const CardList& unusedCards, int32_t startedCoins, int32_t startedCurrencyPoints,
                                       std::vector<RewardForUnusedCardModel>& rewardsForUnusedCards);
  virtual void AddCoinsForUnusedCards();
  virtual bool TryShowFtue(const std::vector<RewardForUnusedCardModel>& rewards);
  virtual void ShowWinAnimation(std::vector<RewardForUnusedCardModel> rewards);
  virtual void OnFinalWinSceneCompleted();
  virtual void ApplyWinRewards();
  virtual void ApplyStars();
  virtual std::shared_ptr<IBaseDialogMediator> CreateGameWinDialog();
  void TrackEndOfGame(bool fromMenu);
  // The player asks to end the round: the quit question or the lose dialog.
  virtual void GoToMap();
  void CanceledLeavingFromGame();
  void DropResult();
  void LeaveGame();
  virtual void OnFinalLoseSceneCompleted();
  virtual void SaveDataAndLeaveGameScreen();
  // The level's deck holds more than one card.
  bool IsButtonOfLeaveGameAvailable() const;
#ifdef TILLBROOK_DEV_TOOLS
  // The developer panel's forced win.
  void TestEndGame(bool instant, bool isGoNext);
#endif
  // Books the round's pending coins as won (the win dialog's collect).
  void CollectWinCoins();
  virtual void Destroy();

  bool gameFinished() const { return book_ && book_->Won(); }
  const RoundResultBook& book() const { return *book_; }
  const std::shared_ptr<LeaveGameScreenHandler>& leaveGameScreenHandler() const { return leaveGameScreenHandler_; }
  const std::shared_ptr<RadevoGameRewardManager>& rewardManager() const { return rewardManager_; }
  const std::vector<RewardForUnusedCardModel>& lastUnusedCardRewards() const { return lastUnusedCardRewards_; }

 protected:
  // The texts of the question before the player leaves.
  virtual const char* LeaveQuestionTitle() const { return DIALOG_TITLE; }
  virtual const char* LeaveQuestionText() const { return DIALOG_TEXT; }
  virtual std::shared_ptr<LeaveGameScreenHandler> CreateLeaveGameScreenHandler();
  void SaveResult();
  void RunEndGameHandlers();
  bool RoundEnded() const { return book_->Ended(); }
  void PostGameEvent(int32_t eventType, int32_t amount);
  void ReportMission(std::string_view mission, int32_t value);
  void QueueWinLevelEvent();
  void WithInterstitial(std::function<void()> then);
  void SetCardsRemains();
  // Takes the end as a defeat and books all of it (result, cards left, progress) in one write.
  void BookDefeat();
  SceneLockManager* sceneLock() const;
  AccountantManager* ledger() const;

  std::shared_ptr<GameSessionModel> gameSessionModel_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<CoinsManager> coinsManager_;
  std::shared_ptr<RadevoStreakManager> streakManager_;
  std::shared_ptr<StreakAnimationManager> streakAnimationManager_;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  ActionManager* actionManager_;
  RoutineHostHandle routineHost_;
  RoundEndServices services_;
  Platform::Handle<AccountantManager> ledger_;
  Platform::Handle<EconomicManager> economicManager_;
  Platform::Handle<SceneLockManager> sceneLock_;

  std::shared_ptr<LeaveGameScreenHandler> leaveGameScreenHandler_;
  std::shared_ptr<RadevoGameRewardManager> rewardManager_;
  std::shared_ptr<IBaseDialogMediator> gameWinDialogMediator_;
  std::vector<RewardForUnusedCardModel> lastUnusedCardRewards_;
  std::unique_ptr<RoundEndDetector> detector_;
  std::unique_ptr<RoundResultBook> book_;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
