// The lock, pattern and extra-cards-booster forms of the predicted-result deal.
#include <algorithm>
#include <cmath>

#include "game/balance/ChainMath.h"
#include "game/balance/PredictedResultGameBalanceManagerWithActiveExtraCardsBooster.h"
#include "game/balance/PredictedResultLockMechanicGameBalanceManager.h"
#include "game/balance/PredictedResultPatternedGameBalanceManager.h"
#include "game/balance/VictoryBehaviors.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"

namespace Tillbrook::Game {

namespace {
GameBalancers Predicted(const std::shared_ptr<GameSessionModel>& session) {
  return session ? session->TypeOfBalancer : GameBalancers::None;
}
}  // namespace

bool IsDrawnBoosterCard(const CardStorage& cardStorage, const CardPtr& card) {
  if (!card || !card->Model() || card->Model()->cardType != CARD_TYPE::BOOSTER_DICE) return false;
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  return cardStorage.TryGetPlaceOfCard(card->Model()->id, place) && place == TypesOfCardPlaces::OPEN_DECK;
}

// ---- locks ----

void PredictedResultLockMechanicGameBalanceManager::GetLockedCards(int32_t id, std::vector<int32_t>& lockedCards) const {
  if (std::find(lockedCards.begin(), lockedCards.end(), id) != lockedCards.end()) return;
  lockedCards.push_back(id);
  const CardPtr card = _cardStorage->GetCardByCardID(id);
  if (!BaseCard::IsPresent(card) || !card->Model()) return;
  for (int32_t covered : card->Model()->locks) GetLockedCards(covered, lockedCards);
}

int32_t PredictedResultLockMechanicGameBalanceManager::GetCards() const {
  if (!_cardStorage || !_unlockedCardManager) return 0;
  std::vector<int32_t> locked;
  for (const auto& model : _unlockedCardManager->GetLockedOpenedCardModels())
    if (model) GetLockedCards(model->id, locked);
  const int32_t field = _cardStorage->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t deck = _cardStorage->CountCards(TypesOfCardPlaces::DECK);
  if (field <= 0) return deck;  // no field to share out: the whole deck stays (max of 0 and deck)
  const float share = static_cast<float>(field - static_cast<int32_t>(locked.size())) / static_cast<float>(field);
  const int32_t a = ChainMath::ToInt(std::ceil(share * static_cast<float>(deck)));
  return std::max(a, deck - a);
}

std::unique_ptr<IPredictedGameBehavior> PredictedResultLockMechanicGameBalanceManager::CreateGameBehavior() {
  return std::make_unique<VictoryWithCustomNumberOfCards>(*this, _cardStorage, _unlockedCardManager, GetCards());
}

void PredictedResultLockMechanicGameBalanceManager::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  EnsureInit();
  BecomeBehavior(CreateGameBehavior());
  RenewChainGenerator();
  DoPrepareCards(false);
}

bool PredictedResultLockMechanicGameBalanceManager::IsPossibleToChangePredictionByLocksOver() const {
  return _unlockedCardManager && _unlockedCardManager->GetLockedOpenedCardModels().empty() && !_hasChanged;
}

GameBalancers PredictedResultLockMechanicGameBalanceManager::GetBalancerTypeLockRemovedCase() const {
  return Predicted(_gameSessionModel);
}

void PredictedResultLockMechanicGameBalanceManager::OpenCardsOnField(const CardList& targetCards) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  EnsureInit();
  if (IsPossibleToChangePredictionByLocksOver()) {
    _hasChanged = true;
    // Covered cards not yet seen are decided afresh by the new plan.
    for (const auto& card : _cardStorage->CopyCards(TypesOfCardPlaces::FIELD)) {
      if (!card || !card->Model() || card->Model()->Unlocked()) continue;
      if (std::find(_onceOpenedCards.begin(), _onceOpenedCards.end(), card) != _onceOpenedCards.end()) continue;
      card->SetCardValue(std::make_shared<CardValueModel>());
    }
    if (!(InTestGroup() && ChangeByMistake())) {
      BecomeBehavior(GetBalancerTypeLockRemovedCase());
      RenewChainGenerator();
      DoPrepareCards(true);
    }
  }
  PredictedResultGameBalanceManager::OpenCardsOnField(targetCards);
  _onceOpenedCards.insert(_onceOpenedCards.end(), targetCards.begin(), targetCards.end());
}

bool PredictedResultLockMechanicGameBalanceManager::ChangeByMistake() {
  if (!_hasChanged) return false;
  return PredictedResultGameBalanceManager::ChangeByMistake();
}

