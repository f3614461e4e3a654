// The lock, pattern and booster forms of the predicted-result deal: the interim victories and
// the deck cards they keep, the moment they turn to the predicted outcome, and the booster card.
#include <gtest/gtest.h>

#include "DealTestSupport.h"
#include "game/balance/PredictedResultGameBalanceManagerWithActiveExtraCardsBooster.h"
#include "game/balance/PredictedResultLockMechanicGameBalanceManager.h"
#include "game/balance/PredictedResultPatternedGameBalanceManager.h"
#include "game/balance/VictoryBehaviors.h"
#include "game/table/CardAction.h"

namespace Tillbrook::Game::DealTesting {
namespace {

using R = CARD_RANK;
using GB = GameBalancers;

using LockDeal = PredictedResultLockMechanicGameBalanceManager;
using LockBoosterDeal = PredictedResultLockMechanicGameBalanceManagerWithActiveExtraCardsBooster;
using PatternDeal = PredictedResultPatternedGameBalanceManager;
using PatternBoosterDeal = PredictedResultPatternedGameBalanceManagerWithActiveExtraCardsBooster;
using BoosterDeal = PredictedResultGameBalanceManagerWithActiveExtraCardsBooster;

// Levels with locks or with several patterns, laid out by hand. The cards are dealt without
// values, so the values they get later come from the deal or from a test that sets one.
class VariantTest : public DealTest {
 protected:
  // `holders` cards held by a lock, each covering one card; `free` more free cards.
  void LockedField(int holders, int free) {
    // Each round of the loop adds two field cards, so LockedField(5, 20) gives 5 * 2 + 20 = 30
    // field cards, of which 10 are behind locks.
    for (int i = 0; i < holders; ++i) {
      CardPtr holder = AddCard(TypesOfCardPlaces::FIELD, R::NONE);
      holder->Model()->features.lockedByFeatures.push_back(Mechanics::LOCK);
      CardPtr covered = AddCard(TypesOfCardPlaces::FIELD, R::NONE, {holder->Model()->id});
      // AddCard fills only the covered card's lockedBy. The holder's list of the cards it covers
      // has to be written here, or a walk from the holder down would miss the covered card and the
      // share of cards behind locks would come out too small.
      holder->Model()->locks.push_back(covered->Model()->id);
      lockHolders.push_back(holder);
      behindLocks.push_back(covered);
    }
    for (int i = 0; i < free; ++i) freeCards.push_back(AddCard(TypesOfCardPlaces::FIELD, R::NONE));
  }
  void DeckOf(int n) {
    for (int i = 0; i < n; ++i) AddCard(TypesOfCardPlaces::DECK, R::NONE);
  }
  void Patterns(int n) {
    for (int i = 1; i <= n; ++i) {
      auto p = std::make_shared<LevelPatternModel>();
      p->Id = i;
      level->patterns.push_back(p);
    }
  }
  // Gives -1 when the behaviour is not a victory with a custom number of cards, so a wrong
  // behaviour type cannot pass for one that keeps 0 cards.
  static int32_t KeptDeckCards(IPredictedGameBehavior* b) {
    auto* custom = dynamic_cast<VictoryWithCustomNumberOfCards*>(b);
    return custom ? custom->NumberCardsInHandInTheEnd() : -1;
  }
  // Changes the models directly and raises no event. The deal can find out only when it is next
  // called, so a test has to open a card after this. The covered cards keep their lockedBy
  // entries.
  void Unlock() {
    for (const auto& h : lockHolders) h->Model()->features.lockedByFeatures.clear();
  }

