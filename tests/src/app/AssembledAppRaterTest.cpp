// The app rater in the game as it ships: a player who plays often and is doing well is asked after a
// second won level in a row; the best mood leads to the store page, which ends the asks for good.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StandInServer.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "platform/services/SystemShell.h"
#include "platform/ui/InputField.h"
#include "server/BackendServer.h"
#include "server/BackendServerStarter.h"
#include "services/AppRater.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/settings/AppRaterDialog.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

bool Online() {
  auto* starter = AppManager::backendServerStarter.get();
  return starter && starter->backendServer() && starter->backendServer()->IsOnline();
}

AppRaterDialog* RaterDialog(AssembledGame& game) { return dynamic_cast<AppRaterDialog*>(game.player().TopDialog()); }

// Steps through the map's start of screen, going on past every other dialog, until the rater shows.
bool UntilTheRaterShows(AssembledGame& game, int maxFrames = 60 * 20) {
  for (int frame = 0; frame < maxFrames; frame += 5) {
    if (AppRaterDialog* rater = RaterDialog(game)) return !rater->IsAppearing() || (game.player().Step(30), true);
    if (BaseDialog* dialog = game.player().TopDialog(); dialog && !dialog->IsAppearing())
      if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) game.player().TapButton(*button);
    game.player().Step(5);
  }
  return false;
}

int Sent(const std::string& name) {
  int count = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == name) ++count;
  return count;
}

TEST(AssembledAppRater, ASecondWinInARowAsksAPlayerDoingWellAndTheStorePageEndsTheAsks) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online)) << "the rater asks only with the server reachable";
  auto profile = game.Profile();
  ASSERT_NE(profile, nullptr);
  profile->SetPlayedDaysCount(3);
  profile->SetDiffNumberDaysForOldUsersHaventSeenAppRater(0);
  profile->coins = 6000;
  profile->NotifyAboutUpdating();

  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_EQ(game.Profile()->NumberAttemptsToRateGame(), 0) << "one win is no chain";
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(UntilTheRaterShows(game)) << "the second win in a row asks";
  EXPECT_EQ(game.StoredProfile().at("numberAttemptsToRateGame").get<int32_t>(), 1) << "the ask is counted and stored";

  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "GREAT"));
  game.player().Step(20);
  AppRaterDialog* rater = RaterDialog(game);
  ASSERT_NE(rater, nullptr);
  ASSERT_NE(rater->shownPage(), nullptr);
  EXPECT_EQ(rater->shownPage()->name(), "RateGame") << "the best mood leads to the rate page";
  EXPECT_EQ(Sent("pickedEmotion"), 1);
  auto* shell = dynamic_cast<Platform::HeadlessSystemShell*>(&Platform::SystemShell::Current());
  ASSERT_NE(shell, nullptr);
  const size_t opened = shell->openedUrls().size();
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "GO_TO_STORE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return RaterDialog(game) == nullptr; }, 60 * 5)) << "the store button closes it";
  ASSERT_EQ(shell->openedUrls().size(), opened + 1);
  EXPECT_EQ(shell->openedUrls().back().rfind("https://play.google.com/", 0), 0u) << shell->openedUrls().back();
  EXPECT_TRUE(game.StoredProfile().at("successfullyRateGame").get<bool>()) << "the player went to the store page";
  EXPECT_EQ(Sent("goToStorePage"), 1);

  // Rated: more wins in a row in a new run never ask again.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, Online));
  ASSERT_TRUE(game.AnswerStartDialogs());
  session = nullptr;
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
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
  rater->inputField_->SetText("more levels please");
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "SEND_FEEDBACK"));
  ASSERT_TRUE(game.player().StepUntil([&] { return RaterDialog(game) == nullptr; }, 60 * 5));
  const Corvanta::Analytics::HACustomEvent* feedback = nullptr;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "feedback") feedback = &e;
  ASSERT_NE(feedback, nullptr);
  EXPECT_EQ(std::get<std::string>(*feedback->Find("message")), "more levels please");
  EXPECT_EQ(std::get<std::string>(*feedback->Find("emotion")), "SAD");
  EXPECT_EQ(game.StoredProfile().at("lastChosenEmotion").get<int32_t>(), 1) << "the mood is kept";
  EXPECT_FALSE(game.StoredProfile().at("successfullyRateGame").get<bool>());
}

#endif

}  // namespace
