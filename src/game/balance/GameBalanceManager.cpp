#include "game/balance/GameBalanceManager.h"

#include <algorithm>

#include "game/balance/GetTwistTriggerEvent.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

GameBalanceManager::WeightTable SortedTable(GameBalanceManager::WeightTable table) {
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return table;
}

int32_t Sum(const GameBalanceManager::WeightTable& table) {
  int32_t total = 0;
  for (const auto& [action, weight] : table) total += weight;
  return total;
}

bool HasCompleteValue(const CardPtr& card) { return card && card->Model() && card->Model()->HasValue(); }

}  // namespace

GameBalanceManager::GameBalanceManager(std::shared_ptr<CardStorage> cardStorage,
                                       std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                       std::shared_ptr<OpenDeckManager> openDeckManager,
                                       std::shared_ptr<GameSessionModel> gameSessionModel)
    : _cardStorage(std::move(cardStorage)),
      _unlockedCardManager(std::move(unlockedCardManager)),
      _openDeckManager(std::move(openDeckManager)),
      _gameSessionModel(std::move(gameSessionModel)) {
  if (_gameSessionModel && _gameSessionModel->LevelModel && _gameSessionModel->LevelModel->balance)
    _originConfig = _gameSessionModel->LevelModel->balance;
  else
    _originConfig = std::make_shared<GameBalanceConfig>();
  _config = _originConfig->Clone();
  _cardValueManager = std::make_unique<CardValueManager>();
  RebuildWeights();
}

GameBalanceManager::~GameBalanceManager() = default;

void GameBalanceManager::RebuildWeights() {
  if (!_config) return;
  _weightsForField = SortedTable({{ACTION::GET_RANDOM_CARD, _config->FIELD_PROB_RANDOM},
                                  {ACTION::GET_FIELD_NEIGHBOR, _config->FIELD_PROB_FIELD},
                                  {ACTION::GET_OPEN_DECK_NEIGHBOR, _config->FIELD_PROB_HAND}});
  _weightsForOpenDeck = SortedTable(
      {{ACTION::GET_RANDOM_CARD, _config->HAND_PROB_RANDOM}, {ACTION::GET_FIELD_NEIGHBOR, _config->HAND_PROB_FIELD}});
  _totalField = Sum(_weightsForField);
  _totalOpenDeck = Sum(_weightsForOpenDeck);
}

int32_t GameBalanceManager::TotalWeight(const WeightTable& table) const {
  if (&table == &_weightsForField) return _totalField;
  if (&table == &_weightsForOpenDeck) return _totalOpenDeck;
  return Sum(table);
}

// ---- the round's calls ----

void GameBalanceManager::DetectCardActions(const CardPtr&) {
  const SearchDecision decision(*this);
  CheckConditionForHandAndField();
}

void GameBalanceManager::CheckConditionForHandAndField() {
  if (_destroyed || !_config || !_cardStorage || _config->LockTriggers) return;
  const int32_t F = _cardStorage->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t N = _cardStorage->CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  const int32_t D = _cardStorage->CountCards(TypesOfCardPlaces::DECK);
  const auto& cond = _config->conditionsOfTurnHelpTrigger;

  if (!_changedBalanceToWin && D < cond.CARDS_IN_HAND_LESS_THEN && F + N > cond.CARDS_ON_FIELD_MORE_THEN) {
    _changedBalanceToWin = true;
    GameBalanceConfig& c = *_config;
    c.FIELD_PROB_FIELD += c.HELPFUL_FIELD_PROB_FIELD;
    c.HAND_PROB_FIELD = c.HELPFUL_HAND_PROB_FIELD;
    c.HAND_PROB_RANDOM = c.HELPFUL_HAND_PROB_RANDOM;
    c.FIELD_PROB_RANDOM -= c.HELPFUL_FIELD_PROB_RANDOM;
    c.FIELD_PROB_HAND = c.HELPFUL_FIELD_PROB_HAND;
    c.FIELD_PROB_FIELD = std::max(0, c.FIELD_PROB_FIELD);
    c.HAND_PROB_FIELD = std::max(0, c.HAND_PROB_FIELD);
    c.HAND_PROB_RANDOM = std::max(0, c.HAND_PROB_RANDOM);
    c.FIELD_PROB_RANDOM = std::max(0, c.FIELD_PROB_RANDOM);
    RebuildWeights();
    SendTwistTrigger();
  }

  if (!_changedBalanceToLose && D - (F + N) >= cond.CARDS_IN_DECK_MORE_THEN_CARDS_ON_FIELD) {
    _changedBalanceToLose = true;
    _config->HAND_PROB_RANDOM = _config->COMPLICATED_HAND_PROB_RANDOM;
    _config->HAND_PROB_FIELD = _config->COMPLICATED_HAND_PROB_FIELD;
    RebuildWeights();
    SendTwistTrigger();
  }
}

