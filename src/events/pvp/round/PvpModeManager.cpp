/*
 * Runs the opponent's half of a duel round. Prepare builds a second set of table managers over a
 * clone of the player's session, copies the opponent's record and subscribes to the opponent and
 * to the card animations. Animation notices then drive the opening, and delayed routines start the
 * opponent and the connection guard. An opponent that ends its play reaches the duel's finisher
 * through OnCompleted or OnTimer. Stop halts the duel but keeps its parts readable, while Destroy
 * unsubscribes and tears them down. Callbacks into the manager hold it weakly.
 */
#include "events/pvp/round/PvpModeManager.h"

#include <span>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/OpponentTable.h"
#include "events/pvp/round/PvPAction.h"
#include "events/pvp/round/PvpCoreFtueManager.h"
#include "events/pvp/round/PvpRoundStart.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "events/pvp/round/PvpTimer.h"
#include "game/balance/AddCardsConfig.h"
#include "game/balance/PvpPredictionResultGameBalanceManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/animation/RoundAnimationManagers.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "PvpModeManager";

// Both parameters are taken by value because the coroutine's frame outlives the call: a reference
// to the caller's temporary lambda would dangle after the first wait.
Platform::Routine After(float seconds, std::function<void()> call) {
  co_await Platform::Seconds{seconds};
  if (call) call();
}

// Without the loaded add-cards configurations, a container of two empty ones.
std::shared_ptr<AddCardsConfigsContainer> EmptyAddCards() { return std::make_shared<AddCardsConfigsContainer>(); }
}  // namespace

PvpModeManager::PvpModeManager() = default;
// Destroy may already have been called; its flag turns this second call into a no-op.
PvpModeManager::~PvpModeManager() { Destroy(); }

Platform::RandomGenerator& PvpModeManager::Random() const {
  return services_.random ? *services_.random : Platform::Random::Global();
}

