/*
 * Chooses how cards opened from the deck or onto the field are treated in a round meant to end
 * with cards left on the field. The rules weigh the field size, the deck size and the longest runs
 * the open cards allow, then block the card, help with it or fill a gap. A card that is already
 * marked skips these rules and goes straight to the ending step. The deck and field paths share
 * the field limit, which has to be prepared before cards are opened. The variants reuse the same
 * helpers and change the limits and a few rules.
 */
#include "game/balance/DefeatBehaviors.h"

#include <algorithm>

#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

DefeatWith3OrMoreCards::DefeatWith3OrMoreCards(PredictedResultGameBalanceManager& balanceManager,
                                               std::shared_ptr<CardStorage> cardStorage,
                                               std::shared_ptr<UnlockedCardManager> unlockedCardManager)
    : DefeatWith3OrMoreCards(balanceManager, std::move(cardStorage), std::move(unlockedCardManager), 5) {}

DefeatWith3OrMoreCards::DefeatWith3OrMoreCards(PredictedResultGameBalanceManager& balanceManager,
                                               std::shared_ptr<CardStorage> cardStorage,
                                               std::shared_ptr<UnlockedCardManager> unlockedCardManager, int32_t baseLimit)
    : PredictedGameBehaviorBase(balanceManager, std::move(cardStorage), std::move(unlockedCardManager)) {
  LIMIT = LimitFor(baseLimit);
}

// Draws 3 or 4 as the field size at or below which cards are blocked. With 4 drawn, a field of 4
// already triggers the blocking and a field of 5 does not.
void DefeatWith3OrMoreCards::PrepareLimits() { limitCardOnField_ = Platform::Random::Range(0, 2) == 0 ? 3 : 4; }

// False means nothing was done and the caller must go on with its other rules. That happens when
// there is no run, or when the run is as long as the field: with 5 cards on the field, a run of 5
// is refused, while a run of 3 helps with its last card.
bool DefeatWith3OrMoreCards::HelpUnlessWholeField(const CardPtr& target) {
  const CardList major = MajorFromFirst();
  if (major.empty() || static_cast<int32_t>(major.size()) == Field()) return false;
  Help(target, major.back());
  return true;
}

// The target is marked whichever branch is taken. A wild card in the deck settles the matter
// before any run is searched. Otherwise a run as long as the field blocks, no run gives a random
// value, and a shorter run fits the target to its last card.
void DefeatWith3OrMoreCards::LateDeckRule(const CardPtr& target) {
  if (DeckHasWildCard()) {
    Block(target, true);
  } else {
    const CardList major = MajorFromLast();
    if (static_cast<int32_t>(major.size()) == Field())
      Block(target, true);
    else if (major.empty())
      SetRandomValue(target);
    else
      Fit(target, major.back());
  }
  Mark(target);
}

// The order of the rules matters: help after three blocked cards comes before the field limit, so
// a small field does not stop it. The early returns leave without DeckEnding.
void DefeatWith3OrMoreCards::OpenCardInDeck(const CardPtr& target) {
  if (!target || !target->Model()) return;
  if (!Marked(target)) {
    if (unsuitableCardsInRow_ >= 3 && IsSuitableCardsMatter() && HelpUnlessWholeField(target)) return;
    // A planned card that would open the whole field late in the round.
    if (Field() <= statNumberCardOnField / 3 && Field() <= kLongestRun && HasValue(target)) {
      // The run search is reached only for a field of at most a third of statNumberCardOnField, by
      // integer division, and no larger than kLongestRun, which spares a search on larger fields.
      if (static_cast<int32_t>(balanceManager_.ChainLengthFrom(target, AvailableNow())) == Field()) {
        Block(target, true);
        Mark(target);
      }
    }
    const int32_t field = Field();
    if (Deck() > LIMIT && unsuitableCardsInRow_ >= 3 && field >= 2 && field <= 20 && !HasNeighbours(target) &&
        HelpUnlessWholeField(target))
      return;
    if (Field() <= limitCardOnField_) {
      Block(target, true);
      Mark(target);
      // Counts cards blocked by the field limit; at 3 the help rules above come into play.
      ++unsuitableCardsInRow_;
      return;
    }
    if (Deck() < LIMIT) LateDeckRule(target);
  }
  DeckEnding(target, true);
}