void GameBalanceManager::SendTwistTrigger() const {
  if (_config) GetTwistTriggerEvent::Send(*_config);
}

void GameBalanceManager::AddCards(bool) {
  const SearchDecision decision(*this);
  if (_destroyed || !_config || !_originConfig) return;
  if (_changedBalanceBack || _config->LockTriggers) return;
  _changedBalanceBack = true;
  _config = _originConfig->Clone();
  RebuildWeights();
}

void GameBalanceManager::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (_destroyed) return;
  PrepareCardsOnField();
  PrepareCardsInDeck();
}

void GameBalanceManager::PrepareCardsOnField() {
  if (!_cardStorage) return;
  SetAbsentValueForCards(_cardStorage->CopyCards(TypesOfCardPlaces::FIELD));
  if (_unlockedCardManager) OpenCardsOnField(_unlockedCardManager->GetAllOpenedCard());
}

void GameBalanceManager::PrepareCardsInDeck() {
  if (!_cardStorage) return;
  SetAbsentValueForCards(_cardStorage->CopyCards(TypesOfCardPlaces::DECK));
  CardPtr top;
  if (_cardStorage->TryGetLastCard(TypesOfCardPlaces::DECK, top) && top) TryOverrideOpenedCard(top);
}

void GameBalanceManager::SetAbsentValueForCards(const CardList& cards) {
  if (!_cardValueManager) return;
  for (const auto& card : cards) {
    if (!card || !card->Model() || !card->Model()->cardValue) continue;
    const CardModel& model = *card->Model();
    if (model.NeededToAddRankOrSuit()) {
      CardValuePtr value = _cardValueManager->GetAbsentValue(*model.cardValue);
      if (value) GiveValue(card, value, true);
    } else if (model.HasValue()) {
      // Preset values are reserved: the card takes the shoe's own equal object.
      CardValuePtr value = _cardValueManager->GetCardValue(*model.cardValue);
      if (value) GiveValue(card, value, true);
    }
  }
}

void GameBalanceManager::TryOverrideOpenedCard(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (_destroyed || !targetCard) return;
  const OverrideCardsList hooks = overrideCardsManagers;
  for (const auto& hook : hooks)
    if (hook && !hook->IsAfterBalancer()) hook->TryOverrideCardInHand(targetCard);
  OpenCardInOpenDeck(targetCard);
  for (const auto& hook : hooks)
    if (hook && hook->IsAfterBalancer()) hook->TryOverrideCardInHand(targetCard);
}

void GameBalanceManager::OpenCardInOpenDeck(const CardPtr& targetCard) {
  if (_destroyed || !targetCard || !targetCard->Model()) return;
  if (targetCard->Model()->HasValue()) return;
  SetCardValueByAction(DetectAction(_weightsForOpenDeck), targetCard);
}

void GameBalanceManager::OpenCardsOnField(const CardList& targetCards) {
  const SearchDecision decision(*this);
  for (const auto& card : targetCards) OpenCardsOnField(card);
}

void GameBalanceManager::OpenCardsOnField(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (_destroyed || !targetCard || !targetCard->Model()) return;
  if (targetCard->Model()->HasValue()) return;
  SetCardValueByAction(DetectAction(_weightsForField), targetCard);
}

GameBalanceManager::ACTION GameBalanceManager::DetectAction(const WeightTable& table) const {
  const int32_t total = TotalWeight(table);
  // As the level designers tuned it: r runs from 1 to T - 1, so the heaviest action loses one
  // unit of its weight.
  const int32_t r = total <= 1 ? 1 : Platform::Random::Range(1, total);
  int32_t running = 0;
  for (const auto& [action, weight] : table) {
    running += weight;
    if (running >= r) return action;
  }
  return ACTION::GET_RANDOM_CARD;
}

