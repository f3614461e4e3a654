// A dialog counts as opened, and what it tells as seen, when it is on screen, not when it is asked
// for: the game as `tillbrook` starts it, the clock moved into a dice run, the run's welcome waiting
// on the map behind the dialog on screen when the game is closed, which clears the screen and its
// dialogs. It was never drawn: it is not reported opened, the run is not marked as welcomed, and the
// next start brings it; shown then, it is reported once and kept as seen over a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/EventRecords.h"
#include "data/UserProfileData.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "platform/ui/Button.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceStory.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::TimeTools;
using TillbrookTest::AssembledGame;

// "openDialog" reports of the run's welcome sent in this start.
size_t WelcomeReports() {
  size_t count = 0;
  if (!AppManager::analyticsManager) return 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents()) {
    const auto* name = e.name() == "openDialog" ? e.Find("name") : nullptr;
    count += name && std::holds_alternative<std::string>(*name) && std::get<std::string>(*name) == "TournamentWelcome";
  }
  return count;
}

// The welcome is in the dialogs' lists while another dialog is the one on screen.
bool WelcomeWaitsBehindAnother() {
  DialogsManager* dialogs = AppManager::dialogsManager.get();
  if (!dialogs) return false;
  const auto names = dialogs->GetDialoguesInQueue();
  const bool listed = std::find(names.begin(), names.end(), TournamentWelcomeDialog::kClassName) != names.end();
  const std::string current = dialogs->CurrentDialogType();
  return listed && !current.empty() && current != TournamentWelcomeDialog::kClassName;
}

int64_t StoredLastSeen(AssembledGame& game) {
  return game.StoredProfile()["DicesUserData"]["lastSeenDialogTimestamp"].get<int64_t>();
}

TEST(AssembledDialogTurn, AWelcomeWaitingBehindAnotherDialogWhenTheGameClosesIsNeitherOpenedNorSeenAndComesAtTheNextStart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(5));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 30));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.Profile()->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(game.Profile()->InstallTimeRounded());
  const EventCalendarEntry* run = TillbrookTest::LaterDiceRun(*game.Profile());
  ASSERT_NE(run, nullptr);
  clock.clock->shiftSeconds += (run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour - TimeManager::Now()) / 1000 + 1;
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(game.Restart(5));
  ASSERT_TRUE(TillbrookTest::DiceTournament() && TillbrookTest::DiceTournament()->IsCurrentMetaGameEventActive());
  ASSERT_TRUE(game.PlayUntilMap());

  // The map's first dialog is up. The run's welcome is asked for now, as its presenter asks for it
  // (a dialog that comes while another is on screen waits for its turn): a moment no tap reaches,
  // since the start's presenters follow each other.
  for (int frame = 0; frame < 60 * 30 && !game.player().TopDialog(); ++frame) {
    // The harvest's lesson first, as a player does.
    if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
    game.player().Step(1);
  }
  ASSERT_NE(game.player().TopDialog(), nullptr);
  const std::string first = game.player().TopDialog()->ClassName();
  ASSERT_NE(first, TournamentWelcomeDialog::kClassName);
  auto welcome = std::make_shared<TournamentWelcomeDialogMediator>(
      std::weak_ptr<TournamentEventManager>(TillbrookTest::DiceTournament()), true);
  welcome->ShowDialog();
  ASSERT_NE(welcome->GetDialog(), nullptr);
  game.player().Step(60);
  ASSERT_TRUE(WelcomeWaitsBehindAnother()) << "behind " << first;
  EXPECT_FALSE(welcome->GetDialog()->IsStarted());
  EXPECT_EQ(WelcomeReports(), 0u) << "asked for, not shown: not reported opened";
  EXPECT_EQ(game.Profile()->DicesUserData->lastSeenDialogTimestamp, BaseEventDataItem::kNeverUnixMs)
      << "the run is not welcomed by a dialog never drawn";

  // The game is closed there: the screen and its dialogs go; the welcome was never drawn.
  game.Stop();
  EXPECT_EQ(welcome->GetDialog(), nullptr);
  welcome.reset();
  ASSERT_TRUE(game.Start(5));
  EXPECT_EQ(StoredLastSeen(game), BaseEventDataItem::kNeverUnixMs);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(TillbrookTest::AnswerOthersUntilTop(game, TournamentWelcomeDialog::kClassName, TillbrookTest::OthersAre::GoneOn))
      << "the welcome never drawn comes at the next start";
  EXPECT_EQ(WelcomeReports(), 1u) << "reported once, as it came up";
  EXPECT_GT(StoredLastSeen(game), BaseEventDataItem::kNeverUnixMs) << "seen once on screen, stored";
  game.player().TapButton(*GamePlayer::GoingOnButton(*game.player().TopDialog()));
  ASSERT_TRUE(game.AnswerStartDialogs());

  // Seen now: a restart does not bring it again.
  ASSERT_TRUE(game.Restart(5));
  bool again = false;
  (void)game.AnswerStartDialogsUntil([&] {
    again = again || TillbrookTest::DialogOnTop(game, TournamentWelcomeDialog::kClassName);
    return again;
  });
  EXPECT_FALSE(again) << "a welcome seen on screen does not come again";
  EXPECT_EQ(WelcomeReports(), 0u);
}

}  // namespace
