// The autoplay's stall watch: a game that moves on, one that stands still, and one that goes round
// a cycle of dialogs while nothing moves on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlay.h"

namespace Tillbrook::Game {
namespace {
using V = AutoPlayWatch::Verdict;

struct Step {
  std::string progress, dialog;
  double time;
};

// The verdict at each step.
std::vector<V> Watch(const std::vector<Step>& steps, double stallSeconds = 30.0, int repeats = 3) {
  AutoPlayWatch watch(stallSeconds, repeats);
  std::vector<V> out;
  for (const auto& s : steps) out.push_back(watch.Observe(s.progress, s.dialog, s.time));
  return out;
}

TEST(AutoPlayWatch, AnOfferThatFailsAndComesBackIsACycle) {
  // The paid wheel, the failure dialog over it, the paid wheel again...: no coins, no level.
  const auto v = Watch({{"map|100|22", "", 0},
                        {"map|100|22", "PaidWheel", 1},
                        {"map|100|22", "PurchaseFailed", 2},
                        {"map|100|22", "PaidWheel", 3},
                        {"map|100|22", "PurchaseFailed", 4},
                        {"map|100|22", "PaidWheel", 5}});
  EXPECT_EQ(v, (std::vector<V>{V::Going, V::Going, V::Going, V::Going, V::Going, V::Cycling}));
}

TEST(AutoPlayWatch, ProgressBetweenTheDialogsIsNoCycle) {
  // The same dialog after every round (each round changes the coins) never adds up.
  std::vector<Step> steps;
  for (int i = 0; i < 10; ++i) {
    steps.push_back({"map|" + std::to_string(100 + i), "WheelOfFortuneDialog", 2.0 * i});
    steps.push_back({"map|" + std::to_string(100 + i), "", 2.0 * i + 1});
  }
  for (V verdict : Watch(steps)) EXPECT_EQ(verdict, V::Going);
}

TEST(AutoPlayWatch, DialogsClosingToTheEmptyScreenAreNoCycle) {
  // Different dialogs one after another, each closed: the bare screen between them is no dialog.
  const auto v = Watch({{"map", "A", 0}, {"map", "", 1}, {"map", "B", 2}, {"map", "", 3}, {"map", "C", 4}, {"map", "", 5}});
  for (V verdict : v) EXPECT_EQ(verdict, V::Going);
}

TEST(AutoPlayWatch, NothingChangingForTooLongIsAStall) {
  const auto v = Watch({{"round|5", "", 0}, {"round|5", "", 29}, {"round|6", "", 40}, {"round|6", "", 70.5}}, 30.0);
  EXPECT_EQ(v, (std::vector<V>{V::Going, V::Going, V::Going, V::Stalled}));
  // A dialog changing is a change for the clock, though not progress.
  const auto w = Watch({{"map", "", 0}, {"map", "A", 25}, {"map", "", 50}, {"map", "", 79}}, 30.0, 5);
  for (V verdict : w) EXPECT_EQ(verdict, V::Going);
}

}  // namespace
}  // namespace Tillbrook::Game
