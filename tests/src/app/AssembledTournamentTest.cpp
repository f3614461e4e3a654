// The dice tournament in the game as `tillbrook` starts it, under each leaderboard engine: a new
// player's first rounds run without it; a player with an older player's progress, the clock moved
// into a run of the packaged calendar, meets thirty simulated competitors; the map welcomes him to
// the run once; the leaderboard opens from the badge as a list he drags, with the rules over it;
// rounds the bot wins raise his points and his place, the first of them pays the participation and
// brings the introduction of the board once; at the run's end the place is paid once, the league
// moves one step, and a restart over the same data folder reads the paid run back without paying
// anything again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "events/dice/TournamentViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "resources/GameResourceManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceBoardPlay.h"
#include "src/app/DiceStory.h"
#include "src/app/MarketScroll.h"
#include "src/app/SentReports.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;
using TillbrookTest::OthersAre;

// The dialogs the game shows, by class, from now until it stops.
struct DialogsSeen {
  std::vector<std::string> names;
  Platform::Subscription shown;
  void Watch() {
    shown = AppManager::dialogsManager->DialogShownEvent.Subscribe([this](BaseDialog* d) {
      if (d) names.push_back(d->ClassName());
    });
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

LiveOpsManager* TournamentModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

using TillbrookTest::DiceTournament;

using TillbrookTest::LaterDiceRun;

void MoveClockTo(TillbrookTest::ClockGuard& clock, int64_t ms) {
  clock.clock->shiftSeconds += (ms - TimeManager::Now()) / 1000 + 1;
}

// The place a score takes against the field as it stands now: dense places for the tick engine (equal
// scores share one), for the time engine one more than the competitors ahead (the player first among
// equals).
int32_t PlaceOf(int32_t score, DicesManager& tournament) {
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

using Tillbrook::Game::FrameworkTemplates::TextOf;

TournamentBadge* TournamentMapBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), DicesBadgeContainer::kSlotName);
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
  int32_t place = 0, rows = 0, allRows = 0;
  std::string points;
  bool playerInView = false;
  // With a look around: the rules over the board, and the list dragged by a finger.
  bool infoShown = false, boardBackAfterInfo = false, dragged = false;
  std::string rules;
};

TournamentLeaderboardDialog* TopBoard(AssembledGame& game) {
  return dynamic_cast<TournamentLeaderboardDialog*>(game.player().TopDialog());
}

// Opens the rules with the board's "i", reads them and answers "YES"; then drags the list up and
// back down.
void LookAround(AssembledGame& game, TournamentLeaderboardDialog& dialog, BoardSeen& seen, const std::string& picture) {
  GamePlayer& player = game.player();
  if (Platform::Button* info = TillbrookTest::DialogActionButton(dialog, TournamentLeaderboardDialogMediator::kInfoAction)) {
    player.TapButton(*info);
    seen.infoShown = player.StepUntil([&] { return TillbrookTest::DialogOnTop(game, TournamentInfoDialog::kClassName); }, 60 * 3);
    if (seen.infoShown) {
      player.Step(20);
      if (!picture.empty()) game.SaveWindow(picture + "_info.png");
      auto* rules = dynamic_cast<TournamentInfoDialog*>(player.TopDialog());
      seen.rules = rules ? rules->data().rules : std::string();
      if (Platform::Button* yes = TillbrookTest::DialogActionButton(*player.TopDialog(), "YES")) player.TapButton(*yes);
      seen.boardBackAfterInfo = player.StepUntil([&] { return TopBoard(game) == &dialog && !dialog.IsAppearing(); }, 60 * 3);
      player.Step(30);
    }
  }
  LeaderboardScrollView* list = dialog._list.get();
  if (!list) return;
  auto* window = list->gameObject().GetComponent<Platform::RectTransform>();
  const Platform::Vector2 centre = GamePlayer::ScreenPointOf(*window);
  const float quarter = window->size().y * 0.25f;
  const float before = list->ScrollOffset();
  const auto rowsBefore = list->RowsInView();
  // Up and, when the list was at its end already, down.
  TillbrookTest::DragOnTheScreen(game, {centre.x, centre.y + quarter}, {centre.x, centre.y - quarter});
  player.Step(60);
  if (list->ScrollOffset() == before) {
    TillbrookTest::DragOnTheScreen(game, {centre.x, centre.y - quarter}, {centre.x, centre.y + quarter});
    player.Step(60);
  }
  seen.dragged = list->ScrollOffset() != before && list->RowsInView() != rowsBefore;
  if (!picture.empty()) game.SaveWindow(picture + "_dragged.png");
}

