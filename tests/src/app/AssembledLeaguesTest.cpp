// The player's league in the game as it ships: a tournament run that ends moves the league one step
// (up for a high place, down for a low one), the next visit of the map shows the change once (the
// old league and the new one, an arrow up or down, the league that shines), a restart does not show
// it again, and the tournament's leaderboard carries the league's emblem, which opens every league
// with the player's own highlighted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesManager.h"
#include "events/dice/TournamentViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/Leagues.h"
#include "liveops/kits/leaderboards/LeaguesDialogs.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceBoardPlay.h"
#include "src/app/RoundDialogs.h"
#include "src/app/SentReports.h"
#include "src/app/TournamentRuns.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::OthersAre;

#ifdef TILLBROOK_DEV_TOOLS

std::shared_ptr<DicesManager> LeaguesTournament() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<DicesManager>(modules.front()->ManagerOfType("Dices")) : nullptr;
}

int LeaguesShown(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The emblems of a league map that are shown, and the one that shines (None when none does).
struct MapLooks {
  std::vector<LeagueType> visible;
  LeagueType selected = LeagueType::None;
};
MapLooks LooksOf(const LeagueIconItemMap& map) {
  MapLooks looks;
  for (const auto& [league, icon] : map.icons) {
    const LeagueIcon* i = icon.get();
    if (!i || !i->gameObject().activeSelf()) continue;
    looks.visible.push_back(league);
    if (i->IsSelected()) looks.selected = league;
  }
  return looks;
}

bool Active(const Platform::Handle<Platform::SceneObject>& o) { return o.get() && o.get()->activeSelf(); }
bool Active(const Platform::Handle<Platform::TextLabel>& l) { return l.get() && l.get()->gameObject().activeSelf(); }

// Back on the map after a won round; the change dialog, when the visit brings one, is left on top.
bool WinARoundUntilTheChange(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  if (!game.PlayAndWinTheNextRound(session)) return false;
  return TillbrookTest::AnswerOthersUntilTop(game, LeaguesChangeDialog::kClassName, OthersAre::Closed, 60 * 40);
}

// Plays on from the map until the league's change is on top: a change made while the player is on
// the map comes once Play lets the map look at its start of screen again, before the level start,
// or else on the map after the next round; false when it never came.
bool PlayUntilTheChange(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  for (int frame = 0; frame < 60 * 300; ++frame) {
    if (TillbrookTest::DialogOnTop(game, LeaguesChangeDialog::kClassName)) return true;
    BaseDialog* top = game.player().TopDialog();
    if (top && top->ClassName() == LeaguesChangeDialog::kClassName) {
      game.player().Step();
      continue;
    }
    RadevoGameScreen* round = game.player().Round();
    if (round && game.player().RoundWaitsForPlayer() && round->gameSessionModel() != session && round->endGameManager()) {
      session = round->gameSessionModel();
      round->endGameManager()->TestEndGame(true, false);
      return game.PlayUntilMap() &&
             TillbrookTest::AnswerOthersUntilTop(game, LeaguesChangeDialog::kClassName, OthersAre::Closed, 60 * 40);
    }
    game.player().PlayStep();
  }
  return false;
}

TEST(AssembledLeagues, AChangeShowsOnceOnTheMapAndTheLeaderboardsEmblemOpensEveryLeague) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  std::vector<std::string> seen;
  auto shown = AppManager::dialogsManager->DialogShownEvent.Subscribe([&](BaseDialog* d) {
    if (d) seen.push_back(d->ClassName());
  });
  // An older player's progress in a tournament run.
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoALaterDiceRun(clock, *game.Profile()));
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(LeaguesTournament() && LeaguesTournament()->IsCurrentMetaGameEventActive());
  ASSERT_NE(LeaguesTournament()->Leagues(), nullptr);

  // A contest ends with a place that moves the player up: the change waits for the map.
  const size_t changes = TillbrookTest::SentCount("leagueChanged");
  LeaguesTournament()->Leagues()->OnTournamentComplete(true, 3);
  EXPECT_EQ(TillbrookTest::SentCount("leagueChanged"), changes + 1);
  auto stored = [&] { return game.StoredProfile().at("LeagueData"); };
  EXPECT_EQ(stored().at("currentLeague"), static_cast<int>(LeagueType::Bronze));
  EXPECT_EQ(stored().at("needShow"), true);

  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinARoundUntilTheChange(game, session)) << "the map shows the change";
  auto* change = dynamic_cast<LeaguesChangeDialog*>(game.player().TopDialog());
  ASSERT_NE(change, nullptr);
  EXPECT_TRUE(change->IsUpgrade());
  const MapLooks before = LooksOf(change->_league1IconMap), after = LooksOf(change->_league2IconMap);
  EXPECT_EQ(before.visible, std::vector<LeagueType>{LeagueType::Wood}) << "the league left behind";
  EXPECT_EQ(before.selected, LeagueType::None);
  EXPECT_EQ(after.visible, std::vector<LeagueType>{LeagueType::Bronze}) << "the new league";
  EXPECT_EQ(after.selected, LeagueType::Bronze) << "shines after a move up";
  EXPECT_TRUE(Active(change->_arrowUp));
  EXPECT_FALSE(Active(change->_arrowDown));
  EXPECT_TRUE(Active(change->_upgradeTitle));
  EXPECT_FALSE(Active(change->_downgradeTitle));
  EXPECT_NE(change->_upgradeDescription.get()->text().find("Bronze"), std::string::npos);
  EXPECT_EQ(stored().at("needShow"), false) << "the change counts as shown once its dialog is up";
  const auto dialog = Platform::SceneObject::HandleOf(change);
  game.player().Step(30);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OK"));
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog.get() || dialog.get()->IsClosed(); }, 60 * 5));

  // Shown once: neither the next visit nor a restart brings it again.
  ASSERT_FALSE(WinARoundUntilTheChange(game, session));
  EXPECT_EQ(LeaguesShown(seen, LeaguesChangeDialog::kClassName), 1);
  ASSERT_TRUE(game.Restart(5));
  shown = AppManager::dialogsManager->DialogShownEvent.Subscribe([&](BaseDialog* d) {
    if (d) seen.push_back(d->ClassName());
  });
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_FALSE(TillbrookTest::AnswerOthersUntilTop(game, LeaguesChangeDialog::kClassName, OthersAre::Closed, 60 * 20));
  EXPECT_EQ(LeaguesShown(seen, LeaguesChangeDialog::kClassName), 1);
  EXPECT_EQ(game.Profile()->LeagueData->currentLeague, LeagueType::Bronze);

  // A low place moves the player down again: the change shows the other way round.
  ASSERT_TRUE(LeaguesTournament() && LeaguesTournament()->IsCurrentMetaGameEventActive());
  LeaguesTournament()->Leagues()->OnTournamentComplete(false, 25);
  ASSERT_TRUE(PlayUntilTheChange(game, session));
  change = dynamic_cast<LeaguesChangeDialog*>(game.player().TopDialog());
  ASSERT_NE(change, nullptr);
  EXPECT_FALSE(change->IsUpgrade());
  EXPECT_EQ(LooksOf(change->_league1IconMap).selected, LeagueType::Bronze) << "after a move down the old league shines";
  EXPECT_EQ(LooksOf(change->_league2IconMap).visible, std::vector<LeagueType>{LeagueType::Wood});
  EXPECT_EQ(LooksOf(change->_league2IconMap).selected, LeagueType::None);
  EXPECT_TRUE(Active(change->_arrowDown));
  EXPECT_TRUE(Active(change->_downgradeTitle));
  game.player().Step(30);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OK"));
  ASSERT_TRUE(game.AnswerStartDialogs());

  // The leaderboard's emblem: every league, the player's own highlighted.
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_TRUE(map && map->hud());
  // The badge opens the board's screen, whose strip opens the whole leaderboard.
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), DicesBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  slot->OnClick();
  ASSERT_TRUE(TillbrookTest::OpenTheLeaderboardAfterTheBadge(game))
      << "on " << game.player().ActiveScene() << ", on top "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing"));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), TournamentLeaderboardDialog::kClassName), nullptr);
  game.player().Step(30);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), TournamentLeaderboardDialogMediator::kLeagueAction));
  auto* info = dynamic_cast<LeaguesInfoDialog*>(TillbrookTest::WaitForDialog(game.player(), LeaguesInfoDialog::kClassName));
  ASSERT_NE(info, nullptr);
  const MapLooks all = LooksOf(info->leaguesIcons);
  EXPECT_EQ(all.visible.size(), 5u) << "every league";
  EXPECT_EQ(all.selected, LeagueType::Wood);
  game.player().Step(30);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OK"));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), TournamentLeaderboardDialog::kClassName), nullptr)
      << "the board stays under it";
}

