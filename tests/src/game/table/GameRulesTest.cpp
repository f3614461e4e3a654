/*
 * Checks which cards fit on one another and how ranks neighbour in a ring where king and ace
 * touch, then the tables that say what a card type may carry. The small builders make cards in
 * memory, so no level has to be loaded. The fit table is run through one parameterised test that
 * asks GameRules in both orders, while the plain tests after it cover rank lists, rank sets given
 * as bits, and random suits. Only the random suit test touches shared state: it seeds the engine's
 * generator before it draws.
 */
#include "game/table/GameRules.h"

#include <gtest/gtest.h>

#include "game/table/CardValues.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

using R = CARD_RANK;
using S = CARD_SUIT;
using T = CARD_TYPE;

// Gives the card a value record of its own, so a builder such as OnlySuit can change the rule on
// it without touching another card. NONE for suit or rank makes a record that is present but
// incomplete, which is a different case from a null record.
CardModel Card(T type, S suit, R rank) {
  CardModel c(1);
  c.cardType = type;
  c.cardValue = std::make_shared<CardValueModel>(suit, rank);
  return c;
}
CardModel Regular(S suit, R rank) { return Card(T::REGULAR_CARD, suit, rank); }
// The rule has to be set by hand, because Card fills in just the type, suit and rank. The rows
// with hearts and no rank show the difference: built by Regular it does not fit the six of hearts,
// built here it does.
CardModel OnlySuit(S suit) {
  CardModel c = Card(T::ONLY_SUIT_CARD, suit, R::NONE);
  c.cardValue->rule = OnlySuiteCardValueRule::Instance();
  return c;
}

// One pair of cards with the two answers expected for it. neighbors is for ranks one step apart
// and gapNeighbors for ranks with exactly one rank between them; a wild or matching only-suit pair
// expects true for both, since rank distance plays no part there.
struct FitCase {
  const char* name;
  CardModel first;
  CardModel second;
  bool neighbors;
  bool gapNeighbors;
};

// Carries one FitCase per run, so a failing pair is reported under its own test name.
class FitRules : public ::testing::TestWithParam<FitCase> {};

// Fit must be symmetric: the caller need not know which card is on the table and which is being
// laid. A rule that looks at the type of its first argument alone would fail the swapped checks.
TEST_P(FitRules, BothOrdersAgree) {
  const auto& c = GetParam();
  EXPECT_EQ(GameRules::AreNeighbors(c.first, c.second), c.neighbors) << c.name;
  EXPECT_EQ(GameRules::AreNeighbors(c.second, c.first), c.neighbors) << c.name << " (swapped)";
  EXPECT_EQ(GameRules::AreGapNeighbors(c.first, c.second), c.gapNeighbors) << c.name;
  EXPECT_EQ(GameRules::AreGapNeighbors(c.second, c.first), c.gapNeighbors) << c.name << " (swapped)";
}