// Needs the scene's parts and the services set beforehand, since they are read here. The manager
// must be owned by a shared_ptr: otherwise weak_from_this is empty and the callbacks below do
// nothing.
void PvpModeManager::Prepare(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> playerCardStorage,
                             std::weak_ptr<IPvpFinisher> endGameManager,
                             std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                             std::shared_ptr<IUndoManager> playerUndoManager, ActionManager* actionManager) {
  _playerGameSessionModel = std::move(gameSessionModel);
  _playerCardStorage = std::move(playerCardStorage);
  _endGameManager = std::move(endGameManager);
  _cardsAnimationManager = std::move(cardsAnimationManager);
  _playerUndoManager = std::move(playerUndoManager);
  actionManager_ = actionManager;
  // Returning here leaves the opponent's managers null and nothing subscribed; ActivateBot, the
  // card counts and Destroy check for that.
  if (!_playerGameSessionModel || !OpponentFieldManager_) {
    Platform::Log::Error(kArea, "no round or no opponent's field: the duel has no opponent");
    return;
  }
  // 1.-2. The opponent's round: a copy of the player's, over a registry of its own.
  _opponentGameSessionModel = _playerGameSessionModel->Clone();
  _opponentCardStorage = std::make_shared<CardStorage>(services_.opponentCards);
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::CLOUD, TypesOfCardPlaces::DECK})
    _opponentCardStorage->RegisterCardPlace(place);
  // 3.-4.
  auto addCards = services_.addCards ? services_.addCards : EmptyAddCards();
  // The order follows the constructor arguments: the open deck feeds the unlocked-card queries,
  // both feed the balance manager, and that one feeds the deck manager.
  _opponentUndoManager = std::make_shared<DummyUndoManager>();
  _opponentOpenDeckManager = std::make_shared<OpenDeckManager>(_opponentCardStorage);
  _unlockedCardManager = std::make_shared<UnlockedCardManager>(_opponentCardStorage, _opponentOpenDeckManager);
  const std::shared_ptr<Layers>& table = OpponentFieldManager_->Table();
  _boostManager = std::make_shared<OpponentBoostManager>(_opponentCardStorage, table ? table->deck : nullptr);
  _gameBalanceManager = std::make_shared<PvpPredictionResultGameBalanceManager>(
      _opponentCardStorage, _unlockedCardManager, _opponentOpenDeckManager, _opponentUndoManager, _opponentGameSessionModel,
      addCards, true, services_.deal);
  _deckManager = std::make_shared<OpponentDeckManager>(_opponentCardStorage, _gameBalanceManager);
  // 5. The opponent of the duel's record.
  const PvpCompetitionConfig* config = services_.duels && services_.duels->Config() ? services_.duels->Config().get() : nullptr;
  // This is a copy, read for the rest of the round. The final score does not go into it: Stop
  // writes that to the event's own record.
  if (services_.duels && services_.duels->LastActiveOpponentData()) opponentData_ = *services_.duels->LastActiveOpponentData();
  if (!opponentData_) {
    if (_playerGameSessionModel->GameType == GameType::PvP)
      Platform::Log::Error(kArea, "no opponent was prepared for this duel: the opponent's table stays still");
    else
      Platform::Log::Info(kArea, "a round outside a duel: the opponent's table stays still");
  }
  // Without a record the opponent is still made, from default data, so the field and the lesson
  // have an object to work with. ActivateBot checks opponentData_ and never starts such an
  // opponent.
  _opponentManager = std::make_shared<FakeOpponentManager>(services_.routineManager, opponentData_.value_or(FakeOpponentData{}),
                                                           services_.random);
  if (config)
    _opponentManager->SetSpeed(config->CoefSlowDownOpponent, config->CoefSpeedUpOpponent, config->DiffCardsToChangeOpponentSpeed);
  // 6. The field, then the deck.
  OpponentFieldManager_->Prepare(actionManager_, _gameBalanceManager, _opponentCardStorage, _opponentOpenDeckManager,
                                 _opponentManager, _opponentGameSessionModel);
  if (_opponentGameSessionModel->LevelModel)
    _deckManager->Prepare(_opponentGameSessionModel->LevelModel->deck, table ? table->deck : nullptr);
  // 7. The scores, the timer and the guard.
  if (_scoreManager)
    _scoreManager->Prepare(_playerCardStorage, _opponentCardStorage, _opponentGameSessionModel, _playerUndoManager,
                           actionManager_);
  if (_scoreManager && _timer) _scoreManager->_pvpTimer = _timer;
  if (_pvpConnectionChecker) {
    // The checker is owned by this manager, so a callback holding a shared pointer would make a
    // cycle and keep both alive. Without a configuration the time limit passed is 0.
    std::weak_ptr<PvpModeManager> self = weak_from_this();
    _pvpConnectionChecker->Init(
        _endGameManager,
        [self] {
          if (auto m = self.lock()) m->Stop();
        },
        config ? config->DisconnectionTimeLimitSec : 0, actionManager_, services_.connection);
  }
  // 8. The first-time lesson (idle outside the tutorial duel).
  {
    // The lesson takes the managers built in the steps above, so it has to be made after them.
    PvpCoreFtueManager::Parts parts;
    parts.scoreManager = _scoreManager;
    parts.opponentGameSessionModel = _opponentGameSessionModel;
    parts.opponentCardStorage = _opponentCardStorage;
    parts.unlockedCardManager = _unlockedCardManager;
    parts.opponentManager = _opponentManager;
    parts.overlay = _overlay;
    parts.opponentFieldManager = OpponentFieldManager_;
    parts.opponentTable = _opponentTable;
    parts.ftueOpponentAvatar = _ftueOpponentAvatar;
    parts.playerScore = _playerScoreTarget;
    parts.bothScores = _bothScoresTarget;
    parts.opponentPanel = _opponentPanelTarget;
    parts.pauseLearning = pauseLearning;
    std::weak_ptr<PvpModeManager> weak = weak_from_this();
    // When the lesson takes over the opening, the delayed start is skipped, so the lesson needs
    // its own way to start the opponent.
    parts.activateBotCallback = [weak] {
      if (auto m = weak.lock()) m->ActivateBot();
    };
    PvpCoreFtueManager::Services ftue;
    ftue.actions = actionManager_;
    ftue.routines = HostOf(services_.routineManager);
    ftue.config = services_.duels ? services_.duels->Config() : nullptr;
    std::weak_ptr<PvpCompetitionManager> duels = services_.duels;
    // Asked at each call, not fixed here; an event that is gone counts as no lesson.
    ftue.isTutorial = [duels] {
      auto d = duels.lock();
      return d && d->IsFTUERunning();
    };
    // Reads the event's record at the time of the call, not the copy held in opponentData_.
    ftue.regularOpponent = [duels]() -> std::optional<FakeOpponentData> {
      auto d = duels.lock();
      return d ? d->LastActiveOpponentData() : std::nullopt;
    };
    ftue.learn = learn;
    _ftueManager = std::make_shared<PvpCoreFtueManager>(std::move(parts), std::move(ftue));
  }
  // 9.-10. The two players.
  _playerAvatar = services_.player;
  _playerAvatar.IsUser = true;
  _playerAvatar.PhotoRectSize = 120;
  _playerAvatar.Score = 0;
  // Without a record the opponent's avatar keeps whatever the scene has set.
  if (opponentData_) {
    _opponentAvatar.IsUser = false;
    _opponentAvatar.AvatarLink = opponentData_->BotData.imageUrl;
    _opponentAvatar.CountryCode = opponentData_->BotData.countryCode;
    _opponentAvatar.SocialId.clear();
    _opponentAvatar.PhotoRectSize = 250;
    _opponentAvatar.UserName = opponentData_->BotData.name;
    _opponentAvatar.Rank = opponentData_->BotData.rank;
    _opponentAvatar.Score = 0;
  }
  // 11. The opponent's first open card: the top of the same deck as the player's.
  CardPtr top;
  // The last card of the place is its top. With an empty deck nothing is opened.
  if (_opponentCardStorage->TryGetLastCard(TypesOfCardPlaces::DECK, top))
    _opponentCardStorage->PopCard(top, TypesOfCardPlaces::OPEN_DECK);
  // 12. The player's deal so far, onto the same cards.
  CopyDeal();
  // 13.
  std::weak_ptr<PvpModeManager> self = weak_from_this();
  // The ids are kept so that Destroy can remove the handlers. Both are added before the opponent
  // can start, so its first event is not missed.
  completed_ = _opponentManager->OnComplete.Add([self] {
    if (auto m = self.lock()) m->OnCompleted();
  });
  timer_ = _opponentManager->OnTimer.Add([self] {
    if (auto m = self.lock()) m->OnTimer();
  });
  if (_cardsAnimationManager)
    notices_ = _cardsAnimationManager->onNotifierOfAnimationComplete.Add([self](const std::shared_ptr<CardAction>& action) {
      if (auto m = self.lock()) m->OnNotifierOfAnimationComplete(action);
    });
  // 14.
  if (services_.duels && opponentData_) services_.duels->SetLastOpponentDifficulty(opponentData_->Difficulty);
}

