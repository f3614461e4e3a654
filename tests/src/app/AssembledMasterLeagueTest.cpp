// The master league in the game as `tillbrook` starts it: a player brought near the end of the map
// through the developer panel, the clock in a run of the packaged calendar, meets the league: its
// badge on the map and its start hint, the stars of the rounds the bot wins counted on its
// leaderboard, which the player climbs; on the endless glade the league ends and pays its place
// once, the endless levels open, and a restart over the same data folder reads both back without
// paying the league again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/masterleague/MasterLeagueManager.h"
#include "events/masterleague/MasterLeagueViews.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "platform/ui/RectTransform.h"
#include "src/app/AssembledGame.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr int32_t kEndlessGlade = 12;

LiveOpsManager* MasterLeagueModule() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

std::shared_ptr<MasterLeagueManager> League() {
  return MasterLeagueModule()
             ? std::dynamic_pointer_cast<MasterLeagueManager>(MasterLeagueModule()->ManagerOfType("MasterLeague"))
             : nullptr;
}

std::shared_ptr<EndlessLevelsManager> MasterLeagueEndless() {
  return MasterLeagueModule()
             ? std::dynamic_pointer_cast<EndlessLevelsManager>(MasterLeagueModule()->ManagerOfType("EndlessLevels"))
             : nullptr;
}

MasterLeagueBadge* Badge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot =
      GUILevelMapHUD::BadgeSlot<MasterLeagueBadgeContainer>(map ? map->hud() : nullptr, MasterLeagueBadgeContainer::kSlotName);
  return slot ? slot->gameObject().GetComponentInChildren<MasterLeagueBadge>(true) : nullptr;
}

// The star contests' dialog on top once it has appeared, with the league's words or the endless
// levels'.
EndlessLevelsDialog* ContestDialog(AssembledGame& game, bool league) {
  auto* dialog = dynamic_cast<EndlessLevelsDialog*>(game.player().TopDialog());
  if (!dialog || dialog->IsAppearing()) return nullptr;
  return (dialog->data().TitleKey == "master_league_title") == league ? dialog : nullptr;
}

TipWithHint* HintOnShow() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying() &&
        (tip->gameObject().name() == TipTemplates::kMasterLeagueFtueHint ||
         tip->gameObject().name() == TipTemplates::kEndlessLevelsFtueHint))
      return tip;
  return nullptr;
}

void MasterLeagueTouchTheTip(AssembledGame& game, TipWithHint& tip) {
  LightPointer* pointer = tip.lightPointer.get();
  Platform::RectTransform* shade = pointer ? pointer->LeftTop.get() : nullptr;
  if (Platform::Button* button = shade ? shade->gameObject().GetComponent<Platform::Button>() : nullptr)
    game.player().TapButton(*button);
  else
    game.player().TapAt({10, 10});
}

// What the map showed while it was answered as a player going on does: the league's start hint,
// the league's dialog (its text; a tap on the active badge opens it when it does not come by
// itself), the endless levels' dialog, and the others.
struct MasterLeagueSeen {
  bool hint = false;
  std::string league, endless;
  TillbrookTest::ContestDialogRun leagueRun;
};

MasterLeagueSeen AnswerTheMap(AssembledGame& game, bool tapBadge, const std::string& picture) {
  MasterLeagueSeen seen;
  GamePlayer& player = game.player();
  bool tapped = false;
  int quiet = 0;
  for (int frames = 0; frames < 60 * 60 && quiet < 60 * 3; frames += 10) {
    BaseDialog* top = player.TopDialog();
    if (TipWithHint* tip = HintOnShow()) {
      seen.hint = true;
      player.Step(30);
      if (!picture.empty()) game.SaveWindow(picture + "_hint.png");
      MasterLeagueTouchTheTip(game, *tip);
      quiet = 0;
    } else if (EndlessLevelsDialog* dialog = ContestDialog(game, true)) {
      // Played step by step as a player does: chests opened and taken, the final-score tip touched.
      seen.leagueRun = TillbrookTest::PlayContestDialog(game, *dialog, seen.league.empty() ? picture : "");
      seen.league = seen.leagueRun.last;
      player.StepUntil([&] { return player.TopDialog() != dialog; }, 60 * 5);
      quiet = 0;
    } else if (EndlessLevelsDialog* dialog = ContestDialog(game, false)) {
      player.Step(30);
      seen.endless = dialog->Shown();
      if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) player.TapButton(*button);
      player.StepUntil([&] { return player.TopDialog() != dialog; }, 60 * 5);
      quiet = 0;
    } else if (top && !top->IsAppearing()) {
      game.AnswerMapDialog(*top);
      quiet = 0;
    } else if (!top && TillbrookTest::MapTips().empty()) {
      quiet += 10;
      if (tapBadge && !tapped && seen.league.empty() && quiet > 60 && Badge(game) && Badge(game)->IsActive()) {
        if (auto* button = Badge(game)->gameObject().GetComponent<Platform::Button>()) player.TapButton(*button);
        tapped = true;
        quiet = 0;
      }
    }
    player.Step(10);
  }
  return seen;
}

