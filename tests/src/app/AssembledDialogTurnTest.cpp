// A dialog counts as opened, and what it tells as seen, when it is on screen, not when it is asked
// for: the game as `tillbrook` starts it, a dice run beginning while the player is in the settings
// over the map, its welcome waiting behind them when the game is closed, which clears the screen and
// its dialogs. It was never drawn: it is not reported opened, the run is not marked as welcomed, and the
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
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/DiceStory.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogsManager.h"
#include "ui/settings/SettingsDialog.h"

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

Platform::Button* SettingsButton(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  if (!map || !map->hud()) return nullptr;
  for (auto* b : map->hud()->gameObject().GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name() == "SettingsButton" && b->gameObject().activeInHierarchy()) return b;
  return nullptr;
}

// Nothing covers the button at its centre.
bool Topmost(Platform::Button& b) {
  const auto hits = Platform::EventSystem::Current().RaycastUi(
      GamePlayer::ScreenPointOf(*b.gameObject().GetComponent<Platform::RectTransform>()));
  return !hits.empty() && hits.front().object == &b.gameObject();
}

int64_t StoredLastSeen(AssembledGame& game) {
  return game.StoredProfile()["DicesUserData"]["lastSeenDialogTimestamp"].get<int64_t>();
}

TEST(AssembledDialogTurn, AWelcomeWaitingBehindAnotherDialogWhenTheGameClosesIsNeitherOpenedNorSeenAndComesAtTheNextStart) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound(5));
  game.Profile()->SetPlayedLevelsAmount(40);
  const int64_t shift = TimeTools::NormalizeShift(game.Profile()->InstallTimeRounded());
  const EventCalendarEntry* run = TillbrookTest::LaterDiceRun(*game.Profile());
  ASSERT_NE(run, nullptr);
  clock.clock->shiftSeconds += (run->StartTimestamp + shift + 6 * TimeTools::kMsPerHour - TimeManager::Now()) / 1000 + 1;
  // The run begins while the player is on the map at rest; he opens the settings by a tap.
  AppManager::GetInheritorsOf<LiveOpsManager>().front()->Tick();
  ASSERT_TRUE(TillbrookTest::DiceTournament() && TillbrookTest::DiceTournament()->IsCurrentMetaGameEventActive());
  Platform::Button* settings = nullptr;
  ASSERT_TRUE(game.player().StepUntil([&] { return (settings = SettingsButton(game)) && Topmost(*settings); }, 60 * 10));
  game.player().TapButton(*settings);
  ASSERT_TRUE(game.player().StepUntil([&] { return TillbrookTest::DialogOnTop(game, SettingsDialog::kClassName); }, 60 * 5));

  // The run's welcome is asked for now, as its presenter asks for it: a dialog that comes while
  // another is on screen waits for its turn.
  auto welcome = std::make_shared<TournamentWelcomeDialogMediator>(
      std::weak_ptr<TournamentEventManager>(TillbrookTest::DiceTournament()), true);
  welcome->ShowDialog();
  ASSERT_NE(welcome->GetDialog(), nullptr);
  game.player().Step(60);
  ASSERT_TRUE(WelcomeWaitsBehindAnother());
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
  // A map brings one new run's start before the session's first round and every one's after a
  // played round: the other runs that began with it may come first.
  bool shown = false;
  for (int round = 0; round < 3 && !shown; ++round) {
    if (round > 0) {
      ASSERT_TRUE(game.PressPlay());
      ASSERT_TRUE(game.PlayRoundToItsEnd());
    }
    (void)game.AnswerStartDialogsUntil([&] {
      shown = TillbrookTest::DialogOnTop(game, TournamentWelcomeDialog::kClassName);
      return shown;
    });
  }
  ASSERT_TRUE(shown) << "the welcome never drawn comes again";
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