  // lockHolders[i] covers behindLocks[i]; freeCards neither cover nor are covered by a card.
  CardList lockHolders, behindLocks, freeCards;
};

// ---- locks ----

TEST_F(VariantTest, LockedShareOfTheFieldKeepsItsShareOfTheDeck) {
  LockedField(5, 20);  // 30 field cards, 10 behind locks
  DeckOf(24);
  auto deal = MakeDeal<LockDeal>(GB::DefeatWith1Card);
  EXPECT_EQ(deal->GetCards(), 16);  // ceiling(20 / 30 * 24) = 16, max(16, 8)
  deal->PrepareCards(false);
  EXPECT_EQ(KeptDeckCards(deal->gameBehavior()), 16);
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
  // The limit follows the 16 kept cards, although the reported type is the plain victory with 4 or
  // more cards.
  EXPECT_EQ(dynamic_cast<PredictedGameBehaviorBase*>(deal->gameBehavior())->Limit(), 16);
}

TEST_F(VariantTest, LockChainsAreCountedOnceEvenInACycle) {
  LockedField(1, 2);
  // Holder and covered card now point at each other. A walk along locks has to remember the cards
  // it has visited: it then finds 2 cards behind locks out of 4, where a walk without that memory
  // would not end.
  behindLocks[0]->Model()->locks.push_back(lockHolders[0]->Model()->id);  // a broken level: a cycle
  DeckOf(10);
  auto deal = MakeDeal<LockDeal>(GB::DefeatWith1Card);
  EXPECT_EQ(deal->GetCards(), 5);  // ceiling(2 / 4 * 10) = 5, max(5, 5)
}

TEST_F(VariantTest, WithoutDeckTheLockShareIsZero) {
  LockedField(2, 2);
  auto deal = MakeDeal<LockDeal>(GB::DefeatWith1Card);
  EXPECT_EQ(deal->GetCards(), 0);
}

TEST_F(VariantTest, TheFirstOpeningAfterTheLocksAreGoneTurnsToThePrediction) {
  LockedField(2, 4);
  DeckOf(12);
  // The predicted defeat differs from the interim victory, so the change of outcome shows in
  // PredictionType.
  auto deal = MakeDeal<LockDeal>(GB::DefeatWith3OrMoreCards);
  deal->PrepareCards(false);
  ASSERT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
  // Still locked: openings go to the interim victory.
  deal->OpenCardsOnField(freeCards[0]);
  EXPECT_FALSE(deal->HasChanged());
  behindLocks[0]->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, R::NINE));
  Unlock();  // the lock goes: nothing happens until the next opening
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
  // Read before the opening that turns the outcome, so the checks below measure added plans and do
  // not depend on how many came before.
  const int plans = deal->PlanCount();
  deal->OpenCardsOnField(freeCards[1]);
  EXPECT_TRUE(deal->HasChanged());
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith3OrMoreCards);
  EXPECT_EQ(deal->PlanCount(), plans + 1);
  // Once is enough.
  deal->OpenCardsOnField(freeCards[2]);
  EXPECT_EQ(deal->PlanCount(), plans + 1);
}

TEST_F(VariantTest, MistakesBeforeTheLocksAreGoneWaitForThem) {
  LockedField(1, 2);
  // A four on the open deck and a five on the field make a playable pair, so drawing from the deck
  // instead counts as a mistake.
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::FOUR);
  DeckOf(12);
  auto deal = MakeDeal<LockDeal>(GB::VictoryWith0Cards, 2);
  deal->PrepareCards(false);
  // Set after PrepareCards, so the five stands whatever value the plan laid on this card.
  freeCards[0]->SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, R::FIVE));  // fits the four
  const GB interim = deal->PredictionType();
  // The mistake counter starts at -1, so three mistakes bring it to 2. The outcome does not move,
  // but the count is kept for the moment the locks are gone.
  for (int i = 0; i < 3; ++i) deal->DetectCardActions(storage->GetLastCard(TypesOfCardPlaces::DECK));
  EXPECT_EQ(deal->PredictionType(), interim);
  EXPECT_EQ(deal->MistakesCounter(), 2);
  Unlock();
  deal->OpenCardsOnField(freeCards[1]);
  // Entry 2 of the queue {0 cards, defeat with 1 or 2, defeat with 3 or more, defeat with 5 or
  // more}. The outcome jumps there at once, without passing through entry 1.
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith3OrMoreCards);  // the queue at the count reached
}

TEST_F(VariantTest, LockBoosterFormTurnsOnTheBoosterCardAndNeverOnTheLocks) {
  LockedField(1, 3);
  DeckOf(12);
  auto deal = MakeDeal<LockBoosterDeal>(GB::VictoryWith1Or2Cards);
  deal->PrepareCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);  // the interim victory
  // The outcome held in reserve is a defeat although the prediction is a victory: the predicted
  // victory has to be earned by drawing the booster card.
  EXPECT_EQ(deal->GetBalancerTypeLockRemovedCase(), GB::DefeatWith3OrMoreCards);
  const CardPtr booster = AddCard(TypesOfCardPlaces::OPEN_DECK, R::NONE, {}, CARD_TYPE::BOOSTER_DICE);
  deal->OpenCardInOpenDeck(booster);
  EXPECT_TRUE(deal->IsBoosterActivated());
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith1Or2Cards);
  Unlock();
  // Once the booster card has turned the outcome, the end of the locks must not turn it a second
  // time.
  EXPECT_FALSE(deal->IsPossibleToChangePredictionByLocksOver());
}

// ---- patterns ----

