/*
 * Tests the shoe, a shuffled list of shared card values that starts as one pack of 52 and opens
 * another when a request it could serve finds nothing left. Lookups by rank, by suit, by both or
 * at random leave the value in the list; UseCardValue, or TakeCardValue in one step, removes it by
 * pointer. The order comes from the platform's global random generator, which the fixture seeds
 * before each shoe test. The last three tests cover the value itself: its colour, its clone and
 * the two rules that say when it is complete.
 */
#include "game/table/CardValueManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

using R = CARD_RANK;
using S = CARD_SUIT;

class Shoe : public ::testing::Test {
 protected:
  // The generator is global, so seeding it here keeps a test's result free of whichever tests ran
  // before it.
  void SetUp() override { Platform::Random::InitState(1234); }
};

TEST_F(Shoe, StartsWithOneFullPack) {
  CardValueManager shoe;
  ASSERT_EQ(shoe.gameDeck().size(), 52u);
  // A set drops repeats, so 52 entries out of 52 values means that no suit and rank pair occurs
  // twice.
  std::set<std::pair<int, int>> distinct;
  for (const auto& v : shoe.gameDeck()) {
    distinct.insert({static_cast<int>(v->suit), static_cast<int>(v->rank)});
    EXPECT_EQ(v->color, CardValueModel::ColorOfSuit(v->suit));
    EXPECT_FALSE(v->IsOnlySuitRule());
  }
  EXPECT_EQ(distinct.size(), 52u);
  for (int r = 1; r <= 13; ++r) EXPECT_EQ(shoe.GetAmountAvailableCardValues(static_cast<R>(r)), 4);
}

TEST_F(Shoe, IsShuffledAndReplaysWithTheSameSeed) {
  // Building a shoe shuffles it and so uses up random numbers. Each seed must therefore be set
  // right before its own shoe; seeding once for a and b would give them different orders.
  Platform::Random::InitState(99);
  CardValueManager a;
  Platform::Random::InitState(99);
  CardValueManager b;
  Platform::Random::InitState(100);
  CardValueManager c;
  auto order = [](const CardValueManager& m) {
    std::vector<std::pair<int, int>> o;
    for (const auto& v : m.gameDeck()) o.push_back({static_cast<int>(v->suit), static_cast<int>(v->rank)});
    return o;
  };
  EXPECT_EQ(order(a), order(b));
  EXPECT_NE(order(a), order(c));
  // Not the pack order (ranks ascending).
  auto sorted = order(a);
  std::sort(sorted.begin(), sorted.end(), [](auto x, auto y) { return x.second < y.second; });
  EXPECT_NE(order(a), sorted);
}

TEST_F(Shoe, LookupsDoNotRemove) {
  CardValueManager shoe;
  const auto jack = shoe.GetCardValue(R::JACK);
  ASSERT_TRUE(jack);
  EXPECT_EQ(jack->rank, R::JACK);
  // This compares pointers: the same object comes back, not just an equal jack.
  EXPECT_EQ(shoe.GetCardValue(R::JACK), jack);  // the first in shoe order, again
  EXPECT_EQ(shoe.gameDeck().size(), 52u);
  const auto hearts = shoe.GetCardValue(S::HEARTS);
  EXPECT_EQ(hearts->suit, S::HEARTS);
  const auto exact = shoe.GetCardValue(CardValueModel(S::CLUBS, R::SEVEN));
  EXPECT_EQ(exact->suit, S::CLUBS);
  EXPECT_EQ(exact->rank, R::SEVEN);
  EXPECT_EQ(shoe.gameDeck().size(), 52u);
}

// A count of the shoe may be read again while Changes() stays: every change of the list moves it,
// no lookup that finds its value does.
TEST_F(Shoe, ChangesMovesWithTheListOnly) {
  CardValueManager shoe;
  struct Step {
    const char* what;
    std::function<void(CardValueManager&)> run;
    bool changes;
  };
  // The steps share one shoe and run in this order. Emptying it has to come last, because a lookup
  // on the empty shoe opens a pack and would then count as a change.
  const std::vector<Step> steps = {
      {"rank lookup", [](CardValueManager& m) { m.GetCardValue(R::JACK); }, false},
      {"random lookup", [](CardValueManager& m) { m.GetRandomCardValue(); }, false},
      {"completion", [](CardValueManager& m) { m.GetAbsentValue(CardValueModel(S::NONE, R::TWO)); }, false},
      {"counts", [](CardValueManager& m) { m.GetAmountsAvailableByRank(); }, false},
      {"a foreign value used", [](CardValueManager& m) { m.UseCardValue(std::make_shared<CardValueModel>(S::CLUBS, R::TWO)); },
       false},
      {"a shoe value used", [](CardValueManager& m) { m.UseCardValue(m.GetCardValue(R::JACK)); }, true},
      {"a pack added", [](CardValueManager& m) { m.AddDeck(); }, true},
      {"emptied", [](CardValueManager& m) { m.Destroy(); }, true},
  };
  for (const Step& step : steps) {
    const uint64_t before = shoe.Changes();
    step.run(shoe);
    // Only whether the count moved is checked, not by how much, so callers should compare it for
    // equality and read nothing into the difference.
    EXPECT_EQ(shoe.Changes() != before, step.changes) << step.what;
  }
}

