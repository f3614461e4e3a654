// The rules the gem hunt's leaderboard dialog plays: the steps of the stage track and the rows the
// list shows.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "events/gemhunt/GemHuntDialogs.h"

namespace Tillbrook::Game {
namespace {

// The second number of a pack is the running total at which its stage ends, not the stage's own
// length. The totals 10, 30 and 60 make stages of 10, 20 and 30 points, and the fill fractions
// below divide by those lengths.
std::vector<RewardPack> Stages() {
  return {{1, 10, {RewardData{RewardTypes::coins, 100, ""}}},
          {2, 30, {RewardData{RewardTypes::coins, 200, ""}}},
          {3, 60, {RewardData{RewardTypes::coins, 300, ""}}}};
}

TEST(GemHuntLeaderboardRules, PendingGemsFillTheStagesOneAfterAnotherAndMoveEveryPointOnce) {
  struct Case {
    const char* what;
    int32_t current, pending;
    std::vector<GemHuntStageStep> steps;
  };
  // In the third case 5 of the first stage's 10 points are already there, so 5 finish it, 20
  // finish the second, and the last 5 fill 5/30 of the third. Stage 0 stands for points beyond the
  // last total.
  const std::vector<Case> cases = {
      {"nothing pending", 12, 0, {}},
      {"half the first stage", 0, 5, {{1, 0.5f, 5, false}}},
      {"two stages crossed, the third partly", 5, 30, {{1, 1, 5, true}, {2, 1, 20, true}, {3, 5.0f / 30, 5, false}}},
      {"a stage completed exactly ends the steps", 10, 20, {{2, 1, 20, true}}},
      {"past the last stage the rest moves without a bar", 60, 7, {{0, 1, 7, false}}},
      {"the last stage completed during the fill", 50, 20, {{3, 1, 10, true}, {0, 1, 10, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto steps = PlanGemHuntStageSteps(Stages(), c.current, c.pending);
    // A wrong count has to end the case here, since the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(steps.size(), c.steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(steps[i].stage, c.steps[i].stage);
      EXPECT_NEAR(steps[i].fillTo, c.steps[i].fillTo, 1e-5);
      EXPECT_EQ(steps[i].points, c.steps[i].points);
      EXPECT_EQ(steps[i].completes, c.steps[i].completes);
    }
    const int32_t moved =
        std::accumulate(steps.begin(), steps.end(), 0, [](int32_t sum, const GemHuntStageStep& s) { return sum + s.points; });
    EXPECT_EQ(moved, c.pending) << "every pending point moves, none twice";
  }
  EXPECT_TRUE(PlanGemHuntStageSteps({}, 0, 40).empty()) << "no track without stages";
}

TournamentPlayerData Row(int32_t place, int32_t points, const std::string& name, bool user = false) {
  TournamentPlayerData r;
  r.place = place;
  r.points = points;
  r.name = name;
  r.isUser = user;
  // The player's row has Id 0 and other rows use their place, so the ids stay distinct as long as
  // the places passed in differ.
  r.Id = user ? 0 : place;
  return r;
}

std::vector<std::string> Names(const std::vector<TournamentPlayerData>& rows) {
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.name);
  return names;
}

TEST(GemHuntLeaderboardRules, TheListShowsTenRowsOrAllWithPointsAndAlwaysThePlayer) {
  // Fewer than ten rows with points: the first ten by place (ties by name), then the player.
  std::vector<TournamentPlayerData> few;
  // Rows 1 to 3 get 99, 98 and 97 points, the rest 0. The letters run against the places, from 'n'
  // for row 1 down to 'a' for row 14, so a sort by name alone would turn the list round.
  for (int32_t i = 1; i <= 14; ++i)
    few.push_back(Row(i, i <= 3 ? 100 - i : 0, "bot" + std::string(1, static_cast<char>('a' + 14 - i))));
  // few[4] was made for place 5 and is named botj, while row 4 is botk. Once they share place 4,
  // botj has to come first although it stands later in the input.
  few[4].place = 4;  // ties with row 4: by name
  const TournamentPlayerData me = Row(20, 0, "me", true);
  const auto shown = GemHuntShownRows(few, me, 20, 0);
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_EQ(shown.back().name, "me");
  EXPECT_EQ(shown[3].place, 4);
  EXPECT_EQ(shown[4].place, 4);
  EXPECT_LT(shown[3].name, shown[4].name);

  // Ten or more with points: all of them, plus the player without points.
  std::vector<TournamentPlayerData> many;
  // Adding 100 keeps the numbers in the names at three digits, so their text order matches their
  // number order.
  for (int32_t i = 1; i <= 12; ++i) many.push_back(Row(i, 200 - i, "b" + std::to_string(100 + i)));
  EXPECT_EQ(GemHuntShownRows(many, me, 20, 0).size(), 13u);
  std::vector<TournamentPlayerData> withMe = many;
  withMe.push_back(Row(13, 150, "me", true));
  EXPECT_EQ(GemHuntShownRows(withMe, withMe.back(), 13, 150).size(), 13u) << "the player's row is not added twice";
}

TEST(GemHuntLeaderboardRules, AMovedPlayerFirstStandsAtTheOldPlaceWithTheOldPoints) {
  std::vector<TournamentPlayerData> board;
  // Place 3 is left free for the player: i = 2 keeps place 2, i = 3 becomes place 4 and i = 12
  // becomes place 13.
  for (int32_t i = 1; i <= 12; ++i) board.push_back(Row(i >= 3 ? i + 1 : i, 300 - 10 * i, "b" + std::to_string(100 + i)));
  const TournamentPlayerData me = Row(3, 290, "me", true);
  board.push_back(me);
  // The last two arguments are the place and points shown before. With 9 and 40, index 8 has to
  // hold the player although the board already says place 3.
  const auto moved = GemHuntShownRows(board, me, 9, 40);
  ASSERT_EQ(Names(moved).size(), board.size());
  EXPECT_TRUE(moved[8].isUser) << "the old place";
  EXPECT_EQ(moved[8].points, 40) << "with the old points";
  const auto still = GemHuntShownRows(board, me, 3, 290);
  EXPECT_TRUE(still[2].isUser) << "unmoved: at its place";
}

}  // namespace
}  // namespace Tillbrook::Game
