// The app rater in the game as it ships: a player who plays often and is doing well is asked after a
// second won level in a row; the best mood leads to the store page, which ends the asks for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "StandInServer.h"
#include "app/AppManager.h"
#include "app/PackagedPages.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelDialogs.h"
#include "map/progress/RouletteManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "server/BackendServer.h"
#include "server/BackendServerStarter.h"
#include "services/AppRater.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/settings/AppRaterDialog.h"
#include "ui/settings/WebPageSheet.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

// Reads as false while the starter or its server does not exist yet, so it can be polled from the
// first frame of a start.
bool Online() {
  auto* starter = AppManager::backendServerStarter.get();
  return starter && starter->backendServer() && starter->backendServer()->IsOnline();
}

// Sees only the topmost dialog: null means that no dialog is open or that a different one is on
// top, not that no rater is waiting behind it.
AppRaterDialog* RaterDialog(AssembledGame& game) { return dynamic_cast<AppRaterDialog*>(game.player().TopDialog()); }

// Steps through the map's start of screen, going on past every other dialog, until the rater shows.
bool UntilTheRaterShows(AssembledGame& game, int maxFrames = 60 * 20) {
  // The budget counts only the 5 frames of each pass, so the default 1200 gives 240 passes; the 30
  // frames below and whatever a tap takes come on top.
  for (int frame = 0; frame < maxFrames; frame += 5) {
    // The result is true either way. The right side of the or runs only for a rater that is still
    // appearing and gives it 30 more frames, so that the caller can tap its buttons next.
    if (AppRaterDialog* rater = RaterDialog(game)) return !rater->IsAppearing() || (game.player().Step(30), true);
    // A dialog that is still appearing is left for a later pass, and one without a going-on button
    // just gets more frames until the budget ends.
    if (BaseDialog* dialog = game.player().TopDialog(); dialog && !dialog->IsAppearing())
      if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) game.player().TapButton(*button);
    game.player().Step(5);
  }
  // The rater did not show within the budget. Tests that expect no ask rely on this result and
  // pass a smaller budget, such as 60 * 5, which is 60 passes.
  return false;
}

int Sent(const std::string& name) {
  int count = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == name) ++count;
  return count;
}

TEST(AssembledAppRater, ASecondWinInARowAsksAPlayerDoingWellAndTheStorePageEndsTheAsks) {
  // Declared before the game, the server is up when the game starts and is destroyed after it.
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online)) << "the rater asks only with the server reachable";
  auto profile = game.Profile();
  ASSERT_NE(profile, nullptr);
  // Three days with an offset of 0 just reach the shipped rater's start on day 3; with two days it
  // would not ask yet.
  profile->SetPlayedDaysCount(3);
  profile->SetDiffNumberDaysForOldUsersHaventSeenAppRater(0);
  profile->coins = 6000;
  profile->NotifyAboutUpdating();

  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  // The map's dialogs are answered between the two wins, so an ask after the first win would
  // already have been counted when the next line reads the counter.
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(game.Profile()->NumberAttemptsToRateGame(), 0) << "one win is no chain";
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(UntilTheRaterShows(game)) << "the second win in a row asks";
  // Read from the stored profile rather than the live one, so an ask that was counted but not
  // saved fails here.
  EXPECT_EQ(game.StoredProfile().at("numberAttemptsToRateGame").get<int32_t>(), 1) << "the ask is counted and stored";

  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "GREAT"));
  game.player().Step(20);
  // Looked up again after the tap and the frames, which also proves that picking a mood changes
  // the page and leaves the dialog open.
  AppRaterDialog* rater = RaterDialog(game);
  ASSERT_NE(rater, nullptr);
  ASSERT_NE(rater->shownPage(), nullptr);
  EXPECT_EQ(rater->shownPage()->name(), "RateGame") << "the best mood leads to the rate page";
  EXPECT_EQ(Sent("pickedEmotion"), 1);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "GO_TO_STORE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return RaterDialog(game) == nullptr; }, 60 * 5)) << "the store button closes it";
  // This build has no platform store: the store's page stands in, in the in-app page.
  auto* pages = AppManager::Instance()->gameObject().GetComponent<PackagedPages>();
  ASSERT_NE(pages, nullptr);
  WebPageSheet* page = pages->ShownSheet();
  ASSERT_NE(page, nullptr) << "the store's page is shown";
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // same text further into the address would not pass.
  EXPECT_EQ(page->Address().rfind("https://play.google.com/", 0), 0u) << page->Address();
  // The sheet can be up before its page has loaded, so the title is awaited first; both labels are
  // read only after that.
  ASSERT_TRUE(game.player().StepUntil([&] { return !page->titleLabel()->text().empty(); }, 60));
  EXPECT_EQ(page->titleLabel()->text(), "Tillbrook Solitaire");
  EXPECT_NE(page->textLabel()->text().find("stands in"), std::string::npos) << page->textLabel()->text();
  // The sheet pointer is not used after this tap, since closing may take the sheet with it.
  game.player().TapButton(*page->closeButton());
  game.player().Step(5);
  EXPECT_EQ(pages->ShownSheet(), nullptr) << "Close takes it away";
  EXPECT_TRUE(game.StoredProfile().at("successfullyRateGame").get<bool>()) << "the player went to the store page";
  EXPECT_EQ(Sent("goToStorePage"), 1);

  // Rated: more wins in a row in a new run never ask again.
  ASSERT_TRUE(game.Restart());
  // The rater asks only when online, so without this wait the missing ask below would prove
  // nothing about the player having rated.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online));
  ASSERT_TRUE(game.AnswerStartDialogs());
  session = nullptr;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  // The same two wins asked in the first run. The counter below stays at 1, the value carried over
  // from that run through the stored profile.
  EXPECT_FALSE(UntilTheRaterShows(game, 60 * 5));
  EXPECT_EQ(game.Profile()->NumberAttemptsToRateGame(), 1);
}

