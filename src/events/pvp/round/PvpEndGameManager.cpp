/*
 * Brings the duel's finishes (a cleared field, the HUD button, the timer, the connection) to one
 * PvpDuelEnding and carries out what that object asks back through the duel screen methods.
 * Without a duel event there is no ending: a cleared field then falls back to the regular round's
 * end, and the other finishes do nothing. The result dialog is built from the completed ending and
 * goes out in one of two wrappers, chosen by whether a result cover is up. Once Destroy has set
 * pvpDestroyed_, the finishes are ignored; the duel's own part is taken down before the base's.
 */
#include "events/pvp/round/PvpEndGameManager.h"

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/PvpCompetitionResultDialog.h"
#include "events/pvp/PvpLoadingCovers.h"
#include "events/pvp/round/PvpModeManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsInterfaces.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/endround/RoundAnalyticsEvents.h"
#include "round/endround/RoundHudHooks.h"
#include "round/endround/StreakAnimationManager.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPvpEndGameManagerArea = "PvpEndGameManager";

// Both parameters are taken by value so that the routine's frame owns them: the caller's arguments
// are gone by the time the wait is over.
Platform::Routine PvpEndGameManagerAfter(float seconds, std::function<void()> call) {
  co_await Platform::Seconds{seconds};
  if (call) call();
}

// The result dialog as the duel's end shows it: the player goes to the map, and once the map is the
// screen the dialog shows over it. It cannot show before the switch, which clears the dialogs of the
// screen it leaves; and its controller cannot stay with the duel's screen, which goes with the
// switch: the screen manager's handler keeps it until the next switch has cleared the dialog.
class ResultOverTheMap : public IBaseDialogMediator {
 public:
  ResultOverTheMap(std::shared_ptr<IBaseDialogMediator> result, std::function<void()> leave)
      : result_(std::move(result)), leave_(std::move(leave)) {}
  void SetAutoShow(bool autoShow) override { result_->SetAutoShow(autoShow); }
  void ShowDialog() override {
    // A second show would add a second handler and start the leave again, so just the first one
    // counts.
    if (shown_) return;
    shown_ = true;
    if (ScreenManager* screens = UiServices::screenManager.get()) {
      // The handler needs its own id to remove itself, but the id is known only after Add returns.
      // The shared cell is captured first and filled in afterwards.
      auto id = std::make_shared<Platform::HandlerId>(0);
      *id = screens->OnScreenChanged.Add(
          [result = result_, id, screens = Platform::SceneObject::HandleOf(screens), onTheMap = false]() mutable {
            // The handler lives through two screen changes. The first is the arrival on the map
            // and shows the dialog; the second is the departure from it and removes the handler,
            // which lets go of its hold on the result's controller.
            if (!onTheMap) {
              onTheMap = true;
              result->ShowDialog();
              return;
            }
            if (ScreenManager* s = screens.get()) s->OnScreenChanged.Remove(*id);
          });
    } else {
      // The leave below still runs in this case, so the player gets to the map, just without the
      // dialog.
      Platform::Log::Warning(kPvpEndGameManagerArea, "no screen manager: the duel's result is not shown");
    }
    // Leaving comes after the handler is in place; a switch that happened inside this call would
    // otherwise go unnoticed and the dialog would never show.
    if (leave_) leave_();
  }
  // The forced shows take the same way as the plain one, so shown_ covers them too.
  void ShowForcedDialog() override { ShowDialog(); }
  void ShowForcedDialog(std::function<void()>) override { ShowDialog(); }
  BaseDialog* GetDialog() const override { return result_->GetDialog(); }
  // The dialog outlives the duel's screen: the show step lets its controller go.
  void Destroy() override {}

 private:
  std::shared_ptr<IBaseDialogMediator> result_;
  std::function<void()> leave_;
  bool shown_ = false;
};

// The result dialog over the duel's result cover: the dialog itself starts the way to the map. Its
// controller lives on while the duel's screen goes, as the dialog does.
class ResultOverTheCover : public IBaseDialogMediator {
 public:
  explicit ResultOverTheCover(std::shared_ptr<IBaseDialogMediator> result) : result_(std::move(result)) {}
  void SetAutoShow(bool autoShow) override { result_->SetAutoShow(autoShow); }
  void ShowDialog() override {
    if (shown_) return;
    shown_ = true;
    result_->ShowDialog();
  }
  void ShowForcedDialog() override { ShowDialog(); }
  void ShowForcedDialog(std::function<void()>) override { ShowDialog(); }
  BaseDialog* GetDialog() const override { return result_->GetDialog(); }
  void Destroy() override {}

