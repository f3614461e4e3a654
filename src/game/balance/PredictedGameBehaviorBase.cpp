/*
 * Supplies the outcome behaviours with questions about the table and with steps that change card
 * values, while the rules themselves belong to the derived classes. Answers come from the card
 * storage, the unlocked-card manager and the balance manager at the moment of asking. A rule fits,
 * helps or fills a card; a card still without a value at its ending is blocked and marked. The
 * count of useless draws in a row links one draw to the next.
 */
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
    : balanceManager_(balanceManager),
      cardStorage_(std::move(cardStorage)),
      unlockedCardManager_(std::move(unlockedCardManager)) {}

std::unique_ptr<IChainGenerator> PredictedGameBehaviorBase::CreateCainGenerator() {
  // The cohort is not asked at all when the behaviour insists on the plain generator. The flag
  // given to ChainConfig must match the generator built, as the settings depend on it.
  const bool weighted =
      !AlwaysPlainGenerator() && balanceManager_.GetCohort(PredictedResultGameBalanceManager::kNewChainGenerator) >= 2;
  if (weighted) return std::make_unique<WeightedChainGenerator>(cardStorage_, ChainConfig(true));
  return std::make_unique<ChainGenerator>(cardStorage_, ChainConfig(false));
}

void PredictedGameBehaviorBase::Prepare(int32_t startFieldCards) {
  // Stored before PrepareLimits, so an override can draw its limits from the layout size.
  statNumberCardOnField = startFieldCards;
  PrepareLimits();
}

bool PredictedGameBehaviorBase::IsSuitableCardsMatter() const {
  return balanceManager_.GetCohort(PredictedResultGameBalanceManager::kMoreTruthfulBalance) >= 2 &&
         !balanceManager_.IsExtraCardsAdded();
}

// The level can only raise a limit: base 5 with a specific limit of 8 gives 8, with 3 it stays 5.
int32_t PredictedGameBehaviorBase::LimitFor(int32_t base) const { return std::max(base, balanceManager_.GetSpecificLimit(base)); }

// ---- terms ----

CardList PredictedGameBehaviorBase::Available() const {
  return unlockedCardManager_ ? unlockedCardManager_->GetAvailableOpenedCard() : CardList{};
}

// Refills one kept list instead of building a new one, so a caller that needs the cards across
// another call has to copy them.
const CardList& PredictedGameBehaviorBase::AvailableNow() const {
  if (unlockedCardManager_)
    unlockedCardManager_->GetAvailableOpenedCard(available_);
  else
    available_.clear();
  return available_;
}

int32_t PredictedGameBehaviorBase::AvailableCount() const {
  return unlockedCardManager_ ? unlockedCardManager_->CountAvailableOpenedCards() : 0;
}

bool PredictedGameBehaviorBase::HasNeighbours(const CardPtr& card) const {
  return unlockedCardManager_ && unlockedCardManager_->HasAvailableNeighborCards(card);
}

bool PredictedGameBehaviorBase::HasHandNeighbours() const {
  return unlockedCardManager_ && unlockedCardManager_->HasAvailableNeighborCardsForHand();
}

CardList PredictedGameBehaviorBase::MajorFromFirst() const { return balanceManager_.MajorChain(AvailableNow(), false); }

CardList PredictedGameBehaviorBase::MajorFromLast() const { return balanceManager_.MajorChain(AvailableNow(), true); }

size_t PredictedGameBehaviorBase::GapChainLength() const { return balanceManager_.GapChainLength(0); }

bool PredictedGameBehaviorBase::ChainsExceed(int32_t floor, bool gapRead) const {
  // The field's size bounds the count without a walk; the available cards bound it closer.
  if (std::min(16, Field()) <= floor) return false;
  const auto [least, most] = balanceManager_.ChainCountBounds(15, gapRead);
  if (most <= floor) return false;
  if (least > floor) return true;
  // The full count is needed only when the floor lies between the bounds. For a floor of 3, bounds
  // of 1 to 3 give false and 4 to 6 give true, while 2 to 6 must be counted.
  return balanceManager_.HowManyChainsOverRead(15) > floor;
}

