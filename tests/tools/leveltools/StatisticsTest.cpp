/*
 * Checks the bot statistics against results worked out by hand: order statistics over loose
 * values, the titled rows and joined text built from finished rounds, the text form of floats, and
 * win-rate intervals. Each test builds its own input, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "admin/bots/Statistics.h"

namespace Tillbrook::Game {
namespace {

TEST(StatPoint, MedianMinMaxAverageOfUnsortedValues) {
  struct Case {
    std::vector<float> values;
    float min, max, median, avg;
  };
  // An even count takes the mean of the two middle values: 9, 1, 8, 2 sorts to 1, 2, 8, 9, so the
  // median is (2 + 8) / 2 = 5. No values give 0 throughout.
  const Case cases[] = {
      {{}, 0, 0, 0, 0}, {{7}, 7, 7, 7, 7}, {{5, 1, 3}, 1, 5, 3, 3}, {{4, 2}, 2, 4, 3, 3}, {{9, 1, 8, 2}, 1, 9, 5, 5},
  };
  for (const Case& c : cases) {
    StatPoint p;
    for (float v : c.values) p.AddValue(v);
    EXPECT_EQ(p.GetMin(), c.min);
    EXPECT_EQ(p.GetMax(), c.max);
    EXPECT_EQ(p.GetMedian(), c.median);
    EXPECT_EQ(p.GetAVG(), c.avg);
    // A value added after a query is still placed in order.
    p.AddValue(-1);
    EXPECT_EQ(p.GetMin(), -1);
  }
}

ResultOfTestGame Round(bool won, int32_t turns, std::vector<float> chains) {
  ResultOfTestGame r;
  r.won = won;
  r.countOfTurns = turns;
  r.chains = chains;
  r.countOfChains = static_cast<int32_t>(chains.size());
  return r;
}

TEST(CalculatorOfResult, SixtyTwoRowsWithKeysThatSortAsText) {
  std::vector<ResultOfTestGame> results = {Round(true, 30, {3, 1, 4}), Round(false, 50, {2}), Round(true, 40, {5})};
  // Both flags sit on the one lost round, so it counts once in the "both" row and once in the
  // "either" row.
  results[1].haveWonAfterUsingAdditionalCards = true;
  results[1].haveWonAfterUsingWildCard = true;
  results[2].mechanic = 4;
  const CalculatorOfResult calc(results);
  const auto& rows = calc.GetResultAsMappedTitles();
  ASSERT_EQ(rows.size(), 62u);
  EXPECT_EQ(rows[0].first, "001. Механиика");
  EXPECT_EQ(rows[9].first, "010. MIN кол-во ходов до победы");
  EXPECT_EQ(rows[61].first, "062. AVG очков заработано в поражении");
  // Text order matches row order because the numbers are zero-padded; unpadded, "10." would sort
  // before "2.".
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].first, rows[i].first);
  // Takes the 1-based number shown in the title, hence the shift by one.
  const auto value = [&](size_t row) { return rows[row - 1].second; };
  EXPECT_EQ(value(1), 4);  // the last record's mechanic
  EXPECT_EQ(value(2), 3);
  EXPECT_EQ(value(3), 2);
  EXPECT_EQ(value(7), 1);  // both helpers
  EXPECT_EQ(value(8), 1);  // either helper
  // Two wins in three rounds, as a percentage.
  EXPECT_FLOAT_EQ(value(9), 200.0f / 3.0f);
  EXPECT_EQ(value(10), 30);  // fastest win
  EXPECT_EQ(value(11), 40);
  EXPECT_EQ(value(14), 50);  // turns to the one defeat
  EXPECT_EQ(value(24), 3);   // the median of the rounds' median chain lengths 3, 2, 5
  // The row is the values in order, the titles lead with the file column.
  EXPECT_EQ(calc.GetTitles().rfind("Файл уровня;001. Механиика;002. Попытки", 0), 0u);
  EXPECT_EQ(calc.GetResultInRow().rfind("4;3;2;0;1;1;1;1;66.66667;30;40;35;35;50", 0), 0u) << calc.GetResultInRow();
}

TEST(CalculatorOfResult, NoRoundsGiveARowOfZerosNotNaN) {
  const CalculatorOfResult calc({});
  EXPECT_EQ(calc.countOfTrying, 0.0f);
  const std::string row = calc.GetResultInRow();
  EXPECT_EQ(row.find("nan"), std::string::npos);
  // With no record to supply a mechanic the first column is -1, followed by zero tries and zero
  // wins.
  EXPECT_EQ(row.rfind("-1;0;0;", 0), 0u) << row;
}

TEST(FloatText, WritesTheShortestFloatFormWholeNumbersIncluded) {
  const auto shortest = [](float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
  };
  // Whole numbers take a quicker way below 10^5; past it the shortest form turns to an exponent.
  for (int32_t i = -100001; i <= 100001; ++i) ASSERT_EQ(FloatText(static_cast<float>(i)), shortest(static_cast<float>(i))) << i;
  // 3e9 and -1e10 are whole but do not fit in an int32_t, and 99999.5 is a fraction just under the
  // 10^5 limit.
  for (float v : {0.5f, -2.25f, 99999.5f, 1e5f, 1.2e5f, 1e6f, 3e9f, -1e10f, 1e-7f, 3.3333333f})
    EXPECT_EQ(FloatText(v), shortest(v)) << v;
  // Negative zero compares equal to zero, so only a look at the sign keeps the minus.
  EXPECT_EQ(FloatText(-0.0f), "-0");
  EXPECT_EQ(FloatText(0.0f), "0");
  EXPECT_EQ(FloatText(100000.0f), "1e+05");
  // NaN departs from std::to_chars, so it is checked against a literal.
  EXPECT_EQ(FloatText(std::nanf("")), "0");
}

TEST(WilsonInterval, KnownIntervals) {
  struct Case {
    int64_t wins, n;
    double low, high;
  };
  // 0 and 10 wins of 10 mirror each other: 1 - 0.2775 = 0.7225. No rounds leave the full range 0
  // to 1.
  const Case cases[] = {
      {0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {500, 1000, 0.4691, 0.5309}, {0, 0, 0, 1}};
  for (const Case& c : cases) {
    const auto [low, high] = WilsonInterval(c.wins, c.n);
    EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.n;
    EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.n;
  }
}

}  // namespace
}  // namespace Tillbrook::Game
