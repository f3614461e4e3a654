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
// The outcome set for the round; None when there is no session.
GameBalancers Predicted(const std::shared_ptr<GameSessionModel>& session) {
  return session ? session->TypeOfBalancer : GameBalancers::None;
}
}  // namespace

// The place matters as much as the type: a dice card still in the deck or on the field does not
// count, and neither does one the storage cannot place.
bool IsDrawnBoosterCard(const CardStorage& cardStorage, const CardPtr& card) {
  if (!card || !card->Model() || card->Model()->cardType != CARD_TYPE::BOOSTER_DICE) return false;
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  return cardStorage.TryGetPlaceOfCard(card->Model()->id, place) && place == TypesOfCardPlaces::OPEN_DECK;
}

// ---- locks ----

void PredictedResultLockMechanicGameBalanceManager::GetLockedCards(int32_t id, std::vector<int32_t>& lockedCards) const {
  // The list doubles as the record of visited ids. If card 1 lists 2 and 3, and 2 also lists 3,
  // the result is 1, 2, 3 with 3 counted once; a cycle of locks ends here too.
  if (std::find(lockedCards.begin(), lockedCards.end(), id) != lockedCards.end()) return;
  lockedCards.push_back(id);
  const CardPtr card = cardStorage_->GetCardByCardID(id);
  // The id has been added by now, so an absent card is still counted, but nothing is followed
  // beyond it.
  if (!BaseCard::IsPresent(card) || !card->Model()) return;
  for (int32_t covered : card->Model()->locks) GetLockedCards(covered, lockedCards);
}

// How many deck cards the victory behind locks should leave. The deck is split by the share of
// field cards not held by locks, and the larger part is returned, so the result is at least half
// the deck. With 20 field cards, 5 of them locked, and 10 in the deck: 0.75 * 10 rounds up to 8,
// against 2, giving 8. With 15 locked: 3 against 7, giving 7.
int32_t PredictedResultLockMechanicGameBalanceManager::GetCards() const {
  if (!cardStorage_ || !unlockedCardManager_) return 0;
  std::vector<int32_t> locked;
  for (const auto& model : unlockedCardManager_->GetLockedOpenedCardModels())
    if (model) GetLockedCards(model->id, locked);
  const int32_t field = cardStorage_->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t deck = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
  if (field <= 0) return deck;  // no field to share out: the whole deck stays (max of 0 and deck)
  const float share = static_cast<float>(field - static_cast<int32_t>(locked.size())) / static_cast<float>(field);
  const int32_t a = ChainMath::ToInt(std::ceil(share * static_cast<float>(deck)));
  return std::max(a, deck - a);
}

// GetCards is evaluated here, so the target is fixed from the table at this moment and does not
// follow later changes.
std::unique_ptr<IPredictedGameBehavior> PredictedResultLockMechanicGameBalanceManager::CreateGameBehavior() {
  return std::make_unique<VictoryWithCustomNumberOfCards>(*this, cardStorage_, unlockedCardManager_, GetCards());
}

void PredictedResultLockMechanicGameBalanceManager::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  // The order matters: the behaviour supplies the chain generator that fits it, and the plan needs
  // both, so the behaviour is replaced first and the cards are prepared last.
  BecomeBehavior(CreateGameBehavior());
  RenewChainGenerator();
  DoPrepareCards(false);
}

// True only while no opened card is locked and the switch has not been made yet, so it happens at
// most once.
bool PredictedResultLockMechanicGameBalanceManager::IsPossibleToChangePredictionByLocksOver() const {
  return unlockedCardManager_ && unlockedCardManager_->GetLockedOpenedCardModels().empty() && !hasChanged_;
}

GameBalancers PredictedResultLockMechanicGameBalanceManager::GetBalancerTypeLockRemovedCase() const {
  return Predicted(gameSessionModel_);
}

void PredictedResultLockMechanicGameBalanceManager::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  if (IsPossibleToChangePredictionByLocksOver()) {
    // Set before ChangeByMistake is asked below, as that refuses while the flag is false; it also
    // stops a second switch.
    hasChanged_ = true;
    // Covered cards not yet seen are decided afresh by the new plan.
    for (const auto& card : cardStorage_->CopyCards(TypesOfCardPlaces::FIELD)) {
      if (!card || !card->Model() || card->Model()->Unlocked()) continue;
      // A card that was opened earlier and is covered again keeps the value it had.
      if (std::find(onceOpenedCards_.begin(), onceOpenedCards_.end(), card) != onceOpenedCards_.end()) continue;
      card->SetCardValue(std::make_shared<CardValueModel>());
    }
    // When the mistake queue has made the switch, the behaviour is already replaced and must not
    // be overwritten; in every other case the round's predicted outcome takes over.
    if (!(InTestGroup() && ChangeByMistake())) {
      BecomeBehavior(GetBalancerTypeLockRemovedCase());
      RenewChainGenerator();
      DoPrepareCards(true);
    }
  }
  // Runs after any switch, so the cards opening now are decided by the new behaviour. They are
  // recorded as seen only afterwards.
  PredictedResultGameBalanceManager::OpenCardsOnField(targetCards);
  onceOpenedCards_.insert(onceOpenedCards_.end(), targetCards.begin(), targetCards.end());
}

// Holds mistakes back until the locks are gone; before that the custom-count victory stays in
// force.
bool PredictedResultLockMechanicGameBalanceManager::ChangeByMistake() {
  if (!hasChanged_) return false;
  return PredictedResultGameBalanceManager::ChangeByMistake();
}

std::unique_ptr<IPredictedGameBehavior>
PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster::CreateGameBehavior() {
  // With the booster active the round's own outcome replaces the custom-count victory, even while
  // locks remain.
  if (isBoosterActivated_) return CreatePredictedGameBehavior(Predicted(gameSessionModel_));
  return PredictedResultLockMechanicGameBalanceManager::CreateGameBehavior();
}