bool StartARound(AssembledGame& game) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (game.PressPlay() || game.player().Round()) return true;
    auto* dialog = dynamic_cast<LevelStartDialog*>(game.player().TopDialog());
    DialogButton* introduced = dialog ? dialog->IntroducedBoosterButton() : nullptr;
    if (!introduced) return false;
    game.player().Step(30);
    game.player().TapButton(*introduced->button());
    game.player().StepUntil([] { return TillbrookTest::MapTips().empty(); }, 60 * 2);
  }
  return false;
}

// The layout check finds nothing in the HUD's badge column: no badge covers another's taps or
// texts (the league's badge stands clear of the sales' at the column's foot).
::testing::AssertionResult BadgesClearOfOneAnother(AssembledGame& game) {
  std::string found;
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (f.element.find("/Badges/") != std::string::npos && f.other.find("/Badges/") != std::string::npos)
      found += f.ToString() + "\n";
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << found;
}

// The lines of the top three as the dialog writes them: "place. name  points".
struct TopLine {
  int32_t place = 0, points = 0;
};
std::vector<TopLine> TopLines(const std::string& text) {
  std::vector<TopLine> lines;
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    const size_t dot = line.find(". "), gap = line.rfind("  ");
    if (dot != std::string::npos && gap != std::string::npos)
      lines.push_back({std::stoi(line.substr(0, dot)), std::stoi(line.substr(gap + 2))});
    from = end + 1;
  }
  return lines;
}

// Moves the game's clock to `hoursLeft` before the end of the next league run that ends later.
bool ClockNearARunsEnd(TillbrookTest::ClockGuard& clock, int64_t hoursLeft) {
  const int64_t now = TimeManager::Now();
  const int64_t shift = MasterLeagueModule()->Calendar().Shift();
  std::optional<int64_t> end;
  for (const auto& [id, entry] : MasterLeagueModule()->Calendar().Calendar())
    if (entry.Type == LiveOpsEventType::MasterLeague && entry.EndTimestamp + shift - hoursLeft * 3'600'000 > now &&
        (!end || entry.EndTimestamp + shift < *end))
      end = entry.EndTimestamp + shift;
  if (!end) return false;
  clock.clock->shiftSeconds += (*end - hoursLeft * 3'600'000 - now) / 1000;
  return true;
}

