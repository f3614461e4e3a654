// The interstitial in the game as it ships, over the stand-in ad service: after the packaged number
// of levels one shows between a won round and the map, and the map comes back; an ad that the service
// closes without telling success or failure does not hold the way back either.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <variant>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "ads/AdsManager.h"
#include "ads/InterstitialAdMediator.h"
#include "app/AdsWiring.h"
#include "app/AppManager.h"
#include "app/AutoPlay.h"
#include "app/OutsideServicesWiring.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdScreen.h"
#include "platform/services/AppPlatform.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"

namespace {
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

Corvanta::Ads::AdsManager* Ads() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Ads::AdsManager>();
  return modules.empty() ? nullptr : modules.front();
}

// The next round won as a cleared field wins it (its finale and its win dialog, whose collect leads
// on), then played on in real time until the map shows: the stand-in plays its ad on its own thread.
bool WinTheNextRoundAndComeBack(AssembledGame& game, std::shared_ptr<GameSessionModel>& session) {
  if (!game.PlayUntilANewRoundWaits(session)) return false;
  RadevoGameScreen* round = game.player().Round();
  if (!round || !round->endGameManager()) return false;
  session = round->gameSessionModel();
  round->endGameManager()->FinishGame();
  if (!TillbrookTest::WaitForDialog(game.player(), RadevoGameWinDialog::kClassName)) return false;
  game.player().Step(30);
  if (!TillbrookTest::TapDialogAction(game.player(), "COLLECT")) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!game.PlayUntilMap(30)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return game.AnswerStartDialogs() && session->IsVictory();
}

struct InterstitialShows {
  int count = 0;
  bool duringTheRound = true;  // every show came while the round's screen was still on
};

class AssembledInterstitial : public ::testing::TestWithParam<bool> {};

TEST_P(AssembledInterstitial, AfterTheSetNumberOfLevelsOneShowsBetweenARoundAndTheMapAndTheMapComesBack) {
  const bool closesWithoutResult = GetParam();
  AssembledGame game;
  std::filesystem::create_directories(game.dataDir());
  std::ofstream(OutsideServicesSteeringFile(game.dataDir()))
      << R"({"ads": {"latencyMs": 20, "adSeconds": 0.3, "interstitialClosesWithoutResult": )"
      << (closesWithoutResult ? "true" : "false") << "}}";
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));

  Corvanta::Ads::AdsManager* ads = Ads();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->IsActive());
  auto* sdk = dynamic_cast<Platform::Ads::LocalAdMediation*>(ads->sdk());
  ASSERT_NE(sdk, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return sdk->IsInterstitialReady(); }));
  InterstitialShows shows;
  auto shown = ads->interstitial()->OnAdWasShown.Subscribe([&] {
    ++shows.count;
    shows.duringTheRound = shows.duringTheRound && game.player().Round() != nullptr;
  });
  EXPECT_EQ(shows.count, 0) << "no interstitial for a new player";

  // The packaged rhythm: from 60 played levels on, every second one, from the second level of a run.
  game.Profile()->SetTotalPlayedLevelsAmount(60);
  ASSERT_TRUE(WinTheNextRoundAndComeBack(game, session));  // the 61st level
  EXPECT_EQ(shows.count, 0) << "off the rhythm";
  ASSERT_TRUE(WinTheNextRoundAndComeBack(game, session)) << "the map came back after the interstitial";  // the 62nd
  EXPECT_EQ(shows.count, 1);
  EXPECT_TRUE(shows.duringTheRound) << "shown between the round and the map";
  EXPECT_NE(game.player().Map(), nullptr);
  EXPECT_FALSE(ads->interstitial()->HasPendingStep());
  // A show that reported success is a view; one closed without a result is not.
  EXPECT_EQ(game.Profile()->GetRewardedAdData(InterstitialAdMediator::kPlacementId)->showCountTotal, closesWithoutResult ? 0 : 1);
  const auto calls = sdk->calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitial Interstitial"), 1);
  // The show's revenue went to the outside analytics service's own log.
  const auto& logged = CurrentOutsideServices().platform->events();
  const auto impression = std::find_if(logged.begin(), logged.end(), [](const auto& e) { return e.name == "ad_impression"; });
  ASSERT_NE(impression, logged.end());
  EXPECT_EQ(std::get<std::string>(impression->parameters.at("ad_format")), "interstitial");
  EXPECT_EQ(std::get<std::string>(impression->parameters.at("ad_platform")), "ironSource");
}

INSTANTIATE_TEST_SUITE_P(Ends, AssembledInterstitial, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "ClosedWithoutResult" : "Succeeded"; });

