// The plan of run lengths: how the field is spread over the deck, where the empty entries go,
// the weighted run count, and the cases with no deck or too few field cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "DealTestSupport.h"
#include "game/balance/ChainGenerator.h"
#include "game/balance/ChainSorters.h"
#include "game/balance/WeightedChainGenerator.h"
#include "game/table/Cards.h"

namespace Tillbrook::Game::DealTesting {
namespace {

class ChainGeneratorTest : public DealTest {
 protected:
  void Table(int field, int deck) {
    Fill(TypesOfCardPlaces::FIELD, field);
    Fill(TypesOfCardPlaces::DECK, deck);
  }
};

int Sum(const std::vector<int32_t>& v) { return std::accumulate(v.begin(), v.end(), 0); }
int NonZero(const std::vector<int32_t>& v) {
  return static_cast<int>(std::count_if(v.begin(), v.end(), [](int32_t x) { return x != 0; }));
}

TEST(ChainGeneratorMath, SpreadingARemainderAddsTheStepBeforeComparing) {
  std::vector<int32_t> runs = {1, 2, 1};
  ChainGenerator::SpreadRemainder(10, runs);
  EXPECT_EQ(runs, (std::vector<int32_t>{5, 6, 5}));  // a step of 4 each: 12 in all
  std::vector<int32_t> none;
  ChainGenerator::SpreadRemainder(10, none);
  EXPECT_TRUE(none.empty());
  // A remainder of 2 in steps of 1: the third run still gets its step before the remainder is
  // found used up.
  std::vector<int32_t> small = {3, 3, 3, 3};
  ChainGenerator::SpreadRemainder(2, small);
  EXPECT_EQ(small, (std::vector<int32_t>{4, 4, 4, 3}));
}

TEST(ChainGeneratorMath, MaxLengthIsTheCeilingOfCoefficientTimesAverage) {
  EXPECT_EQ(ChainGenerator::MaxLength(2.5f, 20, 10), 5);
  EXPECT_EQ(ChainGenerator::MaxLength(2.5f, 21, 10), 6);
  EXPECT_EQ(ChainGenerator::MaxLength(2.7f, 30, 24), 4);
  EXPECT_EQ(ChainGenerator::MaxLength(2.5f, -3, 10), 0);  // ceiling(-0.75)
  EXPECT_EQ(ChainGenerator::MaxLength(2.5f, 10, 0), 0);   // no deck: no quotient at all
}

TEST(ChainGeneratorMath, WeightedEmptyEntriesFollowEachRunFromTheFront) {
  std::vector<int32_t> runs = {3, 5, 8};
  WeightedChainGenerator::PlaceEmptyChains(runs, 3);  // 6 deck cards
  EXPECT_EQ(runs, (std::vector<int32_t>{3, 0, 5, 0, 8, 0}));
  std::vector<int32_t> fewer = {3, 5, 8};
  WeightedChainGenerator::PlaceEmptyChains(fewer, 5);  // the zeros that are left go to the end
  EXPECT_EQ(fewer, (std::vector<int32_t>{3, 0, 5, 0, 8, 0, 0, 0}));
}

TEST_F(ChainGeneratorTest, PlainGeneratorSpreadsTheFieldOverEveryDeckCard) {
  Table(30, 10);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Platform::Random::InitState(seed);
    ChainGenerator generator(storage, {4, 2.5f, -1});
    const auto runs = generator.GetChains();
    SCOPED_TRACE(seed);
    // The remainder appended: one entry per deck card and exactly the target; spread: one fewer
    // entry and at least the target.
    ASSERT_TRUE(runs.size() == 10 || runs.size() == 9);
    if (runs.size() == 10)
      EXPECT_EQ(Sum(runs), 26);
    else
      EXPECT_GE(Sum(runs), 26);
    // The runs are in ascending order once the zeros are taken out, and a zero never comes last.
    std::vector<int32_t> nonZero;
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(nonZero), [](int32_t x) { return x != 0; });
    EXPECT_TRUE(std::is_sorted(nonZero.begin(), nonZero.end()));
    EXPECT_NE(runs.back(), 0);
    EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](int32_t x) { return x >= 0; }));
  }
}

TEST_F(ChainGeneratorTest, FixedDeckCountLimitsThePlanToTheTopCards) {
  Table(30, 20);
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Platform::Random::InitState(seed);
    ChainGenerator generator(storage, {0, 2.7f, 7});
    const auto runs = generator.GetChains();
    EXPECT_LE(runs.size(), 7u);
    EXPECT_GE(runs.size(), 6u);
  }
}

TEST_F(ChainGeneratorTest, TooFewFieldCardsAppendTheNegativeRemainderOnlyInThePlainGenerator) {
  Table(2, 6);  // target 2 - 4 = -2
  Platform::Random::InitState(3);
  const auto plain = ChainGenerator(storage, {4, 2.5f, -1}).GetChains();
  EXPECT_EQ(plain.size(), 6u);
  EXPECT_EQ(NonZero(plain), 1);
  EXPECT_EQ(*std::min_element(plain.begin(), plain.end()), -2);
  const auto weighted = WeightedChainGenerator(storage, {4, 2.5f, -1}).GetChains();
  EXPECT_TRUE(std::all_of(weighted.begin(), weighted.end(), [](int32_t x) { return x >= 0; }));
}

