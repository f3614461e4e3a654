// The autoplay's stall watch: a game that moves on, one that stands still, and one that goes round
// a cycle of dialogs while nothing moves on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlay.h"

namespace Tillbrook::Game {
namespace {
using V = AutoPlayWatch::Verdict;

struct AutoPlayStep {
  std::string progress, dialog;
  double time;       // the game's clock
  double real = -1;  // real time; -1: as the game's clock
  bool adOnShow = false;
};

// The verdict at each step.
std::vector<V> Watch(const std::vector<AutoPlayStep>& steps, double stallSeconds = 30.0, int repeats = 3,
                     double adStallSeconds = 60.0) {
  AutoPlayWatch watch(stallSeconds, repeats, adStallSeconds);
  std::vector<V> out;
  for (const auto& s : steps)
    out.push_back(watch.Observe(s.progress, s.dialog, {s.time, s.real < 0 ? s.time : s.real}, s.adOnShow));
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
  std::vector<AutoPlayStep> steps;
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

TEST(AutoPlayWatch, AnAdOnShowCountsRealTimeNotFrames) {
  // Headless, an interstitial's few seconds of real time are minutes of the game's frames: while it
  // is on show, no game time counts; it ends (a change) and the game goes on.
  const auto v = Watch({{"round|7", "", 0, 0},
                        {"round|7", "", 1, 0.1, true},
                        {"round|7", "", 200, 3, true},
                        {"round|7", "", 400, 5.2, true},
                        {"round|7", "", 401, 5.3},
                        {"round|7", "", 425, 5.6},
                        {"map|7", "", 430, 6}});
  for (V verdict : v) EXPECT_EQ(verdict, V::Going);
  // After its end the game's clock counts again from the end, not from the last progress.
  const auto after =
      Watch({{"round|7", "", 0, 0}, {"round|7", "", 1, 0.1, true}, {"round|7", "", 400, 5, false}, {"round|7", "", 431, 5.5}});
  EXPECT_EQ(after.back(), V::Stalled);
}

TEST(AutoPlayWatch, AnAdThatNeverEndsStallsOnRealTime) {
  AutoPlayWatch watch(30.0, 3, 60.0);
  EXPECT_EQ(watch.Observe("round|7", "", {0, 0}, false), V::Going);
  EXPECT_EQ(watch.Observe("round|7", "", {10, 1}, true), V::Going);
  EXPECT_EQ(watch.Observe("round|7", "", {100000, 60.5}, true), V::Going) << "frames alone never stall it";
  EXPECT_EQ(watch.Observe("round|7", "", {100001, 61.5}, true), V::Stalled);
  EXPECT_TRUE(watch.stalledOnAd());
}

}  // namespace
}  // namespace Tillbrook::Game