TEST(AssembledAppRater, ASadPlayerIsAskedForFeedbackWhichGoesToAnalyticsWithTheMood) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online));
  auto profile = game.Profile();
  profile->SetPlayedDaysCount(4);
  profile->SetDiffNumberDaysForOldUsersHaventSeenAppRater(0);
  profile->coins = 6000;
  profile->NotifyAboutUpdating();
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(UntilTheRaterShows(game));
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "SAD"));
  game.player().Step(20);
  AppRaterDialog* rater = RaterDialog(game);
  ASSERT_NE(rater, nullptr);
  EXPECT_EQ(rater->shownPage()->name(), "Feedback");
  ASSERT_NE(rater->inputField_.get(), nullptr);
  // The text is put straight into the field, without key input; the send button then has to pick
  // it up from there.
  rater->inputField_->SetText("more levels please");
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "SEND_FEEDBACK"));
  ASSERT_TRUE(game.player().StepUntil([&] { return RaterDialog(game) == nullptr; }, 60 * 5));
  // Ends up at the last feedback event sent. It points to an element of the list of sent events,
  // so it is read below before any further frame is stepped.
  const Corvanta::Analytics::HACustomEvent* feedback = nullptr;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "feedback") feedback = &e;
  ASSERT_NE(feedback, nullptr);
  EXPECT_EQ(std::get<std::string>(*feedback->Find("message")), "more levels please");
  EXPECT_EQ(std::get<std::string>(*feedback->Find("emotion")), "SAD");
  // The profile keeps the mood as a number, 1 for the mood that analytics receives by its name,
  // SAD.
  EXPECT_EQ(game.StoredProfile().at("lastChosenEmotion").get<int32_t>(), 1) << "the mood is kept";
  // Sending feedback is not rating: only the way to the store page sets this flag.
  EXPECT_FALSE(game.StoredProfile().at("successfullyRateGame").get<bool>());
}

// A player doing well who fills the star wheel is asked after the wheel: the rater's dialog comes
// behind the wheel's on the main queue, on the first won round of the run (no chain of wins).
TEST(AssembledAppRater, AFullWheelAsksAPlayerDoingWellOnceTheWheelIsDone) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online));
  auto profile = game.Profile();
  profile->SetPlayedDaysCount(3);
  profile->SetDiffNumberDaysForOldUsersHaventSeenAppRater(0);
  profile->coins = 6000;
  profile->NotifyAboutUpdating();
  const auto wheels = AppManager::GetInheritorsOf<RouletteManager>();
  ASSERT_EQ(wheels.size(), 1u);
  auto record = profile->UserRouletteData;
  wheels[0]->AddStars(0);
  // One star short of the target: with a target of 10 the progress becomes 9, so the stars of a
  // single won round fill the wheel.
  record->SetStarsProgress(record->StarsToComplete() - 1);

  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(record->IsComplete());
  WheelOfFortuneDialog* wheel = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        // Assigns the outer pointer, so once the wait succeeds it holds the wheel that has
        // finished appearing and can be tapped.
        wheel = dynamic_cast<WheelOfFortuneDialog*>(game.player().TopDialog());
        return wheel && !wheel->IsAppearing();
      },
      60 * 20))
      << "the map opens the free wheel";
  EXPECT_EQ(RaterDialog(game), nullptr) << "the rater waits behind the wheel";
  // The counter rises before the dialog can be seen, so the null above together with a 1 here
  // means queued, not refused.
  EXPECT_EQ(game.Profile()->NumberAttemptsToRateGame(), 1) << "the ask is counted as it is queued";
  ASSERT_TRUE(game.player().TapButton(*wheel->spinButton.get()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.player().StepUntil([&] { return wheel->IsPrizeShown(); }, 60 * 10));
  ASSERT_TRUE(game.player().TapButton(*wheel->collectButton.get()->GetComponent<Platform::Button>()));
  ASSERT_TRUE(UntilTheRaterShows(game)) << "the rater follows the wheel";
  // Still 1 now that the dialog is on screen: queuing counted the ask and showing it does not
  // count it again.
  EXPECT_EQ(game.StoredProfile().at("numberAttemptsToRateGame").get<int32_t>(), 1);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return RaterDialog(game) == nullptr; }, 60 * 5));

  // Once per run: the next full wheel asks no more.
  record->SetStarsProgress(record->StarsToComplete() - 1);
  // This is also the second won round of the run, so both a full wheel and a chain of wins are
  // there, and still neither may ask.
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  EXPECT_FALSE(UntilTheRaterShows(game, 60 * 10));
  EXPECT_EQ(game.Profile()->NumberAttemptsToRateGame(), 1);
}