// In the game's window: the change over the map, the league's emblem on the board, and every league
// over it.
TEST(AssembledWindow, TheLeaguesChangeAndEveryLeagueOverTheBoardInTheWindow) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  game.Profile()->SetPlayedLevelsAmount(40);
  ASSERT_TRUE(TillbrookTest::ClockIntoALaterDiceRun(clock, *game.Profile()));
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(LeaguesTournament() && LeaguesTournament()->IsCurrentMetaGameEventActive());
  LeaguesTournament()->Leagues()->OnTournamentComplete(true, 2);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(WinARoundUntilTheChange(game, session));
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("leagues_change_up.png"));
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "OK"));
  ASSERT_TRUE(game.AnswerStartDialogs());
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_TRUE(map && map->hud());
  // The badge opens the board's screen, whose strip opens the whole leaderboard.
  auto* slot = GUILevelMapHUD::BadgeSlot<TournamentBadgeContainer>(map->hud(), DicesBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  slot->OnClick();
  ASSERT_TRUE(TillbrookTest::OpenTheLeaderboardAfterTheBadge(game))
      << "on " << game.player().ActiveScene() << ", on top "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing"));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), TournamentLeaderboardDialog::kClassName), nullptr);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("tournament_board_league_emblem.png"));
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), TournamentLeaderboardDialogMediator::kLeagueAction));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), LeaguesInfoDialog::kClassName), nullptr);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("leagues_info.png"));
}

#endif  // TILLBROOK_DEV_TOOLS

}  // namespace