TEST_F(VariantTest, EachPatternButTheLastKeepsDeckCardsForTheOnesToCome) {
  Patterns(3);
  freeCards.push_back(AddCard(TypesOfCardPlaces::FIELD, R::NONE));
  DeckOf(30);
  auto deal = MakeDeal<PatternDeal>(GB::DefeatWith1Card);
  deal->PrepareCards(false);
  EXPECT_EQ(deal->PatternCounter(), 1);
  // The divisor is the number of patterns still to play, this one included: 3 now and 2 at the
  // next call. The deck count stays at 30 because the test draws nothing in between.
  EXPECT_EQ(KeptDeckCards(deal->gameBehavior()), 20);  // 30 - 30 / 3
  const CardList planned = deal->GetDeck();
  ASSERT_EQ(planned.size(), 20u);
  EXPECT_EQ(planned.back(), storage->GetLastCard(TypesOfCardPlaces::DECK));  // the top 20
  deal->PrepareCards(false);
  EXPECT_EQ(KeptDeckCards(deal->gameBehavior()), 15);  // 30 - 30 / 2
  deal->PrepareCards(false);
  // The third call reaches the last pattern, where no cards need to be kept for later and the
  // predicted outcome takes over.
  EXPECT_TRUE(deal->HasChanged());
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith1Card);
  EXPECT_EQ(deal->GetCardsForPattern(), 0);
  EXPECT_TRUE(deal->GetDeck().empty());  // the last pattern's behaviour decides every card
}

TEST_F(VariantTest, ASinglePatternLevelPlaysThePredictionFromTheStart) {
  Patterns(1);
  DeckOf(10);
  // With one pattern the first is also the last, so there is no interim victory.
  auto deal = MakeDeal<PatternDeal>(GB::VictoryWith3Or4Cards);
  deal->PrepareCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith3Or4Cards);
}

TEST_F(VariantTest, APatternedDeckOfNoCardsKeepsOne) {
  Patterns(2);
  auto deal = MakeDeal<PatternDeal>(GB::VictoryWith0Cards);
  // 0 deck cards would give a share of 0; the result is raised to 1.
  EXPECT_EQ(deal->GetCardsForPattern(), 1);
  // Preparing beyond the last pattern (or a level without patterns) never divides by zero.
  DeckOf(10);
  // With two patterns, the third and fourth calls are already past the last one.
  for (int i = 0; i < 4; ++i) deal->PrepareCards(false);
  EXPECT_EQ(deal->GetCardsForPattern(), 0);
}

TEST_F(VariantTest, PatternBoosterFormEndsInADefeatUnlessTheBoosterCardIsDrawn) {
  Patterns(2);
  DeckOf(12);
  auto deal = MakeDeal<PatternBoosterDeal>(GB::VictoryWith0Cards);
  deal->PrepareCards(false);
  deal->PrepareCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith3OrMoreCards);
  const int plans = deal->PlanCount();
  deal->OpenCardInOpenDeck(AddCard(TypesOfCardPlaces::OPEN_DECK, R::NONE, {}, CARD_TYPE::BOOSTER_DICE));
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith0Cards);
  EXPECT_EQ(deal->PlanCount(), plans + 1);
  // The outcome stored for the last pattern changes along with the current behaviour.
  EXPECT_EQ(deal->GetBalanceTypeForLastPattern(), GB::VictoryWith0Cards);
}

// ---- the booster on a plain level ----

TEST_F(VariantTest, BoosterFormTurnsToThePredictionOnTheFirstBoosterCardOnly) {
  DeckOf(12);
  freeCards.push_back(AddCard(TypesOfCardPlaces::FIELD, R::NONE));
  auto deal = MakeDeal<BoosterDeal>(GB::VictoryWith4OrMoreCards);
  deal->PrepareCards(false);
  EXPECT_EQ(deal->PredictionType(), GB::DefeatWith3OrMoreCards);
  // A booster card still in the deck (the plan asks about the deck top) does nothing.
  const CardPtr inDeck = AddCard(TypesOfCardPlaces::DECK, R::NONE, {}, CARD_TYPE::BOOSTER_DICE);
  deal->PrepareCards(false);
  EXPECT_FALSE(deal->IsBoosterActivated());
  // The place of the card decides: the same booster card that was ignored in the deck counts once
  // it lies on the open deck.
  storage->PopCard(inDeck, TypesOfCardPlaces::OPEN_DECK);
  const int plans = deal->PlanCount();
  // The booster card is noticed on this path too, not only through OpenCardInOpenDeck.
  deal->TryOverrideOpenedCard(inDeck);
  EXPECT_TRUE(deal->IsBoosterActivated());
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
  EXPECT_EQ(deal->PlanCount(), plans + 1);
  deal->OpenCardInOpenDeck(AddCard(TypesOfCardPlaces::OPEN_DECK, R::NONE, {}, CARD_TYPE::BOOSTER_DICE));
  EXPECT_EQ(deal->PlanCount(), plans + 1);  // a second booster card does not re-plan
  deal->PrepareCards(false);                // a new pattern keeps the prediction
  EXPECT_EQ(deal->PredictionType(), GB::VictoryWith4OrMoreCards);
}

}  // namespace
}  // namespace Tillbrook::Game::DealTesting