// The rows go from plain ranks to the exceptions. Ranks wrap, so queen and ace are gap neighbours
// through the king, while ace and jack are three steps apart and fit neither way. A wild card fits
// even a card without a value, yet a keylock refuses it, and a keylock refuses a neighbouring rank
// as well. An only-suit card that lacks a suit fits nothing but the wild.
INSTANTIATE_TEST_SUITE_P(
    Table, FitRules,
    ::testing::Values(
        FitCase{"king on ace", Regular(S::SPADES, R::KING), Regular(S::HEARTS, R::ACE), true, false},
        FitCase{"ace on two", Regular(S::CLUBS, R::ACE), Regular(S::HEARTS, R::TWO), true, false},
        FitCase{"five on six", Regular(S::CLUBS, R::FIVE), Regular(S::CLUBS, R::SIX), true, false},
        FitCase{"queen and ace", Regular(S::CLUBS, R::QUEEN), Regular(S::HEARTS, R::ACE), false, true},
        FitCase{"king and two", Regular(S::CLUBS, R::KING), Regular(S::HEARTS, R::TWO), false, true},
        FitCase{"five and seven", Regular(S::CLUBS, R::FIVE), Regular(S::HEARTS, R::SEVEN), false, true},
        FitCase{"two sevens", Regular(S::CLUBS, R::SEVEN), Regular(S::HEARTS, R::SEVEN), false, false},
        FitCase{"jack and king", Regular(S::CLUBS, R::JACK), Regular(S::HEARTS, R::KING), false, true},
        FitCase{"ace and jack", Regular(S::CLUBS, R::ACE), Regular(S::HEARTS, R::JACK), false, false},
        FitCase{"wild on a card without value", Card(T::WILD_CARD, S::NONE, R::NONE), CardModel(2), true, true},
        FitCase{"wild on a regular card", Card(T::WILD_CARD, S::NONE, R::NONE), Regular(S::CLUBS, R::NINE), true, true},
        FitCase{"wild on keylock", Card(T::WILD_CARD, S::NONE, R::NONE), Card(T::KEYLOCK_CARD, S::NONE, R::NONE), false, false},
        FitCase{"keylock with a value", Card(T::KEYLOCK_CARD, S::CLUBS, R::FIVE), Regular(S::CLUBS, R::SIX), false, false},
        FitCase{"no value on a regular card", CardModel(2), Regular(S::CLUBS, R::SIX), false, false},
        FitCase{"rank without suit", Regular(S::NONE, R::FIVE), Regular(S::CLUBS, R::SIX), false, false},
        FitCase{"suit without rank, ordinary rule", Regular(S::HEARTS, R::NONE), Regular(S::HEARTS, R::SIX), false, false},
        FitCase{"only-suit hearts on hearts six", OnlySuit(S::HEARTS), Regular(S::HEARTS, R::SIX), true, true},
        FitCase{"only-suit hearts on hearts king", OnlySuit(S::HEARTS), Regular(S::HEARTS, R::KING), true, true},
        FitCase{"only-suit hearts on spades", OnlySuit(S::HEARTS), Regular(S::SPADES, R::SIX), false, false},
        FitCase{"only-suit without suit", OnlySuit(S::NONE), Regular(S::SPADES, R::SIX), false, false},
        FitCase{"only-suit without suit on wild", OnlySuit(S::NONE), Card(T::WILD_CARD, S::NONE, R::NONE), true, true},
        FitCase{"two only-suit hearts", OnlySuit(S::HEARTS), OnlySuit(S::HEARTS), true, true},
        FitCase{"only-suit on empty open deck", OnlySuit(S::HEARTS), CardModel(0), false, false}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
      // must be distinct within the suite. "king on ace" becomes king_on_ace, so two rows must not
      // differ in punctuation alone. The cast matters because isalnum is undefined for negative
      // char values.
      std::string n = info.param.name;
      for (auto& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(GameRules, MissingValueRecordFitsOnlyAWildCard) {
  CardModel none(1);
  // Leaves a null pointer in place of a record holding NONE, so the rules have to test the pointer
  // before they read suit or rank.
  none.cardValue.reset();
  EXPECT_FALSE(GameRules::AreNeighbors(none, Regular(S::CLUBS, R::TWO)));
  EXPECT_TRUE(GameRules::AreNeighbors(none, Card(T::WILD_CARD, S::NONE, R::NONE)));
}

// The rank lying between two ranks that are two steps apart, in either order and across the wrap:
// king and two give ace, ace and queen give king.
TEST(GameRules, SameNeighbor) {
  struct Case {
    R first, second, between;
  };
  const Case cases[] = {{R::FIVE, R::SEVEN, R::SIX},  {R::SEVEN, R::FIVE, R::SIX}, {R::KING, R::TWO, R::ACE},
                        {R::TWO, R::KING, R::ACE},    {R::ACE, R::QUEEN, R::KING}, {R::QUEEN, R::ACE, R::KING},
                        {R::ACE, R::THREE, R::TWO},   {R::THREE, R::ACE, R::TWO},  {R::JACK, R::KING, R::QUEEN},
                        {R::KING, R::JACK, R::QUEEN}, {R::EIGHT, R::TEN, R::NINE}};
  for (const auto& c : cases)
    EXPECT_EQ(GameRules::GetSameNeighbor(c.first, c.second), c.between)
        << static_cast<int>(c.first) << "," << static_cast<int>(c.second);
}

// The lower neighbour comes first and the higher second, also across the wrap, so ace gives king
// and then two. The comparisons are on whole vectors, so a change of order fails here.
TEST(GameRules, NeighborLists) {
  EXPECT_EQ(GameRules::GetNeighbors(R::ACE), (std::vector<R>{R::KING, R::TWO}));
  EXPECT_EQ(GameRules::GetNeighbors(R::KING), (std::vector<R>{R::QUEEN, R::ACE}));
  EXPECT_TRUE(GameRules::GetNeighbors(R::NONE).empty());

  auto five = std::make_shared<CardModel>(Regular(S::CLUBS, R::FIVE));
  auto seven = std::make_shared<CardModel>(Regular(S::CLUBS, R::SEVEN));
  auto unranked = std::make_shared<CardModel>(2);
  // Five brings four and six, seven brings six and eight; the shared six is listed once and the
  // card without a rank adds nothing.
  EXPECT_EQ(GameRules::GetNeighbors(std::vector<CardModelPtr>{five, unranked, seven}),
            (std::vector<R>{R::FOUR, R::SIX, R::EIGHT}));

  // Of 13 ranks the king loses queen and ace, which leaves 11. The king does not neighbour itself,
  // so it stays as the last entry, and with the ace gone the list starts at two.
  const auto non = GameRules::GetNonNeighbors(Regular(S::CLUBS, R::KING));
  EXPECT_EQ(non.size(), 11u);
  EXPECT_EQ(std::count(non.begin(), non.end(), R::ACE), 0);
  EXPECT_EQ(std::count(non.begin(), non.end(), R::QUEEN), 0);
  EXPECT_EQ(non.front(), R::TWO);
  EXPECT_EQ(non.back(), R::KING);

  std::vector<R> list{R::FOUR, R::SIX, R::SIX, R::NINE};
  // One copy goes for each neighbour of five: the four and one of the two sixes. The second six
  // has to survive.
  GameRules::RemoveNeighbor(R::FIVE, list);
  EXPECT_EQ(list, (std::vector<R>{R::SIX, R::NINE}));
}

TEST(GameRules, RanksOutsideNeighborsOfASetAreThoseOfTheListedRanks) {
  // The set's answer is the list's: the ranks in rank order, none that neighbours a rank of the set.
  const std::vector<std::vector<R>> sets = {{},
                                            {R::ACE},
                                            {R::KING},
                                            {R::FIVE, R::SEVEN},
                                            {R::ACE, R::KING, R::QUEEN},
                                            {R::TWO, R::FOUR, R::SIX, R::EIGHT, R::TEN, R::QUEEN}};
  // Bit n stands for the rank numbered n. For two, four, six, eight, ten and queen the neighbours
  // are ace, three, five, seven, nine, jack and king, so the ranks left over are the set itself.
  for (const auto& set : sets) {
    uint32_t bits = 0;
    for (R r : set) bits |= 1u << static_cast<uint32_t>(r);
    std::array<R, 13> out{};
    const size_t count = GameRules::RanksOutsideNeighborsOf(bits, out);
    // Only the first count entries of the array are an answer; the rest is left out of the
    // comparison.
    EXPECT_EQ(std::vector<R>(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count)),
              GameRules::RanksOutside(GameRules::GetNeighborsOfRanks(set)));
  }
  std::array<R, 13> out{};
  // An empty set has no neighbours, so nothing is excluded and all 13 ranks fill the array,
  // starting at ace.
  EXPECT_EQ(GameRules::RanksOutsideNeighborsOf(0, out), 13u);
  EXPECT_EQ(out.front(), R::ACE);
  EXPECT_EQ(GameRules::RanksOutsideNeighborsOf((1u << 14) - 2, out), 0u);  // every rank in the set
}

// The step past either end goes round the ring, but NONE is not part of it and comes back as NONE.
TEST(GameRules, NeighborsWrapAround) {
  EXPECT_EQ(GameRules::GetNeighborIsHigher(R::KING), R::ACE);
  EXPECT_EQ(GameRules::GetNeighborIsLower(R::ACE), R::KING);
  EXPECT_EQ(GameRules::GetNeighborIsHigher(R::NINE), R::TEN);
  EXPECT_EQ(GameRules::GetNeighborIsLower(R::NONE), R::NONE);
}

TEST(CardValues, TypeTable) {
  // playable, suit, suit and rank, free to carry an item or coins
  struct Row {
    T type;
    bool playable, suit, suitAndRank, extra;
  };
  const Row rows[] = {{T::REGULAR_CARD, true, true, true, true},     {T::BONUS_CARD, false, false, false, false},
                      {T::WILD_CARD, true, false, false, false},     {T::MULTIRANK_CARD, true, true, true, false},
                      {T::MAGNET_CARD, true, true, true, false},     {T::BEE_CARD, true, true, true, false},
                      {T::PHANTOM_CARD, false, false, false, false}, {T::ONLY_SUIT_CARD, true, true, false, true},
                      {T::BOMB_CARD, true, true, true, true},        {T::KEYLOCK_CARD, true, false, false, false},
                      {T::NET_CARD, true, true, true, false},        {T::BOOSTER_TORNADO, false, false, false, false},
                      {T::BOOSTER_DICE, false, false, false, false}, {T::REWARD_CARD, false, false, false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(CardTypeName(r.type));
    EXPECT_EQ(CardValues::IsPlayableCard(r.type), r.playable);
    EXPECT_EQ(CardValues::DoCardHaveSuit(r.type), r.suit);
    EXPECT_EQ(CardValues::DoCardHaveSuitAndRank(r.type), r.suitAndRank);
    EXPECT_EQ(CardValues::IsFreeToBeExtraFeatured(r.type), r.extra);
    EXPECT_EQ(CardValues::CanBeLockedDependentOnOtherCard(r.type), r.type == T::KEYLOCK_CARD);
  }
  // A lookup that indexes by type needs its bounds checked at both ends, as casts of 14 and -1
  // have to answer false.
  EXPECT_FALSE(CardValues::IsPlayableCard(static_cast<T>(14)));
  EXPECT_FALSE(CardValues::IsPlayableCard(static_cast<T>(-1)));
}

TEST(CardValues, RandomSuits) {
  // A fixed seed makes the draws repeatable. With 400 draws over four suits about 100 of each are
  // expected, so the limit of 50 leaves wide room, and slot 0, which is NONE, must stay empty.
  Platform::Random::InitState(7);
  int seen[5] = {};
  for (int i = 0; i < 400; ++i) seen[static_cast<int>(CardValues::GetRandomSuit())]++;
  EXPECT_EQ(seen[0], 0);
  for (int s = 1; s <= 4; ++s) EXPECT_GT(seen[s], 50) << s;

  // No colour means no suit to choose from, so the answer is NONE and not a random suit.
  EXPECT_EQ(CardValues::GetRandomSuitByColor(CARD_COLOR::NONE), S::NONE);
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(CardValues::IsBlack(CardValues::GetRandomSuitByColor(CARD_COLOR::BLACK)));
    const S red = CardValues::GetRandomSuitByColor(CARD_COLOR::RED);
    EXPECT_TRUE(red == S::HEARTS || red == S::DIAMONDS);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
