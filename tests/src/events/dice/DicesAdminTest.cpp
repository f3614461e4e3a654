// The developer pages over the tournaments and the dice board: a finish at a place chooses the row
// of that place among the competitors with points and the player, and a place no row holds stops
// nothing; the dice board's chosen throw is kept within the dice's totals and taken by one throw.
#ifdef TILLBROOK_DEV_TOOLS
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DicesWorld.h"
#include "events/dice/DicesAdminModule.h"
#include "liveops/kits/tournaments/TournamentAdminModule.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using DicesTest::World;

// Only the player's row passes isUser, and the checks below tell him apart by that flag and not by
// his name.
TournamentPlayerData Row(std::string name, int32_t place, int32_t points, bool isUser = false) {
  TournamentPlayerData row;
  row.name = std::move(name);
  row.place = place;
  row.points = points;
  row.isUser = isUser;
  return row;
}

struct PlaceCase {
  const char* what;
  std::vector<TournamentPlayerData> bots;
  TournamentPlayerData user;
  int32_t place;
  std::optional<std::string> row;  // the name of the row chosen, none when no row holds the place
  // Compared only when a row is expected, so the cases without one leave it at 0.
  int32_t points = 0;
};

TEST(TournamentPlaceFinish, ThePlaceIsTakenFromTheCompetitorsWithPointsAndThePlayer) {
  // Points decide before places do: Cid's row says place 3, but with 0 points it is left out and
  // place 3 finds nothing. For equal places the order in the list does not matter: Zed comes first
  // there, yet Amy is chosen.
  const std::vector<PlaceCase> cases{
      {"the player's own place gives his own points", {Row("Ann", 2, 50)}, Row("You", 1, 80, true), 1, "You", 80},
      {"a competitor's place gives its points", {Row("Ann", 1, 90), Row("Bob", 3, 20)}, Row("You", 2, 40, true), 3, "Bob", 20},
      {"a competitor without points holds no place",
       {Row("Ann", 1, 90), Row("Cid", 3, 0)},
       Row("You", 2, 40, true),
       3,
       std::nullopt},
      {"a place past the board", {Row("Ann", 1, 90)}, Row("You", 2, 40, true), 30, std::nullopt},
      {"place 0 is no place", {Row("Ann", 1, 90)}, Row("You", 2, 40, true), 0, std::nullopt},
      {"equal places: the first by name", {Row("Zed", 1, 70), Row("Amy", 1, 70)}, Row("You", 3, 10, true), 1, "Amy", 70},
      {"the player's row among the competitors' is not taken twice",
       {Row("You", 1, 5, true), Row("Ann", 2, 4)},
       Row("You", 1, 5, true),
       1,
       "You",
       5},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TournamentLeaderboardManager::Data board;
    board.players = c.bots;
    board.userPlayer = c.user;
    const auto rows = RowsForPlaceFinish(board);
    // The board keeps the player apart from the competitors, and in the last case he is in both.
    // The merged rows must still hold him exactly once.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const TournamentPlayerData& r) { return r.isUser; }), 1);
    // The rows must already be in SortPlayers order, since that order settles which of two equal
    // places is found.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), SortPlayers));
    const TournamentPlayerData* row = RowAtPlace(rows, c.place);
    ASSERT_EQ(row != nullptr, c.row.has_value());
    // A case that expects no row ends here, because the checks below read through the pointer.
    if (!row) continue;
    EXPECT_EQ(row->name, *c.row);
    EXPECT_EQ(row->points, c.points);
  }
}

