// Rewarded ads in the game as it ships, over the stand-in ad service (which answers from its own
// thread): the level start's free round for a watched ad pays once, its limit per UTC day holds
// across restarts and lifts on the next day; a start of the service that hangs until the system kills
// the game turns ads off for the next run only.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "ads/AdsManager.h"
#include "ads/PlayForAdMediator.h"
#include "app/AdsWiring.h"
#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/RewardDialog.h"
#include "game/table/GameSessionModel.h"
#include "map/LevelStartDialog.h"
#include "map/LevelStartManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestMapFeature.h"
#include "map/harvest/RadevoHarvestManager.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdScreen.h"
#include "platform/storage/Files.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/ChildRuns.h"

namespace {
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::TapDialogAction;
using TillbrookTest::WaitForDialog;

#ifdef TILLBROOK_DEV_TOOLS

template <class T>
T* AdsModule() {
  const auto modules = AppManager::GetInheritorsOf<T>();
  return modules.empty() ? nullptr : modules.front();
}

void Steer(const std::filesystem::path& dir, const std::string& ads) {
  std::filesystem::create_directories(dir);
  std::ofstream(OutsideServicesSteeringFile(dir)) << R"({"ads": )" << ads << "}";
}

// The first round, which starts by itself, won through the developer panel; then the map.
bool WinTheFirstRound(AssembledGame& game) {
  if (!game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60)) return false;
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  // The map's own stories and tips are answered first, as a player answers them.
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

LevelStartDialog* AdsOpenDialog(AssembledGame& game) {
  for (int i = 0; i < 60 * 60; ++i) {
    if (auto* top = dynamic_cast<LevelStartDialog*>(game.player().TopDialog())) {
      if (top->IsStarted() && !top->IsAppearing()) return top;
      game.player().Step();
      continue;
    }
    game.player().PlayStep();
  }
  return nullptr;
}

// A player the settings offer the free round to: enough levels played, no free round in stock.
void MakeEligible(AssembledGame& game) {
  auto profile = game.Profile();
  profile->SetTotalPlayedLevelsAmount(10);
  const int32_t free = profile->FreeHelpers->GetCountByType(RewardTypes::freeLevels);
  profile->FreeHelpers->ChangeValue(RewardTypes::freeLevels, -free);
}

// Waits for the service's ad to be ready and the placement to offer it. The stand-in loads and plays
// on its own thread in real time, so the wait is in real time too: frames alone run ahead of it on a
// loaded machine.
bool Offered(AssembledGame& game, PlayForAdMediator& ad) {
  return TillbrookTest::StepInRealTimeUntil(game, [&] { return ad.IsAvailable(); });
}

// The service has an ad ready, so a placement that does not offer it is held back by its own limits
// and not merely waiting for the load.
bool ServiceHasAnAd(AssembledGame& game) {
  auto* ads = AdsModule<Corvanta::Ads::AdsManager>();
  return ads && TillbrookTest::StepInRealTimeUntil(game, [&] { return ads->sdk()->IsRewardedVideoAvailable(); });
}

TEST(AssembledAds, TheFreeRoundForAWatchedAdPaysOnceAndItsDailyLimitHoldsAcrossRestarts) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  Steer(game.dataDir(), R"({"latencyMs": 20, "adSeconds": 0.2})");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  auto* ads = AdsModule<Corvanta::Ads::AdsManager>();
  ASSERT_NE(ads, nullptr);
  ASSERT_TRUE(ads->IsActive()) << "the service starts once the player agreed";
  MakeEligible(game);
  PlayForAdMediator* ad = AdsModule<LevelStartManager>()->GetPlayForAdMediator();
  ASSERT_NE(ad, nullptr);
  ASSERT_TRUE(Offered(game, *ad));