// Every query reads the one shoe order: the first of a rank is the first its completions list,
// and a value taken out leaves the others in their order, through refills too.
TEST_F(Shoe, QueriesShareOneOrderThatTakingAValueKeeps) {
  CardValueManager shoe;
  // Sixty values are taken although the first pack has 52, so at least one refill happens on the
  // way. Even rounds take the first value of the rank, odd rounds a random one from anywhere in
  // the shoe.
  for (int round = 0; round < 60; ++round) {
    const R rank = static_cast<R>(1 + round % 13);
    const auto first = shoe.GetCardValue(rank);
    ASSERT_TRUE(first);
    const auto completions = shoe.GetModels(CardValueModel(S::NONE, rank));
    ASSERT_FALSE(completions.empty());
    EXPECT_EQ(completions.front(), first);
    const auto taken = round % 2 == 0 ? first : shoe.GetRandomCardValue();
    // Copied only after the lookups, since they may open a pack. From here to the comparison the
    // removal is the one thing that changes the shoe.
    std::vector<CardValuePtr> expected = shoe.gameDeck();
    expected.erase(std::find(expected.begin(), expected.end(), taken));
    shoe.UseCardValue(taken);
    EXPECT_EQ(shoe.gameDeck(), expected);
  }
}

TEST_F(Shoe, RefillsWhenARankRunsOut) {
  CardValueManager shoe;
  for (int i = 0; i < 4; ++i) {
    const auto jack = shoe.GetCardValue(R::JACK);
    ASSERT_EQ(jack->rank, R::JACK);
    shoe.UseCardValue(jack);
  }
  EXPECT_EQ(shoe.gameDeck().size(), 48u);
  // Counting never opens a pack: it reports 0 and leaves the refill to the lookup that follows.
  EXPECT_EQ(shoe.GetAmountAvailableCardValues(R::JACK), 0);
  const auto next = shoe.GetCardValue(R::JACK);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->rank, R::JACK);
  // A refill adds a whole pack, not just the rank that ran out: 48 + 52 = 100. The jacks are back
  // at 4, while the twos, untouched so far, stand at 8.
  EXPECT_EQ(shoe.gameDeck().size(), 100u);
  EXPECT_EQ(shoe.GetAmountAvailableCardValues(R::JACK), 4);
  EXPECT_EQ(shoe.GetAmountAvailableCardValues(R::TWO), 8);
}

// Taking a rank's value leaves the shoe, its order, its count of changes and the generator as a
// lookup of the rank and the removal of the value found would, refills included.
TEST_F(Shoe, TakingARankIsLookingItUpAndUsingIt) {
  using Values = std::vector<std::pair<int, int>>;
  const auto order = [](const CardValueManager& m) {
    Values o;
    for (const auto& v : m.gameDeck()) o.push_back({static_cast<int>(v->suit), static_cast<int>(v->rank)});
    return o;
  };
  // What one run leaves behind, in a form that can be compared between two shoes: suits and ranks
  // instead of pointers, which would differ.
  struct Outcome {
    Values given;
    Values shoe;
    uint64_t changes = 0;
    int32_t nextDraw = 0;
  };
  // Seven of each rank but one: the second pack is opened on the way.
  const auto play = [&](const std::function<CardValuePtr(CardValueManager&, R)>& take) {
    Platform::Random::InitState(77);
    CardValueManager shoe;
    Outcome out;
    for (int round = 0; round < 7; ++round)
      for (int r = 1; r <= 13; ++r) {
        // The sixes are left out, so 7 * 12 = 84 values are taken. The fifth request for a rank
        // finds its four gone and opens the second pack, which then lasts to the end: 104 - 84 =
        // 20 values remain, eight of them sixes.
        if (r == static_cast<int>(R::SIX)) continue;
        const CardValuePtr v = take(shoe, static_cast<R>(r));
        if (v) out.given.push_back({static_cast<int>(v->suit), static_cast<int>(v->rank)});
      }
    out.shoe = order(shoe);
    out.changes = shoe.Changes();
    // Drawn after the run to show that both ways used the generator equally; one extra shuffle or
    // draw would shift this number.
    out.nextDraw = Platform::Random::Range(0, 1 << 30);
    return out;
  };
  const Outcome taken = play([](CardValueManager& shoe, R rank) { return shoe.TakeCardValue(rank); });
  const Outcome looked = play([](CardValueManager& shoe, R rank) {
    CardValuePtr v = shoe.GetCardValue(rank);
    shoe.UseCardValue(v);
    return v;
  });
  EXPECT_EQ(taken.given.size(), 7u * 12u);
  EXPECT_GT(taken.shoe.size() + taken.given.size(), 52u);  // a second pack was opened
  EXPECT_EQ(taken.given, looked.given);
  EXPECT_EQ(taken.shoe, looked.shoe);
  EXPECT_EQ(taken.changes, looked.changes);
  EXPECT_EQ(taken.nextDraw, looked.nextDraw);

  // Capturing starts before the request, so that its error is counted. A rank no pack holds gives
  // null and one error, and opens no pack.
  Platform::LogCapture log;
  CardValueManager shoe;
  EXPECT_EQ(shoe.TakeCardValue(R::NONE), nullptr);
  EXPECT_EQ(shoe.gameDeck().size(), 52u);
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
}