// Gives the opponent's cards the values the player's have already received. Cards are matched by
// model id, which works because the opponent's session is a clone of the player's.
void PvpModeManager::CopyDeal() {
  if (!_playerCardStorage || !_opponentCardStorage) return;
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK})
    for (const auto& card : _playerCardStorage->GetCards(place)) {
      // A card without a value has not been dealt yet, so its twin stays undealt too.
      if (!BaseCard::IsPresent(card) || !card->Model() || !card->Model()->HasValue()) continue;
      // Null when the opponent's registry has no card with this id.
      const CardPtr* twin = _opponentCardStorage->FindCard(card->Model()->id);
      if (!twin || !BaseCard::IsPresent(*twin)) continue;
      const CardValueModel& value = *card->Model()->cardValue;
      // The twin gets a value model of its own: with a shared one, changing the value on one table
      // would change it on the other.
      auto copy = std::make_shared<CardValueModel>(value.suit, value.rank);
      copy->rule = value.rule;
      copy->color = value.color;
      (*twin)->SetCardValue(std::move(copy));
    }
}

// Advances the opening on the player's animation notices. The lesson is asked first; when it takes
// a notice, the regular steps for it are skipped, including the delayed starts. Once the duel has
// stopped, notices are ignored.
void PvpModeManager::OnNotifierOfAnimationComplete(const std::shared_ptr<CardAction>& action) {
  if (!action || stopped_ || !actionManager_) return;
  // The first-time lesson opens the duel itself.
  if (_ftueManager && _ftueManager->TryShowTutorial(action->type)) return;
  if (action->type == CardActionTypes::PREPARE_LOCATION_CARDS) {
    // The payload is a CardList even without a storage, because std::any gives back only the exact
    // type put in. The subscription stays, as the notice for the start is still to come.
    CardList field = _opponentCardStorage ? _opponentCardStorage->CopyCards(TypesOfCardPlaces::FIELD) : CardList{};
    actionManager_->AddAction(
        std::make_shared<PvPAction>(std::any(std::move(field)), PvPActionTypes::PREPARE_LOCATION_CARDS, Priority::MAJOR));
    return;
  }
  if (action->type != PvpCardActionTypes::SHOW_PVP_PREPARE) return;
  // The cards to turn are the opened ones plus the open deck's top: with three opened cards and
  // one on the open deck, four turn.
  CardList open = _unlockedCardManager ? _unlockedCardManager->GetAllOpenedCard() : CardList{};
  CardPtr top;
  if (_opponentCardStorage && _opponentCardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top)) open.push_back(top);
  actionManager_->AddAction(
      std::make_shared<PvPAction>(std::any(std::move(open)), PvPActionTypes::PREPARE_OPENED_CARDS, Priority::MAJOR));
  std::weak_ptr<PvpModeManager> self = weak_from_this();
  if (services_.routineManager) {
    // Both delays count from this moment, so the guard comes 5 - 3 = 2 to 5 - 2.2 = 2.8 seconds
    // after the opponent. The handles are kept so that Stop and Destroy can cancel the waits.
    _startBotRoutine = services_.routineManager->StartRoutineOnHost(After(Random().Range(kBotStartMin, kBotStartMax), [self] {
      if (auto m = self.lock()) m->ActivateBot();
    }));
    _startGuardRoutine = services_.routineManager->StartRoutineOnHost(After(kConnectionGuardDelay, [self] {
      // The duel may have ended during the wait, so stopped_ is checked again; ActivateBot makes
      // the same check itself.
      auto m = self.lock();
      if (m && !m->stopped_ && m->_pvpConnectionChecker) m->_pvpConnectionChecker->Activate();
    }));
  }
  // The opening runs once: with the handler removed, a second start notice cannot launch the
  // routines again. Clearing the id keeps Destroy from removing it twice.
  if (_cardsAnimationManager && notices_) _cardsAnimationManager->onNotifierOfAnimationComplete.Remove(notices_);
  notices_ = 0;
  if (_scoreManager) _scoreManager->ShowStatusPopup();
}

