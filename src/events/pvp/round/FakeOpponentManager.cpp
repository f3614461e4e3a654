/*
 * Plays the simulated opponent's side of a duel as one long routine. Start stores the table's
 * objects and launches Play, which repeats a step (DoAction), a wait and a decision on boosters
 * until the field is empty or nothing is left to use. The step and the boosters return their waits
 * through GetDelay, which compares both players' fields. The static chain search ranks the open
 * cards for the drop and also tells whether a wild card would pay off. The skill record is both
 * read for decisions and written with the counts of misses and boosters used.
 */
#include "events/pvp/round/FakeOpponentManager.h"

#include <vector>

#include "core/RoutineManager.h"
#include "events/pvp/round/OpponentTable.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LongestChain.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

FakeOpponentManager::FakeOpponentManager(RoutineManager* routineManager, FakeOpponentData opponentData,
                                         Platform::RandomGenerator* random)
    : _routineManager(routineManager), _opponentData(std::move(opponentData)), random_(random) {}

// Play and its pause condition use `this`, so the routine must not outlive the object.
FakeOpponentManager::~FakeOpponentManager() { Stop(); }

Platform::RandomGenerator& FakeOpponentManager::Random() const { return random_ ? *random_ : Platform::Random::Global(); }

// Until this is called both factors are 1 and the delays are used as the record gives them.
void FakeOpponentManager::SetSpeed(float coefSlowDownOpponent, float coefSpeedUpOpponent,
                                   int32_t diffCardsToChangeOpponentSpeed) {
  _coefSlowDownOpponent = coefSlowDownOpponent;
  _coefSpeedUpOpponent = coefSpeedUpOpponent;
  _diffCardsToChangeOpponentSpeed = diffCardsToChangeOpponentSpeed;
}

void FakeOpponentManager::Start(
    std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CardStorage> playerCardStorage,
    std::shared_ptr<UnlockedCardManager> unlockedCardManager, std::shared_ptr<OpenDeckManager> openDeckManager,
    std::shared_ptr<OpponentFieldManager> fieldManager, std::shared_ptr<OpponentDeckManager> deckManager,
    std::shared_ptr<OpponentBoostManager> boostManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
    std::shared_ptr<GameSessionModel> opponentGameSessionModel, std::shared_ptr<GameSessionModel> playerGameSessionModel,
    std::shared_ptr<const PvpCompetitionConfig> config) {
  _cardStorage = std::move(cardStorage);
  _playerCardStorage = std::move(playerCardStorage);
  _unlockedCardManager = std::move(unlockedCardManager);
  _openDeckManager = std::move(openDeckManager);
  _fieldManager = std::move(fieldManager);
  _deckManager = std::move(deckManager);
  _boostManager = std::move(boostManager);
  _gameBalanceManager = std::move(gameBalanceManager);
  _opponentGameSessionModel = std::move(opponentGameSessionModel);
  _playerGameSessionModel = std::move(playerGameSessionModel);
  _config = std::move(config);
  // Started last, because Play reads the members set above from its first step. Without a routine
  // manager nothing is played.
  if (_routineManager) _routine = _routineManager->StartRoutineOnHost(Play());
}

void FakeOpponentManager::Stop() {
  // The routine is ended where it waits and never gets back to the top of its loop, which is why
  // OnComplete stays silent.
  _isRunning = false;
  if (_routine.IsRunning()) _routine.Stop();
  _routine = Platform::RoutineHandle();
}

void FakeOpponentManager::UseWildCard() {
  // Unlike PlayWithWildCard, this raises no OnUseBooster and doesn't touch the miss lock.
  if (_boostManager) _boostManager->UseWildCard();
}

// Without a storage the count is 0, which Play takes for a cleared field.
int32_t FakeOpponentManager::FieldCount() const { return _cardStorage ? _cardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0; }

// ---- one step ----

CardList FakeOpponentManager::AvailableOpenCards() const {
  CardList cards;
  if (!_cardStorage) return cards;
  // Cards without a model are left out here, which ModelsOf and HasChainOnField rely on when they
  // dereference it.
  for (const auto& card : _cardStorage->GetCards(TypesOfCardPlaces::FIELD))
    if (BaseCard::IsPresent(card) && card->Model() && UnlockedCardManager::IsAvailableOpened(*card->Model()))
      cards.push_back(card);
  return cards;
}

namespace {
// Keeps order and length, so an index found among the models is valid for the cards too. The
// pointers are borrowed and hold only while the cards live.
std::vector<const CardModel*> ModelsOf(const CardList& cards) {
  std::vector<const CardModel*> models;
  models.reserve(cards.size());
  for (const auto& card : cards) models.push_back(card->Model().get());
  return models;
}
}  // namespace

