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
#include "events/tournament/TournamentViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "ui/framework/DialogsManager.h"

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

std::string Text(const Platform::Handle<Platform::TextLabel>& label) { return label.get() ? label->text() : std::string(); }

TournamentBadge* Badge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), TournamentBadgeContainer::kSlotName);
  return slot ? dynamic_cast<TournamentBadge*>(slot->Badge()) : nullptr;
}

TournamentLeaderboardDialog* OpenBoard() {
  auto* dialogs = AppManager::dialogsManager.get();
  auto* dialog = dynamic_cast<TournamentLeaderboardDialog*>(dialogs ? dialogs->GetCurrentDialog() : nullptr);
  return dialog && !dialog->IsAppearing() ? dialog : nullptr;
}

// What the leaderboard dialog showed of the player's row, and the number of rows it drew.
struct BoardSeen {
  bool shown = false, result = false;
  int32_t place = 0, rows = 0;
  std::string points;
};

// Waits for the leaderboard dialog, notes the player's row and closes it with its button.
BoardSeen ReadAndCloseBoard(AssembledGame& game, const std::string& picture) {
  BoardSeen seen;
  GamePlayer& player = game.player();
  if (!player.StepUntil([] { return OpenBoard() != nullptr; }, 60 * 5)) return seen;
  player.Step(30);  // the backdrop has faded in
  if (!picture.empty()) game.SaveWindow(picture);
  TournamentLeaderboardDialog* dialog = OpenBoard();
  if (!dialog) return seen;
  seen.shown = true;
  seen.result = dialog->data().result;
  seen.rows = static_cast<int32_t>(dialog->ShownRows().size());
  for (const auto& row : dialog->ShownRows())
    if (row.isPlayer) {
      seen.place = row.place;
      seen.points = row.points;
    }
  if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) player.TapButton(*button);
  player.StepUntil([] { return OpenBoard() == nullptr; }, 60 * 5);
  return seen;
}

// A tap on the map's tournament badge (once its view is made) and what the leaderboard it opens
// shows.
BoardSeen TapBadge(AssembledGame& game, const std::string& picture = "") {
  game.player().StepUntil([&] { return Badge(game) != nullptr; }, 60 * 2);
  TournamentBadge* badge = Badge(game);
  if (!badge) return {};
  auto* button = badge->gameObject().GetComponent<Platform::Button>();
  if (!button) return {};
  game.player().Step(30);
  game.player().TapButton(*button);
  return ReadAndCloseBoard(game, picture);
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
  // The badge in the HUD's dice slot shows the place; a tap opens the board with the player's row.
  player.StepUntil([&] { return Badge(game) != nullptr; }, 60 * 2);
  TournamentBadge* badge = Badge(game);
  ASSERT_NE(badge, nullptr) << "the running tournament has its badge on the map";
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  EXPECT_EQ(Text(badge->_placeText), "#" + std::to_string(firstPlace));
  const BoardSeen first = TapBadge(game);
  ASSERT_TRUE(first.shown) << "a tap on the badge opens the leaderboard";
  EXPECT_FALSE(first.result);
  EXPECT_EQ(first.place, firstPlace);
  EXPECT_EQ(first.points, "0");
  EXPECT_EQ(first.rows, TournamentLeaderboardDialog::kShownRows) << "a window of the thirty-one rows";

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
  // The badge and the board follow the wins.
  const BoardSeen later = TapBadge(game);
  ASSERT_NE(Badge(game), nullptr);
  EXPECT_EQ(Text(Badge(game)->_placeText), "#" + std::to_string(record.leaderboardPlace));
  EXPECT_EQ(Text(Badge(game)->_pointsText), FormatTournamentPoints(points));
  ASSERT_TRUE(later.shown);
  EXPECT_EQ(later.place, record.leaderboardPlace);
  EXPECT_EQ(later.points, FormatTournamentPoints(points));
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
  // The map shows the result once: the final place and what it paid.
  const BoardSeen result = ReadAndCloseBoard(game, "");
  ASSERT_TRUE(result.shown) << "the ended run's result dialog";
  EXPECT_TRUE(result.result);
  EXPECT_EQ(result.place, finalPlace);
  EXPECT_FALSE(tournament->NeedToShowEndingFlow()) << "seen once";
  EXPECT_EQ(profile->Coins(), coinsPaid) << "the dialog pays nothing more";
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
  EXPECT_FALSE(Tournament()->NeedToShowEndingFlow()) << "the result is not shown again after a restart";
}

INSTANTIATE_TEST_SUITE_P(Engines, AssembledTournament,
                         ::testing::Values(Engine{"TickEngine", 0, false}, Engine{"TimeEngine", 2, true}),
                         [](const ::testing::TestParamInfo<Engine>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// In the game's window: the badge and the leaderboard it opens, saved as pictures to be looked at.
TEST(AssembledTournamentWindow, TheBadgeOpensTheLeaderboardWithThePlayersRowInTheWindow) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(5)) << game.windowProblem();
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  player.Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto tournament = Tournament();
  ASSERT_NE(tournament, nullptr);
  const auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterDiceRun(*profile);
  ASSERT_NE(run, nullptr);
  MoveClockTo(clock, run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour);
  Module()->Tick();
  Module()->OnMapOpened();
  ASSERT_TRUE(game.AnswerStartDialogs());
  player.StepUntil([&] { return Badge(game) != nullptr; }, 60 * 2);
  player.Step(30);
  EXPECT_TRUE(game.SaveWindow("tournament_map_badge.png"));
  const BoardSeen board = TapBadge(game, "tournament_leaderboard.png");
  ASSERT_TRUE(board.shown);
  EXPECT_EQ(board.place, tournament->PlayerPlace());
}

}  // namespace
