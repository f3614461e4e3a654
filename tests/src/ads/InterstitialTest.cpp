// The interstitial between a round and the map: its rhythm of levels, the settings that would break
// it refused at load, and the caller's way on, which runs exactly once however the show ends.
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/InterstitialAdMediator.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace {
using AdsTest::World;
using Tillbrook::Game::AdsPlacementSettingsInterstitial;
using Tillbrook::Game::InterstitialAdMediator;
using Tillbrook::Game::LevelInRowConditionChecker;

// One row: the set rhythm, the least number of levels in this run of the game, the levels played
// in it, the levels played in all, and the expected answer.
struct RhythmCase {
  std::int32_t levelsBetween;
  std::int32_t minForSession;
  std::int32_t playedInSession;
  std::int64_t totalPlayed;
  bool allowed;
};

class RhythmTest : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(RhythmTest, AllowsAnInterstitialEverySetNumberOfLevels) {
  const RhythmCase c = GetParam();
  AdsPlacementSettingsInterstitial s;
  // This threshold is also the level the rhythm is counted from. With 60 and a rhythm of 3, level
  // 63 leaves a difference of 3 and a remainder of 0 and passes, while 61 leaves 1 and fails.
  s.MinLevelAndZeroAttemptPurchaseThreshold = 60;
  s.LevelsBetweenAd = c.levelsBetween;
  s.MinLevelForSessionThreshold = c.minForSession;
  EXPECT_EQ(LevelInRowConditionChecker::Allows(s, c.playedInSession, c.totalPlayed), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(Levels, RhythmTest,
                         ::testing::Values(
                             // Every third level counted from 60.
                             RhythmCase{3, 0, 5, 60, true}, RhythmCase{3, 0, 5, 61, false}, RhythmCase{3, 0, 5, 62, false},
                             RhythmCase{3, 0, 5, 63, true}, RhythmCase{3, 0, 5, 66, true},
                             // Every second level.
                             RhythmCase{2, 0, 5, 62, true}, RhythmCase{2, 0, 5, 63, false},
                             // Every level.
                             RhythmCase{1, 0, 5, 61, true},
                             // A negative difference that is a multiple passes (truncating remainder).
                             RhythmCase{3, 0, 5, 57, true}, RhythmCase{3, 0, 5, 58, false},
                             // Not before the set number of levels in this run of the game.
                             RhythmCase{2, 2, 1, 62, false}, RhythmCase{2, 2, 2, 62, true},
                             // A rhythm of 0 or below never shows an ad (and never divides by it).
                             RhythmCase{0, 0, 5, 60, false}, RhythmCase{0, 0, 5, 62, false}, RhythmCase{-2, 0, 5, 62, false}));

// The bad rhythm is put in the default config and in a campaign's config, with a sound one in the
// list between them, so the check must reach all three places.
TEST(InterstitialSettings, ARhythmOfZeroIsRefusedAtLoadWithAnErrorNamingTheSettings) {
  const auto json = Platform::ParseJson(R"({
    "_defaultConfig": {"name": "Base", "_settingsInterstitials": [{"PlacementId": "Interstitial", "LevelsBetweenAd": 0}]},
    "_defaultConfigs": [{"Config": {"name": "Good", "_settingsInterstitials": [{"PlacementId": "Interstitial", "LevelsBetweenAd": 3}]}}],
    "_campaignsConfigs": [{"Campaign": "c", "Configs": [{"Config": {"name": "Camp",
        "_settingsInterstitials": [{"PlacementId": "Interstitial", "LevelsBetweenAd": -1}]}}]}]
  })");
  ASSERT_TRUE(json);
  Platform::LogCapture log;
  Tillbrook::Game::AdsSettingsConfigContainer container;
  // A bad rhythm does not fail the load. Just the entry that holds it is dropped, and the rest of
  // the config stays usable.
  ASSERT_TRUE(container.LoadFromJson(*json));
  EXPECT_TRUE(container.defaultConfig.settingsInterstitials.empty());
  // A lookup by id finds nothing after the refusal, so the placement behaves as if it had no
  // interstitial settings.
  EXPECT_EQ(container.defaultConfig.TryGetSettingsByPlacementId("Interstitial"), nullptr);
  ASSERT_EQ(container.defaultConfigs.size(), 1u);
  ASSERT_EQ(container.defaultConfigs[0].Config.settingsInterstitials.size(), 1u) << "a sound rhythm stays";
  EXPECT_EQ(container.defaultConfigs[0].Config.settingsInterstitials[0].LevelsBetweenAd, 3);
  EXPECT_TRUE(container.campaignsConfigs[0].Configs[0].Config.settingsInterstitials.empty());
  // Exactly two errors: one for each refused entry and none for the sound rhythm of 3.
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("\"Base\" have LevelsBetweenAd 0"));
  EXPECT_TRUE(log.Contains("\"Camp\" have LevelsBetweenAd -1"));
}

// With thresholds of 0 and a rhythm of 1 each level is allowed, so a test that shows no ad must
// have caused that itself.
Tillbrook::Game::AdsSettingsConfig EveryLevel() {
  Tillbrook::Game::AdsSettingsConfig c;
  AdsPlacementSettingsInterstitial s;
  s.PlacementId = "Interstitial";
  s.MinLevelThreshold = 0;
  s.MinLevelAndZeroAttemptPurchaseThreshold = 0;
  s.MaxViewPerPeriod = 10;
  s.PeriodOffset = 86400;
  s.LevelsBetweenAd = 1;
  c.settingsInterstitials.push_back(s);
  return c;
}

struct Fixture {
  explicit Fixture(Platform::Ads::AdMediationScript script = World::Quick()) : w(script) {
    // The config and the played levels are in place before Init, which binds the placement to
    // them.
    w.config = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(EveryLevel());
    w.profile->SetTotalPlayedLevelsAmount(70);
    ad = std::make_shared<InterstitialAdMediator>();
    // The count of levels in this run comes from a callback, so the test needs no real session; 5
    // is simply a fixed answer.
    ad->SetPlayedLevelsInSession([] { return 5; });
    ad->SetAdsModule(&w);
    ad->Init();
  }
  bool Ready() {
    return w.PumpUntil([&] { return ad->IsAvailable(); });
  }
  // Until the show has ended and every answer of the service was handed over.
  void Settle() {
    // The end of the show alone is not enough, since answers of the service may still sit in the
    // queue.
    w.PumpUntil([&] { return !ad->InProgress(); });
    w.PumpUntil([&] { return w.queue.Pending() == 0 && !w.sdk->calls().empty(); });
    // Takes up to 50 further steps, so a way on that wrongly ran twice would be counted before the
    // test compares.
    for (int i = 0; i < 50; ++i) w.queue.DispatchOne();
  }
  // Members are destroyed in reverse order, so the placement goes before the world it holds a
  // pointer to. Keep w declared above ad.
  World w;
  std::shared_ptr<InterstitialAdMediator> ad;
};

TEST(Interstitial, AShownAdRunsTheWayOnOnceAndCountsAView) {
  Fixture f;
  ASSERT_TRUE(f.Ready());
  int onward = 0;
  f.ad->TryShowInterstitial([&] { ++onward; });
  // Checked before the queue is pumped: the caller must not move on while the ad is about to cover
  // the screen.
  EXPECT_EQ(onward, 0) << "the way on waits for the show";
  ASSERT_TRUE(f.w.PumpUntil([&] { return onward > 0; }));
  f.Settle();
  EXPECT_EQ(onward, 1);
  // The view is counted in the profile under the placement's id, the same record the limit of ten
  // views a period reads.
  EXPECT_EQ(f.w.profile->GetRewardedAdData("Interstitial")->showCountPerPeriod, 1);
  EXPECT_EQ(f.w.watchEvents, (std::vector<std::string>{"Interstitial StartWatch", "Interstitial Reward"}));
}

TEST(Interstitial, AnAdClosedWithoutSuccessOrFailureStillRunsTheWayOnOnce) {
  auto script = World::Quick();
  // The service reports the close but neither a success nor a failure, so the close itself has to
  // release the caller.
  script.interstitialClosesWithoutResult = true;
  Fixture f(script);
  ASSERT_TRUE(f.Ready());
  int onward = 0;
  f.ad->TryShowInterstitial([&] { ++onward; });
  ASSERT_TRUE(f.w.PumpUntil([&] { return onward > 0; })) << "the way back to the map stalled";
  f.Settle();
  EXPECT_EQ(onward, 1);
  // The stored way on is gone after it ran, so a later answer has nothing left to run a second
  // time.
  EXPECT_FALSE(f.ad->HasPendingStep());
  EXPECT_EQ(f.w.profile->GetRewardedAdData("Interstitial")->showCountPerPeriod, 0) << "no success, no view";
}

TEST(Interstitial, AFailedShowRunsTheWayOnOnce) {
  auto script = World::Quick();
  // Makes the scripted show fail, so the way on has to be run by the failure answer.
  script.showFailCode = 520;
  Fixture f(script);
  ASSERT_TRUE(f.Ready());
  int onward = 0;
  f.ad->TryShowInterstitial([&] { ++onward; });
  ASSERT_TRUE(f.w.PumpUntil([&] { return onward > 0; }));
  f.Settle();
  EXPECT_EQ(onward, 1);
  EXPECT_EQ(f.w.profile->GetRewardedAdData("Interstitial")->showCountPerPeriod, 0);
}

// Each way that shows no ad goes on at once.
TEST(Interstitial, EveryWayThatShowsNoAdGoesOnAtOnce) {
  // Each case takes a fixture whose ad is ready and changes one condition, so the ad is held back
  // by that change.
  struct Case {
    const char* name;
    std::function<void(Fixture&)> make;
  };
  const std::vector<Case> cases = {
      {"off the rhythm",
       [](Fixture& f) {
         // The rhythm is counted from 0 here, so 71 played levels leave a remainder of 1 against 2
         // and no ad is due. Init runs again to bind the changed settings.
         auto config = EveryLevel();
         config.settingsInterstitials[0].LevelsBetweenAd = 2;
         f.w.config = std::make_shared<Tillbrook::Game::AdsSettingsConfig>(config);
         f.w.profile->SetTotalPlayedLevelsAmount(71);
         f.ad->Init();
       }},
      {"disabled by the hang guard", [](Fixture& f) { f.w.interstitialDisabled = true; }},
      {"ads inactive and the placement unbound",
       [](Fixture& f) {
         // The old placement lets go of the world before it is replaced. The new one meets an
         // inactive module from the start, so it never gets bound.
         f.ad->Clear();
         f.ad = std::make_shared<InterstitialAdMediator>();
         f.w.active = false;
         f.ad->SetAdsModule(&f.w);
         f.ad->Init();
       }},
      {"no interstitial settings",
       [](Fixture& f) {
         f.w.config = std::make_shared<Tillbrook::Game::AdsSettingsConfig>();
         f.ad->Init();
       }},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Without this wait the case could pass merely because no ad had loaded yet.
    ASSERT_TRUE(f.Ready()) << c.name;
    c.make(f);
    int onward = 0;
    f.ad->TryShowInterstitial([&] { ++onward; });
    // No step is pumped between the call and this check, so the way on must have run inside
    // TryShowInterstitial.
    EXPECT_EQ(onward, 1) << c.name;
    // rfind with position 0 tests whether the last call starts with that text. The list may be
    // empty, and back() must not be called on it then.
    EXPECT_TRUE(f.w.sdk->calls().empty() || f.w.sdk->calls().back().rfind("ShowInterstitial", 0) != 0) << c.name;
  }
}

TEST(Interstitial, ASecondAskWhileAShowRunsGoesOnAtOnceAndTheFirstStillEndsOnce) {
  Fixture f;
  ASSERT_TRUE(f.Ready());
  int first = 0, second = 0;
  f.ad->TryWatch([&] { ++first; });
  ASSERT_TRUE(f.ad->InProgress());
  // The second callback runs inside this call and does not replace the first, which still waits
  // for the end of its show.
  f.ad->TryWatch([&] { ++second; });
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(f.ad->InProgress());
  // InProgress already reads false at this point, so the wait goes by the first callback. Settle
  // then gives a repeated call of either one time to show up.
  ASSERT_TRUE(f.w.PumpUntil([&] { return first > 0; }));
  f.Settle();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
