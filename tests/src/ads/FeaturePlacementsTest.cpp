// The features' rewarded placements over the stand-in service: each pays its feature's step once per
// watched ad, reads its own settings (the bonus share, the harvest factor) and keeps its own limits
// (the bonus reward's views per play session).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AdsTestSupport.h"
#include "ads/PlayForAdMediator.h"
#include "ads/RewardedAdPlacement.h"
#include "platform/engine/Log.h"

namespace {
using AdsTest::World;
using namespace Tillbrook::Game;

template <class S>
S Open(const char* id) {
  S s;
  s.PlacementId = id;
  s.MinLevelThreshold = 0;
  s.MinLevelAndZeroAttemptPurchaseThreshold = 0;
  s.MaxViewPerPeriod = 10;
  s.PeriodOffset = 86400;
  s.MaxViewPerSession = -1;
  return s;
}

AdsSettingsConfig EveryPlacement() {
  AdsSettingsConfig c = AdsTest::FreeGameSettings(10);
  c.settings.push_back(Open<AdsPlacementSettings>("Wheel"));
  auto harvest = Open<AdsPlacementSettingsHarvestReward>("HarvestX2");
  harvest.RewardMultiplier = 3;
  c.settingsHarvest.push_back(harvest);
  auto bonus = Open<AdsPlacementSettingsAdditionalReward>("BonusReward");
  bonus.AdditionalRewardMultiplier = 0.5f;
  bonus.MaxViewPerSession = 2;
  c.settingsAdditionalRewards.push_back(bonus);
  return c;
}

struct PlacementCase {
  const char* name;
  std::function<std::shared_ptr<BaseAdMediator>()> make;
};

class FeaturePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FeaturePlacementTest, AWatchedAdPaysTheFeatureOnceAndCountsOneView) {
  World w;
  w.config = std::make_shared<AdsSettingsConfig>(EveryPlacement());
  auto p = GetParam().make();
  p->SetAdsModule(&w);
  p->Init();
  ASSERT_TRUE(w.PumpUntil([&] { return p->IsAvailable(); }));
  int paid = 0;
  p->TryWatch([&] { ++paid; });
  ASSERT_TRUE(w.PumpUntil([&] { return paid > 0 && !p->InProgress(); }));
  w.PumpUntil([&] { return w.queue.Pending() == 0; });
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(w.profile->GetRewardedAdData(p->PlacementId())->showCountTotal, 1);
  const std::string id = p->PlacementId();
  EXPECT_EQ(w.watchEvents, (std::vector<std::string>{id + " StartWatch", id + " Reward"}));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, FeaturePlacementTest,
    ::testing::Values(PlacementCase{"FreeGame", [] { return std::make_shared<PlayForAdMediator>(); }},
                      PlacementCase{"Wheel", [] { return std::make_shared<WheelOfFortuneForAdMediator>(); }},
                      PlacementCase{"HarvestX2", [] { return std::make_shared<DoubleHarvestAdPlacement>(); }},
                      PlacementCase{"BonusReward", [] { return std::make_shared<AdditionalRewardForAdMediator>(); }}),
    [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

TEST(FeaturePlacements, TheFactorsComeFromTheirSettings) {
  World w;
  w.config = std::make_shared<AdsSettingsConfig>(EveryPlacement());
  DoubleHarvestAdPlacement harvest;
  AdditionalRewardForAdMediator bonus;
  EXPECT_FLOAT_EQ(harvest.Multiplier(), 2.0f) << "before binding";
  for (BaseAdMediator* p : std::initializer_list<BaseAdMediator*>{&harvest, &bonus}) {
    p->SetAdsModule(&w);
    p->Init();
  }
  EXPECT_FLOAT_EQ(harvest.Multiplier(), 3.0f);
  EXPECT_FLOAT_EQ(bonus.Multiplier(), 0.5f);
}

TEST(FeaturePlacements, SettingsOfAnotherKindKeepTheDefaultsAndSayWhy) {
  World w;
  AdsSettingsConfig c;
  c.settings.push_back(Open<AdsPlacementSettings>("HarvestX2"));
  c.settings.push_back(Open<AdsPlacementSettings>("BonusReward"));
  w.config = std::make_shared<AdsSettingsConfig>(c);
  Platform::LogCapture log;
  DoubleHarvestAdPlacement harvest;
  AdditionalRewardForAdMediator bonus;
  for (BaseAdMediator* p : std::initializer_list<BaseAdMediator*>{&harvest, &bonus}) {
    p->SetAdsModule(&w);
    p->Init();
  }
  EXPECT_FLOAT_EQ(harvest.Multiplier(), DoubleHarvestAdPlacement::kDefaultMultiplier);
  EXPECT_FLOAT_EQ(bonus.Multiplier(), AdditionalRewardForAdMediator::kDefaultMultiplier);
  EXPECT_TRUE(log.Contains("Invalid settings type for HarvestX2"));
  EXPECT_TRUE(log.Contains("Invalid settings type for BonusReward"));
}

// The round's bonus ad: two views a play session here; the third is not offered, and a tap on it
// answers that no ad can be shown now.
TEST(FeaturePlacements, TheBonusRewardKeepsItsCapPerPlaySession) {
  World w;
  w.config = std::make_shared<AdsSettingsConfig>(EveryPlacement());
  auto bonus = std::make_shared<AdditionalRewardForAdMediator>();
  bonus->SetAdsModule(&w);
  bonus->Init();
  int paid = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(w.PumpUntil([&] { return bonus->IsAvailable(); })) << "view " << i + 1;
    bonus->TryWatch([&] { ++paid; });
    ASSERT_TRUE(w.PumpUntil([&] { return paid == i + 1; }));
  }
  auto* handler = w.provider->TryGetHandler("BonusReward");
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value() && w.queue.Pending() == 0; }));
  EXPECT_FALSE(bonus->IsAvailable()) << "two views this session";
  bonus->TryWatch([&] { ++paid; });
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(w.unavailable, 1) << "the no-ad dialog";
  // A new play session: the count starts again.
  w.profile->GetRewardedAdData("BonusReward")->SetShowCountInSession(0);
  EXPECT_TRUE(bonus->IsAvailable());
}

}  // namespace