bool PredictedGameBehaviorBase::DeckHasWildCard() const {
  if (!cardStorage_) return false;
  // The registry lists its cards by type: most tables hold no wild card at all, and the field's
  // rules ask this at nearly every card they open late in the round.
  if (cardStorage_->GetCards(CARD_TYPE::WILD_CARD).empty()) return false;
  const CardList& deck = cardStorage_->GetCards(TypesOfCardPlaces::DECK);
  return std::any_of(deck.begin(), deck.end(),
                     [](const CardPtr& c) { return c && c->Model() && c->Model()->cardType == CARD_TYPE::WILD_CARD; });
}

void StillCards::Remove(const CardPtr& card) {
  if (!made_) {
    // Only the address is kept, for comparing later; no reference count is touched.
    taken_.push_back(card.get());
    return;
  }
  const auto it = std::find(list_.begin(), list_.end(), card);
  if (it != list_.end()) list_.erase(it);
}

const CardList& StillCards::List() {
  if (made_) return list_;
  // From here on Remove works on the list directly. The flag also starts out true, so an object
  // that was never started gives an empty list.
  made_ = true;
  list_.assign(opened_.begin(), opened_.end());
  // Each card taken goes as it would have gone then: the first of the list that is that card.
  for (const BaseCard* card : taken_) {
    // One entry goes per card taken: from A, B, A with A taken once, B, A remain.
    const auto it = std::find_if(list_.begin(), list_.end(), [card](const CardPtr& c) { return c.get() == card; });
    if (it != list_.end()) list_.erase(it);
  }
  taken_.clear();
  return list_;
}

// ---- value steps ----

void PredictedGameBehaviorBase::Fit(const CardPtr& card, const CardPtr& other) {
  if (!card || !card->Model() || !other || !other->Model()) return;
  balanceManager_.SetSuitableValueExceptParticularValues(*card->Model(), *other->Model(), true, {});
  // The balance manager works on the model alone; setting the value again through the card makes
  // the card show it.
  card->SetCardValue(card->Model()->cardValue);
}

void PredictedGameBehaviorBase::Block(const CardPtr& card, bool strict) { balanceManager_.SetUnsuitableValues(card, strict); }

void PredictedGameBehaviorBase::Mark(const CardPtr& card) { balanceManager_.SaveCardAsForceChanged(card); }

bool PredictedGameBehaviorBase::Marked(const CardPtr& card) const { return balanceManager_.WasCardForceChanged(card); }

// Marks the card as force-changed even when Fit had nothing to do because a card or model was
// missing.
void PredictedGameBehaviorBase::Help(const CardPtr& card, const CardPtr& other) {
  Fit(card, other);
  Mark(card);
  unsuitableCardsInRow_ = 0;
}

bool PredictedGameBehaviorBase::FillGap(const CardPtr& card, StillCards& still, bool strictlyByHand, bool strictlyFindCard) {
  balanceManager_.FindChainWithGapAndFillIt(card, still.List(), strictlyByHand, strictlyFindCard);
  // Taken out only after the search, which therefore still sees the card among the undecided ones.
  // It leaves the list even when the search found no value for it.
  Remove(still, card);
  return HasValue(card);
}

void PredictedGameBehaviorBase::SetRandomValue(const CardPtr& card) { balanceManager_.SetRandomValue(card); }

// ---- endings ----

void PredictedGameBehaviorBase::DeckEnding(const CardPtr& target, bool strict) {
  if (!HasValue(target)) BlockAndMark(target, strict);
  // Asked after the block, so the count reflects the card's final value: a playable neighbour of
  // the hand resets it to 0, none adds 1.
  if (HasHandNeighbours())
    unsuitableCardsInRow_ = 0;
  else
    ++unsuitableCardsInRow_;
}

void PredictedGameBehaviorBase::BlockAndMark(const CardPtr& card, bool strict) {
  Block(card, strict);
  Mark(card);
}

bool PredictedGameBehaviorBase::CopyStateFrom(const IPredictedGameBehavior& source) {
  // Compares the exact dynamic types, so even a class derived from this one is refused; the cast
  // below relies on it.
  if (typeid(source) != typeid(*this)) return false;
  const auto& from = static_cast<const PredictedGameBehaviorBase&>(source);
  // Only limits and counters are taken over; the managers, the storage and the lists stay those of
  // this behaviour's own table.
  LIMIT = from.LIMIT;
  statNumberCardOnField = from.statNumberCardOnField;
  unsuitableCardsInRow_ = from.unsuitableCardsInRow_;
  return true;
}

}  // namespace Tillbrook::Game