TEST(AdminPanelTournament, APlaceNoRowHoldsLeavesTheRunGoingAndAHeldPlaceFinishesItThere) {
  World w;
  auto event = w.Start();
  ASSERT_NE(event, nullptr);
  ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
  for (int i = 0; i < 4; ++i) World::Win(*event);
  int closed = 0;
  AdminPanelTournament page([&w] { return w.liveOps; }, [&closed] { ++closed; });
  const auto types = page.TournamentTypes();
  // The page selects by position in its own list of types, so the position is looked up and not
  // assumed.
  const auto dice = std::find(types.begin(), types.end(), "Dices");
  ASSERT_NE(dice, types.end());
  page.selected = static_cast<int32_t>(dice - types.begin());
  ASSERT_EQ(page.GetSelectedTournament(), event.get());

  // A place past the board, a zero, a word and an empty field are tried on the same running event,
  // so a refusal that changed anything would also show in the rounds after it.
  for (const char* place : {"999", "0", "two", ""}) {
    SCOPED_TRACE(place);
    page.playerPlaceInput = place;
    EXPECT_FALSE(page.ShowTournamentComplete());
    EXPECT_TRUE(event->IsCurrentMetaGameEventActive()) << "the run goes on";
    EXPECT_FALSE(w.Record().wasStopped);
    EXPECT_EQ(closed, 0) << "the panel stays open";
  }

  // The player's own place: he leaves with his own points.
  event->TickManager()->Refresh(w.Record().currentCollectedPoints, false);
  // The place is read after the refresh above, because the four wins have changed the points it
  // depends on.
  const int32_t place = event->GetLeaderboardData().userPlayer.place;
  ASSERT_GE(place, 1);
  page.playerPlaceInput = std::to_string(place);
  ASSERT_TRUE(page.ShowTournamentComplete());
  EXPECT_FALSE(event->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(w.Record().wasStopped);
  EXPECT_EQ(closed, 1);
  // The board is read again after the finish: the player must still hold the place that was typed
  // in, with the same points as his record.
  const auto after = RowsForPlaceFinish(event->GetLeaderboardData());
  const TournamentPlayerData* row = RowAtPlace(after, place);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isUser);
  EXPECT_EQ(w.Record().currentCollectedPoints, row->points);
  EXPECT_EQ(w.Record().currentCollectedPoints, 4 * 15) << "four won rounds";
}

TEST(AdminPanelTournament, PointsAndCurrencyAreStrictAndSavedAtOnce) {
  World w;
  auto event = w.Start();
  ASSERT_NE(event, nullptr);
  AdminPanelTournament page([&w] { return w.liveOps; }, nullptr);
  // This fills the input fields from the selected event's record, hence the "0" of a fresh run.
  page.TargetTournamentWasChanged();
  EXPECT_EQ(page.playerPointsInput, "0");
  // Taken after the start, so that writes made while setting up the event are not counted.
  const int before = w.writes;
  page.playerPointsInput = "12x";
  // "12x" is refused as a whole and not read as 12, so the record keeps its 0.
  EXPECT_FALSE(page.SetPlayerPoints());
  EXPECT_EQ(w.Record().currentCollectedPoints, 0);
  page.playerPointsInput = "120";
  ASSERT_TRUE(page.SetPlayerPoints());
  EXPECT_EQ(w.Record().currentCollectedPoints, 120);
  page.playerLevelPointsInput = "15";
  ASSERT_TRUE(page.SetPointsOnLevelComplete());
  // Level points are added while player points replace: 120 is set, then 15 more make 135.
  EXPECT_EQ(w.Record().currentCollectedPoints, 135);
  page.playerCurrencyInput = "40";
  ASSERT_TRUE(page.SetPlayerCurrency());
  EXPECT_EQ(w.Record().currentCollectedCurrency, 40);
  EXPECT_GT(w.writes, before) << "each change is written";
}

TEST(AdminPanelDices, TheChosenThrowIsKeptWithinTheDiceTotalsAndTakenByOneThrow) {
  struct Case {
    const char* text;
    bool applied;
    int32_t kept;
  };
  // Two dice total 2 to 12, so 1 and -3 are raised to 2 and 15 is lowered to 12. Text that is not
  // a number is not applied and leaves the 0 in place.
  for (const Case& c : std::vector<Case>{{"1", true, 2}, {"15", true, 12}, {"7", true, 7}, {"-3", true, 2}, {"six", false, 0}}) {
    SCOPED_TRACE(c.text);
    // The chosen total is static and outlives the page, so each case clears it first; otherwise
    // "six" would find the total left by an earlier case.
    AdminPanelDices::TestRollResult = 0;
    AdminPanelDices page(nullptr);
    page.rollResultValue = c.text;
    EXPECT_EQ(page.Apply(), c.applied);
    EXPECT_EQ(AdminPanelDices::TestRollResult, c.kept);
    if (c.applied) {
      EXPECT_EQ(page.rollResultValue, std::to_string(c.kept)) << "the field shows what is kept";
    }
    // Taking hands over the total and resets it to 0, the value that means no throw is chosen.
    EXPECT_EQ(AdminPanelDices::TakeTestRollResult(), c.kept);
    EXPECT_EQ(AdminPanelDices::TakeTestRollResult(), 0) << "one throw takes it";
  }
}

}  // namespace
}  // namespace Tillbrook::Game
#endif
