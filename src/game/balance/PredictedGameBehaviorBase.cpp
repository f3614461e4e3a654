#include "game/balance/PredictedGameBehaviorBase.h"

#include <algorithm>

#include "game/balance/ChainGenerator.h"
#include "game/balance/ChainSearch.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/balance/WeightedChainGenerator.h"
#include "game/table/CardStorage.h"
#include "game/table/UnlockedCardManager.h"

namespace Tillbrook::Game {

PredictedGameBehaviorBase::PredictedGameBehaviorBase(PredictedResultGameBalanceManager& balanceManager,
                                                     std::shared_ptr<CardStorage> cardStorage,
                                                     std::shared_ptr<UnlockedCardManager> unlockedCardManager)
    : _balanceManager(balanceManager),
      _cardStorage(std::move(cardStorage)),
      _unlockedCardManager(std::move(unlockedCardManager)) {}

std::unique_ptr<IChainGenerator> PredictedGameBehaviorBase::CreateCainGenerator() {
  const bool weighted =
      !AlwaysPlainGenerator() && _balanceManager.GetCohort(PredictedResultGameBalanceManager::kNewChainGenerator) >= 2;
  if (weighted) return std::make_unique<WeightedChainGenerator>(_cardStorage, ChainConfig(true));
  return std::make_unique<ChainGenerator>(_cardStorage, ChainConfig(false));
}

void PredictedGameBehaviorBase::Prepare(int32_t startFieldCards) {
  statNumberCardOnField = startFieldCards;
  PrepareLimits();
}

bool PredictedGameBehaviorBase::IsSuitableCardsMatter() const {
  return _balanceManager.GetCohort(PredictedResultGameBalanceManager::kMoreTruthfulBalance) >= 2 &&
         !_balanceManager.IsExtraCardsAdded();
}

int32_t PredictedGameBehaviorBase::LimitFor(int32_t base) const {
  return std::max(base, _balanceManager.GetSpecificLimit(base));
}

// ---- terms ----

int32_t PredictedGameBehaviorBase::Deck() const {
  return _cardStorage ? _cardStorage->CountCards(TypesOfCardPlaces::DECK) : 0;
}

int32_t PredictedGameBehaviorBase::Field() const {
  return _cardStorage ? _cardStorage->CountCards(TypesOfCardPlaces::FIELD) : 0;
}

CardList PredictedGameBehaviorBase::Available() const {
  return _unlockedCardManager ? _unlockedCardManager->GetAvailableOpenedCard() : CardList{};
}

bool PredictedGameBehaviorBase::HasNeighbours(const CardPtr& card) const {
  return _unlockedCardManager && !_unlockedCardManager->GetAvailableNeighborCards(card).empty();
}

bool PredictedGameBehaviorBase::HasHandNeighbours() const {
  return _unlockedCardManager && !_unlockedCardManager->GetAvailableNeighborCardsForHand().empty();
}

std::vector<CardList> PredictedGameBehaviorBase::PlainChains() const { return _balanceManager.Chains(Available(), false, 0); }

std::vector<CardList> PredictedGameBehaviorBase::GapChains() const { return _balanceManager.Chains(Available(), true, 0); }

CardList PredictedGameBehaviorBase::MajorFromFirst(std::vector<CardList> chains) {
  if (chains.empty()) return {};
  CardList first = chains.front();
  return GetMajorChain(chains, std::move(first));
}

CardList PredictedGameBehaviorBase::MajorFromLast(std::vector<CardList> chains) {
  if (chains.empty()) return {};
  CardList last = chains.back();
  return GetMajorChain(chains, std::move(last));
}

bool PredictedGameBehaviorBase::DeckHasWildCard() const {
  if (!_cardStorage) return false;
  const CardList& deck = _cardStorage->GetCards(TypesOfCardPlaces::DECK);
  return std::any_of(deck.begin(), deck.end(),
                     [](const CardPtr& c) { return c && c->Model() && c->Model()->cardType == CARD_TYPE::WILD_CARD; });
}

bool PredictedGameBehaviorBase::HasValue(const CardPtr& card) { return card && card->Model() && card->Model()->HasValue(); }

void PredictedGameBehaviorBase::Remove(CardList& still, const CardPtr& card) {
  const auto it = std::find(still.begin(), still.end(), card);
  if (it != still.end()) still.erase(it);
}

// ---- value steps ----

void PredictedGameBehaviorBase::Fit(const CardPtr& card, const CardPtr& other) {
  if (!card || !card->Model() || !other || !other->Model()) return;
  _balanceManager.SetSuitableValueExceptParticularValues(*card->Model(), *other->Model(), true, {});
  card->SetCardValue(card->Model()->cardValue);
}

void PredictedGameBehaviorBase::Block(const CardPtr& card, bool strict) { _balanceManager.SetUnsuitableValues(card, strict); }

void PredictedGameBehaviorBase::Mark(const CardPtr& card) { _balanceManager.SaveCardAsForceChanged(card); }

bool PredictedGameBehaviorBase::Marked(const CardPtr& card) const { return _balanceManager.WasCardForceChanged(card); }

void PredictedGameBehaviorBase::Help(const CardPtr& card, const CardPtr& other) {
  Fit(card, other);
  Mark(card);
  _unsuitableCardsInRow = 0;
}

bool PredictedGameBehaviorBase::FillGap(const CardPtr& card, CardList& still, bool strictlyByHand, bool strictlyFindCard) {
  _balanceManager.FindChainWithGapAndFillIt(card, still, strictlyByHand, strictlyFindCard);
  Remove(still, card);
  return HasValue(card);
}

void PredictedGameBehaviorBase::SetRandomValue(const CardPtr& card) { _balanceManager.SetRandomValue(card); }

// ---- endings ----

void PredictedGameBehaviorBase::DeckEnding(const CardPtr& target, bool strict) {
  if (!HasValue(target)) {
    Block(target, strict);
    Mark(target);
  }
  if (HasHandNeighbours())
    _unsuitableCardsInRow = 0;
  else
    ++_unsuitableCardsInRow;
}

void PredictedGameBehaviorBase::FieldEnding(const CardPtr& card, bool strict) {
  if (HasValue(card)) return;
  Block(card, strict);
  Mark(card);
}

}  // namespace Tillbrook::Game
