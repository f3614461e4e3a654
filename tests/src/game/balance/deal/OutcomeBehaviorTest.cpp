// The outcome behaviours at their limits: which draws and openings are blocked (fit nothing),
// which are helped (fit a run), the useless-draw count, the help rules by cohort and field size,
// and that a card once decided is left alone.
#include <gtest/gtest.h>

#include <set>

#include "DealTestSupport.h"
#include "game/balance/ChainGenerator.h"
#include "game/balance/DefeatBehaviors.h"
#include "game/balance/VictoryBehaviors.h"
#include "game/balance/WeightedChainGenerator.h"
#include "game/mechanics/MechanicModels.h"

namespace Tillbrook::Game::DealTesting {
namespace {

using R = CARD_RANK;

class BehaviorTest : public DealTest {
 protected:
  // The field: free cards of the given ranks; the deck: `deck` cards without value, one of them
  // wild when asked; the open deck: the drawn card, without value, on top of a king.
  void Table(const std::vector<R>& field, int deck, bool wildInDeck = false) {
    for (R r : field) fieldCards.push_back(AddCard(TypesOfCardPlaces::FIELD, r));
    for (int i = 0; i < deck; ++i)
      AddCard(TypesOfCardPlaces::DECK, R::NONE, {}, wildInDeck && i == 0 ? CARD_TYPE::WILD_CARD : CARD_TYPE::REGULAR_CARD);
  }
  CardPtr Draw() { return AddCard(TypesOfCardPlaces::OPEN_DECK, R::NONE); }
  std::shared_ptr<PredictedResultGameBalanceManager> Deal(GameBalancers outcome, int truthful = 0) {
    auto deal = MakeDeal(outcome, truthful);
    deal->gameBehavior()->Prepare(static_cast<int32_t>(level->cards.size()));
    return deal;
  }
  bool FitsField(const CardPtr& card) const {
    for (const auto& c : fieldCards)
      if (Fits(card, c)) return true;
    return false;
  }
  int Row(const std::shared_ptr<PredictedResultGameBalanceManager>& deal) const {
    return dynamic_cast<PredictedGameBehaviorBase*>(deal->gameBehavior())->UnsuitableCardsInRow();
  }

