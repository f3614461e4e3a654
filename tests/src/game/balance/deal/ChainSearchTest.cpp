// Runs of neighbour cards: the searches, their depth limit and tie rule, the one-gap step, the
// run lists and counts, the major run, and dealing a card into a run.
#include <gtest/gtest.h>

#include "DealTestSupport.h"
#include "game/balance/ChainSearch.h"
#include "game/mechanics/MechanicModels.h"

namespace Tillbrook::Game::DealTesting {
namespace {

using R = CARD_RANK;

class ChainSearchTest : public DealTest {
 protected:
  CardPtr Field(R rank, CARD_TYPE type = CARD_TYPE::REGULAR_CARD) { return AddCard(TypesOfCardPlaces::FIELD, rank, {}, type); }
  CardPtr Wild() { return AddCard(TypesOfCardPlaces::FIELD, R::NONE, {}, CARD_TYPE::WILD_CARD); }
  // A card that is in no place: a start card or a run member the test builds by hand.
  CardPtr Loose(R rank) {
    auto model = std::make_shared<CardModel>(0);
    model->cardValue = std::make_shared<CardValueModel>(CARD_SUIT::CLUBS, rank);
    return storage->CreateCard(model, nullptr);
  }
  static std::vector<R> Ranks(const CardList& cards) {
    std::vector<R> out;
    for (const auto& c : cards) out.push_back(Rank(c));
    return out;
  }
};

TEST_F(ChainSearchTest, FindChainContinuesTheStartCardWithTheLongestRun) {
  const CardPtr start = Loose(R::THREE);
  CardList cards = {Field(R::TWO), Field(R::FOUR), Field(R::NINE), Field(R::FIVE)};
  const CardList before = cards;
  EXPECT_EQ(Ranks(FindChain(start, cards)), (std::vector<R>{R::FOUR, R::FIVE}));
  EXPECT_EQ(cards, before);  // every slot is back
  // The deal's own search, in its lists, again and after other searches of those lists.
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  EXPECT_EQ(deal->ChainFrom(start, cards), FindChain(start, cards));
  deal->HowManyChains(-1);
  EXPECT_EQ(deal->ChainFrom(start, cards), FindChain(start, cards));
}

TEST_F(ChainSearchTest, OfEquallyLongRunsTheFirstFoundIsKept) {
  const CardPtr start = Loose(R::FIVE);
  const CardPtr six = Field(R::SIX);
  const CardPtr four = Field(R::FOUR);
  CardList cards = {six, four};
  const CardList run = FindChain(start, cards);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run.front(), six);
}

TEST_F(ChainSearchTest, RunsStopAtTheDepthLimit) {
  const CardPtr start = Loose(R::ACE);
  CardList cards;
  for (int r = 2; r <= 13; ++r) cards.push_back(Field(static_cast<R>(r)));
  EXPECT_EQ(FindChain(start, cards).size(), 7u);  // MAX_ITERATION_FOR_CHAIN
  EXPECT_EQ(FindChain(start, cards, 0, 3).size(), 3u);
  EXPECT_EQ(FindChain(start, cards, 5, 0).size(), 2u);  // already five steps deep
  EXPECT_TRUE(FindChain(start, cards, 7, 0).empty());
  EXPECT_EQ(GameBalanceManager::MAX_ITERATION_FOR_CHAIN, kMaxIterationForChain);
}

TEST_F(ChainSearchTest, EmptySlotsAndDeadCardsAreSkipped) {
  const CardPtr start = Loose(R::THREE);
  const CardPtr dead = Field(R::FOUR);
  dead->Destroy();
  CardList cards = {nullptr, dead, Field(R::TWO)};
  EXPECT_EQ(Ranks(FindChain(start, cards)), (std::vector<R>{R::TWO}));
  CardList one = {Field(R::FOUR)};
  EXPECT_EQ(FindChain(start, one).size(), 1u);
  EXPECT_TRUE(FindChain(nullptr, one).empty());
}

TEST_F(ChainSearchTest, OneGapRunsSkipOneRankOnce) {
  const CardPtr start = Loose(R::THREE);
  CardList cards = {Field(R::FIVE), Field(R::SIX)};
  bool filled = false;
  EXPECT_EQ(Ranks(FindChainWithOneGap(start, cards, filled)), (std::vector<R>{R::FIVE, R::SIX}));
  EXPECT_FALSE(filled);  // the flag comes back as it was given
  CardList twoGaps = {Field(R::FIVE), Field(R::SEVEN)};
  EXPECT_EQ(Ranks(FindChainWithOneGap(start, twoGaps, filled)), (std::vector<R>{R::FIVE}));
  filled = true;
  EXPECT_TRUE(FindChainWithOneGap(start, cards, filled).empty());
  EXPECT_TRUE(filled);
  // King to two and queen to ace count as two apart.
  CardList around = {Field(R::TWO), Field(R::THREE)};
  filled = false;
  EXPECT_EQ(FindChainWithOneGap(Loose(R::KING), around, filled).size(), 2u);
}

TEST_F(ChainSearchTest, AWildCardOnAGapStepTakesTheGap) {
  const CardPtr start = Loose(R::THREE);
  CardList cards = {Wild(), Field(R::EIGHT), Field(R::TEN)};
  bool filled = false;
  // 3 -> wild (the gap) -> 8; 8 -> 10 would be a second gap.
  EXPECT_EQ(FindChainWithOneGap(start, cards, filled).size(), 2u);
}

TEST_F(ChainSearchTest, ChainsPutEachCardInFrontShortestFirst) {
  const CardList cards = {Field(R::FOUR), Field(R::FIVE), Field(R::NINE)};
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const auto chains = deal->Chains(cards, false, 0);
  ASSERT_EQ(chains.size(), 3u);
  EXPECT_EQ(Ranks(chains[0]), (std::vector<R>{R::NINE}));
  EXPECT_EQ(chains[1].size(), 2u);
  EXPECT_EQ(chains[2].size(), 2u);
  for (const auto& chain : chains) EXPECT_NE(std::find(cards.begin(), cards.end(), chain.front()), cards.end());
}

TEST_F(ChainSearchTest, ChainsWithGapAreTheRunFromTheOpenDeckBehindEachCard) {
  const CardList cards = {Field(R::FOUR), Field(R::FIVE), Field(R::NINE)};
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::TWO);
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const auto chains = deal->Chains(cards, true, 0);
  ASSERT_EQ(chains.size(), 3u);
  for (const auto& chain : chains) {
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(Ranks(CardList(chain.begin() + 1, chain.end())), (std::vector<R>{R::FOUR, R::FIVE}));
  }
}