 private:
  std::shared_ptr<IBaseDialogMediator> result_;
  bool shown_ = false;
};
}  // namespace

PvpEndGameManager::PvpEndGameManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                                     std::shared_ptr<CoinsManager> coinsManager,
                                     std::shared_ptr<RadevoStreakManager> streakManager,
                                     std::shared_ptr<StreakAnimationManager> streakAnimationManager,
                                     std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                                     std::shared_ptr<GameBalanceManager> gameBalanceManager, ActionManager* actionManager,
                                     RoutineHostHandle routineHost, RoundEndServices services,
                                     std::shared_ptr<PvpModeManager> pvpManager, std::shared_ptr<PvpCompetitionManager> duels,
                                     PvpConnection connection, Platform::RandomGenerator* random)
    : RadevoEndGameManager(gameSessionModel, std::move(cardStorage), std::move(coinsManager), std::move(streakManager),
                           std::move(streakAnimationManager), std::move(cardsAnimationManager), std::move(gameBalanceManager),
                           actionManager, std::move(routineHost), std::move(services)),
      _pvpManager(std::move(pvpManager)),
      duels_(std::move(duels)),
      connection_(std::move(connection)) {
  // The base made its own handler while it was built: the duel's replaces it.
  leaveGameScreenHandler_ = CreateLeaveGameScreenHandler();
  // The ending gets this object as its screen by reference, so it must not outlive it. It is held
  // by a unique_ptr and released in Destroy.
  if (duels_)
    ending_ = std::make_unique<PvpDuelEnding>(*duels_, gameSessionModel_, *this, random);
  else
    Platform::Log::Error(kPvpEndGameManagerArea, "no duel event: the duel ends as a plain round");
  // The handler captures a bare this; Destroy has to remove it before the object goes.
  if (connection_.status) connectionHandler_ = connection_.status->Add([this](bool online) { OnConnectionChanged(online); });
  // A connection that is already down at this moment is reported by hand, because the handler
  // added above hears only of what happens from now on.
  if (ending_ && !connection_.IsOnline()) ending_->OnConnectionChanged(false);
}

// Runs after an explicit Destroy as well: pvpDestroyed_ then skips the duel's part, while the
// base's Destroy is called once more.
PvpEndGameManager::~PvpEndGameManager() { PvpEndGameManager::Destroy(); }

std::shared_ptr<LeaveGameScreenHandler> PvpEndGameManager::CreateLeaveGameScreenHandler() {
  return std::make_shared<PvpLeaveGameScreenHandler>(gameSessionModel_, actionManager_, services_.profile,
                                                     services_.levelProgressManager, services_.gladesConfig,
                                                     services_.skippableMechanics, services_.liveOps, services_.leave);
}

// ---- the finishes ----

void PvpEndGameManager::TryFinishGame(PvpFinishGameType type) {
  // Without an ending the request is dropped; there are no duel rules to weigh it.
  if (pvpDestroyed_) return;
  if (ending_) ending_->TryFinishGame(type);
}

void PvpEndGameManager::OnTimeIsOver() {
  if (ending_ && !pvpDestroyed_) ending_->OnTimeIsOver();
}

void PvpEndGameManager::OnConnectionChanged(bool isOnline) {
  if (ending_ && !pvpDestroyed_) ending_->OnConnectionChanged(isOnline);
}

void PvpEndGameManager::OnLastCardWasDropped() {
  // Both flags are checked because each belongs to its own teardown: pvpDestroyed_ to the duel's
  // part, destroyed_ to the base.
  if (pvpDestroyed_ || destroyed_) return;
  if (!ending_) {
    RadevoEndGameManager::OnLastCardWasDropped();
    return;
  }
  // Once the duel is decided, a card that lands late must not report another finish.
  if (ending_->IsCompleted()) return;
  // The argument is true while the ending animations are still running, so the ending can tell a
  // field whose last cards are in flight from one where they have landed.
  ending_->OnLastCardWasDropped(!detector_->EndingAnimationsOver());
}

// ---- the duel on screen ----

int32_t PvpEndGameManager::PlayerFieldCards() const {
  return cardStorage_ ? cardStorage_->CountCards(TypesOfCardPlaces::FIELD) : 0;
}