  CardList fieldCards;
};

// ---- a drawn card at the behaviours' limits ----

struct DrawCase {
  const char* name;
  GameBalancers outcome;
  std::vector<R> field;
  int deck;  // cards left in the deck after the draw
  bool wildInDeck;
  bool fits;  // the drawn card fits a field card (helped) or not (blocked)
  bool countsAsUseless;
};

class DrawRuleTest : public BehaviorTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawRuleTest, DecidesTheDrawnCard) {
  const DrawCase& c = GetParam();
  SetLayoutCards(40);
  Table(c.field, c.deck, c.wildInDeck);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    Platform::Random::InitState(seed);
    auto deal = Deal(c.outcome);
    const CardPtr drawn = Draw();
    deal->OpenCardInOpenDeck(drawn);
    ASSERT_TRUE(drawn->Model()->HasValue()) << "seed " << seed;
    EXPECT_EQ(FitsField(drawn), c.fits) << "seed " << seed << ": " << RankName(Rank(drawn));
    EXPECT_TRUE(deal->WasCardForceChanged(drawn));
    EXPECT_EQ(Row(deal), c.countsAsUseless ? 1 : 0);
    storage->RemoveCard(drawn);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, DrawRuleTest,
    ::testing::Values(
        // Fewer than LIMIT (5) deck cards and a single field card: strictly blocked.
        DrawCase{"Victory0LastFieldCard", GameBalancers::VictoryWith0Cards, {R::SEVEN}, 3, false, false, true},
        // One run covers the whole field: the draw would open it all, so it is blocked.
        DrawCase{"Victory0WholeFieldRun", GameBalancers::VictoryWith0Cards, {R::FOUR, R::FIVE, R::SIX}, 3, false, false, true},
        // Two runs: the draw is fitted to the longest one.
        DrawCase{"Victory0Helps", GameBalancers::VictoryWith0Cards, {R::FOUR, R::FIVE, R::TEN}, 3, false, true, false},
        // Above the hand limit (2 or 3) the whole-field draw is blocked; at it, helped.
        DrawCase{
            "Victory1or2AboveHandLimit", GameBalancers::VictoryWith1Or2Cards, {R::FOUR, R::FIVE, R::SIX}, 4, false, false, true},
        DrawCase{
            "Victory1or2AtHandLimit", GameBalancers::VictoryWith1Or2Cards, {R::FOUR, R::FIVE, R::SIX}, 2, false, true, false},
        // The late help never blocks: from LIMIT cards down every draw fits the major run.
        DrawCase{"Victory4OrMoreNeverBlocks",
                 GameBalancers::VictoryWith4OrMoreCards,
                 {R::FOUR, R::FIVE, R::SIX},
                 5,
                 false,
                 true,
                 false},
        // Defeats: at or below the field limit every draw is blocked and counts as useless.
        DrawCase{"Defeat1LastCard", GameBalancers::DefeatWith1Card, {R::SEVEN}, 10, false, false, true},
        DrawCase{"Defeat1or2", GameBalancers::DefeatWith1Or2Cards, {R::SEVEN}, 10, false, false, true},
        DrawCase{"Defeat3OrMore", GameBalancers::DefeatWith3OrMoreCards, {R::TWO, R::SEVEN, R::JACK}, 10, false, false, true},
        DrawCase{"Defeat5OrMore",
                 GameBalancers::DefeatWith5OrMoreCards,
                 {R::TWO, R::THREE, R::SEVEN, R::EIGHT, R::JACK, R::QUEEN},
                 10,
                 false,
                 false,
                 true},
        // Above the field limit with few deck cards: a wild card in the deck makes the draw blocked,
        // else it is fitted to the last card of the major run.
        DrawCase{"Defeat3WildInDeck",
                 GameBalancers::DefeatWith3OrMoreCards,
                 {R::TWO, R::THREE, R::SEVEN, R::EIGHT, R::JACK, R::QUEEN},
                 3,
                 true,
                 false,
                 true},
        DrawCase{"Defeat3LateFit",
                 GameBalancers::DefeatWith3OrMoreCards,
                 {R::TWO, R::THREE, R::SEVEN, R::EIGHT, R::JACK, R::QUEEN},
                 3,
                 false,
                 true,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BehaviorTest, DefeatKeepsCountingUselessDrawsAtItsLimit) {
  SetLayoutCards(40);
  Table({R::SEVEN}, 10);
  auto deal = Deal(GameBalancers::DefeatWith1Card);
  for (int i = 1; i <= 4; ++i) {
    const CardPtr drawn = Draw();
    deal->OpenCardInOpenDeck(drawn);
    EXPECT_FALSE(FitsField(drawn));
    EXPECT_EQ(Row(deal), i);
  }
}

TEST_F(BehaviorTest, ADecidedCardIsNotDecidedAgain) {
  SetLayoutCards(40);
  Table({R::SEVEN}, 10);
  auto deal = Deal(GameBalancers::DefeatWith1Card);
  const CardPtr drawn = AddCard(TypesOfCardPlaces::OPEN_DECK, R::EIGHT);
  deal->SaveCardAsForceChanged(drawn);
  const CardValuePtr before = drawn->Model()->cardValue;
  deal->OpenCardInOpenDeck(drawn);
  EXPECT_EQ(drawn->Model()->cardValue, before);  // still fits the seven: no rule ran
}

// ---- the help rules ----

class HelpRuleTest : public BehaviorTest, public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(HelpRuleTest, TheFourthDrawAfterThreeUselessOnesIsHelped) {
  const auto [truthful, fieldSize, helped] = GetParam();
  SetLayoutCards(60);
  // Pairs 4-5 make runs, so a help has something to fit to; twelve deck cards keep the end game away.
  std::vector<R> field;
  for (int i = 0; i < fieldSize; ++i) field.push_back(i % 2 ? R::FIVE : R::FOUR);
  Table(field, 12);
  auto deal = Deal(GameBalancers::VictoryWith0Cards, truthful);
  for (int i = 0; i < 3; ++i) deal->OpenCardInOpenDeck(Draw());
  ASSERT_EQ(Row(deal), 3);
  const CardPtr fourth = Draw();
  deal->OpenCardInOpenDeck(fourth);
  EXPECT_EQ(FitsField(fourth), helped);
  EXPECT_EQ(Row(deal), helped ? 0 : 4);
}

// (cohort, field size, helped): the cohort rule helps in the test groups at any field size; the
// other rule only on fields of 2 to 20 cards.
INSTANTIATE_TEST_SUITE_P(Groups, HelpRuleTest,
                         ::testing::Values(std::make_tuple(0, 10, true), std::make_tuple(2, 10, true),
                                           std::make_tuple(0, 22, false), std::make_tuple(2, 22, true)),
                         [](const ::testing::TestParamInfo<HelpRuleTest::ParamType>& info) {
                           return "Cohort" + std::to_string(std::get<0>(info.param)) + "Field" +
                                  std::to_string(std::get<1>(info.param)) + (std::get<2>(info.param) ? "_Helped" : "_NotHelped");
                         });

TEST_F(BehaviorTest, BoughtExtraCardsSwitchTheCohortHelpOff) {
  SetLayoutCards(60);
  std::vector<R> field;
  for (int i = 0; i < 22; ++i) field.push_back(i % 2 ? R::FIVE : R::FOUR);
  Table(field, 12);
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards, 2);
  addCards = nullptr;
  // A hard round never becomes the add-cards victory, so the behaviour stays and only the
  // purchase counts.
  session->GameType = GameType::Hard;
  deal->AddCards(false);
  ASSERT_TRUE(deal->IsExtraCardsAdded());
  EXPECT_FALSE(deal->gameBehavior()->IsSuitableCardsMatter());
}

// ---- opened field cards ----

TEST_F(BehaviorTest, VictoryBlocksAnOpenedCardThatWouldClearTheFieldFromTheOpenDeck) {
  SetLayoutCards(40);
  Table({R::FOUR, R::FIVE}, 3);
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::TWO);
  const CardPtr opened = AddCard(TypesOfCardPlaces::FIELD, R::NINE);
  fieldCards.push_back(opened);
  auto deal = Deal(GameBalancers::VictoryWith0Cards);
  // The one-gap run from the open deck (2 _ 4 5) behind any entry covers the three field cards.
  deal->OpenCardsOnField(opened);
  EXPECT_TRUE(deal->WasCardForceChanged(opened));
  EXPECT_FALSE(Fits(opened, fieldCards[0]));
  EXPECT_FALSE(Fits(opened, fieldCards[1]));
  EXPECT_FALSE(Fits(opened, openDeck->GetLastOpenedCard()));
}

TEST_F(BehaviorTest, DefeatBlocksEveryOpenedCardAtItsFieldLimit) {
  SetLayoutCards(40);
  Table({R::TWO, R::JACK}, 10);
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::SEVEN);
  const CardPtr opened = AddCard(TypesOfCardPlaces::FIELD, R::NONE);
  auto deal = Deal(GameBalancers::DefeatWith3OrMoreCards);
  deal->OpenCardsOnField(opened);
  ASSERT_TRUE(opened->Model()->HasValue());
  EXPECT_FALSE(FitsField(opened));
  EXPECT_FALSE(Fits(opened, openDeck->GetLastOpenedCard()));
}