// The map's menu offers the rate entry while the rater would ask: from the rater's first day, and
// no more once the player went to the store page.
TEST(AssembledAppRater, TheMenusRateEntryShowsTheRaterUntilThePlayerRated) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online));
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto profile = game.Profile();
  profile->coins = 6000;
  profile->SetDiffNumberDaysForOldUsersHaventSeenAppRater(0);
  profile->SetPlayedDaysCount(2);
  profile->NotifyAboutUpdating();

  // This reference is used down to the end of the test, which plays no further round and so stays
  // on this map screen.
  Platform::SceneObject& hud = game.player().Map()->hud()->gameObject();
  // Searches afresh on each call. The check covers the parents too, so an entry inside a closed
  // menu also gives null; call it with the menu open.
  auto entry = [&]() -> Platform::Button* {
    for (auto* b : hud.GetComponentsInChildren<Platform::Button>())
      if (b->gameObject().name() == "Menu_RateGame" && b->gameObject().activeInHierarchy()) return b;
    return nullptr;
  };
  // The same button opens and closes the menu, so the number of calls matters: the first opens it,
  // the second closes it, the third opens it again. True means that an active menu button was
  // found.
  auto openMenu = [&] {
    for (auto* b : hud.GetComponentsInChildren<Platform::Button>())
      if (b->gameObject().name() == "MenuButton" && b->gameObject().activeInHierarchy()) {
        game.player().Step(30);  // a tap right after the last is not taken
        game.player().TapButton(*b);
        game.player().Step(5);
        return true;
      }
    return false;
  };
  ASSERT_TRUE(openMenu());
  EXPECT_EQ(entry(), nullptr) << "two days played: not yet";
  ASSERT_TRUE(openMenu());  // closed again

  // Changed while the menu is closed, so the next opening has to evaluate the rate entry anew;
  // going from 2 to 3 days is the exact boundary.
  profile->SetPlayedDaysCount(3);
  ASSERT_TRUE(openMenu());
  Platform::Button* rate = entry();
  ASSERT_NE(rate, nullptr) << "from the rater's first day";
  // The shown entries fill the menu's rows from the top: none overlaps another.
  std::vector<float> rows;
  for (auto* b : hud.GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name().rfind("Menu_", 0) == 0 && b->gameObject().activeInHierarchy())
      rows.push_back(b->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition().y);
  // Sorting puts equal heights side by side, where the neighbour search finds them: -40, -80, -40
  // becomes -80, -40, -40 and would fail.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end()) << "two entries on one row";
  ASSERT_TRUE(game.player().TapButton(*rate));
  ASSERT_TRUE(UntilTheRaterShows(game));
  // An ask by the game itself makes this 1, as the tests above show; opening the rater from the
  // menu must not use up an attempt.
  EXPECT_EQ(game.Profile()->NumberAttemptsToRateGame(), 0) << "the player's own ask is no attempt";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "GREAT"));
  game.player().Step(20);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "GO_TO_STORE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return RaterDialog(game) == nullptr; }, 60 * 5));
  ASSERT_TRUE(openMenu());
  EXPECT_EQ(entry(), nullptr) << "rated: the entry is gone";
}

// A player who played before the rater arrived starts its day count at the rater's start day: the
// repair runs once, at a start, and is stored.
TEST(AssembledAppRater, AnOldPlayersRaterDaysAreSetAsideOnceAtAStart) {
  // No server is set up here and none is waited for: the repair has to work at a start without
  // one.
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto profile = game.Profile();
  profile->SetCompleteLevelsAmount(20);
  profile->SetPlayedDaysCount(10);
  // Together with the 20 completed levels and 10 played days, this cleared mark makes the profile
  // one that the next start has to repair.
  profile->SetAppRaterStartedDateSolved(false);
  profile->SetDiffNumberDaysForOldUsersHaventSeenAppRater(0);
  ASSERT_TRUE(game.Restart());
  EXPECT_TRUE(game.StoredProfile().at("appRaterStartedDateSolved").get<bool>());
  const int32_t offset = game.StoredProfile().at("diffNumberDaysForOldUsersHaventSeenAppRater").get<int32_t>();
  // With 10 played days the offset is 7, which leaves 3 days for the rater. The day count is read
  // after the restart, so if that start counted another day, 11 would go with 8.
  EXPECT_EQ(offset, game.Profile()->PlayedDaysCount() - 3) << "the shipped rater starts on day 3";
  // The stored mark is set by now, so a second start must leave the offset alone.
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.StoredProfile().at("diffNumberDaysForOldUsersHaventSeenAppRater").get<int32_t>(), offset) << "once";
}

#endif

}  // namespace