TEST_F(ChainSearchTest, GapChainLengthIsTheLengthOfTheMajorOneGapChain) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const auto majorLength = [&](const CardList& cards) {
    std::vector<CardList> chains = deal->Chains(cards, true, 0);
    if (chains.empty()) return size_t{0};
    const CardList last = chains.back();
    return GetMajorChain(chains, last).size();
  };
  // The field grows a card at a time, first with no open-deck card, then with one.
  CardList cards;
  const auto expectAgreement = [&](const char* stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(deal->GapChainLength(cards, 0), majorLength(cards));
    EXPECT_EQ(deal->GapChainLength(cards, 2), majorLength(cards) == 0 ? 0 : deal->Chains(cards, true, 2).back().size());
  };
  expectAgreement("no cards");
  cards.push_back(Field(R::FOUR));
  cards.push_back(Field(R::NINE));
  expectAgreement("no open-deck card");
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::TWO);
  expectAgreement("a two on the open deck");
  cards.push_back(Field(R::FIVE));
  cards.push_back(Field(R::SIX, CARD_TYPE::MULTIRANK_CARD));
  expectAgreement("a run behind the gap");
  cards.push_back(Wild());
  cards.push_back(nullptr);
  expectAgreement("a wild card and an empty slot");
  EXPECT_EQ(deal->GapChainLength({nullptr}, 0), 0u);
}

TEST_F(ChainSearchTest, HowManyChainsCountsSeparateRunsLongestFirst) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  EXPECT_EQ(deal->HowManyChains(-1), 0);
  Field(R::FOUR);
  EXPECT_EQ(deal->HowManyChains(-1), 1);
  Field(R::FIVE);
  Field(R::NINE);
  EXPECT_EQ(deal->HowManyChains(-1), 2);
  EXPECT_EQ(deal->HowManyChains(0), 1);  // stops once the count exceeds the limit
  EXPECT_EQ(deal->HowManyChains(15), 2);
  // Covered cards and cards without value are not available.
  AddCard(TypesOfCardPlaces::FIELD, R::KING, {9999});
  AddCard(TypesOfCardPlaces::FIELD, R::NONE);
  EXPECT_EQ(deal->HowManyChains(-1), 2);
}

TEST_F(ChainSearchTest, MajorChainIsTheOneHeadedByAMultirankCard) {
  const CardList plain = {Field(R::FOUR), Field(R::FIVE)};
  const CardList multi = {Field(R::SEVEN, CARD_TYPE::MULTIRANK_CARD)};
  std::vector<CardList> chains = {plain, multi};
  EXPECT_EQ(GetMajorChain(chains, plain), multi);
  EXPECT_EQ(chains.front(), multi);  // sorted in place
  std::vector<CardList> none = {plain};
  const CardList fallback = {Field(R::TEN)};
  EXPECT_EQ(GetMajorChain(none, fallback), fallback);
  std::vector<CardList> empty;
  EXPECT_TRUE(GetMajorChain(empty, fallback).empty());
}