void GameBalanceManager::SetCardValueByAction(ACTION action, const CardPtr& card) {
  if (_destroyed || !card || !card->Model()) return;
  switch (action) {
    case ACTION::GET_UNSUITABLE: SetUnsuitableValues(card, true); break;
    case ACTION::GET_OPEN_DECK_NEIGHBOR: SetValueByNeighborInOpenDeck(card); break;
    case ACTION::GET_FIELD_NEIGHBOR: SetValueByNeighborOnField(card); break;
    case ACTION::GET_RANDOM_CARD:
    default: SetUnsuitableValues(card, false); break;
  }
  if (_cardValueManager && card->Model() && card->Model()->cardValue)
    _cardValueManager->UseCardValue(card->Model()->cardValue);
}

void GameBalanceManager::SetRandomValuesForAllCards(TypesOfCardPlaces typePlace) {
  if (!_cardValueManager || !_cardStorage) return;
  for (const auto& card : _cardStorage->CopyCards(typePlace)) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    if (card->Model()->HasValue()) continue;
    CardValuePtr value = _cardValueManager->GetRandomCardValue();
    if (value) GiveValue(card, value, true);
  }
}

void GameBalanceManager::Destroy() {
  if (_cardValueManager) _cardValueManager->Destroy();
  _cardValueManager.reset();
  _cardStorage.reset();
  _unlockedCardManager.reset();
  _openDeckManager.reset();
  _originConfig.reset();
  _config.reset();
  _unsuitableCardList.clear();
  _listOfChangedCards.clear();
  overrideCardsManagers.clear();
  _changedBalanceToWin = false;
  _changedBalanceToLose = false;
  _changedBalanceBack = false;
  _destroyed = true;
}

// ---- searches ----

CardList GameBalanceManager::AvailableAndOpenTop() const {
  CardList cards;
  if (_unlockedCardManager) cards = _unlockedCardManager->GetAvailableOpenedCard();
  if (_openDeckManager) {
    CardPtr top = _openDeckManager->GetLastOpenedCard();
    if (HasCompleteValue(top)) cards.push_back(top);
  }
  return cards;
}

CardValuePtr GameBalanceManager::FindCardValue(const std::vector<CARD_RANK>& neighborsRanks, bool strictly) {
  if (!_cardValueManager) return nullptr;
  int32_t best = 0;
  std::vector<CARD_RANK> bestRanks;
  for (CARD_RANK rank : neighborsRanks) {
    const int32_t count = _cardValueManager->GetAmountAvailableCardValues(rank);
    if (count > best) {
      best = count;
      bestRanks.clear();
    }
    if (count == best && count > 0) bestRanks.push_back(rank);
  }
  if (best > 0) {
    const CARD_RANK rank = bestRanks[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(bestRanks.size())))];
    return _cardValueManager->GetCardValue(rank);
  }
  if (!strictly || neighborsRanks.empty()) return _cardValueManager->GetRandomCardValue();
  const CARD_RANK rank =
      neighborsRanks[static_cast<size_t>(Platform::Random::Range(0, static_cast<int32_t>(neighborsRanks.size())))];
  return _cardValueManager->GetAbsentValue(CardValueModel(CARD_SUIT::NONE, rank));
}

CardValuePtr GameBalanceManager::FindNeighborsCardValue(const CardList& openedCards) {
  return FindCardValue(GameRules::GetNeighbors(openedCards), false);
}

CardValuePtr GameBalanceManager::FindSuitableCardValue(const CardList& openedCards, bool strictly) {
  return FindCardValue(GameRules::GetNeighbors(openedCards), strictly);
}

CardValuePtr GameBalanceManager::FindUnsuitableCardValue(const CardList& openedCards, bool strictly) {
  return FindCardValue(GameRules::GetNonNeighbors(openedCards), strictly);
}

CardValuePtr GameBalanceManager::FindUnsuitableCardValue(const CardModel& card, bool strictly) {
  return FindCardValue(GameRules::GetNonNeighbors(card), strictly);
}

