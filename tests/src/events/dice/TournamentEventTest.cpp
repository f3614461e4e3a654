// The dice tournament over the live-ops module under both engines: the calendar starts a run, won
// rounds put points on the board and raise the player's place, the stop moves the league and keeps
// the result, and the place reward is granted once, also when the application starts again over
// the same records. The tournament record's own operations are checked beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DicesWorld.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

using DicesTest::World;

struct Cohorts {
  int32_t formula, formula2;
  bool timeEngine;
};
const std::vector<Cohorts> kCohorts{{0, 0, false}, {1, 1, false}, {2, 0, true}, {0, 3, true}};

TEST(DicesTournament, EachCohortRunsItsEngineAndWonRoundsRaiseThePlayersPointsAndPlace) {
  for (const Cohorts& c : kCohorts) {
    SCOPED_TRACE(std::to_string(c.formula) + "/" + std::to_string(c.formula2));
    World w(c.formula, c.formula2);
    const auto event = w.Start();
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
    EXPECT_EQ(event->UsesTimeEngine(), c.timeEngine);
    EXPECT_EQ(event->TickManager()->IsDummy(), c.timeEngine);
    EXPECT_EQ(event->TimeManagerOfBoard()->IsDummy(), !c.timeEngine);
    EXPECT_TRUE(w.Record().wasStarted);
    EXPECT_EQ(w.Record().allBots.size(), c.timeEngine ? 0u : 30u);
    EXPECT_EQ(w.Record().botsList.size(), c.timeEngine ? 30u : 0u);
    EXPECT_TRUE(event->IsValidLeaderboardTime());

    // A little later in the run, on the map: the board as the player first sees it.
    w.clock.Set(kInstallDay + World::kStart + 6 * kHour);
    event->RefreshEvent();
    const int32_t startPlace = event->PlayerPlace();
    EXPECT_GT(startPlace, 1);
    const auto before = event->GetLeaderboardData();
    EXPECT_EQ(before.OrderedPlayerList().size(), c.timeEngine ? 30u : 31u);

    int32_t lastPlace = startPlace;
    for (const int32_t points : {15, 30, 45, 60}) {
      World::Win(*event);
      EXPECT_EQ(w.Record().currentCollectedPoints, points);
      EXPECT_EQ(w.Record().pendingCollectedPoints, 0);
      EXPECT_LE(event->PlayerPlace(), lastPlace);
      EXPECT_EQ(w.Record().leaderboardPlace, event->PlayerPlace());
      lastPlace = event->PlayerPlace();
    }
    EXPECT_LT(lastPlace, startPlace) << "the wins passed competitors";
    EXPECT_EQ(w.Sent("tournamentGetPoints"), 4);
    if (c.timeEngine) {
      EXPECT_EQ(w.Record().tournamentPlayerData->points, 60);
      EXPECT_EQ(w.Record().currentTimePointsMap.size(), 4u);
    }
    // A lost round brings nothing.
    GameSessionModel lost(GameType::Regular, nullptr, nullptr);
    lost.ResultType = GameResultTypes::DEFEAT;
    event->OnEndGame(lost);
    EXPECT_EQ(w.Record().currentCollectedPoints, 60);
    // A throw on the board adds its points and ranks the player again at once, as the board asks
    // after each turn: the board it shows puts nobody with fewer points above him.
    event->AddPoints(70);
    event->RefreshOnlyPlayer();
    EXPECT_EQ(w.Record().leaderboardPlace, event->PlayerPlace());
    for (const TournamentPlayerData& row : event->GetLeaderboardData().OrderedPlayerList()) {
      if (!row.isUser && row.points < w.Record().currentCollectedPoints) {
        EXPECT_GT(row.place, event->PlayerPlace()) << row.name << " with " << row.points;
      }
    }
  }
}