bool PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster::IsPossibleToChangePredictionByLocksOver() const {
  // An active booster has already brought in the predicted outcome, so removing the last lock
  // needs no switch.
  return PredictedResultLockMechanicGameBalanceManager::IsPossibleToChangePredictionByLocksOver() && !isBoosterActivated_;
}

void PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster::OpenCardInOpenDeck(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  if (!isBoosterActivated_ && cardStorage_ && IsDrawnBoosterCard(*cardStorage_, targetCard)) {
    // The flag goes first because CreateGameBehavior reads it during the new preparation. It also
    // limits the replanning to the first booster card drawn.
    isBoosterActivated_ = true;
    PredictedResultLockMechanicGameBalanceManager::PrepareCards(false);
  }
  PredictedResultLockMechanicGameBalanceManager::OpenCardInOpenDeck(targetCard);
}

// ---- patterns ----

int32_t PredictedResultPatternedGameBalanceManager::PatternCount() const {
  if (!gameSessionModel_ || !gameSessionModel_->LevelModel) return 0;
  return static_cast<int32_t>(gameSessionModel_->LevelModel->patterns.size());
}

// How many deck cards should remain once the current pattern is done, sharing the deck evenly over
// the patterns left. With 3 patterns and 30 cards the first keeps 20; the second, starting from
// 20, keeps 10; the third keeps 0. An empty deck gives 1.
int32_t PredictedResultPatternedGameBalanceManager::GetCardsForPattern() const {
  const int32_t d = cardStorage_ ? cardStorage_->CountCards(TypesOfCardPlaces::DECK) : 0;
  if (d < 1) return 1;
  // Patterns still to come, this one included; prepared beyond the last (or a level without
  // patterns) counts as the last, so the share is never divided by zero.
  const int32_t left = std::max(1, PatternCount() + 1 - patternCounter_);
  const int32_t share = ChainMath::ToInt(static_cast<float>(d) / static_cast<float>(left));
  const int32_t r = d - share;
  return r >= 0 ? r : 1;
}

// The smaller of the deck cards offered and the number to keep for this pattern.
size_t PredictedResultPatternedGameBalanceManager::PlannedDeckCards(size_t cards) const {
  const int32_t keep = GetCardsForPattern();
  if (static_cast<int32_t>(cards) < keep) return cards;
  return static_cast<size_t>(keep);
}

void PredictedResultPatternedGameBalanceManager::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  // Counted before anything else, since both the test for the last pattern and GetCardsForPattern
  // read the number of the current one.
  ++patternCounter_;
  if (patternCounter_ == PatternCount()) {
    // Opens the gate in ChangeByMistake, which refuses during the earlier patterns.
    hasChanged_ = true;
    if (InTestGroup() && ChangeByMistake()) return;  // the mistake queue made the behaviour and its plan
    BecomeBehavior(GetBalanceTypeForLastPattern());
  } else {
    BecomeBehavior(
        std::make_unique<VictoryWithCustomNumberOfCards>(*this, cardStorage_, unlockedCardManager_, GetCardsForPattern()));
  }
  RenewChainGenerator();
  DoPrepareCards(false);
}

GameBalancers PredictedResultPatternedGameBalanceManager::GetBalanceTypeForLastPattern() const {
  return Predicted(gameSessionModel_);
}

bool PredictedResultPatternedGameBalanceManager::ChangeByMistake() {
  if (!hasChanged_) return false;
  return PredictedResultGameBalanceManager::ChangeByMistake();
}

void PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster::OpenCardInOpenDeck(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  if (!isBoosterActivated_ && cardStorage_ && IsDrawnBoosterCard(*cardStorage_, targetCard)) {
    isBoosterActivated_ = true;
    // Done step by step instead of through PrepareCards, which would count one more pattern and
    // shift the shares of the deck.
    BecomeBehavior(Predicted(gameSessionModel_));
    RenewChainGenerator();
    DoPrepareCards(false);
  }
  PredictedResultPatternedGameBalanceManager::OpenCardInOpenDeck(targetCard);
}

// Until the booster card is drawn, the last pattern is played towards a defeat; the draw brings
// back the round's predicted outcome.
GameBalancers PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster::GetBalanceTypeForLastPattern() const {
  return isBoosterActivated_ ? Predicted(gameSessionModel_) : GameBalancers::DefeatWith3OrMoreCards;
}

// ---- the booster on a plain level ----

void PredictedResultGameBalanceManagerWithActiveExtraCardsBooster::PrepareCards(bool) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  // The round starts out as a defeat and turns to its predicted outcome only once the booster card
  // has been drawn.
  BecomeBehavior(isBoosterActivated_ ? Predicted(gameSessionModel_) : GameBalancers::DefeatWith3OrMoreCards);
  RenewChainGenerator();
  DoPrepareCards(false);
}

void PredictedResultGameBalanceManagerWithActiveExtraCardsBooster::OpenCardInOpenDeck(const CardPtr& targetCard) {
  const SearchDecision decision(*this);
  if (destroyed_) return;
  EnsureInit();
  if (!isBoosterActivated_ && cardStorage_ && IsDrawnBoosterCard(*cardStorage_, targetCard)) {
    // Later booster cards find the flag set and are opened without another plan.
    isBoosterActivated_ = true;
    BecomeBehavior(Predicted(gameSessionModel_));
    RenewChainGenerator();
    DoPrepareCards(false);
  }
  // The drawn card itself is opened last, so it is already decided under the new behaviour.
  PredictedResultGameBalanceManager::OpenCardInOpenDeck(targetCard);
}

}  // namespace Tillbrook::Game