TEST_F(Shoe, RemovesByIdentityOnly) {
  CardValueManager shoe;
  // Equal in suit and rank to a value in the shoe but a separate object, so using it removes
  // nothing.
  const auto equalButForeign = std::make_shared<CardValueModel>(S::CLUBS, R::SEVEN);
  shoe.UseCardValue(equalButForeign);
  EXPECT_EQ(shoe.gameDeck().size(), 52u);
  shoe.UseCardValue(nullptr);
  EXPECT_EQ(shoe.gameDeck().size(), 52u);
  const auto own = shoe.GetCardValue(CardValueModel(S::CLUBS, R::SEVEN));
  shoe.UseCardValue(own);
  EXPECT_EQ(shoe.gameDeck().size(), 51u);
  shoe.UseCardValue(own);  // already gone
  EXPECT_EQ(shoe.gameDeck().size(), 51u);
  for (const auto& v : shoe.gameDeck()) EXPECT_FALSE(v->suit == S::CLUBS && v->rank == R::SEVEN);
}

TEST_F(Shoe, AbsentValueCompletesTheMissingPart) {
  CardValueManager shoe;
  for (int i = 0; i < 30; ++i) {
    const auto byRank = shoe.GetAbsentValue(CardValueModel(S::NONE, R::QUEEN));
    ASSERT_TRUE(byRank);
    EXPECT_EQ(byRank->rank, R::QUEEN);
    const auto bySuit = shoe.GetAbsentValue(CardValueModel(S::DIAMONDS, R::NONE));
    ASSERT_TRUE(bySuit);
    EXPECT_EQ(bySuit->suit, S::DIAMONDS);
  }
  // Completing a value takes nothing out: after sixty requests all 13 diamonds and 4 queens are
  // still there.
  EXPECT_EQ(shoe.GetModels(CardValueModel(S::DIAMONDS, R::NONE)).size(), 13u);
  EXPECT_EQ(shoe.GetModels(CardValueModel(S::NONE, R::QUEEN)).size(), 4u);
}

TEST_F(Shoe, AbsentValueRefillsWhenNoCandidateIsLeft) {
  CardValueManager shoe;
  // The count must be read before each lookup. A lookup with no queen left would open a new pack,
  // and the loop would never reach 0.
  while (const auto q = shoe.GetAmountAvailableCardValues(R::QUEEN)) {
    (void)q;
    shoe.UseCardValue(shoe.GetCardValue(R::QUEEN));
  }
  const auto v = shoe.GetAbsentValue(CardValueModel(S::NONE, R::QUEEN));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->rank, R::QUEEN);
  EXPECT_EQ(shoe.gameDeck().size(), 100u);
}