  // The offer on the level-start dialog, watched: the reward dialog, the free round when taken.
  LevelStartDialog* dialog = AdsOpenDialog(game);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->adFreeRoundContainer_->activeSelf());
  ASSERT_TRUE(TapDialogAction(game.player(), "WatchAd"));
  // The service plays the ad on its own thread in real time: frames alone run ahead of it.
  TillbrookTest::StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    return top && top->ClassName() == RewardDialog::kClassName;
  });
  ASSERT_NE(WaitForDialog(game.player(), RewardDialog::kClassName), nullptr)
      << "the ad played and rewarded; on top: "
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : "nothing");
  ASSERT_TRUE(TapDialogAction(game.player(), "APPLY"));
  ASSERT_NE(WaitForDialog(game.player(), LevelStartDialog::kClassName), nullptr);
  game.player().Step(60);
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeLevels), 1) << "paid once";
  auto record = game.Profile()->GetRewardedAdData(PlayForAdMediator::kPlacementId);
  EXPECT_EQ(record->showCountTotal, 1);
  EXPECT_EQ(record->showCountPerPeriod, 1);

  // Two more views (the packaged limit is three a UTC day), the free rounds spent in between.
  for (int i = 0; i < 2; ++i) {
    MakeEligible(game);
    ASSERT_TRUE(Offered(game, *ad)) << "view " << i + 2;
    int paid = 0;
    ad->TryWatch([&] { ++paid; });
    ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return paid == 1; })) << "view " << i + 2;
  }
  MakeEligible(game);
  ASSERT_TRUE(ServiceHasAnAd(game));
  game.player().Step(120);  // two seconds of the ads clock: the session and period counts are renewed
  EXPECT_FALSE(ad->IsAvailable()) << "three views today";

  // The counts are the profile's: a restart on the same day keeps the limit.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  ad = AdsModule<LevelStartManager>()->GetPlayForAdMediator();
  MakeEligible(game);
  ASSERT_TRUE(ServiceHasAnAd(game));
  game.player().Step(120);  // two seconds of the ads clock: the session and period counts are renewed
  record = game.Profile()->GetRewardedAdData(PlayForAdMediator::kPlacementId);
  EXPECT_EQ(record->showCountTotal, 3);
  EXPECT_EQ(record->showCountInSession, 0) << "a new session";
  EXPECT_FALSE(ad->IsAvailable());

  // From 00:00 UTC of the next day the ad is offered again.
  clock.clock->shiftSeconds = 86400;
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  ad = AdsModule<LevelStartManager>()->GetPlayForAdMediator();
  MakeEligible(game);
  EXPECT_TRUE(Offered(game, *ad));
}

// In the window the ad is a full-screen placeholder over everything; it can be closed only once its
// time has run, and the close counts as watched.
TEST(AssembledWindow, ARewardedAdShowsAsAFullScreenPlaceholderThatClosesAfterItsTime) {
  AssembledGame game;
  Steer(game.dataDir(), R"({"latencyMs": 20, "adSeconds": 1.5})");
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << "no window: " << game.windowProblem();
  ASSERT_TRUE(WinTheFirstRound(game));
  MakeEligible(game);
  PlayForAdMediator* ad = AdsModule<LevelStartManager>()->GetPlayForAdMediator();
  ASSERT_NE(ad, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return ad->IsAvailable(); }));
  ASSERT_NE(AdsOpenDialog(game), nullptr);
  game.player().Step(30);
  ASSERT_TRUE(TapDialogAction(game.player(), "WatchAd"));
  Platform::Ads::WindowAdScreen* screen = CurrentAdScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return screen->IsShowing(); }));
  game.player().Step(5);
  EXPECT_FALSE(screen->closeButton()->activeSelf()) << "no close before the ad's time";
  EXPECT_TRUE(game.SaveWindow("window_ad_placeholder.png"));
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(
      game, [&] { return screen->closeButton()->activeSelf(); }, 5000));
  game.player().Step(2);
  EXPECT_TRUE(game.SaveWindow("window_ad_placeholder_closable.png"));
  ASSERT_TRUE(game.player().TapButton(*screen->closeButton()->GetComponent<Platform::Button>()));
  ASSERT_NE(WaitForDialog(game.player(), RewardDialog::kClassName), nullptr) << "the closed ad rewarded";
  EXPECT_FALSE(screen->IsShowing());
}