// On true the card is blocked, marked and taken out of the list, so the caller moves on to the
// next card. On false, `computed` tells whether `majorLength` holds a searched length or is still
// the caller's starting value.
bool DefeatWith3OrMoreCards::BlockWholeFieldByGap(const CardPtr& card, StillCards& still, size_t& majorLength, bool& computed) {
  // A field larger than any one-gap run is not opened whole by one: the length is asked only by a
  // field limit that weighs it.
  if (Field() > kLongestGapRun && !WeighsMajorLength()) return false;
  majorLength = GapChainLength();
  computed = true;
  if (static_cast<int32_t>(majorLength) != Field()) return false;
  Block(card, true);
  Mark(card);
  Remove(still, card);
  return true;
}

bool DefeatWith3OrMoreCards::FillStrictlyByHand(int32_t, StillCards&) const { return false; }

void DefeatWith3OrMoreCards::FillGapAndMark(const CardPtr& card, StillCards& still, int32_t deck) {
  // The list is passed before the card is removed from it, so both the fill and FillStrictlyByHand
  // see the list as it stood for this card.
  balanceManager_.FindChainWithGapAndFillIt(card, still.List(), FillStrictlyByHand(deck, still), deck < LIMIT);
  Mark(card);
  Remove(still, card);
}

// This form ignores the run length; DefeatWith1Or2Cards weighs it.
void DefeatWith3OrMoreCards::FieldLimitRule(const CardPtr& card, StillCards& still, size_t, bool) {
  if (Field() > limitCardOnField_) return;
  Block(card, true);
  Mark(card);
  Remove(still, card);
}

void DefeatWith3OrMoreCards::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  StillCards& still = StillToDecide(targetCards);
  for (const auto& card : targetCards) {
    if (!card || !card->Model()) continue;
    if (!Marked(card)) {
      size_t majorLength = 0;
      bool computed = false;
      const int32_t deck = Deck();
      if (deck < LIMIT && BlockWholeFieldByGap(card, still, majorLength, computed)) continue;
      // With a deck of 0, two runs are needed before a gap is filled; with a deck of 5, six are.
      if (Field() <= statNumberCardOnField / 2) {
        if (DeckHasWildCard()) {
          Block(card, true);
          Mark(card);
          Remove(still, card);
          continue;
        }
        // More runs than deck cards, and not one: more than the deck's number, and more than one.
        // A run's length just asked (and no card blocked) left the available cards read.
        if (ChainsExceed(std::max(deck, 1), computed)) FillGapAndMark(card, still, deck);
      }
      // Passes on the length and its flag so that a rule needing the run does not search for it
      // twice.
      FieldLimitRule(card, still, majorLength, computed);
    }
    FieldEnding(card, true);
  }
  still.clear();  // no card is held past its opening
}

// ---- the other limits ----

DefeatWith5OrMoreCards::DefeatWith5OrMoreCards(PredictedResultGameBalanceManager& balanceManager,
                                               std::shared_ptr<CardStorage> cardStorage,
                                               std::shared_ptr<UnlockedCardManager> unlockedCardManager)
    : DefeatWith3OrMoreCards(balanceManager, std::move(cardStorage), std::move(unlockedCardManager), 6) {}

void DefeatWith5OrMoreCards::PrepareLimits() { limitCardOnField_ = Platform::Random::Range(0, 2) == 0 ? 6 : 7; }

void DefeatWith1Or2Cards::PrepareLimits() { limitCardOnField_ = Platform::Random::Range(0, 2) == 0 ? 1 : 2; }

bool DefeatWith1Or2Cards::FillStrictlyByHand(int32_t deck, StillCards& still) const { return deck < LIMIT && still.size() < 2; }