CardValuePtr GameBalanceManager::FindCardValueByExceptionList(const CardValueModel& cardValue, bool strictly,
                                                              const std::vector<CARD_RANK>& exceptions) {
  const std::vector<CARD_RANK> neighbours = GameRules::GetNeighbors(cardValue.rank);
  std::vector<CARD_RANK> candidates = neighbours;
  if (!exceptions.empty()) {
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](CARD_RANK r) {
                                      return std::find(exceptions.begin(), exceptions.end(), r) != exceptions.end();
                                    }),
                     candidates.end());
    if (candidates.empty()) candidates = neighbours;
  }
  return FindCardValue(candidates, strictly);
}

CardValuePtr GameBalanceManager::FindCardSuit(const CardValueModel& cardValue) {
  if (!_cardValueManager) return nullptr;
  return _cardValueManager->GetCardValue(cardValue.suit);
}

// ---- value operations ----

void GameBalanceManager::GiveValue(const CardPtr& card, const CardValuePtr& value, bool use) {
  if (!card || !value) return;
  card->SetCardValue(value);
  if (use && _cardValueManager && card->Model() && card->Model()->cardValue)
    _cardValueManager->UseCardValue(card->Model()->cardValue);
}

void GameBalanceManager::SetValueByNeighborOnField(const CardPtr& card) {
  const CardList available = _unlockedCardManager ? _unlockedCardManager->GetAvailableOpenedCard() : CardList{};
  GiveValue(card, FindNeighborsCardValue(available), false);
}

void GameBalanceManager::SetValueByNeighborInOpenDeck(const CardPtr& card) {
  CardList neighbour;
  if (_openDeckManager) {
    CardPtr top = _openDeckManager->GetLastOpenedCard();
    if (HasCompleteValue(top)) neighbour.push_back(top);
  }
  GiveValue(card, FindNeighborsCardValue(neighbour), false);
}

void GameBalanceManager::SetUnsuitableValues(const CardPtr& targetCard, bool strictly) {
  GiveValue(targetCard, FindUnsuitableCardValue(AvailableAndOpenTop(), strictly), true);
}

void GameBalanceManager::SetSuitableValues(const CardPtr& targetCard) {
  const CardList available = _unlockedCardManager ? _unlockedCardManager->GetAvailableOpenedCard() : CardList{};
  GiveValue(targetCard, FindNeighborsCardValue(available), true);
}

void GameBalanceManager::SetValueByNeighbor(const CardPtr& targetCard, const CardPtr& neighborCard) {
  CardList one;
  if (neighborCard) one.push_back(neighborCard);
  GiveValue(targetCard, FindNeighborsCardValue(one), false);
}

void GameBalanceManager::SetSuitableForCard(const CardPtr& targetCard, const CardList& suitableForCard) {
  GiveValue(targetCard, FindSuitableCardValue(suitableForCard, true), true);
}

void GameBalanceManager::SetValueSuitableForOtherCard(const CardPtr& card, const CardList& otherCard) {
  SetSuitableForCard(card, otherCard);
}

void GameBalanceManager::SetValueUnsuitableForCards(const CardPtr& targetCard, const CardList& unsuitableCards) {
  GiveValue(targetCard, FindUnsuitableCardValue(unsuitableCards, false), true);
}

void GameBalanceManager::SetSuitableValueExceptParticularValues(CardModel& targetCard, const CardModel& card,
                                                                bool strictly, const std::vector<CARD_RANK>& exceptions) {
  if (!card.cardValue) return;
  CardValuePtr value = card.cardType == CARD_TYPE::ONLY_SUIT_CARD
                           ? FindCardSuit(*card.cardValue)
                           : FindCardValueByExceptionList(*card.cardValue, strictly, exceptions);
  if (!value) return;
  targetCard.cardValue = value;
  if (_cardValueManager) _cardValueManager->UseCardValue(value);
}

void GameBalanceManager::SetRandomValue(const CardPtr& targetCard) {
  if (!targetCard || !targetCard->Model() || !_cardValueManager) return;
  if (targetCard->Model()->HasValue()) return;
  GiveValue(targetCard, _cardValueManager->GetRandomCardValue(), true);
}

}  // namespace Tillbrook::Game
