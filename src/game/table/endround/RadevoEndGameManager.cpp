/*
 * Ends a round and carries it through to the map or the next level. A win starts in FinishGame
 * once the detector reports the closing animations over, books the result, pays for the unused
 * deck cards, and continues in OnFinalWinSceneCompleted after the win animation. A loss goes
 * through LeaveGame and its animation to OnFinalLoseSceneCompleted, while quitting with no pending
 * coins takes SaveDataAndLeaveGameScreen, which skips animation and prize. All endings ask
 * _book->TakeEnd first and stop when it refuses. Callbacks that come back from dialogs or
 * animations hold weak pointers, so the manager has to be owned by a shared_ptr.
 */
#include "game/table/endround/RadevoEndGameManager.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/SceneLockManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/CoinsManager.h"
#include "game/animation/DialogAnimations.h"
#include "ui/views/FXAction.h"
#include "game/animation/RoundAnimationManagers.h"
#include "ui/views/TimeIntervalAnimation.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/strategies/EconomicManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/EndGameHandlers.h"
#include "game/table/endround/RadevoGameRewardManager.h"
#include "game/table/endround/RadevoStreakManager.h"
#include "game/table/endround/RoundAnalyticsEvents.h"
#include "game/table/endround/RoundHudHooks.h"
#include "game/table/endround/StreakAnimationManager.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "ui/framework/IBaseDialogMediator.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "RadevoEndGameManager:";

const ActionKind kBombHasDetonated{.type = EndGameActionTypes::BOMB_HAS_DETONATED};
const ActionKindRegistrar kRegisterEndGameKinds(kBombHasDetonated);

// Glade prices win over the level. In the fallback just levelPrice is filled in, so the
// compensation coefficients keep the defaults of RadevoPrices; without a level or its prices,
// levelPrice keeps its default too.
RadevoPrices PricesOrLevel(const std::optional<RadevoPrices>& glade, const GameSessionModel* session) {
  if (glade) return *glade;
  RadevoPrices p;
  if (session && session->LevelModel && session->LevelModel->prices) p.levelPrice = session->LevelModel->prices->PriceOfLevel();
  return p;
}
}  // namespace

std::vector<std::string> RadevoEndGameManager::ActionsOfEndingGame() {
  std::vector<std::string> types;
  for (const ActionKind* kind : ActionKinds::All())
    if (kind->roundEndWaitsForIt) types.emplace_back(kind->type);
  // Sorted, so the answer does not depend on the order in which the kinds were registered.
  std::sort(types.begin(), types.end());
  return types;
}

bool RadevoEndGameManager::IsFinishingAction(std::string_view type) { return RoundEndDetector::IsFinishingAction(type); }

RadevoEndGameManager::RadevoEndGameManager(std::shared_ptr<GameSessionModel> gameSessionModel,
                                           std::shared_ptr<CardStorage> cardStorage,
                                           std::shared_ptr<CoinsManager> coinsManager,
                                           std::shared_ptr<RadevoStreakManager> streakManager,
                                           std::shared_ptr<StreakAnimationManager> streakAnimationManager,
                                           std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                                           std::shared_ptr<GameBalanceManager> gameBalanceManager,
                                           ActionManager* actionManager, RoutineHostHandle routineHost,
                                           RoundEndServices services)
    : _gameSessionModel(std::move(gameSessionModel)),
      _cardStorage(std::move(cardStorage)),
      _coinsManager(std::move(coinsManager)),
      _streakManager(std::move(streakManager)),
      _streakAnimationManager(std::move(streakAnimationManager)),
      _cardsAnimationManager(std::move(cardsAnimationManager)),
      _gameBalanceManager(std::move(gameBalanceManager)),
      _actionManager(actionManager),
      _routineHost(std::move(routineHost)),
      _services(std::move(services)) {
  // Services arrive as raw pointers and are kept as handles; a service that was not given leaves
  // its handle empty, which is why sceneLock() and ledger() are tested for null at their uses.
  if (_services.accountantManager) _ledger = Platform::SceneObject::HandleOf(_services.accountantManager);
  if (_services.economicManager) _economicManager = Platform::SceneObject::HandleOf(_services.economicManager);
  if (_services.sceneLockManager) _sceneLock = Platform::SceneObject::HandleOf(_services.sceneLockManager);
  // Built after the handles above because it takes _ledger and _economicManager; moving it up
  // would pass it empty ones.
  _book = std::make_unique<RoundResultBook>(_gameSessionModel, _services.profile, _ledger, _economicManager,
                                            _services.inactiveEndGameHandlers);
  // These hooks capture a bare this, which holds because the detector is a member owned by this
  // manager. A completed animation may end the round as a win, while a bomb goes straight to the
  // losing path.
  RoundEndDetector::Hooks hooks;
  hooks.roundEnded = [this] { return _book->Ended(); };
  hooks.onAnimationCompleted = [this] { OnLastCardWasDropped(); };
  hooks.onBomb = [this] { LeaveGame(); };
  _detector = std::make_unique<RoundEndDetector>(_cardStorage, _cardsAnimationManager, _streakAnimationManager,
                                                 _actionManager, _sceneLock, std::move(hooks));
  _leaveGameScreenHandler = CreateLeaveGameScreenHandler();
  // Shared because the compensation dialog is handed the same object that pays the prize when
  // there is no dialog. Without a session the bet counts as 1, which leaves the drawn amount
  // unmultiplied.
  _rewardManager = std::make_shared<RadevoGameRewardManager>(
      ledger(), _actionManager, PricesOrLevel(_services.gladePrices, _gameSessionModel.get()),
      _gameSessionModel ? _gameSessionModel->bet : 1);
}