TEST_F(Shoe, RequestsNoPackCanServeEndWithoutLooping) {
  Platform::LogCapture log;
  CardValueManager shoe;
  EXPECT_EQ(shoe.GetCardValue(R::NONE), nullptr);
  EXPECT_EQ(shoe.GetCardValue(S::NONE), nullptr);
  // Two ways to have nothing to complete: both parts missing, or neither. The exact lookup further
  // down is the reverse case, as it needs both parts. Each refusal logs one error, which gives the
  // five counted at the end.
  EXPECT_EQ(shoe.GetAbsentValue(CardValueModel(S::NONE, R::NONE)), nullptr);
  EXPECT_EQ(shoe.GetAbsentValue(CardValueModel(S::HEARTS, R::TWO)), nullptr);
  EXPECT_EQ(shoe.GetCardValue(CardValueModel(S::HEARTS, R::NONE)), nullptr);
  EXPECT_EQ(shoe.gameDeck().size(), 52u);  // no pack was added for them
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 5u);
}

TEST_F(Shoe, RandomValueAndEmptyShoe) {
  CardValueManager shoe;
  std::map<int, int> ranks;
  // Ten draws for each value of the pack make a missing rank very unlikely, and the fixed seed
  // makes the outcome the same on every run.
  for (int i = 0; i < 520; ++i) ranks[static_cast<int>(shoe.GetRandomCardValue()->rank)]++;
  EXPECT_EQ(ranks.size(), 13u);
  shoe.Destroy();
  EXPECT_TRUE(shoe.gameDeck().empty());
  EXPECT_TRUE(shoe.GetRandomCardValue());  // refills first
  EXPECT_EQ(shoe.gameDeck().size(), 52u);
}

TEST(CardValueModel, ColourFollowsSuit) {
  EXPECT_EQ(CardValueModel(S::SPADES, R::ACE).color, CARD_COLOR::BLACK);
  EXPECT_EQ(CardValueModel(S::CLUBS).color, CARD_COLOR::BLACK);
  EXPECT_EQ(CardValueModel(S::HEARTS).color, CARD_COLOR::RED);
  EXPECT_EQ(CardValueModel(S::DIAMONDS).color, CARD_COLOR::RED);
  EXPECT_EQ(CardValueModel(S::NONE, R::KING).color, CARD_COLOR::NONE);

  CardValueModel v(S::HEARTS, R::TWO);
  // Suit and colour are plain fields, so changing one leaves the other behind until
  // SetAccordingColor() is called.
  v.color = CARD_COLOR::BLACK;
  v.SetAccordingColor();
  EXPECT_EQ(v.color, CARD_COLOR::RED);
  v.suit = static_cast<S>(9);
  v.color = CARD_COLOR::BLACK;
  v.SetAccordingColor();
  EXPECT_EQ(v.color, CARD_COLOR::BLACK);  // a suit outside the four leaves it
}

TEST(CardValueModel, CloneIsFreshWithAnOrdinaryRule) {
  CardValueModel v(S::CLUBS, R::NONE);
  v.rule = OnlySuiteCardValueRule::Instance();
  // A wrong colour for clubs, set on purpose: the clone comes back black, so its colour is worked
  // out from the suit and not copied. The rule is not carried over either, so the clone of a value
  // with only a suit counts as lacking a rank until the rule is set again.
  v.color = CARD_COLOR::RED;
  const auto c = v.Clone();
  EXPECT_EQ(c->suit, S::CLUBS);
  EXPECT_EQ(c->color, CARD_COLOR::BLACK);
  EXPECT_FALSE(c->IsOnlySuitRule());
}

TEST(CardValueModel, Rules) {
  struct Case {
    S suit;
    R rank;
    bool onlySuit;
    bool needRank, needSuit, has;
  };
  // Under the ordinary rule a value asks for its missing part only when it has the other: with
  // neither it asks for nothing, yet it is not complete. Under the only-suit rule a rank is never
  // asked for and a suit is enough, whether or not a rank is there.
  const Case cases[] = {
      {S::NONE, R::NONE, false, false, false, false}, {S::HEARTS, R::NONE, false, true, false, false},
      {S::NONE, R::FIVE, false, false, true, false},  {S::HEARTS, R::FIVE, false, false, false, true},
      {S::NONE, R::NONE, true, false, true, false},   {S::HEARTS, R::NONE, true, false, false, true},
      {S::HEARTS, R::FIVE, true, false, false, true},
  };
  for (const auto& c : cases) {
    CardValueModel v(c.suit, c.rank);
    if (c.onlySuit) v.rule = OnlySuiteCardValueRule::Instance();
    SCOPED_TRACE(std::to_string(static_cast<int>(c.suit)) + "/" + std::to_string(static_cast<int>(c.rank)) +
                 (c.onlySuit ? " only-suit" : ""));
    EXPECT_EQ(v.NeededToAddRank(), c.needRank);
    EXPECT_EQ(v.NeededToAddSuit(), c.needSuit);
    EXPECT_EQ(v.HasValues(), c.has);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