// The developer build's --autoplay over the interstitial: the stand-in plays its ad for seconds of
// real time, while the bot's frames (headless, and in a window drawn a few times a second) run far
// faster, so the ad lasts many times the bot's stall limit of game time. The bot waits it out, on
// real time, and plays on past it.
class AssembledAutoplayPastAnAd : public ::testing::TestWithParam<bool> {};

TEST_P(AssembledAutoplayPastAnAd, TheBotWaitsOutTheInterstitialAndPlaysOn) {
  const bool windowed = GetParam();
  constexpr double kAdSeconds = 8;
  AssembledGame game;
  std::filesystem::create_directories(game.dataDir());
  std::ofstream(OutsideServicesSteeringFile(game.dataDir()))
      << R"({"ads": {"latencyMs": 20, "adSeconds": )" << kAdSeconds << "}}";
  game.SetWindowed(windowed);
  ASSERT_TRUE(game.Start()) << "no window: " << game.windowProblem();
  AutoPlayOptions options;
  options.window = windowed ? game.display() : nullptr;
  std::ostringstream out;
  // A new player's first round (its lessons take their time) as --autoplay plays it.
  ASSERT_EQ(RunAutoPlay(game.engine(), options, out), 0) << out.str();
  Corvanta::Ads::AdsManager* ads = Ads();
  ASSERT_TRUE(ads && ads->IsActive());
  InterstitialShows shows;
  auto shown = ads->interstitial()->OnAdWasShown.Subscribe([&] { ++shows.count; });
  // The packaged rhythm (from 60 played levels on, every second one): of the next two rounds the
  // second is the 62nd level played, and an interstitial follows it.
  game.Profile()->SetTotalPlayedLevelsAmount(60);
  options.rounds = 2;
  options.stallSeconds = 5;  // well below the ad's length
  ASSERT_EQ(RunAutoPlay(game.engine(), options, out), 0) << out.str();
  EXPECT_EQ(shows.count, 1) << out.str();
  EXPECT_EQ(game.StoredProfile()["totalPlayedLevelsAmount"], 62) << "both rounds were played";
  EXPECT_FALSE(ads->AdOnShow());
  EXPECT_FALSE(ads->interstitial()->HasPendingStep());
}

INSTANTIATE_TEST_SUITE_P(Screens, AssembledAutoplayPastAnAd, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "InTheWindow" : "Headless"; });

// In the window: the interstitial is the stand-in's full-screen placeholder over the won round; once
// the player closes it, the map comes back.
TEST(AssembledWindow, TheInterstitialCoversTheWonRoundAndClosingItBringsTheMap) {
  AssembledGame game;
  std::filesystem::create_directories(game.dataDir());
  std::ofstream(OutsideServicesSteeringFile(game.dataDir())) << R"({"ads": {"latencyMs": 20, "adSeconds": 0.5}})";
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));
  Corvanta::Ads::AdsManager* ads = Ads();
  ASSERT_TRUE(ads && ads->IsActive());
  auto* sdk = dynamic_cast<Platform::Ads::LocalAdMediation*>(ads->sdk());
  ASSERT_NE(sdk, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return sdk->IsInterstitialReady(); }));
  // The 62nd level played is on the packaged rhythm (from 60, every second one).
  game.Profile()->SetTotalPlayedLevelsAmount(61);
  ASSERT_TRUE(game.PlayUntilANewRoundWaits(session));
  session = game.player().Round()->gameSessionModel();
  game.player().Round()->endGameManager()->FinishGame();
  ASSERT_TRUE(TillbrookTest::WaitForDialog(game.player(), RadevoGameWinDialog::kClassName));
  game.player().Step(30);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "COLLECT"));
  Platform::Ads::WindowAdScreen* screen = CurrentAdScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return screen->IsShowing(); }, 20000))
      << "no interstitial";
  EXPECT_NE(game.player().Round(), nullptr) << "over the round, before the map";
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return screen->closeButton()->activeSelf(); }, 5000));
  game.player().Step(2);
  EXPECT_TRUE(game.SaveWindow("interstitial_over_the_round.png"));
  ASSERT_TRUE(game.player().TapButton(*screen->closeButton()->GetComponent<Platform::Button>()));
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return game.PlayUntilMap(30); }, 20000))
      << "the map came back";
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_FALSE(screen->IsShowing());
  EXPECT_TRUE(game.SaveWindow("interstitial_map_after.png"));
  EXPECT_EQ(game.StoredProfile()["totalPlayedLevelsAmount"], 62);
}

#endif

}  // namespace