// Destroy is guarded by _destroyed, so nothing is torn down twice when the screen has already
// called it. The qualified name fixes which version runs from the destructor.
RadevoEndGameManager::~RadevoEndGameManager() { RadevoEndGameManager::Destroy(); }

std::shared_ptr<LeaveGameScreenHandler> RadevoEndGameManager::CreateLeaveGameScreenHandler() {
  return std::make_shared<LeaveGameScreenHandler>(_gameSessionModel, _actionManager, _services.profile,
                                                  _services.levelProgressManager, _services.gladesConfig,
                                                  _services.skippableMechanics, &LiveOpsManager::Instance(),
                                                  _services.leave);
}

void RadevoEndGameManager::Init() {
  if (!_destroyed) _detector->Init();
}

SceneLockManager* RadevoEndGameManager::sceneLock() const { return _sceneLock.get(); }
AccountantManager* RadevoEndGameManager::ledger() const { return _ledger.get(); }

// ---- noticing the win ----

bool RadevoEndGameManager::IsGameFinished() const { return _detector->IsGameFinished(); }

void RadevoEndGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!_destroyed) _detector->OnAddedAction(action);
}

bool RadevoEndGameManager::HasAction(const std::vector<BaseAction::ActionPtr>& actions) {
  return RoundEndDetector::HasAction(actions);
}

// Being called does not mean the round is over: the detector decides whether animations that
// belong to the ending are still running, and the win starts when it says they are not.
void RadevoEndGameManager::OnLastCardWasDropped() {
  if (_destroyed) return;
  if (_detector->EndingAnimationsOver()) FinishGame();
}

// ---- results ----

GameResultTypes RadevoEndGameManager::GetGameResultType(bool victory) const { return _book->ResultType(victory); }

void RadevoEndGameManager::RunEndGameHandlers() { _book->RunEndGameHandlers(); }

void RadevoEndGameManager::ApplyGameResult(GameSessionModel& session, GameResultTypes type) {
  _book->ApplyResult(session, type);
}

void RadevoEndGameManager::SaveResult() { _book->SaveResult(); }

void RadevoEndGameManager::PostGameEvent(int32_t eventType, int32_t amount) {
  if (_actionManager)
    _actionManager->AddAction(
        std::make_shared<GameEventAction>(static_cast<GameEventType>(eventType), GameEventActionPayload{"", amount}));
}

void RadevoEndGameManager::ReportMission(std::string_view mission, int32_t value) {
  if (_services.reportMission) _services.reportMission(mission, value);
}

// The bet selects the event kind and the amount stays 1: a win at bet 2 posts WinLevelBetX2 with
// 1, not WinLevel with 2. A bet outside 1 to 3, or no session (taken as 0), posts nothing.
void RadevoEndGameManager::QueueWinLevelEvent() {
  const int32_t bet = _gameSessionModel ? _gameSessionModel->bet : 0;
  if (bet == 1) PostGameEvent(static_cast<int32_t>(GameEventType::WinLevel), 1);
  else if (bet == 2) PostGameEvent(static_cast<int32_t>(GameEventType::WinLevelBetX2), 1);
  else if (bet == 3) PostGameEvent(static_cast<int32_t>(GameEventType::WinLevelBetX3), 1);
}