// Waits for the leaderboard dialog, notes the player's row and closes it with its button.
BoardSeen ReadAndCloseBoard(AssembledGame& game, const std::string& picture, bool lookAround = false) {
  BoardSeen seen;
  GamePlayer& player = game.player();
  if (!player.StepUntil([] { return OpenBoard() != nullptr; }, 60 * 5)) return seen;
  player.Step(30);  // the backdrop has faded in
  if (!picture.empty()) game.SaveWindow(picture + ".png");
  TournamentLeaderboardDialog* dialog = OpenBoard();
  if (!dialog) return seen;
  seen.shown = true;
  seen.result = dialog->data().result;
  seen.rows = static_cast<int32_t>(dialog->ShownRows().size());
  seen.allRows = static_cast<int32_t>(dialog->data().rows.size());
  for (const auto& row : dialog->ShownRows())
    if (row.isPlayer) {
      seen.playerInView = true;
      seen.place = row.place;
      seen.points = row.points;
    }
  if (lookAround) LookAround(game, *dialog, seen, picture);
  if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) player.TapButton(*button);
  player.StepUntil([] { return OpenBoard() == nullptr; }, 60 * 5);
  return seen;
}

// A tap on the map's tournament badge (once its view is made) and what the leaderboard opened from
// the board's strip shows.
BoardSeen TapBadge(AssembledGame& game, const std::string& picture = "", bool lookAround = false) {
  game.player().StepUntil([&] { return TournamentMapBadge(game) != nullptr; }, 60 * 2);
  if (!TournamentMapBadge(game)) return {};
  game.player().Step(30);
  // The badge opens the dice board's screen, whose strip opens the whole leaderboard; back to the
  // map afterwards.
  if (!TillbrookTest::OpenTheLeaderboardFromTheBadge(game)) return {};
  const BoardSeen seen = ReadAndCloseBoard(game, picture, lookAround);
  if (!TillbrookTest::BackFromTheDiceBoard(game) || !game.AnswerStartDialogs()) return {};
  return seen;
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
  ASSERT_TRUE(game.StartPastTheFirstRound(5));

  auto tournament = DiceTournament();
  ASSERT_NE(tournament, nullptr) << "the dice tournament registers itself with the live-ops module";
  EXPECT_FALSE(tournament->IsCurrentMetaGameEventActive()) << "a new player's first rounds run without it";
  EXPECT_EQ(tournament->UsesTimeEngine(), engine.timeEngine);

  // An older player's progress, and the clock in a later run of the packaged calendar.
  auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterDiceRun(*profile);
  ASSERT_NE(run, nullptr);
  const int64_t runStart = run->StartTimestamp, runEnd = run->EndTimestamp;
  const std::string runId = run->ID;
  MoveClockTo(clock, runStart + shift + 6 * TimeTools::kMsPerHour);
  TournamentModule()->Tick();
  ASSERT_TRUE(tournament->IsCurrentMetaGameEventActive());
  EXPECT_EQ(tournament->Model().currentEventId, runId);
  {
    const DicesUserData& started = *profile->DicesUserData;
    EXPECT_TRUE(started.wasStarted);
    EXPECT_TRUE(started.pendingParticipationReward) << "the run's participation waits for the first points";
    const size_t competitors = engine.timeEngine ? started.botsList.size() : started.allBots.size();
    EXPECT_EQ(competitors, 30u);
    for (const auto& row : engine.timeEngine ? started.botsList : std::vector<TournamentPlayerData>{})
      EXPECT_FALSE(row.name.empty());
    for (const auto& bot : started.allBots) EXPECT_FALSE(bot.playerData.name.empty());
  }

  // The player opens the game again in the run: the map welcomes him to it, once.
  ASSERT_TRUE(game.Restart(5));
  profile = game.Profile();
  tournament = DiceTournament();
  ASSERT_NE(tournament, nullptr);
  ASSERT_TRUE(tournament->IsCurrentMetaGameEventActive());
  DialogsSeen seen;
  seen.Watch();
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(TillbrookTest::AnswerOthersUntilTop(game, TournamentWelcomeDialog::kClassName, OthersAre::Closed))
      << "the run's welcome";
  auto* welcome = dynamic_cast<TournamentWelcomeDialog*>(game.player().TopDialog());
  ASSERT_NE(welcome, nullptr);
  EXPECT_GT(welcome->data().availableInSeconds, 0);
  EXPECT_EQ(welcome->TimerText(), TournamentWelcomeTimerText(welcome->data().availableInSeconds));
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_FALSE(tournament->NeedToShowStartingFlow()) << "seen in this run";
  const DicesUserData& record = *profile->DicesUserData;
  const int32_t firstPlace = tournament->PlayerPlace();
  EXPECT_GT(firstPlace, 1) << "with no points the player is behind the field";
  EXPECT_EQ(record.currentCollectedPoints, 0);
  // The badge in the HUD's dice slot shows the place; a tap opens the board with the player's row.
  game.player().StepUntil([&] { return TournamentMapBadge(game) != nullptr; }, 60 * 2);
  TournamentBadge* badge = TournamentMapBadge(game);
  ASSERT_NE(badge, nullptr) << "the running tournament has its badge on the map";
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  EXPECT_EQ(TextOf(badge->_placeText), "#" + std::to_string(firstPlace));
  const BoardSeen first = TapBadge(game, "", true);
  ASSERT_TRUE(first.shown) << "a tap on the badge opens the leaderboard";
  EXPECT_FALSE(first.result);
  EXPECT_TRUE(first.playerInView) << "the list opens on the player's row";
  EXPECT_EQ(first.place, firstPlace);
  EXPECT_EQ(first.points, "0");
  EXPECT_EQ(first.allRows, engine.timeEngine ? 30 : 31) << "every row of the board is in the list";
  EXPECT_LT(first.rows, first.allRows) << "only a window of them has views";
  EXPECT_TRUE(first.infoShown) << "the board's rules open over it";
  EXPECT_NE(first.rules.find("15"), std::string::npos) << first.rules;
  EXPECT_TRUE(first.boardBackAfterInfo);
  EXPECT_TRUE(first.dragged) << "a finger's drag scrolls the list";
  EXPECT_EQ(seen.Count(TournamentIntroducingLeaderboardDialog::kClassName), 0) << "no points yet: nothing to introduce";
  const int64_t participationBooked = TillbrookTest::Booked("DicesParticipationReward");
  EXPECT_EQ(participationBooked, 0);

  // Rounds played by the bot; each win brings its points onto the board and, against the field as
  // it stands (the competitors move on between rounds), a better place than the score before it.
  int wins = 0, rounds = 0, passed = 0;
  int32_t points = 0;
  while (wins < 3 && rounds < 12) {
    ASSERT_TRUE(game.PressPlay()) << "round " << rounds;
    const auto session = game.player().Round()->gameSessionModel();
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
  const auto rules = AppManager::gameResourceManager->gameConfigsFactory->GetConfig<DicesTournamentConfig>();
  ASSERT_NE(rules, nullptr);
  int32_t participation = 0;
  for (const auto& r : rules->participationRewards) participation += r.Count;
  EXPECT_TRUE(record.participationRewardApplied) << "the first points paid the participation";
  EXPECT_FALSE(record.pendingParticipationReward);
  EXPECT_EQ(TillbrookTest::Booked("DicesParticipationReward"), participation) << "once, for all the wins";
  EXPECT_EQ(seen.Count(TournamentWelcomeDialog::kClassName), 1) << "the welcome comes once in the run";
  EXPECT_EQ(seen.Count(TournamentIntroducingLeaderboardDialog::kClassName), 0)
      << "the board and its leaderboard strip were seen before the first points: nothing left to introduce";
  EXPECT_TRUE(record.introShowed);
  EXPECT_GT(record.lastTournamentPlayedDay, 0) << "the session's first level told the running tournament";
  EXPECT_LE(record.lastTournamentPlayedDay, TimeManager::NowInTicks());
  EXPECT_GE(passed, 1) << "the wins passed competitors";
  EXPECT_EQ(record.leaderboardPlace, tournament->PlayerPlace());
  // The badge and the board follow the wins.
  const BoardSeen later = TapBadge(game);
  ASSERT_NE(TournamentMapBadge(game), nullptr);
  EXPECT_EQ(TextOf(TournamentMapBadge(game)->_placeText), "#" + std::to_string(record.leaderboardPlace));
  EXPECT_EQ(TextOf(TournamentMapBadge(game)->_pointsText), FormatTournamentPoints(points));
  ASSERT_TRUE(later.shown);
  EXPECT_EQ(later.place, record.leaderboardPlace);
  EXPECT_EQ(later.points, FormatTournamentPoints(points));
  EXPECT_EQ(game.StoredProfile()["DicesUserData"]["currentCollectedPoints"].get<int32_t>(), points);

  // The run's end: the place is paid once and the league moves.
  const int32_t coinsBefore = profile->Coins();
  MoveClockTo(clock, runEnd + shift + 60 * TimeTools::kMsPerSecond);
  TournamentModule()->Tick();
  game.player().Step(5);
  EXPECT_FALSE(tournament->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(record.wasStopped);
  EXPECT_TRUE(record.tournamentRewardApplied);
  const int32_t finalPlace = record.leaderboardPlace;
  ASSERT_GE(finalPlace, 1);
  int32_t configured = 0;
  for (const auto& r : rules->GetRewardsByPlace(finalPlace))
    if (r.RewardType == RewardTypes::coins) configured += r.Count;
  if (configured > 0)
    EXPECT_GT(profile->Coins(), coinsBefore) << "place " << finalPlace << " pays coins";
  else
    EXPECT_EQ(profile->Coins(), coinsBefore) << "place " << finalPlace << " pays nothing";
  // The map shows the result once: the final place and what it paid. (The new day's gift, due
  // since the player came back from the board, comes first and pays its own coins.)
  ASSERT_TRUE(game.AnswerStartDialogsUntil([] { return OpenBoard() != nullptr; }));
  const int32_t coinsPaid = profile->Coins();
  const BoardSeen result = ReadAndCloseBoard(game, "");
  ASSERT_TRUE(result.shown) << "the ended run's result dialog";
  EXPECT_TRUE(result.result);
  EXPECT_EQ(result.place, finalPlace);
  // The result is seen once; the tickets left on the balance wait for their exchange into coins.
  const int32_t exchanged = tournament->CoinsForLeftTickets();
  EXPECT_EQ(tournament->NeedToShowEndingFlow(), tournament->LeftTickets() > 0) << "seen once";
  EXPECT_EQ(profile->Coins(), coinsPaid) << "the dialog pays nothing more";
  EXPECT_EQ(record.tournamentIndex, 1) << "the run is kept as the previous leaderboard";
  EXPECT_EQ(profile->LeagueData->currentLeague, finalPlace <= rules->lastPrizePlace ? LeagueType::Bronze : LeagueType::Wood);
  const nlohmann::json stored = game.StoredProfile();
  EXPECT_TRUE(stored["DicesUserData"]["tournamentRewardApplied"].get<bool>());
  EXPECT_EQ(stored["coins"].get<int32_t>(), coinsPaid) << "the reward and its flag in one stored profile";

  // A restart over the same data folder: the paid run is read back and nothing is paid again.
  // The map's next visit exchanges the tickets left, once.
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  const auto again = game.Profile();
  EXPECT_EQ(again->Coins(), coinsPaid + exchanged);
  EXPECT_EQ(again->DicesUserData->currentCollectedCurrency, 0);
  EXPECT_TRUE(again->DicesUserData->tournamentRewardApplied);
  EXPECT_EQ(again->DicesUserData->leaderboardPlace, finalPlace);
  EXPECT_EQ(again->DicesUserData->currentCollectedPoints, points);
  EXPECT_EQ(again->LeagueData->currentLeague, profile->LeagueData->currentLeague);
  ASSERT_NE(DiceTournament(), nullptr);
  EXPECT_FALSE(DiceTournament()->IsCurrentMetaGameEventActive());
  EXPECT_FALSE(DiceTournament()->TryApplyPlaceReward());
  EXPECT_FALSE(DiceTournament()->NeedToShowEndingFlow()) << "the result is not shown again after a restart";
  EXPECT_TRUE(again->DicesUserData->participationRewardApplied);
  EXPECT_EQ(TillbrookTest::Booked("DicesParticipationReward"), 0) << "the participation is not paid again";
}

INSTANTIATE_TEST_SUITE_P(Engines, AssembledTournament,
                         ::testing::Values(Engine{"TickEngine", 0, false}, Engine{"TimeEngine", 2, true}),
                         [](const ::testing::TestParamInfo<Engine>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// In the game's window: the run's welcome, the badge, the introduction of the board that the first
// points bring, the board it opens with the rules over it, and the list dragged by a finger, saved
// as pictures to be looked at.
TEST(AssembledTournamentWindow, TheRunsDialogsAndTheDraggedLeaderboardInTheWindow) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  const auto profile = game.Profile();
  profile->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(profile->InstallTimeRounded());
  const EventCalendarEntry* run = LaterDiceRun(*profile);
  ASSERT_NE(run, nullptr);
  MoveClockTo(clock, run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour);
  TournamentModule()->Tick();
  ASSERT_TRUE(game.Restart(5)) << game.windowProblem();
  auto tournament = DiceTournament();
  ASSERT_NE(tournament, nullptr);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(TillbrookTest::AnswerOthersUntilTop(game, TournamentWelcomeDialog::kClassName, OthersAre::Closed));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("tournament_welcome.png"));
  // Once the welcome has gone, a player new to the board is shown where it opens: a tip at the dice
  // badge, whose touch keeps the lesson.
  game.player().TapButton(*GamePlayer::GoingOnButton(*game.player().TopDialog()));
  TipWithHint* tip = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        for (TipWithHint* t : TillbrookTest::MapTips())
          if (t->gameObject().activeInHierarchy() && !t->IsPlaying()) tip = t;
        return tip != nullptr;
      },
      60 * 10))
      << "the badge's tip after the welcome";
  EXPECT_FALSE(game.Profile()->learningProgressData->Has(Knowledge::DICES_SPOTLIGHT_ON_WIDGET));
  EXPECT_TRUE(game.SaveWindow("tournament_badge_tip.png"));
  TillbrookTest::TouchTip(game, *tip);
  EXPECT_TRUE(game.player().StepUntil(
      [&] { return game.Profile()->learningProgressData->Has(Knowledge::DICES_SPOTLIGHT_ON_WIDGET); }, 60 * 5));
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().StepUntil([&] { return TournamentMapBadge(game) != nullptr; }, 60 * 2);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("tournament_map_badge.png"));

  // The first points are on the board: a tap on the badge introduces it, and the introduction
  // opens it.
  DicesUserData& record = *game.Profile()->DicesUserData;
  record.AddPointsFromGame(tournament->PointsForWin());
  tournament->ApplyGamePoints();
  ASSERT_TRUE(tournament->NeedToIntroduceLeaderboard());
  TournamentBadge* badge = TournamentMapBadge(game);
  ASSERT_NE(badge, nullptr);
  game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>());
  ASSERT_TRUE(game.player().StepUntil(
      [&] { return TillbrookTest::DialogOnTop(game, TournamentIntroducingLeaderboardDialog::kClassName); }, 60 * 3));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("tournament_introduction.png"));
  ASSERT_NE(GamePlayer::GoingOnButton(*game.player().TopDialog()), nullptr);
  game.player().TapButton(*GamePlayer::GoingOnButton(*game.player().TopDialog()));
  const BoardSeen board = ReadAndCloseBoard(game, "tournament_leaderboard", true);
  ASSERT_TRUE(board.shown) << "the introduction opens the board";
  EXPECT_EQ(board.place, tournament->PlayerPlace());
  EXPECT_TRUE(board.infoShown);
  EXPECT_TRUE(board.dragged);
  EXPECT_TRUE(record.introShowed);

  // Back on the map, the badge's place, points and time left stand apart in the window's fonts.
  game.player().Step(30);
  EXPECT_EQ(TextOf(badge->_pointsText), FormatTournamentPoints(record.currentCollectedPoints));
  EXPECT_TRUE(game.SaveWindow("tournament_badge_points.png"));
  for (const auto& f : Platform::CheckLayout(game.engine()))
    EXPECT_EQ(f.element.find("/DicesBadge/"), std::string::npos) << f.ToString();
  // The lesson outlives a restart: the next visit shows no tip.
  ASSERT_TRUE(game.Restart(5)) << game.windowProblem();
  EXPECT_TRUE(game.Profile()->learningProgressData->Has(Knowledge::DICES_SPOTLIGHT_ON_WIDGET));
}

}  // namespace
