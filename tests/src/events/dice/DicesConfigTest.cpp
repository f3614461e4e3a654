// The dice board's tables: the weighted draw with its long-standing bias, sub-lists, the ring's
// maths, where a throw lands, the lap prizes, and the checks a loaded configuration gets.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "events/dice/DicesConfig.h"
#include "liveops/kits/tournaments/WeightList.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

// Each value is the item's own position, so a drawn value doubles as an index. Shares relies on
// this when it counts, and the sub-list test when it picks the odd ones.
WeightIntList Ints(std::vector<int32_t> weights) {
  WeightIntList list;
  for (size_t i = 0; i < weights.size(); ++i) list.items.push_back({weights[i], static_cast<int32_t>(i)});
  return list;
}

// With a single item the draw has one possible outcome, which turns a random yes or no into a
// fixed one.
WeightBoolList Always(bool value) {
  WeightBoolList list;
  list.items.push_back({1, value});
  return list;
}

// Shares of each item over many seeded draws.
std::vector<double> Shares(const WeightIntList& list, int draws, uint32_t seed) {
  // The seed is fixed, so a case either passes on each run or fails on each run.
  Platform::RandomGenerator random(seed);
  std::vector<double> counts(list.items.size(), 0);
  // The drawn value is used directly as an index, so this holds only for lists built by Ints.
  // Other values could write outside counts.
  for (int i = 0; i < draws; ++i) counts[list.GetRandomValueByWeight(&random)] += 1;
  for (double& c : counts) c /= draws;
  return counts;
}