// ---- the win ----

void RadevoEndGameManager::FinishGame() {
  // TakeEnd stands last in the condition on purpose: it claims the ending, so it must not be
  // called when there is no session to finish or the manager is destroyed.
  if (!_gameSessionModel || _destroyed || !_book->TakeEnd(true)) return;
  // The outcome is decided: the result is booked before anything of the finale plays.
  ApplyGameResult(*_gameSessionModel, GetGameResultType(true));
  SaveResult();
  // Has to come before AddRewardForUnusedCards, which pops the deck cards into CLOUD and would
  // leave the storage without the cards to be counted.
  if (_cardStorage) _gameSessionModel->UpdateCardsAmount(*_cardStorage);
  // A separate list, so the reward loop can take cards out of the storage while it walks this one.
  const CardList deck = _cardStorage ? _cardStorage->CopyCards(TypesOfCardPlaces::DECK) : CardList{};
  _gameSessionModel->UnusedCards = static_cast<int32_t>(deck.size());
  // The reward loop adds to this field card by card, so it starts from zero here; a leftover value
  // would be paid out again by AddCoinsForUnusedCards.
  _gameSessionModel->UnusedCardsBonusCoins = 0;
  // Read before the bonus is kept in the ledger, so the first popup starts from the balance
  // without it.
  const int32_t startedCoins = ledger() ? ledger()->PendingCoins() : 0;
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectUnusedCards), static_cast<int32_t>(deck.size()));
  std::vector<RewardForUnusedCardModel> rewards;
  AddRewardForUnusedCards(deck, startedCoins, 0, rewards);
  AddCoinsForUnusedCards();
  _lastUnusedCardRewards = rewards;
  // True means the tip has taken over and starts the win animation from its own callback; starting
  // it here as well would play the finale twice.
  if (!TryShowFtue(rewards)) ShowWinAnimation(std::move(rewards));
}

// Turns the leftover deck into popups, bonus coins and card moves. Each popup carries the coin
// total as it stood before its card, so they can count up one after another. With 100 starting
// coins and counter values of 10 and then 20, a plain card followed by a wild one gives amounts 10
// and 40, popups starting at 100 and 110, and a bonus of 50.
void RadevoEndGameManager::AddRewardForUnusedCards(const CardList& unusedCards, int32_t startedCoins,
                                                   int32_t startedCurrencyPoints,
                                                   std::vector<RewardForUnusedCardModel>& rewardsForUnusedCards) {
  int32_t runningCoins = startedCoins;
  int32_t runningPoints = startedCurrencyPoints;
  ProgressivePriceCounter* counter = _coinsManager ? _coinsManager->counterOfCoinsForUnusedCards.get() : nullptr;
  // From the top of the deck (its last card) down.
  for (auto it = unusedCards.rbegin(); it != unusedCards.rend(); ++it) {
    const CardPtr& card = *it;
    // Skipped cards do not advance the counter, so a gap in the deck does not raise the price of
    // the next card.
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    card->TouchDisable();
    // Read before counter->Add() below, so the first card is paid at the counter's current value
    // and the step counts from the second card on. Without a counter the cards are worth 0 but are
    // still cleared away.
    const int32_t v = counter ? counter->GetCurrentValue() : 0;
    const bool wild = card->Model()->cardType == CARD_TYPE::WILD_CARD;
    const int32_t amount = wild ? 2 * v : v;
    PopupPayload payload;
    // The shown amount stays undoubled and isDoubled marks the wild card, while goldAmountToAdd is
    // what is really credited: a value of 20 shows 20 and adds 40.
    payload.goldAmountToShow = v;
    payload.goldAmountToAdd = amount;
    payload.isDoubled = wild;
    payload.startedCoins = runningCoins;
    int32_t points = 0;
    // Event points are worked out just for cards with a nonzero tournament type. The running total
    // is passed in, so the points of a card can follow on from those before it, and the
    // differences of the entries are summed into that total.
    if (card->Model()->features.tournamentType && *card->Model()->features.tournamentType != 0 &&
        _services.eventPointsOfCard) {
      payload.tournamentPoints = _services.eventPointsOfCard(*card, runningPoints);
      for (const auto& entry : payload.tournamentPoints) points += entry.currency.GetDiff();
    }
    rewardsForUnusedCards.emplace_back(card, wild, payload);
    if (_gameSessionModel) _gameSessionModel->UnusedCardsBonusCoins += amount;
    if (counter) counter->Add();
    if (_cardStorage) _cardStorage->PopCard(card, TypesOfCardPlaces::CLOUD);
    if (_coinsManager) _coinsManager->AddCoinsForUnusedCard(amount);
    if (_actionManager)
      _actionManager->AddAction(
          std::make_shared<CardAction>(card, CardActionTypes::MOVE_CARD_FROM_DECK_END_GAME, Priority::MINOR));
    // Advanced after the payload has been stored, so this card's amount appears in the starting
    // total of the next popup and not in its own.
    runningCoins += amount;
    runningPoints += points;
  }
}