int32_t PvpEndGameManager::OpponentFieldCards() const { return _pvpManager ? _pvpManager->OpponentFieldCards() : 0; }

// Counts the cards the level was defined with, not those on the field now, which PlayerFieldCards
// reports.
int32_t PvpEndGameManager::LevelCards() const {
  return gameSessionModel_ && gameSessionModel_->LevelModel ? static_cast<int32_t>(gameSessionModel_->LevelModel->cards.size())
                                                            : 0;
}

void PvpEndGameManager::StopDuel() {
  if (_pvpManager) _pvpManager->Stop();
}

void PvpEndGameManager::StartEndTimer(float seconds, PvpFinishGameType type, bool isPlayerLeader,
                                      std::function<void()> onTimeOver) {
  if (_pvpManager) _pvpManager->StartTimer(seconds, type, isPlayerLeader, std::move(onTimeOver));
}

// Returns the means to cancel the call. Invoking it after the call has already run does nothing,
// since the handle is no longer running.
std::function<void()> PvpEndGameManager::CallLater(float seconds, std::function<void()> call) {
  Platform::RoutineHandle handle = StartOnHost(routineHost_, PvpEndGameManagerAfter(seconds, std::move(call)));
  return [handle]() mutable {
    if (handle.IsRunning()) handle.Stop();
  };
}

void PvpEndGameManager::StopRoundAnimations() {
  if (cardsAnimationManager_) cardsAnimationManager_->Stop();
  if (streakAnimationManager_) streakAnimationManager_->Stop();
}

GameResultTypes PvpEndGameManager::ResultTypeFor(bool victory) const { return GetGameResultType(victory); }

// Must run before Destroy, and while the session model is still set, as each part is initialised
// with it.
void PvpEndGameManager::HandOverToEvents(const LevelRewards& rewards, bool victory) {
  LiveOpsManager* liveOps = services_.liveOps;
  if (!liveOps || pvpDestroyed_) return;
  LiveOpsRoundContext context;
  context.gameSessionModel = gameSessionModel_;
  for (const auto& event : liveOps->GetManagersOfType<IHasPvpSupport>(true)) {
    // An event that supports duels but has no in-level part, or makes none now, is passed over and
    // receives nothing here.
    const auto holder = std::dynamic_pointer_cast<IHasGameManager>(event);
    auto part = holder ? holder->CreateGameManager() : nullptr;
    if (!part) continue;
    // One context serves the whole loop, so the haul is written anew for each event. If the
    // rewards hold 30 for an event, its part gets 30 after a victory and 0 after a defeat.
    context.collectedPoints = victory ? rewards.EventAmount(event->PvpEventType()) : 0;
    part->Init(context);
    // The parts are kept here to stay alive past this call; Destroy ends them.
    eventParts_.push_back(std::move(part));
  }
}

void PvpEndGameManager::PlayVictory() { FinishGame(); }

void PvpEndGameManager::PlayDefeat() { LeaveGame(); }

// Takes neither the win nor the defeat sequence: it stops the duel, saves and leaves.
void PvpEndGameManager::LeaveAfterDisconnection() { SaveDataAndLeaveGameScreen(); }

// Returns null until the ending is completed, so callers need a way on without a dialog, as
// OnFinalLoseSceneCompleted has.
std::shared_ptr<IBaseDialogMediator> PvpEndGameManager::CreateGameWinDialog() {
  if (!ending_ || !ending_->IsCompleted() || !duels_) return nullptr;
  PvpCompetitionResultDialogMediator::Services services;
  services.playerCard = playerCard_;
  const int32_t playerScore = _pvpManager ? _pvpManager->GetPlayerScore() : 0;
  const int32_t opponentScore = _pvpManager ? _pvpManager->GetOpponentScore() : 0;
  // The dialog can outlive the duel's screen, so its callback holds the handler weakly; once the
  // handler is gone, the call does nothing.
  std::weak_ptr<LeaveGameScreenHandler> leave = leaveGameScreenHandler_;
  // Calls the leave handler directly. This class's own GoToMap returns at once when the ending is
  // completed, which it is here, and the player would stay on the duel.
  auto goToMap = [leave] {
    if (auto handler = leave.lock()) handler->GoToMap();
  };
  // With the duel's result cover the dialog shows over it while it holds the map back; without one
  // the dialog waits for the map.
  const bool overCover = CurrentDuelResultCover() != nullptr;
  // The way to the map is given to just one owner: to the dialog when there is a cover, otherwise
  // to the wrapper below. Giving it to both would start the leave twice.
  if (overCover) services.leaveGame = goToMap;
  auto result = std::make_shared<PvpCompetitionResultDialogMediator>(
      duels_, std::move(services),
      PvpCompetitionResultDialogMediator::FromEnding(*ending_, gameSessionModel_, LevelCards(), playerScore, opponentScore));
  if (overCover) return std::make_shared<ResultOverTheCover>(std::move(result));
  return std::make_shared<ResultOverTheMap>(std::move(result), std::move(goToMap));
}