CardList FakeOpponentManager::Find(const BaseCard& card, const CardList& cards, int32_t depth) {
  CardList chain;
  // `depth` counts the cards already in the chain and shrinks the search: at depth 2 at most 5
  // more are looked for, at 7 none.
  if (depth >= MAX_ITERATION_FOR_CHAIN || !card.Model()) return chain;
  // The first card of the first longest chain, then the rest of that chain from it: the search is
  // the level bots', whose ties go to the card found first.
  const ChainChoice choice = FindFirstOfLongestChain(*card.Model(), ModelsOf(cards), MAX_ITERATION_FOR_CHAIN - depth);
  // A negative index means that no card fits.
  if (choice.first < 0) return chain;
  const CardPtr& first = cards[static_cast<size_t>(choice.first)];
  chain.push_back(first);
  if (cards.size() > 1) {
    CardList rest = cards;
    // Each card can be used once, so the chosen one leaves the list. Erasing keeps the order of
    // the others, on which ties depend.
    rest.erase(rest.begin() + choice.first);
    const CardList tail = Find(*first, rest, depth + 1);
    chain.insert(chain.end(), tail.begin(), tail.end());
  }
  return chain;
}

bool FakeOpponentManager::HasChainOnField(const CardList& cards, int32_t minLength) {
  const std::vector<const CardModel*> models = ModelsOf(cards);
  // Every card is tried as the start against the whole list, and the first long enough chain ends
  // the search.
  for (const auto& card : cards)
    if (FindFirstOfLongestChain(*card->Model(), models, MAX_ITERATION_FOR_CHAIN).length >= minLength) return true;
  return false;
}

float FakeOpponentManager::DoAction() {
  const CardList available = AvailableOpenCards();
  if (!available.empty() && _openDeckManager) {
    const CardPtr top = _openDeckManager->GetLastOpenedCard();
    const ChainChoice chain = FindFirstOfLongestChain(*top->Model(), ModelsOf(available), MAX_ITERATION_FOR_CHAIN);
    if (chain.first >= 0) {
      // The random number is drawn last, only when a miss is possible at all. Reordering the
      // conditions would change the sequence of numbers a given generator yields for the round.
      const bool missed = !_isMissingTurnLocked && FieldCount() >= 4 && Random().Value() <= _opponentData.MissingTurnChance;
      if (!missed) {
        _isMissingTurnLocked = false;
        // Only the chain's first card is dropped; the next step searches anew from the new open
        // card.
        if (_fieldManager) _fieldManager->DetectCardActions(available[static_cast<size_t>(chain.first)]);
        return GetDelay(OpponentActionType::DropCard);
      }
      _opponentData.MadeMistakes += 1;
      // The lock forbids a second miss until a card is dropped. The missed turn goes on below and
      // draws from the deck instead.
      _isMissingTurnLocked = true;
    }
  }
  if (_cardStorage && _cardStorage->HasAnyCards(TypesOfCardPlaces::DECK)) {
    if (_deckManager) _deckManager->DetectCardActions();
    return GetDelay(OpponentActionType::TakeCard);
  }
  // Nothing could be done, but a wait is still returned so that the pass keeps its pace.
  return GetDelay(OpponentActionType::DropCard);
}

float FakeOpponentManager::GetDelay(OpponentActionType kind) {
  const FloatPair bounds = kind == OpponentActionType::DropCard ? _opponentData.DropCardDelay : _opponentData.TakeCardDelay;
  float min = bounds.x;
  float max = bounds.y;
  const int32_t player = _playerCardStorage ? _playerCardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0;
  // Positive while the opponent has cleared more of its field than the player.
  const int32_t d = player - FieldCount();
  // A lead changes only the lower bound, a lag only the upper. With 12 player cards against 7, d
  // is 5; at a threshold of 4 and a slowing factor of 2, bounds of 1 to 3 become 2 to 3. Lagging
  // by 5 with a factor of 0.5 gives 1 to 1.5.
  if (d >= _diffCardsToChangeOpponentSpeed)
    min *= _coefSlowDownOpponent;
  else if (d <= -_diffCardsToChangeOpponentSpeed)
    max *= _coefSpeedUpOpponent;
  return Random().Range(min, max);
}

float FakeOpponentManager::PlayWithWildCard() {
  OnUseBooster.Invoke(RewardTypes::freeWildCard);
  // The turn after a wild card can't be missed, so the card it makes playable is not passed over
  // by chance.
  _isMissingTurnLocked = true;
  if (_boostManager) _boostManager->UseWildCard();
  _opponentData.UsedWCTimes += 1;
  // Both boosters wait as long as a draw does, not as a drop.
  return GetDelay(OpponentActionType::TakeCard);
}