void RadevoEndGameManager::AddCoinsForUnusedCards() {
  // The whole deck goes to the ledger as one sum, so the loop that fills UnusedCardsBonusCoins
  // must have finished before this runs.
  if (auto* l = ledger(); l && _gameSessionModel) l->KeepCoins(_gameSessionModel->UnusedCardsBonusCoins, "UnusedCardsBonus");
}

// Answers whether the tip will be shown. Without the service it is false, and the caller goes on
// to the animation itself.
bool RadevoEndGameManager::TryShowFtue(const std::vector<RewardForUnusedCardModel>& rewards) {
  if (!_services.tryShowVegetablesTip) return false;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  // The callback may run long after this call has returned, so it needs its own copy of the
  // rewards and not the caller's reference.
  auto copy = rewards;
  return _services.tryShowVegetablesTip([weak, copy]() mutable {
    if (auto self = weak.lock()) self->ShowWinAnimation(std::move(copy));
  });
}

// Queues two actions in order: the win animation with its rewards, then a 0.3 interval whose
// callback carries the round on to OnFinalWinSceneCompleted. The second action is the link to the
// rest of the win; without it no rewards are applied and no dialog opens.
void RadevoEndGameManager::ShowWinAnimation(std::vector<RewardForUnusedCardModel> rewards) {
  if (!_actionManager || _destroyed) return;
  _actionManager->AddAction(std::make_shared<FXAction>(std::any(std::move(rewards)), FXAction::FINAL_WIN_ANIMATION,
                                                       Priority::MAJOR));
  TimeIntervalCallbackAnimation::Data wait;
  wait.delay = 0.3f;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  wait.callback = [weak] {
    if (auto self = weak.lock()) self->OnFinalWinSceneCompleted();
  };
  _actionManager->AddAction(
      std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

void RadevoEndGameManager::OnFinalWinSceneCompleted() {
  if (_destroyed || !_gameSessionModel) return;
  // Lifted before the dialog is created, since the player needs touch to answer it.
  if (auto* lock = sceneLock()) lock->ForceUnlockTouch();
  // Sets the stars and the collected coins on the session, so it must precede the analytics event
  // and the star reports below, which read them from there.
  ApplyWinRewards();
  TrackEndOfGame(false);
  const int32_t stars = _gameSessionModel->Stars();
  if (_services.sendStarsEvent) _services.sendStarsEvent(stars);
  ReportMission("LevelComplete", 1);
  ReportMission("GetStars", stars);
  ReportMission("GetCards", _gameSessionModel->CardRemainsOnHands);
  ReportMission("GetStreak", _streakManager && _streakManager->streakModel() ? _streakManager->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStar), stars);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 1);
  // The pending coins are read before CollectWinCoins books them, which happens later, from the
  // dialog or in the branch without one.
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectGoldFromLevels), ledger() ? ledger()->PendingCoins() : 0);
  QueueWinLevelEvent();
  _gameSessionModel->End();
  // Kept in a member so that Destroy can close a dialog that is still open when the screen goes
  // away.
  _gameWinDialogMediator = CreateGameWinDialog();
  if (_gameWinDialogMediator) {
    _gameWinDialogMediator->ShowDialog();
  } else {
    // No dialog to choose in: the coins are collected and the player goes back to the map.
    CollectWinCoins();
    if (_leaveGameScreenHandler) _leaveGameScreenHandler->GoToMap();
  }
}

void RadevoEndGameManager::CollectWinCoins() { _book->BookWinCoins(); }

