// The dice tournament in the game as `tillbrook` starts it, under each leaderboard engine: a new
// player's first rounds run without it; a player with an older player's progress, the clock moved
// into a run of the packaged calendar, meets thirty simulated competitors; rounds the bot wins raise
// his points and his place; at the run's end the place is paid once, the league moves one step, and
// a restart over the same data folder reads the paid run back without paying it again.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/AppManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/tournament/DicesTournamentEvent.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;

LiveOpsManager* Module() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<DicesTournamentEvent> Tournament() {
  LiveOpsManager* module = Module();
  return module ? std::dynamic_pointer_cast<DicesTournamentEvent>(module->ManagerOfType("Dices")) : nullptr;
}

// The packaged calendar's first dice run starting a week or more after the install.
const EventCalendarEntry* LaterDiceRun(const UserProfileData& profile) {
  const int64_t installDay = TimeTools::UtcDayStart(profile.InstallTime());
  auto calendar = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<EventsCalendarConfig>();
  if (!calendar) return nullptr;
  const EventCalendarEntry* run = nullptr;
  for (const auto& [id, entry] : calendar->map)
    if (entry.Type == LiveOpsEventType::Dices && entry.StartTimestamp > installDay + 7 * TimeTools::kMsPerDay &&
        (!run || entry.StartTimestamp < run->StartTimestamp))
      run = &entry;
  return run;
}

void MoveClockTo(TillbrookTest::ClockGuard& clock, int64_t ms) {
  clock.clock->shiftSeconds += (ms - TimeManager::Now()) / 1000 + 1;
}

// The place a score takes against the field as it stands now: dense places for the tick engine (equal
// scores share one), for the time engine one more than the competitors ahead (the player first among
// equals).
int32_t PlaceOf(int32_t score, DicesTournamentEvent& tournament) {
  const auto data = tournament.GetLeaderboardData();
  std::set<int32_t> ahead;
  int32_t count = 0;
  for (const auto& row : data.players)
    if (row.points > score) {
      ahead.insert(row.points);
      ++count;
    }
  return 1 + (tournament.UsesTimeEngine() ? count : static_cast<int32_t>(ahead.size()));
}

struct Engine {
  const char* name;
  int32_t formula;
  bool timeEngine;
};

class AssembledTournament : public ::testing::TestWithParam<Engine> {};

