// The slot tournament's tables: which entry a draw picks (every entry with a weight can come, one
// without never does), what an empty table gives, the currency on cards with its rounding (halves
// to even), the coin base of a coin reward, and where the reels stop.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "events/slots/SlotMachine.h"
#include "events/slots/SlotsConfig.h"
#include "events/slots/SlotsGameManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

TEST(SlotsConfig, TheDrawPicksTheFirstEntryWhoseRunningSumPassesTheDrawnNumber) {
  struct Case {
    std::vector<int32_t> weights;
    std::vector<size_t> byR;  // the entry for r = 0, 1, ... W - 1
  };
  for (const Case& c : std::vector<Case>{
           {{1, 9}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // the first entry comes for one value of ten
           {{1}, {0}},
           {{2, 0, 1}, {0, 0, 2}},  // a weight of 0 never comes
           {{1, 1, 1}, {0, 1, 2}},  // equal weights, equal chances
       }) {
    for (size_t r = 0; r < c.byR.size(); ++r) EXPECT_EQ(WeightedIndexAt(c.weights, static_cast<int64_t>(r)), c.byR[r]) << r;
  }
  EXPECT_EQ(WeightedIndexAt({}, 0), std::nullopt) << "an empty table has nothing to give";
  EXPECT_EQ(WeightedIndexAt({0, 0}, 0), 0u) << "a table of no weight gives its first entry";
}

TEST(SlotsConfig, EveryWeightedOutcomeComesWithItsShareOverSeededDraws) {
  SlotsConfig config;
  config.slotsRewardItems = {{.weight = 1, .points = 1, .rewards = {}},
                             {.weight = 9, .points = 2, .rewards = {}},
                             {.weight = 0, .points = 3, .rewards = {}}};
  Platform::RandomGenerator random(5);
  std::map<int32_t, int> seen;
  constexpr int kDraws = 20'000;
  for (int i = 0; i < kDraws; ++i) ++seen[config.GetRandomSlotReward(&random).points];
  EXPECT_NEAR(seen[1], kDraws / 10, kDraws / 100) << "weights 1 and 9: one in ten";
  EXPECT_NEAR(seen[2], kDraws * 9 / 10, kDraws / 100);
  EXPECT_EQ(seen[3], 0);
  // The developer panel's preset entry wins while it lies in the table.
  EXPECT_EQ(config.GetRandomSlotReward(&random, 2).points, 3);
  EXPECT_NE(config.GetRandomSlotReward(&random, 7).points, 0) << "an index past the table draws";
  SlotsConfig empty;
  EXPECT_EQ(empty.GetRandomSlotReward(&random).points, 0) << "an empty table pays nothing";
  EXPECT_FALSE(empty.GetCurrencyOnField(&random).has_value());
}

TEST(SlotsConfig, CardAmountsAreTheTablesTimesTheBetAndTheRewardMultiplierHalvesToEven) {
  struct Case {
    int32_t amount, bet;
    float multiplier;
    int32_t value;
  };
  for (const Case& c : std::vector<Case>{{10, 2, 1.5f, 30},
                                         {20, 2, 1.5f, 60},
                                         {30, 2, 1.5f, 90},
                                         {10, 1, 1.25f, 12},  // 12.5 to the even 12
                                         {14, 1, 1.25f, 18},  // 17.5 to the even 18
                                         {10, 1, 1.0f, 10},
                                         {0, 3, 2.0f, 0}})
    EXPECT_EQ(SlotsGameItemsManager::Value(c.amount, c.bet, c.multiplier), c.value) << c.amount << " x" << c.bet;
}

TEST(SlotsConfig, ACoinRewardPaysTheLevelPriceDownToThousandsAndAtLeastAThousand) {
  for (const auto& [price, base] :
       std::vector<std::pair<int32_t, int32_t>>{{2750, 2000}, {400, 1000}, {0, 1000}, {1000, 1000}, {9999, 9000}})
    EXPECT_EQ(SlotMachine::CoinBase(price), base) << price;
}

TEST(SlotsConfig, TheReelsStopOnTheRewardOrOnAPairForFiftyPointsOrOnThreeDifferentSymbols) {
  const std::vector<std::string> symbols{"coins", "freeUndo", "SlotsBucks", "seven"};
  Platform::RandomGenerator random(3);
  for (int i = 0; i < 50; ++i) {
    const auto win = SlotMachine::ChooseReelStops({.weight = 1, .points = 30, .rewards = {}},
                                                  RewardData{RewardTypes::coins, 1000, ""}, symbols, &random);
    EXPECT_EQ(win, (std::array<std::string, 3>{"coins", "coins", "coins"}));
    const auto pair = SlotMachine::ChooseReelStops({.weight = 1, .points = 50, .rewards = {}}, std::nullopt, symbols, &random);
    EXPECT_EQ(std::set<std::string>(pair.begin(), pair.end()).size(), 2u) << "fifty points show a pair";
    const auto three = SlotMachine::ChooseReelStops({.weight = 1, .points = 20, .rewards = {}}, std::nullopt, symbols, &random);
    EXPECT_EQ(std::set<std::string>(three.begin(), three.end()).size(), 3u) << "points only show three different symbols";
    for (const auto& s : three) EXPECT_NE(std::find(symbols.begin(), symbols.end(), s), symbols.end());
  }
}

}  // namespace
}  // namespace Tillbrook::Game