void RadevoEndGameManager::ApplyWinRewards() {
  if (!_gameSessionModel) return;
  _gameSessionModel->CollectedCoins = _coinsManager ? _coinsManager->CollectedCoins() : 0;
  ApplyStars();
}

// Stars come from the streak manager at this moment, or 0 without one. BonusCoins is cleared along
// with them, so a value set earlier does not survive the win.
void RadevoEndGameManager::ApplyStars() {
  if (!_gameSessionModel) return;
  _gameSessionModel->SetStars(_streakManager ? _streakManager->Stars() : 0);
  _gameSessionModel->BonusCoins = 0;
}

// Null when there is no dialog service, which OnFinalWinSceneCompleted takes as the sign to
// collect the coins and go to the map at once.
std::shared_ptr<IBaseDialogMediator> RadevoEndGameManager::CreateGameWinDialog() {
  if (!_services.dialogs) return nullptr;
  WinDialogRequest request;
  request.session = _gameSessionModel;
  request.leaveHandler = _leaveGameScreenHandler;
  request.totalCoins = ledger() ? ledger()->PendingCoins() : 0;
  request.totalStars = _streakManager ? _streakManager->Stars() : 0;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  // The coins are not booked when the dialog opens but when it calls this back. If the manager is
  // gone by then, the call does nothing.
  request.collectCoins = [weak] {
    if (auto self = weak.lock()) self->CollectWinCoins();
  };
  return _services.dialogs->CreateGameWinDialog(std::move(request));
}

// fromMenu is true for a quit through SaveDataAndLeaveGameScreen and false after a win or a loss
// that played its animation. It has to run before the session's End(), as its callers do, and
// after the result and stars are set.
void RadevoEndGameManager::TrackEndOfGame(bool fromMenu) {
  if (!_gameSessionModel) return;
  RoundAnalytics::Send(
      LevelEndEvent(*_gameSessionModel, _streakManager ? _streakManager->streakModel().get() : nullptr, fromMenu));
  const auto& profile = _services.profile;
  // An extra event for a quick win by a player whose profile counts no played levels. The time
  // limit is inclusive: 59999 still qualifies, 60000 does not.
  if (profile && profile->playedLevelsAmount == 0 && GameResult::IsVictory(_gameSessionModel->ResultType) &&
      _gameSessionModel->TimeFromStart() <= 59999) {
    Corvanta::Analytics::HACustomEvent fast("fastFirstLevelComplete");
    // Empty without the player's consent: the event then goes without the id.
    const std::string userId = _services.leave.userId ? _services.leave.userId() : std::string();
    if (!userId.empty()) fast.AddParams("userId", userId);
    RoundAnalytics::Send(fast);
  }
}

// ---- ending on request ----

void RadevoEndGameManager::WithInterstitial(std::function<void()> then) {
  if (_services.tryShowInterstitial)
    _services.tryShowInterstitial(std::move(then));
  else
    then();
}

// Asks before ending the round, and the pending coins choose the question. With 0 the plain quit
// question leads to SaveDataAndLeaveGameScreen; with 1 or more the lose dialog shows the coins at
// stake and leads to LeaveGame with its animation and prize.
void RadevoEndGameManager::GoToMap() {
  // Just looks at whether the round has ended and does not take the end: the player can still
  // cancel, and the round must then be able to go on and be won.
  if (_book->Ended() || _destroyed || !_gameSessionModel) return;
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  const int32_t pending = ledger() ? ledger()->PendingCoins() : 0;
  if (pending < 1) {
    auto leave = [weak] {
      // The inner callback takes the weak pointer again instead of self, so a manager destroyed
      // while the interstitial is up is not kept alive by it.
      if (auto self = weak.lock()) self->WithInterstitial([weak] {
          if (auto me = weak.lock()) me->SaveDataAndLeaveGameScreen();
        });
    };
    if (_services.dialogs)
      _services.dialogs->ShowQuitQuestion(DIALOG_TITLE, DIALOG_TEXT, "standard_quit", "standard_text_continue", leave,
                                          [] {});
    else
      leave();
    return;
  }
  LoseDialogRequest request;
  request.session = _gameSessionModel;
  request.leaveHandler = _leaveGameScreenHandler;
  request.totalCoins = pending;
  request.totalStars = _streakManager ? _streakManager->Stars() : 0;
  request.leave = [weak] {
    if (auto self = weak.lock()) self->WithInterstitial([weak] {
        if (auto me = weak.lock()) me->LeaveGame();
      });
  };
  request.cancel = [weak] {
    if (auto self = weak.lock()) self->CanceledLeavingFromGame();
  };
  // With nobody to ask, the request counts as confirmed and its leave callback is run directly.
  if (_services.dialogs)
    _services.dialogs->ShowLoseDialog(std::move(request));
  else
    request.leave();
}