TEST(DicesTournament, TheEndMovesTheLeagueKeepsTheResultAndPaysThePlaceOnceAcrossARestart) {
  for (const Cohorts& c : kCohorts) {
    SCOPED_TRACE(std::to_string(c.formula) + "/" + std::to_string(c.formula2));
    World w(c.formula, c.formula2);
    auto event = w.Start();
    ASSERT_NE(event, nullptr);
    for (int i = 0; i < 10; ++i) World::Win(*event);
    EXPECT_EQ(w.Record().currentCollectedPoints, 150);

    // The run's time is up: the per-second step stops it.
    w.clock.Set(kInstallDay + World::kEnd + kHour);
    w.liveOps->Tick();
    EXPECT_FALSE(event->IsCurrentMetaGameEventActive());
    EXPECT_TRUE(w.Record().wasStopped);
    EXPECT_TRUE(w.Record().tournamentRewardApplied);
    const int32_t place = w.Record().leaderboardPlace;
    EXPECT_GE(place, 1);
    EXPECT_EQ(w.Record().tournamentIndex, 1) << "the result is kept as the previous leaderboard";
    EXPECT_EQ(w.Record().previousLbData.Points, 150);
    EXPECT_EQ(w.Sent("tournamentResults"), 1) << "the do-nothing engine reports nothing";
    ASSERT_EQ(w.Sent("tournamentGetReward"), 1);
    const auto reward =
        std::find_if(w.sent.begin(), w.sent.end(), [](const auto& e) { return e.name() == "tournamentGetReward"; });
    EXPECT_EQ(std::get<int64_t>(*reward->Find("value")), 100 * (31 - place)) << "the pack of the final place";
    EXPECT_EQ(w.profile->LeagueData->currentLeague, LeagueType::Bronze) << "within the prize places with points: one league up";
    const auto league = std::find_if(w.sent.begin(), w.sent.end(), [](const auto& e) { return e.name() == "leagueChanged"; });
    ASSERT_NE(league, w.sent.end());
    EXPECT_EQ(std::get<int64_t>(*league->Find("place")), c.timeEngine ? 0 : place)
        << "the time engine's stop passes the do-nothing side's place";

    // The application starts again over the same records: nothing is paid twice.
    event.reset();
    w.sent.clear();
    event = w.Start();
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(event->TryApplyPlaceReward());
    EXPECT_EQ(w.Sent("tournamentGetReward"), 0);
    EXPECT_EQ(w.Record().tournamentIndex, 1);
  }
}

TEST(TournamentRecord, ItsOperationsKeepScoreSessionAndPendingValues) {
  DicesUserData r;
  r.currentSessionStats = TournamentSessionStatistics{};
  r.AddPoints(50);
  r.SetPoints(30);
  EXPECT_EQ(r.currentCollectedPoints, 30);
  EXPECT_EQ(r.currentSessionStats->sessionPoints, 30) << "a lower score lowers the session's points by the difference";
  r.AddPointsFromGame(12);
  r.AddCurrencyFromGame(4);
  r.ApplyPendingCurrency();
  EXPECT_EQ(r.currentCollectedCurrency, 4);
  EXPECT_EQ(r.currentSessionStats->sessionCurrency, 4);
  r.ResetData();
  EXPECT_EQ(r.currentCollectedPoints, 0);
  EXPECT_EQ(r.pendingCollectedPoints, 12) << "a round interrupted before the reset keeps its points waiting";
  r.ApplyPendingPoints();
  EXPECT_EQ(r.currentCollectedPoints, 12);
  r.ApplyPendingPoints();
  EXPECT_EQ(r.currentCollectedPoints, 12) << "nothing pending changes nothing";

  r.ChangeLeaderboardPosition(4);
  EXPECT_FALSE(r.CheckShownActualLeaderboardPosition());
  r.OnShowInLeaderboard();
  EXPECT_TRUE(r.CheckShownActualLeaderboardPosition());
  r.AddPoints(1);
  EXPECT_FALSE(r.CheckShownActualLeaderboardPosition());
  EXPECT_TRUE(r.IsFirstTick());
  r.wasStarted = true;
  EXPECT_TRUE(r.HasPendingRewards());
  r.tournamentRewardApplied = true;
  EXPECT_FALSE(r.HasPendingRewards());

  TournamentConfig config;
  config._placeRewards = {RewardPack{1, 0, {RewardData{RewardTypes::coins, 9, ""}}}, RewardPack{3, 0, {}}};
  EXPECT_EQ(config.GetRewardsByPlace(1).size(), 1u);
  EXPECT_TRUE(config.GetRewardsByPlace(2).empty()) << "a pack's id must equal the place";
  TournamentMultipliers m;
  m.multipliers = {Multiplier{{1, 2, 3}, 6}};
  EXPECT_EQ(m.GetSum(1), 6);
  EXPECT_EQ(m.GetSum(0), 0);
  EXPECT_EQ(m.GetSum(2), 0);
  EXPECT_EQ(m.GetNumberCardsPerLevel(1), 3);
  EXPECT_EQ(m.GetNumberCardsPerLevel(5), 0);
  EXPECT_TRUE(m.GetValuesForMultiplier(-1).empty());
}

}  // namespace
}  // namespace Tillbrook::Game