std::unique_ptr<IPredictedGameBehavior>
PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster::CreateGameBehavior() {
  if (_isBoosterActivated) return CreatePredictedGameBehavior(Predicted(_gameSessionModel));
  return PredictedResultLockMechanicGameBalanceManager::CreateGameBehavior();
}

bool PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster::IsPossibleToChangePredictionByLocksOver()
    const {
  return PredictedResultLockMechanicGameBalanceManager::IsPossibleToChangePredictionByLocksOver() && !_isBoosterActivated;
}

void PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster::OpenCardInOpenDeck(
    const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  if (!_isBoosterActivated && _cardStorage && IsDrawnBoosterCard(*_cardStorage, targetCard)) {
    _isBoosterActivated = true;
    PredictedResultLockMechanicGameBalanceManager::PrepareCards(false);
  }
  PredictedResultLockMechanicGameBalanceManager::OpenCardInOpenDeck(targetCard);
}

// ---- patterns ----

int32_t PredictedResultPatternedGameBalanceManager::PatternCount() const {
  if (!_gameSessionModel || !_gameSessionModel->LevelModel) return 0;
  return static_cast<int32_t>(_gameSessionModel->LevelModel->patterns.size());
}

int32_t PredictedResultPatternedGameBalanceManager::GetCardsForPattern() const {
  const int32_t d = _cardStorage ? _cardStorage->CountCards(TypesOfCardPlaces::DECK) : 0;
  if (d < 1) return 1;
  // Patterns still to come, this one included; prepared beyond the last (or a level without
  // patterns) counts as the last, so the share is never divided by zero.
  const int32_t left = std::max(1, PatternCount() + 1 - _patternCounter);
  const int32_t share = ChainMath::ToInt(static_cast<float>(d) / static_cast<float>(left));
  const int32_t r = d - share;
  return r >= 0 ? r : 1;
}

CardList PredictedResultPatternedGameBalanceManager::GetDeck() const {
  CardList deck = PredictedResultGameBalanceManager::GetDeck();
  const int32_t keep = GetCardsForPattern();
  if (static_cast<int32_t>(deck.size()) < keep) return deck;
  return CardList(deck.end() - keep, deck.end());
}

void PredictedResultPatternedGameBalanceManager::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  EnsureInit();
  ++_patternCounter;
  if (_patternCounter == PatternCount()) {
    _hasChanged = true;
    if (InTestGroup() && ChangeByMistake()) return;  // the mistake queue made the behaviour and its plan
    BecomeBehavior(GetBalanceTypeForLastPattern());
  } else {
    BecomeBehavior(std::make_unique<VictoryWithCustomNumberOfCards>(*this, _cardStorage, _unlockedCardManager,
                                                                    GetCardsForPattern()));
  }
  RenewChainGenerator();
  DoPrepareCards(false);
}

GameBalancers PredictedResultPatternedGameBalanceManager::GetBalanceTypeForLastPattern() const {
  return Predicted(_gameSessionModel);
}

bool PredictedResultPatternedGameBalanceManager::ChangeByMistake() {
  if (!_hasChanged) return false;
  return PredictedResultGameBalanceManager::ChangeByMistake();
}

void PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster::OpenCardInOpenDeck(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  EnsureInit();
  if (!_isBoosterActivated && _cardStorage && IsDrawnBoosterCard(*_cardStorage, targetCard)) {
    _isBoosterActivated = true;
    BecomeBehavior(Predicted(_gameSessionModel));
    RenewChainGenerator();
    DoPrepareCards(false);
  }
  PredictedResultPatternedGameBalanceManager::OpenCardInOpenDeck(targetCard);
}

GameBalancers PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster::GetBalanceTypeForLastPattern() const {
  return _isBoosterActivated ? Predicted(_gameSessionModel) : GameBalancers::DefeatWith3OrMoreCards;
}

// ---- the booster on a plain level ----

void PredictedResultGameBalanceManagerWithActiveExtraCardsBooster::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  EnsureInit();
  BecomeBehavior(_isBoosterActivated ? Predicted(_gameSessionModel) : GameBalancers::DefeatWith3OrMoreCards);
  RenewChainGenerator();
  DoPrepareCards(false);
}

void PredictedResultGameBalanceManagerWithActiveExtraCardsBooster::OpenCardInOpenDeck(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  EnsureInit();
  if (!_isBoosterActivated && _cardStorage && IsDrawnBoosterCard(*_cardStorage, targetCard)) {
    _isBoosterActivated = true;
    BecomeBehavior(Predicted(_gameSessionModel));
    RenewChainGenerator();
    DoPrepareCards(false);
  }
  PredictedResultGameBalanceManager::OpenCardInOpenDeck(targetCard);
}

}  // namespace Tillbrook::Game