TEST(WeightList, DrawsTheBoardsBiasedSharesAndSkipsWeightlessItems) {
  struct Case {
    std::vector<int32_t> weights;
    std::vector<double> shares;
  };
  // The shares follow from numbers 1 to the weight total, with both ends at half chance. For {1,
  // 3} the numbers 1, 2, 3, 4 come up 1/6, 1/3, 1/3, 1/6. The first item owns only 1 and gets 1/6,
  // the second gets the other 5/6, where an even draw would give 1/4 and 3/4. Equal pairs such as
  // {2, 2} are symmetric, so the bias cancels there.
  const std::vector<Case> cases{
      {{1, 1, 1}, {0.25, 0.5, 0.25}},  // the ends of 1..3 come up half as often as the middle
      {{1, 3}, {1.0 / 6, 5.0 / 6}},
      {{1, 1}, {0.5, 0.5}},
      {{2, 2}, {0.5, 0.5}},
      {{0, 5, 0}, {0, 1, 0}},
      {{0, 0, 0}, {1, 0, 0}},  // nothing reaches the draw: the first item
      {{7}, {1}},
  };
  for (const Case& c : cases) {
    const auto shares = Shares(Ints(c.weights), 60'000, 5);
    for (size_t i = 0; i < shares.size(); ++i) {
      SCOPED_TRACE(testing::PrintToString(c.weights) + " item " + std::to_string(i));
      // Over 60,000 draws the standard error is at most about 0.002, so 0.01 leaves room for
      // chance. The bias moves {1, 1, 1} and {1, 3} by 0.08 or more, so an even draw would fail.
      EXPECT_NEAR(shares[i], c.shares[i], 0.01);
    }
  }
}

TEST(WeightList, SubListsKeepTheOrderAndLeaveTheirListWhole) {
  const WeightIntList list = Ints({3, 0, 2, 5, 1});
  const auto none = list.GetSubList([](const WeightIntValue&) { return false; });
  EXPECT_TRUE(none.empty());
  // Checked after a filter that rejects every item, when a filter that removed items in place
  // would have emptied the source.
  EXPECT_EQ(list.items.size(), 5u);
  const auto odd = list.GetSubList([](const WeightIntValue& v) { return v.value % 2 == 1; });
  // This filters the sub-list, not the first list. The odd values are 1 with weight 0 and 3 with
  // weight 5, so only 3 is left; the whole list would also give 0, 2 and 4.
  const auto again = odd.GetSubList([](const WeightIntValue& v) { return v.weight > 0; });
  ASSERT_EQ(odd.items.size(), 2u);
  EXPECT_EQ(odd.items[0].value, 1);
  EXPECT_EQ(odd.items[1].value, 3);
  ASSERT_EQ(again.items.size(), 1u);
  EXPECT_EQ(again.items[0].value, 3);
}

TEST(DicesConfig, TheRingWrapsAfterCell24AndACellIsALapFromItself) {
  struct Step {
    int32_t start, steps, cell;
  };
  // Cells count from 1, so the wrap must give 24 and never 0: 20 + 4 stays 24, while 18 + 7 = 25
  // becomes 1.
  for (const Step& s : std::vector<Step>{{24, 1, 1}, {18, 7, 1}, {20, 4, 24}, {1, 0, 1}, {13, 12, 1}})
    EXPECT_EQ(DicesConfig::GetCellIndexAfterSteps(s.start, s.steps), s.cell) << s.start << "+" << s.steps;
  struct Between {
    int32_t from, to, distance;
  };
  // The distance is counted forwards only: from 20 to 2 is 4 steps to cell 24 and 2 more, so 6.
  // From a cell to itself is a full lap of 24, not 0.
  for (const Between& b : std::vector<Between>{{20, 2, 6}, {5, 5, 24}, {1, 24, 23}, {24, 1, 1}})
    EXPECT_EQ(DicesConfig::GetValueBetweenCells(b.from, b.to), b.distance) << b.from << "->" << b.to;
}

DiceCellReward ConfigCell(int32_t index, DiceCellRewardType type, int32_t count = 10) {
  return DiceCellReward{index, type, {RewardData{RewardTypes::coins, count, ""}}};
}

// The pairs read type first, but a list item holds its weight first, so the two are swapped here.
WeightDiceCellRewardList Types(std::vector<std::pair<DiceCellRewardType, int32_t>> weights) {
  WeightDiceCellRewardList list;
  for (auto [type, weight] : weights) list.items.push_back({weight, type});
  return list;
}

TEST(DicesConfig, APrizeRollLandsOnTheFirstCellOfTheDrawnTypeInItsWindow) {
  struct Case {
    int32_t from;
    // Picks the window: 2 to 6 steps ahead when false, 7 to 12 when true.
    bool far;
    std::vector<DiceCellReward> cells;
    DiceCellRewardType weighted;
    int32_t moves;
  };
  // The nearest match in walking order wins, not the first one listed: from 20, cell 22 gives 2
  // moves although cell 2 stands before it in the table. From 18 the far window ends at 18 + 12 =
  // 30, which is cell 6, so the Jackpot on cell 12 is out of reach and the answer is 12 moves.
  const std::vector<Case> cases{
      // From 20 the near window wraps: 22 to 2; 22 comes before 2 in candidate order.
      {20,
       false,
       {ConfigCell(2, DiceCellRewardType::Coins), ConfigCell(22, DiceCellRewardType::Coins),
        ConfigCell(24, DiceCellRewardType::Points)},
       DiceCellRewardType::Coins,
       2},
      {20,
       false,
       {ConfigCell(2, DiceCellRewardType::Coins), ConfigCell(22, DiceCellRewardType::Coins),
        ConfigCell(24, DiceCellRewardType::Points)},
       DiceCellRewardType::Points,
       4},
      // From 18 the far window is 1 to 6 without a wrap in the comparison.
      {18,
       true,
       {ConfigCell(3, DiceCellRewardType::WC), ConfigCell(6, DiceCellRewardType::Jackpot),
        ConfigCell(12, DiceCellRewardType::Jackpot)},
       DiceCellRewardType::Jackpot,
       12},
      {1,
       true,
       {ConfigCell(8, DiceCellRewardType::Currency), ConfigCell(13, DiceCellRewardType::Currency)},
       DiceCellRewardType::Currency,
       7},
  };
  for (const Case& c : cases) {
    DicesConfig config;
    // Whether to roll for a prize and which window to use are both fixed, which leaves the reward
    // type as the only draw that could vary.
    config._prizeRollValues = Always(true);
    config._prizeRoll6PlusValues = Always(c.far);
    config._cellRewards = c.cells;
    // Every type weighs nothing but the one the case draws (a weightless type loses to it).
    config._diceCellRewardValues = Types({{DiceCellRewardType::Coins, 0},
                                          {DiceCellRewardType::Points, 0},
                                          {DiceCellRewardType::WC, 0},
                                          {DiceCellRewardType::Jackpot, 0},
                                          {DiceCellRewardType::Currency, 0},
                                          {c.weighted, 5}});
    // The wanted type is in the table twice, at weight 0 and at weight 5. The weightless entry
    // takes no share, so one outcome remains and all fifty rolls must agree.
    Platform::RandomGenerator random(3);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(config.GetDiceRollResult(c.from, &random), c.moves) << "from " << c.from;
  }
}

DicesConfig NonPrize(std::vector<DiceCellReward> cells) {
  DicesConfig config;
  config._prizeRollValues = Always(false);
  // Both sides of the totals get the same weight, so a roll without prize can reach low and high
  // totals alike.
  config._nonPrizeRoll6PlusValues.items = {{1, false}, {1, true}};
  for (int32_t v = 2; v <= 12; ++v) config._diceValues.items.push_back({1, v});
  config._cellRewards = std::move(cells);
  return config;
}

TEST(DicesConfig, ARollWithoutPrizeTakesTheOtherParityThanTheCellItStandsOn) {
  // Cell 3 pays, so the total is odd; cell 4 is plain, so it is even. Either way the walk ends on
  // an even cell (3 + 5 = 8, 4 + 6 = 10), and a ring of 24 keeps that parity across the wrap. The
  // paying cells here are odd, so none is hit.
  const DicesConfig config = NonPrize({ConfigCell(3, DiceCellRewardType::Coins), ConfigCell(5, DiceCellRewardType::Coins)});
  Platform::RandomGenerator random(11);
  // An entry exists only for a total that came up, so the map's size counts the distinct totals.
  std::map<int32_t, int> fromReward, fromPlain;
  for (int i = 0; i < 2'000; ++i) {
    ++fromReward[config.GetDiceRollResult(3, &random)];
    ++fromPlain[config.GetDiceRollResult(4, &random)];
  }
  for (auto [total, n] : fromReward) EXPECT_EQ(total % 2, 1) << total;
  for (auto [total, n] : fromPlain) EXPECT_EQ(total % 2, 0) << total;
  EXPECT_EQ(fromReward.size(), 5u) << "3, 5, 7, 9 and 11 all come up";
  EXPECT_EQ(fromPlain.size(), 6u) << "2 to 12 even all come up";
}

TEST(DicesConfig, AnEmptyPrizeWindowOrAMissingTableStillMovesTwoToTwelve) {
  // A prize roll from cell 1 with no reward cell ahead in either window.
  DicesConfig empty = NonPrize({ConfigCell(1, DiceCellRewardType::Coins)});
  // The prize roll is forced, but the only Coins cell is the one he stands on, a full lap away and
  // outside both windows. The roll falls back to one without prize, and cell 1 pays, so its total
  // is odd.
  empty._prizeRollValues = Always(true);
  empty._prizeRoll6PlusValues = Always(false);
  empty._diceCellRewardValues = Types({{DiceCellRewardType::Coins, 1}});
  // No table at all.
  DicesConfig bare;
  // Totals of one side only: the other side takes what the parity has.
  DicesConfig lopsided = NonPrize({});
  lopsided._diceValues.items = {{1, 4}};
  // The draw always asks for the high side, yet the only total is 4. Cell 5 is plain here, so the
  // total must be even, and 4 fits that even though its side is wrong.
  lopsided._nonPrizeRoll6PlusValues = Always(true);
  Platform::RandomGenerator random(2);
  for (int i = 0; i < 200; ++i) {
    const int32_t a = empty.GetDiceRollResult(1, &random);
    EXPECT_EQ(a % 2, 1) << "from a reward cell without a prize target the roll has no prize";
    EXPECT_EQ(bare.GetDiceRollResult(5, &random), bare.TutorialRollResult);
    EXPECT_EQ(lopsided.GetDiceRollResult(5, &random), 4);
  }
}

TEST(DicesConfig, LapPrizesAnswerTheirLapAndTheWayToTheNext) {
  DicesConfig config;
  config._roundPrizes = {{3, {RewardData{RewardTypes::coins, 300, ""}}}, {6, {RewardData{RewardTypes::coins, 600, ""}}}};
  struct Case {
    int32_t round;
    int32_t coins, answeredRound, counter, toNext;
  };
  // On lap 4 the last prize was on lap 3, so the counter is 4 - 3 = 1. The way to the next is the
  // whole gap, 6 - 3 = 3, not the 2 laps still to go. From the last prize on, the answered round
  // and counter are 0 and the way is 1, though lap 6 itself still pays its 600.
  for (const Case& c :
       std::vector<Case>{{4, 0, 4, 1, 3}, {6, 600, 0, 0, 1}, {3, 300, 3, 0, 3}, {1, 0, 1, 1, 3}, {9, 0, 0, 0, 1}}) {
    const DiceRoundRewards r = config.GetRoundRewards(c.round);
    SCOPED_TRACE("round " + std::to_string(c.round));
    // Laps without a prize answer an empty list, where front() would be undefined, so they are
    // read as 0 coins.
    EXPECT_EQ(r.rewards.empty() ? 0 : r.rewards.front().Count, c.coins);
    EXPECT_EQ(r.round, c.answeredRound);
    EXPECT_EQ(r.roundCounter, c.counter);
    EXPECT_EQ(r.roundsToNextPrize, c.toNext);
  }
}

TEST(DicesConfig, ALoadedTableLosesWhatNoThrowCanUse) {
  const nlohmann::ordered_json stored = {
      {"RollDicePrice", 0},
      {"betList", {1, 0, 3}},
      {"TutorialRollResult", 40},
      {"_diceValues",
       {{"items", {{{"weight", 1}, {"value", 1}}, {{"weight", -3}, {"value", 4}}, {{"weight", 2}, {"value", 13}}}}}},
      {"_cellRewards",
       {{{"cellIndex", 0}, {"cellRewardType", 1}, {"rewards", nlohmann::ordered_json::array()}},
        {{"cellIndex", 25}, {"cellRewardType", 1}, {"rewards", nlohmann::ordered_json::array()}},
        {{"cellIndex", 7}, {"cellRewardType", 8}, {"rewards", {{{"RewardType", 4}, {"Count", 50}, {"Key", ""}}}}}}},
  };
  DicesConfig config;
  ASSERT_TRUE(config.LoadFromJson(stored));
  // Compared with a fresh config rather than a number, so a changed default does not break the
  // test.
  EXPECT_EQ(config.RollDicePrice, DicesConfig().RollDicePrice);
  // One zero bet discards the whole stored list: the default comes back, not {1, 3}.
  EXPECT_EQ(config.betList, DicesConfig().betList);
  EXPECT_EQ(config.TutorialRollResult, DicesConfig().TutorialRollResult);
  ASSERT_EQ(config._diceValues.items.size(), 1u) << "totals 1 and 13 cannot be thrown";
  EXPECT_EQ(config._diceValues.items[0].value, 4);
  // A negative weight is raised to 0 and the item stays in the table, unlike the totals outside 2
  // to 12, which are removed.
  EXPECT_EQ(config._diceValues.items[0].weight, 0);
  ASSERT_EQ(config._cellRewards.size(), 1u);
  // The ring has cells 1 to 24, so the entries for 0 and 25 are dropped and the valid one after
  // them is kept.
  EXPECT_EQ(config._cellRewards[0].cellIndex, 7);
}

}  // namespace
}  // namespace Tillbrook::Game