TEST_F(ChainGeneratorTest, NoDeckGivesAnEmptyPlan) {
  Table(20, 0);
  EXPECT_TRUE(ChainGenerator(storage, {4, 2.5f, -1}).GetChains().empty());
  EXPECT_TRUE(WeightedChainGenerator(storage, {4, 2.5f, -1}).GetChains().empty());
  EXPECT_TRUE(ChainGenerator(nullptr, {}).GetChains().empty());
}

TEST_F(ChainGeneratorTest, WeightedGeneratorPlansAtMostItsRunCountAndAlternatesWithEmptyEntries) {
  Table(40, 20);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    Platform::Random::InitState(seed);
    WeightedChainGenerator generator(storage, {4, 2.5f, -1});
    const auto runs = generator.GetChains();
    SCOPED_TRACE(seed);
    ASSERT_GE(runs.size(), 20u);
    const int chains = NonZero(runs);
    EXPECT_GE(chains, 8);  // 9 to 12 runs drawn; the spread may leave the last out
    EXPECT_LE(chains, 12);
    // run, 0, run, 0, ... from the top while empty entries are left, then the other runs, then
    // the remaining zeros.
    const int zeros = static_cast<int>(runs.size()) - chains;
    const int paired = std::min(chains, zeros);
    for (int i = 0; i < paired; ++i) {
      EXPECT_NE(runs[static_cast<size_t>(2 * i)], 0) << "entry " << 2 * i;
      EXPECT_EQ(runs[static_cast<size_t>(2 * i + 1)], 0) << "entry " << 2 * i + 1;
    }
    for (int i = 2 * paired; i < 2 * paired + (chains - paired); ++i) EXPECT_NE(runs[static_cast<size_t>(i)], 0);
  }
}

TEST_F(ChainGeneratorTest, WeightedGeneratorWithFewDeckCardsPlansNoMoreRunsThanCards) {
  Table(30, 5);
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Platform::Random::InitState(seed);
    const auto runs = WeightedChainGenerator(storage, {4, 2.5f, -1}).GetChains();
    EXPECT_LE(NonZero(runs), 5);
    EXPECT_GE(runs.size(), 5u);
  }
}

TEST_F(ChainGeneratorTest, WeightedRunCountFollowsItsWeights) {
  WeightedChainGenerator generator(storage, {});
  const WeightedChainGenerator::WeightTable expected = {{9, 17}, {10, 17}, {12, 17}, {11, 49}};
  EXPECT_EQ(generator.Weights(), expected);
  std::map<int32_t, int> counts;
  const int n = 99000;
  for (int i = 0; i < n; ++i) ++counts[generator.GetNumberOfSegments()];
  // r runs over 1..99: 17 values each for 9, 10 and 12, the other 48 for 11.
  EXPECT_NEAR(counts[9] / double(n), 17.0 / 99, 0.006);
  EXPECT_NEAR(counts[10] / double(n), 17.0 / 99, 0.006);
  EXPECT_NEAR(counts[12] / double(n), 17.0 / 99, 0.006);
  EXPECT_NEAR(counts[11] / double(n), 48.0 / 99, 0.008);
}

TEST_F(ChainGeneratorTest, SameSeedSamePlan) {
  Table(30, 24);
  auto draw = [&](uint32_t seed) {
    Platform::Random::InitState(seed);
    return std::make_pair(ChainGenerator(storage, {4, 2.5f, -1}).GetChains(),
                          WeightedChainGenerator(storage, {4, 2.5f, -1}).GetChains());
  };
  EXPECT_EQ(draw(11), draw(11));
  EXPECT_NE(draw(11), draw(12));
}

TEST(ChainSorters, CompareByLengthAndByMultirankHead) {
  auto card = [](CARD_TYPE type) {
    auto c = std::make_shared<RegularCard>();
    auto m = std::make_shared<CardModel>(1);
    m->cardType = type;
    c->SetModel(m);
    return CardPtr(c);
  };
  const CardList one{card(CARD_TYPE::REGULAR_CARD)};
  const CardList two{card(CARD_TYPE::REGULAR_CARD), card(CARD_TYPE::REGULAR_CARD)};
  const CardList multi{card(CARD_TYPE::MULTIRANK_CARD)};
  const CardList multi2{card(CARD_TYPE::MULTIRANK_CARD), card(CARD_TYPE::REGULAR_CARD)};
  EXPECT_EQ(SorterChains::Compare(one, two), -1);
  EXPECT_EQ(SorterChains::Compare(two, one), 1);
  EXPECT_EQ(SorterChains::Compare(one, multi), 0);
  EXPECT_EQ(MajorityCardSorter::Compare(multi, one), -1);
  EXPECT_EQ(MajorityCardSorter::Compare(one, multi), 1);
  EXPECT_EQ(MajorityCardSorter::Compare(multi, multi2), 0);
  EXPECT_EQ(MajorityCardSorter::Compare(one, two), 0);
  EXPECT_EQ(MajorityCardSorter::GetCardPriority(*multi.front()->Model()), 1);
}

}  // namespace
}  // namespace Tillbrook::Game::DealTesting