TEST_F(BehaviorTest, EveryOpenedCardLeavesTheBehaviourWithAValue) {
  SetLayoutCards(40);
  Table({R::TWO, R::FIVE, R::JACK}, 6);
  for (GameBalancers outcome :
       {GameBalancers::VictoryWith0Cards, GameBalancers::VictoryWith1Or2Cards, GameBalancers::VictoryWith4OrMoreCards,
        GameBalancers::DefeatWith1Card, GameBalancers::DefeatWith3OrMoreCards}) {
    auto deal = Deal(outcome);
    CardList opened = {AddCard(TypesOfCardPlaces::FIELD, R::NONE), AddCard(TypesOfCardPlaces::FIELD, R::NONE)};
    deal->OpenCardsOnField(opened);
    for (const auto& c : opened) EXPECT_TRUE(c->Model()->HasValue()) << static_cast<int>(outcome);
    for (const auto& c : opened) storage->RemoveCard(c);
  }
}

// ---- limits ----

TEST_F(BehaviorTest, LimitsAreRaisedOnHardLevelsAndSetByPrepare) {
  level->mechanics.push_back(std::make_shared<MultirankCardMechanicModel>());
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  EXPECT_EQ(dynamic_cast<PredictedGameBehaviorBase*>(deal->gameBehavior())->Limit(), 7);
  auto defeat5 = deal->CreatePredictedGameBehavior(GameBalancers::DefeatWith5OrMoreCards);
  EXPECT_EQ(dynamic_cast<PredictedGameBehaviorBase*>(defeat5.get())->Limit(), 9);
  auto late = deal->CreatePredictedGameBehavior(GameBalancers::VictoryWith4OrMoreCards);
  auto* lateBase = dynamic_cast<PredictedGameBehaviorBase*>(late.get());
  EXPECT_EQ(lateBase->Limit(), 7);
  late->Prepare(30);
  EXPECT_EQ(lateBase->Limit(), 5);
  DefeatWithCustomNumberOfCards duel(*deal, storage, unlocked, GameBalancers::DefeatWith50PercentOfCards, 12);
  EXPECT_EQ(duel.Limit(), 10);
  duel.Prepare(30);
  EXPECT_EQ(duel.LimitCardOnField(), 12);
  EXPECT_EQ(duel.GetPredictionType(), GameBalancers::DefeatWith50PercentOfCards);
}