void PvpModeManager::ActivateBot() {
  // The delayed routine and the lesson can both call this, and only the first successful call
  // starts the opponent. The flag is set after the checks, so a refused call does not use up the
  // start.
  if (botActivated_ || stopped_ || !_opponentManager || !opponentData_) return;
  botActivated_ = true;
  _opponentManager->Start(_opponentCardStorage, _playerCardStorage, _unlockedCardManager, _opponentOpenDeckManager,
                          OpponentFieldManager_, _deckManager, _boostManager, _gameBalanceManager, _opponentGameSessionModel,
                          _playerGameSessionModel, services_.duels ? services_.duels->Config() : nullptr);
}

// The reason is taken from the field at this moment: 0 cards left means the opponent cleared it, 1
// or more means it decided to stop. If the finisher is gone, nothing is reported.
void PvpModeManager::OnCompleted() {
  auto end = _endGameManager.lock();
  if (!end) return;
  end->TryFinishGame(OpponentFieldCards() == 0 ? PvpFinishGameType::OpponentCollectedAllCards
                                               : PvpFinishGameType::OpponentDecision);
}

// Reports a decision whatever is left on the field, unlike OnCompleted.
void PvpModeManager::OnTimer() {
  if (auto end = _endGameManager.lock()) end->TryFinishGame(PvpFinishGameType::OpponentDecision);
}

