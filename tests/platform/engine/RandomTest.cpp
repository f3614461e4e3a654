/*
 * Pins down the contract of the random generator, both as a separate object and through the global
 * Random functions. Sampling loops check the bounds of the integer and float ranges, and replay
 * checks show that the same seed or a restored state gives the same numbers again.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Random.h"

using namespace Platform;

TEST(RandomRanges, IntegerRangeExcludesTheMaximumAndEmptyRangesAnswerTheMinimum) {
  RandomGenerator g(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = g.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
  }
  // The possible results are 3, 4, 5 and 6, so a size of 4 means each of them came up.
  EXPECT_EQ(seen.size(), 4u);
  const struct { int min, max; } empty[] = {{5, 5}, {9, 2}, {-3, -3}};
  for (auto c : empty) EXPECT_EQ(g.Range(c.min, c.max), c.min);
  EXPECT_EQ(g.Range(INT32_MIN, INT32_MIN + 1), INT32_MIN);
  // The distance between these bounds is 4294967295, more than a signed int holds, so the range
  // has to be computed without signed overflow.
  const int wide = g.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomRanges, FloatRangeIncludesBothEnds) {
  RandomGenerator g(11);
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = g.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(g.Range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(g.Range(3.0f, 1.0f), 3.0f);
}

TEST(RandomRanges, ASeedReplaysTheSameSequence) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);

  // A feature's own generator does not disturb the global sequence.
  Random::InitState(42);
  RandomGenerator own(99);
  own.Range(0, 10);
  EXPECT_EQ(Random::Range(0, 1000), first[0]);

  // The state can be saved and restored.
  RandomGenerator g(5);
  auto st = g.GetState();
  const auto a = g.NextUInt();
  g.SetState(st);
  EXPECT_EQ(g.NextUInt(), a);
}
