// What the tournament's views show, without a window: the strip's rows and the player's move, place
// badges and decorations, prizes by place, list rows, count-ups and their labels, the welcome timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "liveops/kits/leaderboards/TickLeaderboard.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "liveops/kits/tournaments/TournamentViewModels.h"

namespace Tillbrook::Game {
namespace {

// Builds a competitor; isUser is left at its default, and User below sets it on top of the same
// fields.
TournamentPlayerData Bot(int32_t id, int32_t place, int32_t points, std::string name) {
  TournamentPlayerData r;
  r.Id = id;
  r.place = place;
  r.points = points;
  r.name = std::move(name);
  return r;
}
TournamentPlayerData User(int32_t place, int32_t points) {
  TournamentPlayerData r = Bot(0, place, points, "Me");
  r.isUser = true;
  return r;
}

TEST(TournamentViewLabels, PointsAndTimerAndPrizes) {
  EXPECT_EQ(FormatTournamentPoints(1234567), "1,234,567");
  EXPECT_EQ(FormatTournamentPoints(999), "999");
  EXPECT_EQ(FormatTournamentPoints(1000), "1,000");
  EXPECT_EQ(FormatTournamentPoints(0), "0");
  // 5 x 3600 seconds are the 05h, and the 59 seconds left over are dropped, not rounded up. Fifty
  // minutes therefore read 0d 00h: the label has no smaller unit than the hour. Hours take two
  // digits, days as many as they need.
  EXPECT_EQ(TournamentWelcomeTimerText(86400 + 5 * 3600 + 59), "1d 05h");
  EXPECT_EQ(TournamentWelcomeTimerText(50 * 60), "0d 00h");
  EXPECT_EQ(TournamentWelcomeTimerText(12 * 86400 + 23 * 3600), "12d 23h");
  // Both ends of each range are tested, 4 and 10, 11 and 25, with 0 and 26 just outside, where an
  // off-by-one in the limits would show.
  struct Case {
    int32_t place;
    TournamentPrizeImage image;
  } cases[] = {
      {0, TournamentPrizeImage::None},        {1, TournamentPrizeImage::Place1},      {2, TournamentPrizeImage::Place2},
      {3, TournamentPrizeImage::Place3},      {4, TournamentPrizeImage::Place4_10},   {10, TournamentPrizeImage::Place4_10},
      {11, TournamentPrizeImage::Place11_25}, {25, TournamentPrizeImage::Place11_25}, {26, TournamentPrizeImage::None}};
  for (const auto& c : cases) EXPECT_EQ(PrizeImageForPlace(c.place), c.image) << c.place;
}

TEST(TournamentViewPlaces, MedalsForTheTopPlacesNumbersBeyond) {
  LeaderboardPlaceModel badge;
  badge.SetPlace(2);
  EXPECT_EQ(badge.shownMedal, 2);
  EXPECT_EQ(badge.text, "");
  // The same badge goes from a medal to a number, so the medal must be taken away (0) as the text
  // comes in; before, the text was empty while the medal showed.
  badge.SetPlace(4);
  EXPECT_EQ(badge.shownMedal, 0);
  EXPECT_EQ(badge.text, "4");
  badge.SetPlace(0);  // no place yet: unchanged
  EXPECT_EQ(badge.text, "4");
  LeaderboardPlaceModel screen;
  // With this flag a top place shows its number beside the medal instead of the medal alone.
  screen.numberAlways = true;
  screen.SetPlace(1);
  EXPECT_EQ(screen.shownMedal, 1);
  EXPECT_EQ(screen.text, "1");
}

TEST(TournamentViewPlaces, OneDecorationSetShowsAndPlacesBeyondUseTheLast) {
  // Four sets have the indices 0 to 3, and place n uses set n - 1. Place 9 would be index 8 and is
  // held at 3, the last one.
  ScreenPlaceDecorations sets(4);
  sets.SetPlace(2, 0);
  EXPECT_EQ(sets.Current(), 1);
  EXPECT_TRUE(sets.Shown(1));
  sets.SetPlace(2, 2);  // the same place twice keeps its set
  EXPECT_EQ(sets.Current(), 1);
  EXPECT_TRUE(sets.Shown(1));
  sets.SetPlace(9, 2);
  EXPECT_EQ(sets.Current(), 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sets.Shown(i), i == 3) << i;
  // Coming back from beyond the sets to place 1 must also hide the last set, so each index is
  // checked and not just the current one.
  sets.SetPlace(1, 9);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sets.Shown(i), i == 0) << i;
}

TEST(TournamentViewRows, PlayerRowShowsThePlayerAndBoxesAndSpawnPointsClamp) {
  // The user's record carries an old name and picture on purpose: the row must take the ones
  // passed in. The competitor's row gets the same two arguments and must ignore them.
  TournamentPlayerData me = User(3, 40);
  me.name = "stale";
  me.avatar = "stale.png";
  const auto mine = MakeLeaderboardItem(me, "Jo", "jo.png", true, 2);
  EXPECT_TRUE(mine.IsPlayer);
  EXPECT_EQ(mine.Name, "Jo");
  EXPECT_EQ(mine.Avatar, "jo.png");
  const auto theirs = MakeLeaderboardItem(Bot(4, 1, 90, "Ada"), "Jo", "jo.png", false, 0);
  EXPECT_EQ(theirs.Name, "Ada");
  EXPECT_EQ(theirs.Place, 1);
  EXPECT_EQ(theirs.Points, 90);
  // Place 0 gives -1, meaning no box, so the result has to be checked before it is used as an
  // index. Place 4 of three boxes uses the last, index 2.
  EXPECT_EQ(RewardBoxSpriteIndex(0, 3), -1);
  EXPECT_EQ(RewardBoxSpriteIndex(4, 3), 2);
  EXPECT_EQ(RewardBoxSpriteIndex(1, 3), 0);
  EXPECT_EQ(SpawnPointIndex(5, 3), 2);
  EXPECT_EQ(SpawnPointIndex(1, 3), 0);
}

TEST(TournamentViewRows, OnlyTheRowsInTheViewportAreShown) {
  struct Case {
    float offset;
    int32_t rows;
    int32_t first, last;
  } cases[] = {{0, 30, 0, 7}, {130, 30, 1, 9}, {3000, 30, 22, 29}, {0, 100, 0, 7}, {9000, 100, 75, 82}, {0, 3, 0, 2}};
  for (const auto& c : cases) {
    const auto [first, last] = VisibleRows(c.offset, 960, 120, c.rows);
    EXPECT_EQ(first, c.first) << c.offset << " " << c.rows;
    EXPECT_EQ(last, c.last) << c.offset << " " << c.rows;
  }
}

TEST(TournamentViewCounts, CountUpEndsOnTheFinalValueEvenWhenStopped) {
  PointsCountUp count(100, 1500);
  EXPECT_EQ(count.Value(), 100);
  // Half of the way: 100 + 1400 x 0.5 = 800. Stop then jumps to 1500 instead of freezing at 800,
  // so a count cut short never leaves a wrong total on the screen.
  EXPECT_EQ(count.Advance(0.5f), 800);
  count.Stop();
  EXPECT_TRUE(count.Done());
  EXPECT_EQ(count.Text(), "1,500");
  PointsCountUp full(950, 1200);
  EXPECT_EQ(full.Advance(0), 950);
  EXPECT_EQ(full.Advance(1.0f), 1200);
  EXPECT_TRUE(full.Done());
  struct Case {
    int32_t change;
    float seconds;
  } cases[] = {{0, 0.1f}, {5, 0.1f}, {50, 0.5f}, {15, 0.15f}, {500, 1.2f}, {-50, 0.2f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(PointsCounterDuration(c.change), c.seconds) << c.change;
  // The time is shared among the flights, 1.0 / 10 = 0.1, but no interval exceeds the second
  // argument: 3.0 / 10 = 0.3 becomes 0.2.
  EXPECT_FLOAT_EQ(FlightRepeatInterval(1.0f, 0.2f, 10), 0.1f);
  EXPECT_FLOAT_EQ(FlightRepeatInterval(3.0f, 0.2f, 10), 0.2f);
}

TEST(TournamentStrip, ShowsScorersOrTheTenBestPlaced) {
  std::vector<TournamentPlayerData> bots;
  // Places run backwards, from 30 down to 1, and the five scorers hold places 30 to 26. The ten
  // best placed are thus all without points, and the result must be sorted, as the input is not.
  for (int i = 0; i < 30; ++i) bots.push_back(Bot(i + 1, 30 - i, i < 5 ? 10 : 0, "B" + std::to_string(i)));
  const auto shown = TournamentStripModel::CompetitorsToShow(bots);
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown.front().place, 1);
  EXPECT_EQ(shown.back().place, 10);
  for (auto& b : bots) b.points = 5;
  EXPECT_EQ(TournamentStripModel::CompetitorsToShow(bots).size(), 30u);
  EXPECT_TRUE(TournamentStripModel::CompetitorsToShow({}).empty());
  // Zed and Amy share place 2, and the name decides between them, so the order of equal players
  // does not depend on how they came in.
  std::vector<TournamentPlayerData> tie = {Bot(1, 2, 5, "Zed"), Bot(2, 1, 9, "Kim"), Bot(3, 2, 5, "Amy")};
  TournamentStripModel::SortPlayers(tie);
  EXPECT_EQ(tie[0].name, "Kim");
  EXPECT_EQ(tie[1].name, "Amy");
  EXPECT_EQ(tie[2].name, "Zed");
}

// The player won a round: from place 6 (shown last time) to place 3 among twelve scorers.
TEST(TournamentStrip, MoveFromTheLastShownPlaceToTheNewOne) {
  std::vector<TournamentPlayerData> bots;
  const int32_t pts[] = {100, 90, 80, 70, 60, 50, 40, 30, 20, 15, 12, 11};
  for (int i = 0; i < 12; ++i) bots.push_back(Bot(i + 1, 0, pts[i], "B" + std::to_string(i)));
  std::vector<TournamentPlayerData*> ptrs;
  TournamentPlayerData me = User(0, 85);
  // The pointers refer to elements of bots, so the vector must be complete by now; adding to it
  // later could move them. SetDensePlaces writes the places through these pointers, and 85 falls
  // between 90 and 80, which is place 3.
  for (auto& b : bots) ptrs.push_back(&b);
  ptrs.push_back(&me);
  SetDensePlaces(ptrs);
  ASSERT_EQ(me.place, 3);

  TournamentStripModel strip;
  // Indices are places less one: the old place 6 is row 5, the new place 3 is row 2. The 55 points
  // shown before fit place 6, with five competitors above them. Twelve competitors and the player
  // make 13 rows.
  strip.Calculate(bots, me, 6, 55, true, true, SetDensePlaces);
  EXPECT_EQ(strip.NewIndex(), 2);
  EXPECT_EQ(strip.OldIndex(), 5);
  EXPECT_EQ(strip.PlayerIndex(), 2);
  EXPECT_EQ(strip.Rows().size(), 13u);
  EXPECT_EQ(strip.Rows()[2].points, 85);
  // The new index comes first, the old second. Moving up, both answers are the new index. Moving
  // down from 2 to 5, they lie beyond it, 7 for the slot and 6 for the landed plate, so the two
  // directions cannot share one formula.
  EXPECT_EQ(TournamentStripModel::NewSlotChild(2, 5), 2);
  EXPECT_EQ(TournamentStripModel::LandedChild(2, 5), 2);
  EXPECT_EQ(TournamentStripModel::LandedChild(5, 2), 6);
  EXPECT_EQ(TournamentStripModel::NewSlotChild(5, 2), 7);
  // Three places are passed, so there are three clicks, a third of the two seconds apart. Without
  // a move there are none.
  const auto clicks = TournamentStripModel::ClickTimes(2, 5, 2.0f);
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_FLOAT_EQ(clicks[1], 2.0f / 3);
  EXPECT_FLOAT_EQ(clicks[2], 4.0f / 3);
  EXPECT_TRUE(TournamentStripModel::ClickTimes(4, 4, 2.0f).empty());
  // Moved up: the places from the player's down light up one after another.
  const auto lit = strip.LitDelays();
  EXPECT_EQ(lit.begin()->first, 2);
  EXPECT_FLOAT_EQ(lit.begin()->second, 0.1f);
  EXPECT_EQ(lit.rbegin()->first, 11);  // place 12; the last row holds place 13
  EXPECT_EQ(TournamentStripModel::LitPlaces(5, 8, 9, 13), std::make_pair(3, 9));

  // Unchanged place: the rows only, no move.
  TournamentStripModel still;
  // Both indices are 0 when nothing moves, which is also the index of place 1, so the player's row
  // must be read from PlayerIndex, here 2.
  still.Calculate(bots, me, 3, 85, false, false);
  EXPECT_EQ(still.NewIndex(), 0);
  EXPECT_EQ(still.OldIndex(), 0);
  EXPECT_EQ(still.PlayerIndex(), 2);
}

TEST(TournamentStrip, PinnedPlateFollowsTheScroll) {
  // Content 13 plates of 240 wide, viewport 540: the plate at x 1500 (content's local frame).
  const float content = 13 * 240, plate = 240, viewport = 540;
  const float centred = TournamentStripModel::FocusX(viewport, 1500, content);
  // FocusX and PinAt measure from different origins, so half the content's width, 1560, is added.
  // Once the scroll is centred on the plate, the plate is in view and needs no pin.
  EXPECT_EQ(TournamentStripModel::PinAt(centred + content / 2, content, 1500, plate, viewport), TournamentStripModel::Pin::None);
  EXPECT_EQ(TournamentStripModel::PinAt(-2000, content, 1500, plate, viewport), TournamentStripModel::Pin::Left);
  EXPECT_EQ(TournamentStripModel::PinAt(3000, content, 1500, plate, viewport), TournamentStripModel::Pin::Right);
}

TEST(TournamentItems, FactoryKnowsItsTemplatesAndTheRowKind) {
  TournamentItemsFactory f;
  f.AddAsset("FlyingDicesPoints", "ui/a");
  // The same template is added twice and the later link replaces the earlier one, so the order of
  // registration matters.
  f.AddAsset("FlyingDicesPoints", "ui/b");
  EXPECT_EQ(f.Link("FlyingDicesPoints").value_or(""), "ui/b");
  EXPECT_FALSE(f.Link("Unknown").has_value());
  // EXPECT_STREQ compares the text; comparing the returned C strings directly would compare their
  // addresses. Place and points are equal in both rows, so isUser decides the template.
  EXPECT_STREQ(TournamentItemsFactory::RowTemplateFor(User(1, 1)), "TournamentPlayerView");
  EXPECT_STREQ(TournamentItemsFactory::RowTemplateFor(Bot(1, 1, 1, "x")), "TournamentOpponentView");
}

}  // namespace
}  // namespace Tillbrook::Game
