/*
 * Steers a round towards a win by choosing card values as cards are opened, and times that win by
 * the number of deck cards left. A drawn card goes through the help rules, then the virtual
 * DeckEndGame, then DeckEnding; an opened field card goes through FieldEndGame and, unless that
 * finished it, FieldEnding. Marked cards skip the help and end-game rules. The subclasses mainly
 * replace the end-game steps and the limits these compare Deck() with.
 */
#include "game/balance/VictoryBehaviors.h"

#include <algorithm>

#include "game/balance/PredictedResultGameBalanceManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

VictoryWith0Card::VictoryWith0Card(PredictedResultGameBalanceManager& balanceManager, std::shared_ptr<CardStorage> cardStorage,
                                   std::shared_ptr<UnlockedCardManager> unlockedCardManager)
    : PredictedGameBehaviorBase(balanceManager, std::move(cardStorage), std::move(unlockedCardManager)) {
  LIMIT = LimitFor(5);
}

void VictoryWith0Card::OpenCardInDeck(const CardPtr& target) {
  if (!target || !target->Model()) return;
  if (!Marked(target)) {
    // Three useless draws in a row: a card that lets the player play again (the count is read
    // before the cohort is asked, a call out of the deal).
    if (unsuitableCardsInRow_ >= 3 && IsSuitableCardsMatter()) {
      const CardList major = MajorFromFirst();
      if (!major.empty()) {
        Help(target, major.front());
        return;
      }
    }
    const int32_t deck = Deck();
    const int32_t field = Field();
    // This help belongs to the time before the end game: with the deck above LIMIT each
    // DeckEndGame here returns at once, so the two do not compete for a draw.
    if (deck > LIMIT && unsuitableCardsInRow_ >= 3 && field >= 2 && field <= 20 && !HasNeighbours(target)) {
      const CardList major = MajorFromFirst();
      if (!major.empty()) {
        Help(target, SecondHelpCard(major));
        return;
      }
    }
    DeckEndGame(target);
  }
  // Marked cards come straight here; a card that got help has already returned above.
  DeckEnding(target, false);
}

void VictoryWith0Card::DeckEndGame(const CardPtr& target) {
  const int32_t deck = Deck();
  // With exactly LIMIT cards in the deck nothing is decided here, while FieldEndGame already acts
  // at that count.
  if (deck >= LIMIT) return;
  const int32_t field = Field();
  if (deck >= 1 && field == 1) {
    Block(target, true);
  } else {
    const CardList major = MajorFromLast();
    // Blocking needs a deck card left to win with later. With 3 deck cards, a field of 4 and a run
    // of 4, the card is blocked; with 0 deck cards the same run is fitted instead.
    if (deck >= 1 && static_cast<int32_t>(major.size()) == field)
      Block(target, false);  // it would open the whole field
    else if (major.empty())
      SetRandomValue(target);
    else
      Fit(target, major.front());
  }
  Mark(target);
}

void VictoryWith0Card::OpenCardsOnField(std::span<const CardPtr> targetCards) {
  StillCards& still = StillToDecide(targetCards);
  for (const auto& card : targetCards) {
    if (!card || !card->Model()) continue;
    if (!Marked(card) && FieldEndGame(card, still)) continue;
    FieldEnding(card, false);
  }
  still.clear();  // no card is held past its opening
}

bool VictoryWith0Card::BlockWholeFieldByGap(const CardPtr& card, StillCards& still) {
  // Only an exact match blocks: a gap run of 5 on a field of 6 would leave a card behind, so it
  // passes.
  if (static_cast<int32_t>(GapChainLength()) != Field()) return false;
  Block(card, false);
  Mark(card);
  Remove(still, card);
  return true;
}

// Once half the field or less is left, a gap is filled only if there are enough runs. With LIMIT
// 5, a deck of 3 asks for more than 2 runs and a deck of 8 for more than 4.
bool VictoryWith0Card::FieldEndGame(const CardPtr& card, StillCards& still) {
  const int32_t deck = Deck();
  // A field larger than any one-gap run is not opened whole by one: its length is not asked.
  const bool gapRead = deck >= 1 && deck <= LIMIT && Field() <= kLongestGapRun;
  if (gapRead && BlockWholeFieldByGap(card, still)) return true;
  // As many runs as deck cards, or as the limit.
  if (Field() <= statNumberCardOnField / 2 && ChainsExceed(std::min(deck, LIMIT) - 1, gapRead))
    return FillGap(card, still, deck < 2, deck <= LIMIT);
  return false;
}

// ---- hand limits ----

void VictoryWith1or2Cards::PrepareLimits() { limitCardInHand_ = Platform::Random::Range(0, 2) == 0 ? 2 : 3; }

// The draw is 0 or 1, as Range leaves out its upper bound: 0 gives 3, 1 gives 4. The inherited
// end-game rules then block only above that number.
void VictoryWith3or4Cards::PrepareLimits() { limitCardInHand_ = Platform::Random::Range(0, 2) == 0 ? 3 : 4; }

void VictoryWith1or2Cards::DeckEndGame(const CardPtr& target) {
  const int32_t deck = Deck();
  if (deck >= LIMIT) return;
  const CardList major = MajorFromLast();
  // With a limit of 2, a run over the whole field is blocked at 3 deck cards and fitted at 2,
  // which lets the player win from there on.
  if (deck > limitCardInHand_ && static_cast<int32_t>(major.size()) == Field())
    Block(target, false);
  else if (major.empty())
    SetRandomValue(target);
  else
    Fit(target, major.front());
  Mark(target);
}

bool VictoryWith1or2Cards::FieldEndGame(const CardPtr& card, StillCards& still) {
  const int32_t deck = Deck();
  const bool gapRead = deck <= LIMIT && deck > limitCardInHand_ && Field() <= kLongestGapRun;  // as above
  if (gapRead && BlockWholeFieldByGap(card, still)) return true;
  if (Field() <= statNumberCardOnField / 2) {
    // Fewer runs than deck cards.
    if (deck > limitCardInHand_ && !ChainsExceed(deck - 1, gapRead)) return false;
    // At or below limitCardInHand_ the run count is not asked, so the gap is filled regardless.
    // Above it the full deck count is the measure, not capped by LIMIT as in the base class.
    return FillGap(card, still, deck <= LIMIT, deck <= LIMIT);
  }
  return false;
}

// ---- late help ----

void VictoryWith4OrMoreCards::DeckEndGame(const CardPtr& target) {
  // A deck of exactly LIMIT cards is already helped here, unlike in the other DeckEndGame
  // versions.
  if (Deck() > LIMIT) return;
  const CardList major = MajorFromLast();
  if (major.empty())
    SetRandomValue(target);
  else
    Fit(target, major.back());
  Mark(target);
}

bool VictoryWith4OrMoreCards::FieldEndGame(const CardPtr& card, StillCards& still) {
  if (Field() <= statNumberCardOnField / 2 && Deck() <= LIMIT) return FillGap(card, still, true, true);
  return false;
}

VictoryWithCustomNumberOfCards::VictoryWithCustomNumberOfCards(PredictedResultGameBalanceManager& balanceManager,
                                                               std::shared_ptr<CardStorage> cardStorage,
                                                               std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                                               int32_t numberCardsInHandInTheEnd)
    : VictoryWith4OrMoreCards(balanceManager, std::move(cardStorage), std::move(unlockedCardManager)),
      numberCardsInHandInTheEnd_(numberCardsInHandInTheEnd) {}

}  // namespace Tillbrook::Game
