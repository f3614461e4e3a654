// The deal of a duel table: the behaviour of each predicted outcome (a share of the level's cards
// rounded with halves to even, the narrow defeats, the duel's victories), the re-planning when extra
// cards come in (its arithmetic in tenths, halves to even, and the draw of a new outcome), and the
// duel victory's rules for a drawn card.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "DealTestSupport.h"
#include "game/balance/DefeatBehaviors.h"
#include "game/balance/PvpPredictionResultGameBalanceManager.h"

namespace Tillbrook::Game::DealTesting {
namespace {

using R = CARD_RANK;
using B = GameBalancers;
using Pvp = PvpPredictionResultGameBalanceManager;

TEST(PvpDealArithmetic, ExtraCardsStepAShareOutcomeDownInTenthsWithHalvesToEven) {
  struct Case {
    B current;
    int32_t field, total, cards;
    std::optional<B> next;  // none: a new outcome is drawn
  };
  const Case cases[] = {
      {B::DefeatWith30PercentOfCards, 10, 20, 5, B::DefeatWith30PercentOfCards},   // f - g = 0.4 >= 0.3: unchanged
      {B::DefeatWith50PercentOfCards, 9, 20, 5, B::DefeatWith40PercentOfCards},    // (0.45 - 0.1) x 10 = 3.5 -> 4
      {B::DefeatWith50PercentOfCards, 11, 20, 5, B::DefeatWith40PercentOfCards},   // min(0.55, 0.5) - 0.1
      {B::DefeatWith50PercentOfCards, 7, 20, 5, B::DefeatWith20PercentOfCards},    // (0.35 - 0.1) x 10 = 2.5 -> 2
      {B::DefeatWith80PercentOfCards, 20, 20, 5, B::DefeatWith80PercentOfCards},   // the whole field left
      {B::DefeatWith80PercentOfCards, 17, 20, 5, B::DefeatWith70PercentOfCards},   // 0.85 - 0.1 = 0.75 < 0.8 -> 7
      {B::DefeatWith60PercentOfCards, 12, 20, 10, B::DefeatWith40PercentOfCards},  // ten cards are two tenths
      {B::DefeatWith60PercentOfCards, 12, 20, 6, B::DefeatWith40PercentOfCards},   // six round up to two tenths
      {B::DefeatWith60PercentOfCards, 12, 20, 1, B::DefeatWith50PercentOfCards},   // one card is a tenth
      {B::DefeatWith20PercentOfCards, 3, 20, 5, B::DefeatWith10PercentOfCards},    // 0.15 - 0.1 is a little over 0.05 in floats
      {B::DefeatWith20PercentOfCards, 2, 20, 5, std::nullopt},                     // 0 is below every share
      {B::DefeatWith10PercentOfCards, 20, 20, 5, std::nullopt},                    // the last share always draws
      {B::DefeatWith1Card, 5, 20, 5, std::nullopt},                                // not a share outcome
      {B::VictoryWith0Cards, 5, 20, 5, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pvp::ReplannedShareOutcome(c.current, c.field, c.total, c.cards), c.next)
        << static_cast<int>(c.current) << " at " << c.field << "/" << c.total << " with " << c.cards;
}

TEST(PvpDealArithmetic, AShareOutcomesFieldCardsRoundHalvesToEven) {
  struct Case {
    float share;
    int32_t total, cards;
  };
  const Case cases[] = {{0.5f, 25, 12}, {0.5f, 27, 14}, {0.1f, 15, 2}, {0.5f, 5, 2}, {0.3f, 20, 6}, {0.8f, 28, 22}, {0.1f, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pvp::ShareCards(c.share, c.total), c.cards) << c.share << " of " << c.total;
  EXPECT_TRUE(Pvp::IsReplannedDefeat(B::DefeatWith1Or2Cards));
  EXPECT_TRUE(Pvp::IsReplannedDefeat(B::DefeatWith10PercentOfCards));
  EXPECT_FALSE(Pvp::IsReplannedDefeat(B::VictoryWith3Or4Cards));
  EXPECT_FALSE(Pvp::IsReplannedDefeat(B::VictoryWith10Cards));
}

class PvpDealTest : public DealTest {
 protected:
  std::shared_ptr<Pvp> Duel(B outcome, bool opponent = false) {
    session->TypeOfBalancer = outcome;
    return PredictedResultGameBalanceManager::Create<Pvp>(storage, unlocked, openDeck, undo, session, addCards, opponent,
                                                          Services());
  }
  // A table of `field` valueless field cards under a card that is not there, and `deck` deck cards.
  void Table(int field, int deck) {
    Fill(TypesOfCardPlaces::FIELD, field);
    for (int i = 0; i < deck; ++i) AddCard(TypesOfCardPlaces::DECK);
  }
};

TEST_F(PvpDealTest, EachOutcomeHasTheDuelsBehaviour) {
  struct Case {
    B outcome;
    bool victory;
    int32_t limit;  // cards left on the field (defeats) or the deck limit of the end (victories)
  };
  // A level of 25 cards.
  const Case cases[] = {{B::DefeatWith50PercentOfCards, false, 12},
                        {B::DefeatWith30PercentOfCards, false, 8},
                        {B::DefeatWith10PercentOfCards, false, 2},
                        {B::DefeatWith1Or2Cards, false, 2},
                        {B::DefeatWith3OrMoreCards, false, 3},
                        {B::DefeatWith5OrMoreCards, false, 5},
                        {B::DefeatWith1Card, false, 1},
                        {B::None, false, 7},
                        {B::Random, false, 7},
                        {B::VictoryWith10Cards, false, 7},
                        {B::VictoryWith0Cards, true, 1},
                        {B::VictoryWith1Or2Cards, true, 2},
                        {B::VictoryWith3Or4Cards, true, 4},
                        {B::VictoryWith4OrMoreCards, true, 5}};
  SetLayoutCards(25);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    const auto deal = Duel(c.outcome);
    EXPECT_EQ(deal->TotalCardsOnField(), 25);
    IPredictedGameBehavior* behavior = deal->gameBehavior();
    behavior->Prepare(25);
    if (c.victory) {
      auto* v = dynamic_cast<VictoryWithCustomNumberOfCardsPvP*>(behavior);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->LimitCardInHand(), c.limit);
      EXPECT_EQ(deal->PredictionType(), c.outcome);
    } else {
      auto* d = dynamic_cast<DefeatWithCustomNumberOfCards*>(behavior);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->LimitCardOnField(), c.limit);
    }
  }
}

TEST_F(PvpDealTest, ExtraCardsLeaveAVictoryAndAShareStillAboveItsStepAlone) {
  SetLayoutCards(20);
  Table(10, 3);
  for (B outcome : {B::VictoryWith1Or2Cards, B::DefeatWith30PercentOfCards}) {
    const auto deal = Duel(outcome);
    const int32_t plans = deal->PlanCount();
    deal->AddCards(false);
    EXPECT_EQ(deal->PredictionType(), outcome);
    EXPECT_EQ(deal->PlanCount(), plans) << "no new plan";
    EXPECT_TRUE(deal->IsAddCardsHappen());
  }
  const auto deal = Duel(B::DefeatWith50PercentOfCards);
  deal->AddCards(false);
  EXPECT_EQ(deal->PredictionType(), B::DefeatWith40PercentOfCards) << "half the field left: one tenth lower";
  EXPECT_EQ(deal->PlanCount(), 1) << "the table is dealt anew";
  EXPECT_FALSE(deal->ChangeByMistake()) << "a missed move never re-plans a duel table";
}

TEST_F(PvpDealTest, ANarrowDefeatDrawsANewOutcomeAtTheFirstAdditionAndAVictoryAfterwards) {
  SetLayoutCards(20);
  Table(4, 3);
  std::set<bool> firstVictories;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Platform::Random::InitState(seed);
    const auto deal = Duel(B::DefeatWith1Or2Cards);
    deal->AddCards(false);
    const B first = deal->PredictionType();
    const bool victory = Pvp::CardsInHandInTheEnd().contains(first);
    EXPECT_TRUE(victory || Pvp::CardsOnFieldInTheEnd().contains(first)) << static_cast<int>(first);
    firstVictories.insert(victory);
    if (victory) continue;
    deal->AddCards(false);
    EXPECT_TRUE(Pvp::CardsInHandInTheEnd().contains(deal->PredictionType())) << "after an earlier addition: a victory";
  }
  EXPECT_EQ(firstVictories, (std::set<bool>{false, true})) << "the first addition draws either, by halves";
  // Bonus cards leave a narrow defeat alone; the last share draws whatever came before.
  const auto bonus = Duel(B::DefeatWith1Card);
  bonus->UpdateBalanceByAddingCards(Pvp::AddCardsType::BonusCards, 5);
  EXPECT_EQ(bonus->PredictionType(), B::DefeatWith1Card);
  const auto last = Duel(B::DefeatWith10PercentOfCards);
  last->UpdateBalanceByAddingCards(Pvp::AddCardsType::BonusCards, 5);
  EXPECT_NE(last->PredictionType(), B::DefeatWith10PercentOfCards);
}