void PvpEndGameManager::OnFinalLoseSceneCompleted() {
  if (destroyed_ || !gameSessionModel_) return;
  // Touch is released whatever still holds it, so that the result dialog can be tapped.
  if (auto* lock = sceneLock()) lock->ForceUnlockTouch();
  if (services_.hud) services_.hud->EnableHideUiManager(false);
  // The loss is reported before the session is ended on the next line.
  TrackEndOfGame(false);
  gameSessionModel_->End();
  // The duel pays no consolation prize: its result dialog shows the defeat and takes the player to
  // the map (at once without one).
  gameWinDialogMediator_ = CreateGameWinDialog();
  if (gameWinDialogMediator_) {
    gameWinDialogMediator_->ShowDialog();
  } else {
    // Without a dialog nothing would start the leave, so a short wait of 0.1 seconds on the action
    // queue does it.
    TimeIntervalCallbackAnimation::Data wait;
    wait.delay = 0.1f;
    std::weak_ptr<LeaveGameScreenHandler> leave = leaveGameScreenHandler_;
    wait.callback = [leave] {
      if (auto handler = leave.lock()) handler->GoToMap();
    };
    if (actionManager_)
      actionManager_->AddAction(
          std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MINOR));
  }
  // These reports go out with or without a dialog; a missing streak model counts as 0.
  ReportMission("GetStreak",
                streakManager_ && streakManager_->streakModel() ? streakManager_->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 0);
}

void PvpEndGameManager::GoToMap() {
  // A completed duel has its result, and leaving must not turn it into a defeat; the way to the
  // map then belongs to the result dialog.
  if (ending_ && ending_->IsCompleted()) return;
  // The ending learns of the departure before the base starts to leave, while the duel's objects
  // are still there to be asked.
  if (ending_) ending_->OnPlayerLeaves();
  RadevoEndGameManager::GoToMap();
}

void PvpEndGameManager::SaveDataAndLeaveGameScreen() {
  // The duel is stopped first, so that it does not play on while the base saves and leaves.
  StopDuel();
  RadevoEndGameManager::SaveDataAndLeaveGameScreen();
}

void PvpEndGameManager::Destroy() {
  if (!pvpDestroyed_) {
    pvpDestroyed_ = true;
    if (connection_.status && connectionHandler_) connection_.status->Remove(connectionHandler_);
    connectionHandler_ = 0;
    // The ending refers back to this object and to the duel event, so it goes before the base is
    // taken down.
    ending_.reset();
    for (const auto& part : eventParts_) part->Destroy();
    eventParts_.clear();
  }
  RadevoEndGameManager::Destroy();
}

// ---- the HUD's end button ----

void GUIPvpEndGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  // After the tap no action reaches the base, which could otherwise offer the button again.
  if (_isClicked || !action || action->type.empty()) return;
  GUIEndGameManager::OnAddedAction(action);
}

bool GUIPvpEndGameManager::OnClick() {
  if (_isClicked || !IsInitialized()) return false;
  // The button works only with the duel's end manager; with another one the tap is refused and the
  // button stays as it was.
  auto* end = dynamic_cast<PvpEndGameManager*>(endGameManager().get());
  if (!end) return false;
  SetVisible(false);
  // Set before the finish is requested, so that actions raised by that request cannot bring the
  // button back and a second tap is refused.
  _isClicked = true;
  // Sent before the finish is requested, so the event describes the table as it was at the tap.
  if (cardStorage())
    RoundAnalytics::Send(TapEndGameEvent(*cardStorage(), unlockedCardManager() && unlockedCardManager()->IsNoAvailableCards()));
  DialogSounds::Play(SoundKey::Click);
  end->TryFinishGame(PvpFinishGameType::PlayerDecision);
  return true;
}

void GUIPvpEndGameManager::Destroy() { GUIEndGameManager::Destroy(); }

}  // namespace Tillbrook::Game