// What a player reads of the league after won rounds: the dialog's list holds the whole field and
// the player in place order; its top three are the list's first three rows, with the places and
// points the list gives them; and the badge on the glade counts down the run it belongs to.
TEST(AssembledMasterLeague, TheDialogsListItsTopThreeAndTheBadgeReadTheSameBoard) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto profile = game.Profile();
  // The league's requirements met: days since the install, levels played and the glade.
  if (profile->playedLevelsAmount < 40) profile->SetPlayedLevelsAmount(40);
  clock.clock->shiftSeconds += 3 * 24 * 3600;
  TillbrookTest::DeveloperPanel()->controller().SetLevel(60);
  ASSERT_TRUE(game.AnswerStartDialogs());
  while (profile->CurrentGladeId() < 4) {
    const int32_t before = profile->CurrentGladeId();
    TillbrookTest::DeveloperPanel()->controller().NextGlade();
    ASSERT_EQ(profile->CurrentGladeId(), before + 1);
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  // The clock two hours before the end of a run on the calendar, too late to join it; a round and
  // back to a map built on the league's glade: the badge waits for the next run.
  ASSERT_TRUE(ClockNearARunsEnd(clock, 2));
  ASSERT_TRUE(StartARound(game));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  AnswerTheMap(game, false, "");
  ASSERT_FALSE(League()->IsCurrentMetaGameEventActive());
  ASSERT_NE(Badge(game), nullptr);
  ASSERT_TRUE(Badge(game)->gameObject().activeInHierarchy());
  EXPECT_FALSE(Badge(game)->IsActive());
  std::string onNow;
  EXPECT_TRUE(MasterLeagueModule()->Calendar().CheckSuitableEvent(LiveOpsEventType::MasterLeague, onNow)) << "a run is on";
  EXPECT_GT(Badge(game)->ShownSeconds(), 0) << "the time to the run the player can join, not 00:00 during " << onNow;
  game.SaveWindow("masterleague_board_waiting.png");
  // The run begins while the map is up: the same badge turns to it and counts its time down.
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::MasterLeague, 72));
  MasterLeagueModule()->Tick();
  ASSERT_TRUE(player.StepUntil([] { return League()->IsCurrentMetaGameEventActive(); }, 60 * 5));
  ASSERT_NE(Badge(game), nullptr);
  EXPECT_TRUE(player.StepUntil([&] { return Badge(game)->IsActive(); }, 30)) << "the badge follows the run's start";
  EXPECT_EQ(Badge(game)->ShownSeconds(), League()->GetCurrentMetaGameEventTimer());
  game.SaveWindow("masterleague_board_started.png");

  MasterLeagueSeen seen;
  for (int round = 0; round < 3 && seen.league.empty(); ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(StartARound(game));
    ASSERT_TRUE(game.PlayRoundToItsEnd());
    ASSERT_TRUE(game.PlayUntilMap());
    seen = AnswerTheMap(game, true, round == 0 ? "masterleague_board" : "");
  }
  ASSERT_FALSE(seen.league.empty()) << "the league's dialog showed";
  const auto& rows = seen.leagueRun.rows;
  const auto board = League()->GetLeaderboardData();
  ASSERT_EQ(rows.size(), board.players.size() + 1) << "the whole field and the player";
  const auto you = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.IsPlayer; });
  ASSERT_NE(you, rows.end()) << "the player's row is listed";
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.IsPlayer; }), 1);
  EXPECT_EQ(you->Place, board.userPlayer.place);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(rows[i - 1].Place, rows[i].Place) << "row " << i;
    EXPECT_GE(rows[i - 1].Points, rows[i].Points) << "row " << i;
  }
  // A field that has played a little already, not one tied at the player's first stars.
  std::map<int32_t, int> byScore;
  for (const auto& r : rows) ++byScore[r.Points];
  int most = 0;
  for (const auto& [points, count] : byScore) most = std::max(most, count);
  EXPECT_LE(most, 5) << "rows sharing one score";
  EXPECT_GE(byScore.size(), 10u) << "different scores";
  const auto top = TopLines(seen.leagueRun.top);
  ASSERT_EQ(top.size(), 3u) << seen.leagueRun.top;
  for (size_t i = 0; i < top.size(); ++i) {
    SCOPED_TRACE(seen.leagueRun.top);
    EXPECT_EQ(top[i].place, rows[i].Place) << "top line " << i;
    EXPECT_EQ(top[i].points, rows[i].Points) << "top line " << i;
  }
  // The badge: active, counting down the run's time left.
  MasterLeagueBadge* badge = Badge(game);
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->IsActive());
  EXPECT_EQ(badge->ShownSeconds(), League()->GetCurrentMetaGameEventTimer());
  EXPECT_GT(badge->ShownSeconds(), 3600);
  game.SaveWindow("masterleague_board_badge.png");
}