// The harvest's offer to double it for an ad, over a network that reports one watched view as
// rewarded twice: the harvest is booked once, doubled once, and the stored balance says so after a
// restart.
TEST(AssembledAds, AViewReportedRewardedTwiceDoublesTheHarvestOnce) {
  AssembledGame game;
  Steer(game.dataDir(), R"({"latencyMs": 20, "adSeconds": 0.2, "rewardReports": 2})");
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  auto* harvest = dynamic_cast<HarvestMapFeature*>(map->harvest());
  ASSERT_NE(harvest, nullptr);
  ASSERT_TRUE(harvest->IsHarvestReady()) << "a new player's harvest is ready";
  RadevoHarvestManager* manager = harvest->manager();
  ASSERT_NE(manager, nullptr);
  MakeEligible(game);  // the doubling is offered from the eighth level played
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return manager->OffersDoubling(); }));

  // The map's start has come to rest: its dialogs answered, the harvest button topmost where it is.
  const auto at = GamePlayer::ScreenPointOf(*harvest->button()->gameObject().GetComponent<Platform::RectTransform>());
  const auto topmost = [&] {
    const auto hits = Platform::EventSystem::Current().RaycastUi(at);
    return !hits.empty() && hits.front().object == &harvest->button()->gameObject();
  };
  ASSERT_TRUE(game.AnswerDialogs());
  ASSERT_TRUE(game.player().StepUntil(topmost, 60 * 10));
  const int32_t coins = game.Profile()->Coins();
  const int32_t pays = manager->GetHarvestCoinsAmount();
  ASSERT_GT(pays, 0);
  game.player().TapAt(at);
  ASSERT_NE(WaitForDialog(game.player(), "QuestionDialog"), nullptr) << "the doubling is offered";
  game.player().Step(30);
  ASSERT_TRUE(TapDialogAction(game.player(), "NO")) << "the offer's watch button";
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return game.Profile()->Coins() != coins; }));
  // Both reports have come in and been handled once the service offers its next ad.
  ASSERT_TRUE(ServiceHasAnAd(game));
  game.player().Step(60);
  EXPECT_EQ(game.Profile()->Coins(), coins + 2 * pays) << "the harvest and its double, once";
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coins + 2 * pays);
}

// The game dies (as the system kills a frozen application) while the service's start hangs.
TEST(AssembledAds, AHungStartTurnsAdsOffForTheNextRunOnly) {
  Platform::Testing::TempDir dir;
  const std::filesystem::path data = dir / "data";
  Steer(data, R"({"hang": "start"})");
  std::vector<int> states;
  int status = 0;
  ASSERT_TRUE(ChildRuns::RunChild<int>(
      [&](int fd) {
        std::thread([&data, fd] {
          for (;;) {
            auto marker = Platform::ReadFile(data / "ANRdata.txt");
            if (marker && marker->find("INITIALISING_ADS") != std::string::npos) {
              ChildRuns::Report(fd, 1);
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              ChildRuns::Die();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }).detach();
        AssembledGame game(data);
        game.Start();
        _exit(3);  // the start came back: the hang did not hold
      },
      states, status));
  ASSERT_TRUE(ChildRuns::KilledBySigkill(status)) << "the start hung until the kill";
  ASSERT_EQ(states, std::vector<int>{1});

  Steer(data, "{}");
  {
    AssembledGame game(data);
    ASSERT_TRUE(game.Start());
    auto* ads = AdsModule<Corvanta::Ads::AdsManager>();
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(ads->IsActive()) << "no ads in the run after the hang";
    const auto calls = CurrentOutsideServices().ads->calls();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Init"), calls.end()) << "the service is not started";
    game.Stop();
    ASSERT_TRUE(game.Start());
    ads = AdsModule<Corvanta::Ads::AdsManager>();
    EXPECT_TRUE(ads && ads->IsActive()) << "the run after that starts the service again";
  }
}

#endif

}  // namespace