float FakeOpponentManager::PlayWithAdditionalCard() {
  OnUseBooster.Invoke(RewardTypes::freeExtraCards);
  if (_boostManager) _boostManager->UseExtraCards();
  if (_gameBalanceManager) _gameBalanceManager->AddCards(false);
  _opponentData.UsedAddCardsTimes += 1;
  return GetDelay(OpponentActionType::TakeCard);
}

// ---- the play ----

Platform::Routine FakeOpponentManager::Play() {
  _isRunning = true;
  auto resumed = [this] { return !_onPause; };
  while (true) {
    // Reached when the booster decision below found nothing left to use: it only clears the flag,
    // and the end is announced here one pass later.
    if (!_isRunning) {
      OnComplete.Invoke();
      co_return;
    }
    // A pause takes hold between passes; a wait already running, and the booster decision after
    // it, are still completed.
    if (_onPause) co_await Platform::Until{resumed};
    bool waited = false;
    const float delay = DoAction();
    // Clearing the field ends the play at once, without the delay of the last drop.
    if (FieldIsEmpty()) {
      _isRunning = false;
      OnComplete.Invoke();
      co_return;
    }
    if (delay > 0) {
      co_await Platform::Seconds{delay};
      waited = true;
    }
    // The field is counted again because it may have changed during the wait.
    if (FieldIsEmpty()) {
      _isRunning = false;
      OnComplete.Invoke();
      co_return;
    }
    const CardList available = AvailableOpenCards();
    const bool chain = HasChainOnField(available, 2);
    const bool stuck = !_unlockedCardManager || !_unlockedCardManager->HasAvailableNeighborCardsForHand();
    // A wild card is worth using if it can lead into a chain, or if just one open card remains to
    // be played.
    const bool wildCardUseful = _opponentData.IsAllowUseWC() && (chain || available.size() == 1);
    const bool deckHasCards = _cardStorage && _cardStorage->HasAnyCards(TypesOfCardPlaces::DECK);
    float boosterDelay = 0;
    // Tested before the deck, so a stuck opponent uses a wild card even while it could still draw.
    // The pass then starts over, and DoAction plays on from the new open card.
    if (stuck && wildCardUseful) {
      boosterDelay = PlayWithWildCard();
      if (boosterDelay > 0) {
        co_await Platform::Seconds{boosterDelay};
        waited = true;
      }
      if (!waited) co_await Platform::NextFrame{};
      continue;
    }
    if (!deckHasCards && stuck) {
      // From here on the deck is empty and no open card fits.
      if (!_opponentData.IsAllowUseAddCards() && !_opponentData.IsAllowUseWC()) {
        _isRunning = false;
      } else if (wildCardUseful) {
        boosterDelay = PlayWithWildCard();
      } else if (_opponentData.IsAllowUseAddCards()) {
        const int32_t threshold = _opponentData.LastAddingCardsAvailableWhenUserUsedSameXTimes;
        // The last extra cards are held back until the player has used as many. With a threshold
        // of 2 and 1 use by the player, the opponent waits; at 2 it adds its cards.
        if (_opponentData.IsLastAddCardsUse() && threshold > 0) {
          int32_t used = 0;
          if (_playerGameSessionModel)
            if (const auto it = _playerGameSessionModel->usedHelpers.find(kPlayersAddCards);
                it != _playerGameSessionModel->usedHelpers.end())
              used = it->second;
          if (used >= threshold) {
            boosterDelay = PlayWithAdditionalCard();
          } else if (!_opponentData.IsAllowUseWC()) {
            // The flag is never cleared, so OnTimer fires once even though this branch is taken
            // again on every waiting pass.
            if (!_onTimer) {
              _onTimer = true;
              OnTimer.Invoke();
            }
            // Not a booster's delay but the interval at which the player's count is looked at
            // again.
            boosterDelay = kWaitForPlayerSeconds;
          }
        } else {
          boosterDelay = PlayWithAdditionalCard();
        }
      }
      if (boosterDelay > 0) {
        co_await Platform::Seconds{boosterDelay};
        waited = true;
      }
    }
    // Skipped when the flag was just cleared above, so OnComplete isn't raised both here and at
    // the top of the loop.
    if (_isRunning && FieldIsEmpty()) {
      _isRunning = false;
      OnComplete.Invoke();
      co_return;
    }
    // At least a frame a pass: an opponent whose waits are 0 gives the frame back every step.
    if (!waited) co_await Platform::NextFrame{};
  }
}

}  // namespace Tillbrook::Game