// The ending was not taken while the dialog was open, so there is no result to undo; the rest of
// the screen is merely told through an action.
void RadevoEndGameManager::CanceledLeavingFromGame() {
  if (_actionManager)
    _actionManager->AddAction(std::make_shared<FXAction>(std::any(), FXAction::CANCELED_LEAVING_FROM_GAME, Priority::MINOR));
}

// The part both losing paths share. It expects TakeEnd(false) and RunEndGameHandlers to have gone
// before, and it applies the result to the session before SaveResult stores it.
void RadevoEndGameManager::DropResult() {
  _book->DropCoins();
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 0);
  if (_services.hud) _services.hud->DisableAddingCards();
  if (_gameSessionModel) ApplyGameResult(*_gameSessionModel, GetGameResultType(false));
  SaveResult();
}

void RadevoEndGameManager::SetCardsRemains() {
  if (!_gameSessionModel || !_cardStorage) return;
  _gameSessionModel->CardRemainsOnField = _cardStorage->CountCards(TypesOfCardPlaces::FIELD);
  _gameSessionModel->CardRemainsOnHands = _cardStorage->CountCards(TypesOfCardPlaces::DECK);
}

// The full loss, reached from a bomb or from the lose dialog. It books the result at once, then
// hands the remaining cards to the lose animation; the prize and the way to the map wait for
// OnFinalLoseSceneCompleted.
void RadevoEndGameManager::LeaveGame() {
  if (_destroyed || !_gameSessionModel || !_book->TakeEnd(false)) return;
  RunEndGameHandlers();
  DropResult();
  // Must come before the field is moved to CLOUD below, or the session would record an empty
  // field.
  SetCardsRemains();
  CardList cards;
  if (_cardStorage) {
    // The animation needs the field cards first and the deck cards after them. They are copied
    // before Replace, which empties FIELD; the deck is copied but stays in place.
    cards = _cardStorage->CopyCards(TypesOfCardPlaces::FIELD);
    const CardList deck = _cardStorage->CopyCards(TypesOfCardPlaces::DECK);
    cards.insert(cards.end(), deck.begin(), deck.end());
    _cardStorage->Replace(TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD);
  }
  // Runs after Replace so that it reaches the former field cards, which are found in CLOUD by now.
  if (_gameBalanceManager) _gameBalanceManager->SetRandomValuesForAllCards(TypesOfCardPlaces::CLOUD);
  FinalLoseAnimationData data;
  data.cards = std::move(cards);
  std::weak_ptr<RadevoEndGameManager> weak = weak_from_this();
  data.onCompleted = [weak] {
    if (auto self = weak.lock()) self->OnFinalLoseSceneCompleted();
  };
  if (_actionManager)
    _actionManager->AddAction(
        std::make_shared<FXAction>(std::any(std::move(data)), FXAction::FINAL_LOSE_ANIMATION, Priority::MAJOR));
}

void RadevoEndGameManager::OnFinalLoseSceneCompleted() {
  if (_destroyed || !_gameSessionModel) return;
  if (auto* lock = sceneLock()) lock->ForceUnlockTouch();
  if (_services.hud) _services.hud->EnableHideUiManager(false);
  TrackEndOfGame(false);
  _gameSessionModel->End();
  std::shared_ptr<IBaseDialogMediator> compensation =
      _services.dialogs ? _services.dialogs->CreateCompensationDialog(_rewardManager) : nullptr;
  // With a dialog the reward manager goes along and the prize is left to it; without one the prize
  // is granted here. ApplyRewards pays once, so the two ways cannot add up.
  if (compensation) {
    ShowDialogAnimation::Data show;
    show.mediator = compensation;
    if (_actionManager)
      _actionManager->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  } else if (_rewardManager) {
    _rewardManager->ApplyRewards("ConsolationPrize");
  }
  TimeIntervalCallbackAnimation::Data wait;
  wait.delay = 0.1f;
  // Holds the leave handler and not this manager, since going to the map needs nothing else from
  // here.
  std::weak_ptr<LeaveGameScreenHandler> leave = _leaveGameScreenHandler;
  wait.callback = [leave] {
    if (auto handler = leave.lock()) handler->GoToMap();
  };
  if (_actionManager)
    _actionManager->AddAction(
        std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MINOR));
  ReportMission("GetStreak", _streakManager && _streakManager->streakModel() ? _streakManager->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 0);
}