TEST_F(ChainSearchTest, InsertMissingValuesFillsTheGapOfARun) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const CardPtr target = Field(R::NONE);
  deal->InsertMissingValues({Loose(R::THREE), Loose(R::FOUR), Loose(R::SIX)}, target, false);
  EXPECT_EQ(Rank(target), R::FIVE);
  EXPECT_TRUE(deal->WasCardForceChanged(target));
  // The dealt value left the shoe.
  for (const auto& v : deal->cardValueManager()->gameDeck()) EXPECT_NE(v, target->Model()->cardValue);
}

TEST_F(ChainSearchTest, InsertMissingValuesContinuesAWholeRunWithTheRankLeftMostInTheShoe) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  // Take every six but one out of the shoe: a four (four left) must win over a six (one left).
  int kept = 0;
  for (const auto& v : std::vector<CardValuePtr>(deal->cardValueManager()->gameDeck()))
    if (v->rank == R::SIX && kept++ > 0) deal->cardValueManager()->UseCardValue(v);
  const CardPtr target = Field(R::NONE);
  deal->InsertMissingValues({Loose(R::THREE), Loose(R::FOUR), Loose(R::FIVE)}, target, true);
  EXPECT_EQ(Rank(target), R::FOUR);
  EXPECT_TRUE(deal->WasCardForceChanged(target));
}

TEST_F(ChainSearchTest, InsertMissingValuesMovesAMultirankCardBackByItsSteps) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const CardPtr target = Field(R::NONE, CARD_TYPE::MULTIRANK_CARD);
  target->Model()->features.moveUpCardValue = true;
  // The gap is after the second card (j = 1): the card shows a five after one move up.
  deal->InsertMissingValues({Loose(R::THREE), Loose(R::FOUR), Loose(R::SIX)}, target, false);
  EXPECT_EQ(Rank(target), R::FOUR);
  const CardPtr down = Field(R::NONE, CARD_TYPE::MULTIRANK_CARD);
  down->Model()->features.moveDownCardValue = true;
  deal->InsertMissingValues({Loose(R::KING), Loose(R::TWO)}, down, false);  // ace, no moves
  EXPECT_EQ(Rank(down), R::ACE);
}

TEST_F(ChainSearchTest, InsertMissingValueOnlyDealsTheLinksOfARun) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const CardPtr middle = Field(R::NONE);
  const CardPtr last = Field(R::NONE);
  const CardList dealt = deal->InsertMissingValueOnly({Loose(R::THREE), middle, Loose(R::FIVE), last});
  EXPECT_EQ(dealt, (CardList{middle, last}));
  EXPECT_EQ(Rank(middle), R::FOUR);
  EXPECT_EQ(Rank(last), R::FOUR);  // the lower neighbour of the five before it
  const CardPtr afterAce = Field(R::NONE);
  deal->InsertMissingValueOnly({Loose(R::ACE), afterAce});
  EXPECT_EQ(Rank(afterAce), R::KING);
  // A run that starts without a value has nothing to fit its first card to.
  const CardPtr first = Field(R::NONE);
  EXPECT_TRUE(deal->InsertMissingValueOnly({first, Loose(R::FIVE)}).empty());
  EXPECT_FALSE(first->Model()->HasValue());
}

TEST_F(ChainSearchTest, FillingTheGapPrefersTheRunFromTheOpenDeckOnATie) {
  const CardPtr four = Field(R::FOUR);
  const CardPtr five = Field(R::FIVE);
  AddCard(TypesOfCardPlaces::OPEN_DECK, R::TWO);
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  const CardPtr target = Field(R::JACK);  // just opened: its value does not count
  deal->FindChainWithGapAndFillIt(target, {target}, false, true);
  // The run 2 _ 4 5 from the open deck: the target fills the three.
  EXPECT_EQ(Rank(target), R::THREE);
  EXPECT_TRUE(deal->WasCardForceChanged(target));
  (void)four;
  (void)five;
}

TEST_F(ChainSearchTest, SpecificLimitIsRaisedOnLevelsWithHardCards) {
  auto deal = MakeDeal(GameBalancers::VictoryWith0Cards);
  EXPECT_EQ(deal->GetSpecificLimit(5), 5);
  level->mechanics.push_back(std::make_shared<LockMechanicsModel>());
  EXPECT_EQ(deal->GetSpecificLimit(5), 5);
  level->mechanics.push_back(std::make_shared<NetCardMechanicsModel>());
  EXPECT_EQ(deal->GetSpecificLimit(5), 7);
  EXPECT_EQ(deal->GetSpecificLimit(6), 9);
}

}  // namespace
}  // namespace Tillbrook::Game::DealTesting