// Blocks when at most the limit of field cards are unavailable and one run could take the
// available ones. With a limit of 2, a field of 6 and 4 available, 2 are unavailable, so a run of
// 4 blocks and a run of 3 does not.
void DefeatWith1Or2Cards::FieldLimitRule(const CardPtr& card, StillCards& still, size_t majorLength, bool majorComputed) {
  // Field() - AvailableCount() > limit, without counting past the limit.
  if (unlockedCardManager_ ? unlockedCardManager_->MoreUnavailableThan(limitCardOnField_) : Field() > limitCardOnField_) return;
  const int32_t available = AvailableCount();
  size_t run = majorLength;
  if (!majorComputed)
    run = balanceManager_.GapChainLength(unlockedCardManager_ ? unlockedCardManager_->GetAllOpenedCard() : CardList{}, 0);
  if (static_cast<int32_t>(run) < available) return;
  Block(card, true);
  Mark(card);
  Remove(still, card);
}

// ---- the duel's defeat ----

DefeatWithCustomNumberOfCards::DefeatWithCustomNumberOfCards(PredictedResultGameBalanceManager& balanceManager,
                                                             std::shared_ptr<CardStorage> cardStorage,
                                                             std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                                             GameBalancers type, int32_t cardsInTheEnd)
    : DefeatWith3OrMoreCards(balanceManager, std::move(cardStorage), std::move(unlockedCardManager), 5),
      type_(type),
      cardsInTheEnd_(cardsInTheEnd) {
  // Replaces the value the base constructor derived from 5, so this must stay in the body, after
  // the base is built.
  LIMIT = 10;
}

// The limit is the number given at construction, with no random draw.
void DefeatWithCustomNumberOfCards::Prepare(int32_t) { limitCardOnField_ = cardsInTheEnd_; }

// Unlike the base rule, help after three blocked cards uses the first card of the run and is given
// even when the run covers the whole field.
void DefeatWithCustomNumberOfCards::OpenCardInDeck(const CardPtr& target) {
  if (!target || !target->Model()) return;
  if (!Marked(target)) {
    if (unsuitableCardsInRow_ >= 3) {
      const CardList major = MajorFromFirst();
      if (!major.empty()) {
        Help(target, major.front());
        return;
      }
    }
    if (Field() <= kLongestRun && HasValue(target)) {
      if (static_cast<int32_t>(balanceManager_.ChainLengthFrom(target, AvailableNow())) == Field()) {
        Block(target, true);
        Mark(target);
      }
    }
    if (Field() <= limitCardOnField_) {
      Block(target, true);
      Mark(target);
      ++unsuitableCardsInRow_;
      return;
    }
    if (Deck() <= LIMIT) LateDeckRule(target);
  }
  DeckEnding(target, true);
}

void DefeatWithCustomNumberOfCards::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  StillCards& still = StillToDecide(targetCards);
  for (const auto& card : targetCards) {
    if (!card || !card->Model()) continue;
    if (!Marked(card)) {
      size_t majorLength = 0;
      bool computed = false;
      const int32_t deck = Deck();
      if (deck < LIMIT && BlockWholeFieldByGap(card, still, majorLength, computed)) continue;
      // The field limit splits the cases here: above it a wild card blocks or a gap may be filled,
      // and at or below it the card is blocked outright.
      if (Field() > limitCardOnField_) {
        if (DeckHasWildCard()) {
          Block(card, true);
          Mark(card);
          Remove(still, card);
          continue;
        }
        // More runs than deck cards, and not one: more than the deck's number, and more than one.
        // A run's length just asked (and no card blocked) left the available cards read.
        if (ChainsExceed(std::max(deck, 1), computed)) FillGapAndMark(card, still, deck);
      } else {
        Block(card, true);
        Mark(card);
        Remove(still, card);
      }
    }
    FieldEnding(card, true);
  }
  still.clear();  // no card is held past its opening
}

}  // namespace Tillbrook::Game