// The quick way out when no coins are pending: same handlers, dropped result and card counts as
// LeaveGame, but no lose animation, no consolation prize and no wait before the map.
void RadevoEndGameManager::SaveDataAndLeaveGameScreen() {
  if (_destroyed || !_gameSessionModel || !_book->TakeEnd(false)) return;
  RunEndGameHandlers();
  DropResult();
  if (_services.hud) _services.hud->EnableHideUiManager(false);
  if (_actionManager) _actionManager->AddAction(std::make_shared<FXAction>(std::any(), FXAction::LEAVE_GAME, Priority::MINOR));
  SetCardsRemains();
  TrackEndOfGame(true);
  _gameSessionModel->End();
  if (_leaveGameScreenHandler) _leaveGameScreenHandler->GoToMap();
  ReportMission("GetStreak", _streakManager && _streakManager->streakModel() ? _streakManager->streakModel()->PurposeCompleted : 0);
}

// Judged by the deck the level defines, not by the cards left in play: a level with 2 deck cards
// has the button, one with 1 or none does not.
bool RadevoEndGameManager::IsButtonOfLeaveGameAvailable() const {
  return _gameSessionModel && _gameSessionModel->LevelModel && _gameSessionModel->LevelModel->deck.size() > 1;
}

#ifdef TILLBROOK_DEV_TOOLS
// Forces a win without the finale's usual steps: no unused-card rewards and no win dialog. The
// first argument is ignored, and isGoNext picks both the stored decision and where the leave
// handler goes.
void RadevoEndGameManager::TestEndGame(bool, bool isGoNext) {
  if (!_gameSessionModel || !_book->TakeEnd(true)) return;
  GameSessionModel& s = *_gameSessionModel;
  // The map's step of the level is not part of the round record here: the forced win counts as
  // the level's first star.
  const int32_t p = 1;
  ApplyGameResult(s, GameResultTypes::VICTORY);
  s.Decision = isGoNext ? Decision::PLAY_NEXT : Decision::GO_TO_MAP;
  s.SetStars(p);
  SaveResult();
  s.End();
  if (_leaveGameScreenHandler) {
    if (isGoNext)
      _leaveGameScreenHandler->PlayNext();
    else
      _leaveGameScreenHandler->GoToMap();
  }
  ReportMission("LevelComplete", 1);
  ReportMission("GetStars", s.Stars());
  ReportMission("GetStreak", _streakManager && _streakManager->streakModel() ? _streakManager->streakModel()->PurposeCompleted : 0);
  PostGameEvent(static_cast<int32_t>(GameEventType::WinStreak), 1);
  QueueWinLevelEvent();
  PostGameEvent(static_cast<int32_t>(GameEventType::CollectStar), s.Stars());
  if (_actionManager) {
    _actionManager->AddAction(std::make_shared<FXAction>(std::any(std::vector<RewardForUnusedCardModel>{}),
                                                         FXAction::FINAL_WIN_ANIMATION, Priority::MINOR));
    TimeIntervalCallbackAnimation::Data wait;
    // The callback keeps its own copy of the handle and looks the lock up when it runs, so it can
    // unlock the scene even after this manager is gone.
    Platform::Handle<SceneLockManager> lock = _sceneLock;
    wait.callback = [lock] {
      if (auto* l = lock.get()) l->UnlockScene();
    };
    _actionManager->AddAction(
        std::make_shared<FXAction>(std::any(std::move(wait)), FXAction::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
  }
}
#endif

void RadevoEndGameManager::Destroy() {
  if (_destroyed) return;
  // Set before anything is torn down, so callbacks that arrive meanwhile find the manager
  // destroyed and return early.
  _destroyed = true;
  _detector->Destroy();
  // A won round closed before the player collected its coins (the application going away during
  // the finale or on the dialog) keeps them.
  _book->OnTeardown();
  if (_gameWinDialogMediator) _gameWinDialogMediator->Destroy();
  _gameWinDialogMediator.reset();
  _streakAnimationManager.reset();
  _cardsAnimationManager.reset();
  _gameBalanceManager.reset();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(EndGameActionKinds)