// The flag is set first, so a notice or a delayed start arriving during the shutdown finds the
// duel over. Managers and subscriptions are kept, which lets the duel's end still read scores and
// card counts; Destroy releases them.
void PvpModeManager::Stop() {
  stopped_ = true;
  if (_startBotRoutine.IsRunning()) _startBotRoutine.Stop();
  if (_startGuardRoutine.IsRunning()) _startGuardRoutine.Stop();
  if (_pvpConnectionChecker) _pvpConnectionChecker->Deactivate();
  if (_opponentManager) _opponentManager->Stop();
  if (_timer) _timer->StopTimer();
  // The score is stored while the score manager still exists, since GetOpponentScore gives 0
  // without one. A null record is skipped.
  if (services_.duels)
    if (FakeOpponentData* record = services_.duels->MutableLastActiveOpponentData()) record->Score = GetOpponentScore();
  if (_scoreManager) _scoreManager->StopStatusPopup();
}

// False until Prepare has made the lesson's manager.
bool PvpModeManager::IsTutorial() const { return _ftueManager && _ftueManager->IsTutorial(); }

int32_t PvpModeManager::OpponentFieldCards() const {
  return _opponentCardStorage ? _opponentCardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0;
}

// Positive when the player has more cards left and so is behind: 12 against 9 gives 3, and 9
// against 12 gives -3. A missing storage counts as 0 cards.
int32_t PvpModeManager::GetCardDiff() const {
  return (_playerCardStorage ? _playerCardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0) - OpponentFieldCards();
}

// Without a timer nothing starts and the callback is not called.
void PvpModeManager::StartTimer(float sec, PvpFinishGameType pvpFinishGameType, bool isPlayerLeader,
                                std::function<void()> onCompleteCallback) {
  if (_timer) _timer->StartTimer(sec, pvpFinishGameType, isPlayerLeader, std::move(onCompleteCallback));
}

int32_t PvpModeManager::GetPlayerScore() const { return _scoreManager ? _scoreManager->PlayerCurrentScore() : 0; }
int32_t PvpModeManager::GetOpponentScore() const { return _scoreManager ? _scoreManager->OpponentCurrentScore() : 0; }

// Counts the level's card list, not the cards still on the field; 0 without a session or a level.
int32_t PvpModeManager::GetMaxScore() const {
  return _playerGameSessionModel && _playerGameSessionModel->LevelModel
             ? static_cast<int32_t>(_playerGameSessionModel->LevelModel->cards.size())
             : 0;
}

// Runs once, whether called directly or by the destructor. Waits and timers are stopped before the
// parts they act on are destroyed.
void PvpModeManager::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (_startBotRoutine.IsRunning()) _startBotRoutine.Stop();
  if (_startGuardRoutine.IsRunning()) _startGuardRoutine.Stop();
  if (_scoreManager) _scoreManager->StopStatusPopup();
  if (_timer) _timer->StopTimer();
  if (_cardsAnimationManager && notices_) _cardsAnimationManager->onNotifierOfAnimationComplete.Remove(notices_);
  notices_ = 0;
  // The handlers go before the opponent is destroyed, so its teardown cannot ask the finisher to
  // end the duel. The weak captures alone would not prevent that when Destroy is called while the
  // manager is still owned.
  if (_opponentManager) {
    if (completed_) _opponentManager->OnComplete.Remove(completed_);
    if (timer_) _opponentManager->OnTimer.Remove(timer_);
    _opponentManager->Destroy();
  }
  if (_unlockedCardManager) _unlockedCardManager->Destroy();
  if (_opponentOpenDeckManager) _opponentOpenDeckManager->Destroy();
  if (_deckManager) _deckManager->Destroy();
  if (_gameBalanceManager) _gameBalanceManager->Destroy();
  if (_timer) _timer->Destroy();
  if (_scoreManager) _scoreManager->Destroy();
  if (OpponentFieldManager_) OpponentFieldManager_->Destroy();
  if (_pvpConnectionChecker) _pvpConnectionChecker->Destroy();
  // The storage goes after the deck, balance and unlocked-card managers built over it, so it is
  // still intact during their teardown.
  if (_opponentCardStorage) _opponentCardStorage->Destroy();
  if (_ftueManager) _ftueManager->Destroy();
  // The animations manager was passed in by the caller, so only this reference is dropped and its
  // Destroy is not called.
  _cardsAnimationManager.reset();
}

}  // namespace Tillbrook::Game