TEST_P(AssembledTournament, WonRoundsRaiseThePlayersPointsAndPlaceAndTheEndPaysThePlaceOnceAcrossARestart) {
  const Engine engine = GetParam();
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetCohorts(
      [engine](std::string_view test) { return test == TournamentEventManager::kFormulaCohort ? engine.formula : 0; });
  ASSERT_TRUE(game.Start(5));
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  ASSERT_NE(player.Round(), nullptr);
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());

  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr) << "the dice tournament registers itself with the live-ops module";
  EXPECT_FALSE(tournament->IsCurrentMetaGameEventActive()) << "a new player's first rounds run without it";
  EXPECT_EQ(tournament->UsesTimeEngine(), engine.timeEngine);

  // An older player's progress, and the clock in a later run of the packaged calendar.
  const auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterDiceRun(*profile);
  ASSERT_NE(run, nullptr);
  MoveClockTo(clock, run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour);
  Module()->Tick();
  ASSERT_TRUE(tournament->IsCurrentMetaGameEventActive());
  EXPECT_EQ(tournament->Model().currentEventId, run->ID);
  const DicesUserData& record = *profile->DicesUserData;
  EXPECT_TRUE(record.wasStarted);
  const size_t competitors = engine.timeEngine ? record.botsList.size() : record.allBots.size();
  EXPECT_EQ(competitors, 30u);
  for (const auto& row : engine.timeEngine ? record.botsList : std::vector<TournamentPlayerData>{})
    EXPECT_FALSE(row.name.empty());
  for (const auto& bot : record.allBots) EXPECT_FALSE(bot.playerData.name.empty());
  // The map's visit: the board as the player first sees it in the run.
  Module()->OnMapOpened();
  ASSERT_TRUE(game.AnswerStartDialogs());
  const int32_t firstPlace = tournament->PlayerPlace();
  EXPECT_GT(firstPlace, 1) << "with no points the player is behind the field";
  EXPECT_EQ(record.currentCollectedPoints, 0);

  // Rounds played by the bot; each win brings its points onto the board and, against the field as
  // it stands (the competitors move on between rounds), a better place than the score before it.
  int wins = 0, rounds = 0, passed = 0;
  int32_t points = 0;
  while (wins < 3 && rounds < 12) {
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds;
    const auto session = player.Round()->gameSessionModel();
    ASSERT_TRUE(game.PlayRoundToItsEnd()) << "round " << rounds;
    ++rounds;
    ASSERT_TRUE(game.AnswerStartDialogs()) << "round " << rounds;
    if (session->IsVictory()) {
      ++wins;
      EXPECT_EQ(record.currentCollectedPoints, points + 15) << "a win brings 15";
      const int32_t withWin = PlaceOf(record.currentCollectedPoints, *tournament);
      const int32_t without = PlaceOf(points, *tournament);
      EXPECT_EQ(tournament->PlayerPlace(), withWin) << "the board places the player by his score";
      EXPECT_LE(withWin, without);
      passed += withWin < without;
    } else {
      EXPECT_EQ(record.currentCollectedPoints, points) << "a lost round brings nothing";
    }
    points = record.currentCollectedPoints;
  }
  ASSERT_GE(wins, 1) << "the bot won none of " << rounds << " rounds";
  EXPECT_GE(passed, 1) << "the wins passed competitors";
  EXPECT_EQ(record.leaderboardPlace, tournament->PlayerPlace());
  EXPECT_EQ(game.StoredProfile()["DicesUserData"]["currentCollectedPoints"].get<int32_t>(), points);

  // The run's end: the place is paid once and the league moves.
  const int32_t coinsBefore = profile->Coins();
  MoveClockTo(clock, run->EndTimestamp + shift + 60 * TimeTools::kMsPerSecond);
  Module()->Tick();
  player.Step(5);
  EXPECT_FALSE(tournament->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(record.wasStopped);
  EXPECT_TRUE(record.tournamentRewardApplied);
  const int32_t finalPlace = record.leaderboardPlace;
  ASSERT_GE(finalPlace, 1);
  const auto rules = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<DicesTournamentConfig>();
  ASSERT_NE(rules, nullptr);
  int32_t configured = 0;
  for (const auto& r : rules->GetRewardsByPlace(finalPlace))
    if (r.RewardType == RewardTypes::coins) configured += r.Count;
  if (configured > 0)
    EXPECT_GT(profile->Coins(), coinsBefore) << "place " << finalPlace << " pays coins";
  else
    EXPECT_EQ(profile->Coins(), coinsBefore) << "place " << finalPlace << " pays nothing";
  const int32_t coinsPaid = profile->Coins();
  EXPECT_EQ(record.tournamentIndex, 1) << "the run is kept as the previous leaderboard";
  EXPECT_EQ(profile->LeagueData->currentLeague, finalPlace <= rules->lastPrizePlace ? LeagueType::Bronze : LeagueType::Wood);
  const nlohmann::json stored = game.StoredProfile();
  EXPECT_TRUE(stored["DicesUserData"]["tournamentRewardApplied"].get<bool>());
  EXPECT_EQ(stored["coins"].get<int32_t>(), coinsPaid) << "the reward and its flag in one stored profile";

  // A restart over the same data folder: the paid run is read back and nothing is paid again.
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  const auto again = game.Profile();
  EXPECT_EQ(again->Coins(), coinsPaid);
  EXPECT_TRUE(again->DicesUserData->tournamentRewardApplied);
  EXPECT_EQ(again->DicesUserData->leaderboardPlace, finalPlace);
  EXPECT_EQ(again->DicesUserData->currentCollectedPoints, points);
  EXPECT_EQ(again->LeagueData->currentLeague, profile->LeagueData->currentLeague);
  ASSERT_NE(Tournament(), nullptr);
  EXPECT_FALSE(Tournament()->IsCurrentMetaGameEventActive());
  EXPECT_FALSE(Tournament()->TryApplyPlaceReward());
}

INSTANTIATE_TEST_SUITE_P(Engines, AssembledTournament,
                         ::testing::Values(Engine{"TickEngine", 0, false}, Engine{"TimeEngine", 2, true}),
                         [](const ::testing::TestParamInfo<Engine>& info) { return std::string(info.param.name); });

}  // namespace