TEST_F(PvpDealTest, TheDuelVictoryBlocksADrawThatLetsTheFieldBeClearedWithDeckCardsToSpare) {
  struct Case {
    B outcome;
    int deck;
    bool fits;
  };
  // One free seven on the field; the drawn card is decided while the deck holds `deck` cards.
  const Case cases[] = {
      {B::VictoryWith1Or2Cards, 5, false},  // 5 cards left, 2 are enough: it would clear too early
      {B::VictoryWith1Or2Cards, 1, true},   // below the end's limit: it fits the run
      {B::VictoryWith0Cards, 1, false},     // a victory with none left keeps the last one back
      {B::VictoryWith0Cards, 0, true},      {B::VictoryWith4OrMoreCards, 9, false}, {B::VictoryWith4OrMoreCards, 4, true},
      {B::VictoryWith1Or2Cards, 12, false},  // ten cards or more: no rule, the card fits nothing
  };
  SetLayoutCards(20);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.outcome)) + " with " + std::to_string(c.deck));
    SetUp();
    SetLayoutCards(20);
    const CardPtr seven = AddCard(TypesOfCardPlaces::FIELD, R::SEVEN);
    for (int i = 0; i < c.deck; ++i) AddCard(TypesOfCardPlaces::DECK);
    const auto deal = Duel(c.outcome);
    deal->gameBehavior()->Prepare(20);
    const CardPtr drawn = AddCard(TypesOfCardPlaces::OPEN_DECK);
    deal->OpenCardInOpenDeck(drawn);
    ASSERT_TRUE(drawn->Model()->HasValue());
    EXPECT_EQ(Fits(drawn, seven), c.fits);
  }
}

TEST_F(PvpDealTest, TheFourthDrawAfterThreeUselessOnesIsHelped) {
  SetLayoutCards(20);
  const CardPtr seven = AddCard(TypesOfCardPlaces::FIELD, R::SEVEN);
  for (int i = 0; i < 12; ++i) AddCard(TypesOfCardPlaces::DECK);
  const auto deal = Duel(B::VictoryWith3Or4Cards);
  deal->gameBehavior()->Prepare(20);
  for (int i = 0; i < 3; ++i) {
    const CardPtr drawn = AddCard(TypesOfCardPlaces::OPEN_DECK);
    deal->OpenCardInOpenDeck(drawn);
    EXPECT_FALSE(Fits(drawn, seven)) << "draw " << i;
  }
  const CardPtr helped = AddCard(TypesOfCardPlaces::OPEN_DECK);
  deal->OpenCardInOpenDeck(helped);
  EXPECT_TRUE(Fits(helped, seven));
}

}  // namespace
}  // namespace Tillbrook::Game::DealTesting