TEST(AssembledMasterLeague, APlayerNearTheEndOfTheMapMeetsTheLeagueThenTheEndlessLevelsEachPayingOnce) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto profile = game.Profile();
  ASSERT_NE(League(), nullptr) << "the master league registers itself with the live-ops module";
  EXPECT_FALSE(League()->IsCurrentMetaGameEventActive()) << "not for a new player";

  // Near the end of the map: the developer panel moves the player on, glade by glade, to the glade
  // before the endless one; the clock goes into a run of the packaged calendar.
  TillbrookTest::DeveloperPanel()->controller().SetLevel(120);
  ASSERT_TRUE(game.AnswerStartDialogs());
  while (profile->CurrentGladeId() < kEndlessGlade - 1) {
    const int32_t before = profile->CurrentGladeId();
    TillbrookTest::DeveloperPanel()->controller().NextGlade();
    ASSERT_EQ(profile->CurrentGladeId(), before + 1);
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  // The league's requirements: days since the install and levels played.
  if (profile->playedLevelsAmount < 40) profile->SetPlayedLevelsAmount(40);
  clock.clock->shiftSeconds += 3 * 24 * 3600;
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::MasterLeague, 72));
  MasterLeagueModule()->Tick();
  ASSERT_TRUE(player.StepUntil([] { return League()->IsCurrentMetaGameEventActive(); }, 60 * 5));
  const MasterLeagueUserData& record = *profile->MasterLeagueData;
  EXPECT_TRUE(record.wasStarted);
  const int32_t startStars = record.starsAtStart;
  EXPECT_FALSE(MasterLeagueEndless()->IsCurrentMetaGameEventActive());

  // A round and back: the map shows the league's badge and its start hint.
  ASSERT_TRUE(StartARound(game));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  MasterLeagueSeen first = AnswerTheMap(game, false, "masterleague_start");
  ASSERT_NE(Badge(game), nullptr);
  EXPECT_TRUE(Badge(game)->gameObject().activeInHierarchy());
  EXPECT_TRUE(Badge(game)->IsActive());
  EXPECT_GT(Badge(game)->ShownSeconds(), 0);
  game.SaveWindow("masterleague_badge.png");
  EXPECT_TRUE(BadgesClearOfOneAnother(game));

  // More rounds by the bot; their stars wait as pending until the dialog plays them in (by itself
  // when a chest is due, else from the badge): the board then holds the run's stars, and the
  // player, who began behind the field with none, has climbed.
  const int32_t placeWithout = League()->GetLeaderboardData().userPlayer.place;
  MasterLeagueSeen dialog;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(StartARound(game));
    ASSERT_TRUE(game.PlayRoundToItsEnd());
    ASSERT_TRUE(game.PlayUntilMap());
    dialog = AnswerTheMap(game, true, round == 0 ? "masterleague_round" : "");
  }
  // The start hint at the badge came with the map (the bot's going on touches a tip away as a
  // player does): it is learned only once it was seen.
  EXPECT_TRUE(profile->learningProgressData->Has(Knowledge::MASTER_LEAGUE_BADGE)) << "the start hint was seen";
  EXPECT_FALSE(League()->NeedToShowStartingFlow());
  const int32_t runStars = profile->stars - startStars;
  ASSERT_GT(runStars, 0) << "the bot won stars";
  EXPECT_EQ(League()->CurrentStarsAmount(), runStars);
  EXPECT_FALSE(dialog.league.empty()) << "the league's dialog showed";
  EXPECT_NE(dialog.league.find(std::to_string(runStars)), std::string::npos) << dialog.league;
  EXPECT_EQ(League()->CurrentPendingStarsAmount(), 0);
  EXPECT_EQ(record.currentCollectedPoints, runStars);
  EXPECT_EQ(League()->GetLeaderboardData().userPlayer.points, runStars);
  const int32_t place = League()->CurrentPlayerPlace();
  EXPECT_GT(place, 0);
  EXPECT_LT(place, placeWithout) << "the stars moved the player up the board";

  // The developer panel finishes the league at the first place: the run stops and the player's
  // stars are those of the row at that place. The stop shows the league's end at once, and the
  // move to the endless glade switches the map under it before its chest is paid: the end stays due
  // and shows again on the endless glade: the final-score tip at the player's place, then the place
  // chest, opened and taken; the endless levels open.
  EXPECT_FALSE(TillbrookTest::DeveloperPanel()->controller().FinishMasterLeagueAt("first"))
      << "a field that is no number changes nothing";
  EXPECT_TRUE(League()->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(TillbrookTest::DeveloperPanel()->controller().FinishMasterLeagueAt("1"));
  EXPECT_FALSE(League()->IsCurrentMetaGameEventActive()) << "the run stopped";
  EXPECT_EQ(League()->CurrentPlayerPlace(), 1);
  const int32_t coins = profile->Coins();
  const auto placeReward = League()->UsersRewardsByPlace();
  TillbrookTest::DeveloperPanel()->controller().NextGlade();
  ASSERT_EQ(profile->CurrentGladeId(), kEndlessGlade);
  ASSERT_TRUE(League()->NeedToShowEndingFlow());
  const MasterLeagueSeen end = AnswerTheMap(game, false, "masterleague_end");
  EXPECT_FALSE(end.league.empty()) << "the league's end shows its dialog";
  std::string tapped;
  for (const auto& a : end.leagueRun.actions) tapped += a + " ";
  SCOPED_TRACE("tapped: " + tapped + "\nopened:\n" + end.leagueRun.opened + "\nlast:\n" + end.leagueRun.last);
  EXPECT_TRUE(end.leagueRun.finalScoreHint) << "the final score explained at every end";
  EXPECT_TRUE(end.leagueRun.placeChest);
  EXPECT_EQ(end.leagueRun.topPlace, 1);
  const auto apply = std::find(end.leagueRun.actions.begin(), end.leagueRun.actions.end(), "APPLY");
  ASSERT_NE(apply, end.leagueRun.actions.end());
  ASSERT_NE(apply + 1, end.leagueRun.actions.end());
  EXPECT_EQ(*(apply + 1), "COLLECT_2") << "opened, then taken";
  EXPECT_TRUE(end.leagueRun.closed) << "the league's dialog closes by itself after its end";
  EXPECT_TRUE(record.wasStopped);
  EXPECT_EQ(record.tournamentRewardApplied, League()->HaveMinStarsToEnter());
  int32_t paidCoins = 0;
  for (const auto& r : placeReward)
    if (r.RewardType == RewardTypes::coins) paidCoins += r.Count;
  if (League()->HaveMinStarsToEnter()) {
    EXPECT_GE(profile->Coins(), coins + paidCoins) << "the place's coins";
  }
  EXPECT_FALSE(League()->NeedToShowEndingFlow());
  EXPECT_FALSE(League()->EventShown()) << "past its last glade the league's badge goes";
  ASSERT_TRUE(player.StepUntil([] { return MasterLeagueEndless()->IsCurrentMetaGameEventActive(); }, 60 * 10));
  ASSERT_TRUE(player.StepUntil([&] { return profile->EndlessLevelsData->unlocked; }, 60 * 10));
  game.SaveWindow("masterleague_then_endless.png");

  // Read back after a restart over the same data folder: the league ended and paid, not again.
  const nlohmann::json stored = game.StoredProfile()["MasterLeagueData"];
  EXPECT_EQ(stored["wasStopped"], true);
  EXPECT_EQ(stored["tournamentRewardApplied"], record.tournamentRewardApplied);
  EXPECT_EQ(stored["currentCollectedPoints"], record.currentCollectedPoints);
  const bool applied = record.tournamentRewardApplied;
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  const MasterLeagueSeen again = AnswerTheMap(game, false, "");
  EXPECT_TRUE(again.league.empty()) << "the ended league shows nothing more";
  auto back = game.Profile();
  EXPECT_TRUE(back->MasterLeagueData->wasStopped);
  EXPECT_EQ(back->MasterLeagueData->tournamentRewardApplied, applied);
  ASSERT_NE(League(), nullptr);
  EXPECT_FALSE(League()->NeedToShowEndingFlow());
  EXPECT_FALSE(League()->IsCurrentMetaGameEventActive() && League()->BadgeStateIsActive());
  EXPECT_TRUE(MasterLeagueEndless()->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(back->EndlessLevelsData->unlocked);
}

#endif

}  // namespace