TEST_F(BehaviorTest, RandomLimitsAreDrawnFromTheirTwoValues) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  std::set<int32_t> hand12, hand34, d12, d34, d5;
  for (int i = 0; i < 64; ++i) {
    VictoryWith1or2Cards v12(*deal, storage, unlocked);
    VictoryWith3or4Cards v34(*deal, storage, unlocked);
    DefeatWith1Or2Cards f12(*deal, storage, unlocked);
    DefeatWith3OrMoreCards f34(*deal, storage, unlocked);
    DefeatWith5OrMoreCards f5(*deal, storage, unlocked);
    for (IPredictedGameBehavior* b : std::vector<IPredictedGameBehavior*>{&v12, &v34, &f12, &f34, &f5}) b->Prepare(30);
    hand12.insert(v12.LimitCardInHand());
    hand34.insert(v34.LimitCardInHand());
    d12.insert(f12.LimitCardOnField());
    d34.insert(f34.LimitCardOnField());
    d5.insert(f5.LimitCardOnField());
  }
  EXPECT_EQ(hand12, (std::set<int32_t>{2, 3}));
  EXPECT_EQ(hand34, (std::set<int32_t>{3, 4}));
  EXPECT_EQ(d12, (std::set<int32_t>{1, 2}));
  EXPECT_EQ(d34, (std::set<int32_t>{3, 4}));
  EXPECT_EQ(d5, (std::set<int32_t>{6, 7}));
}

TEST_F(BehaviorTest, GeneratorsFollowTheCohortAndTheMember) {
  Table({R::TWO}, 4);
  auto plain = MakeDeal(GameBalancers::DefeatWith1Card, 0, 0);
  auto weighted = MakeDeal(GameBalancers::DefeatWith1Card, 0, 2);
  EXPECT_NE(dynamic_cast<ChainGenerator*>(plain->chainGeneratorOf()), nullptr);
  EXPECT_NE(dynamic_cast<WeightedChainGenerator*>(weighted->chainGeneratorOf()), nullptr);
  DefeatWithCustomNumberOfCards duel(*weighted, storage, unlocked, GameBalancers::DefeatWith1Card, 3);
  EXPECT_NE(dynamic_cast<ChainGenerator*>(duel.CreateCainGenerator().get()), nullptr);
  VictoryWithCustomNumberOfCards custom(*plain, storage, unlocked, 6);
  EXPECT_EQ(custom.ChainConfig(false).fixedCardsInDeck, 6);
  EXPECT_EQ(custom.ChainConfig(true).fixedCardsInDeck, -1);
  EXPECT_EQ(custom.GetPredictionType(), GameBalancers::VictoryWith4OrMoreCards);
}

}  // namespace
}  // namespace Tillbrook::Game::DealTesting
