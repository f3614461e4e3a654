// Coin prices at the player's progress: the table until its level price reaches the base (recorded
// once), then the base raised per run of completed levels; rewards scaled by the price level and
// rounded halves to even; helper and booster prices as multiples of the level price.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/economy/EconomyTestSupport.h"

namespace {

using namespace EconomyTest;

// Glades whose table level prices are the given ones, in order.
std::shared_ptr<GladesBalanceConfig> GladesPriced(std::vector<int32_t> levelPrices) {
  auto glades = Glades(0, static_cast<int>(levelPrices.size()));
  for (size_t i = 0; i < levelPrices.size(); ++i) glades->Glades[i].Prices.levelPrice = levelPrices[i];
  return glades;
}

TEST(CoinPricesTest, TheTableHoldsUntilItsPriceReachesTheBaseThenTheBaseGrowsWithCompletedLevels) {
  EconomyWorld world;
  world.SetPrices(GladesPriced({1000, 3500, 9000}));
  world.config->StepsToRaisePrice = {5, 10};
  auto& profile = *world.profile;
  profile.SetCompleteLevelsAmount(7);
  EXPECT_EQ(world.prices->GetLevelPrice(), 1000) << "below the base the current glade's table price";
  EXPECT_EQ(profile.CompleteLevelsWhenHitPriceThreshold(), -1);

  profile.SetCurrentGladeId(2);
  profile.SetCompleteLevelsAmount(20);
  EXPECT_EQ(world.prices->GetLevelPrice(), 3500);
  EXPECT_EQ(profile.CompleteLevelsWhenHitPriceThreshold(), 20) << "the threshold is recorded once, when reached";
  EXPECT_EQ(profile.CompletedGladesWhenHitThreshold(), 2);

  // The worked example: steps 5 then 10, a raise of 100 each.
  struct Step {
    int32_t levelsAfterThreshold, price;
  };
  for (const Step s : {Step{4, 3500}, Step{5, 3600}, Step{14, 3600}, Step{15, 3700}, Step{25, 3800}, Step{35, 3900}}) {
    profile.SetCompleteLevelsAmount(20 + s.levelsAfterThreshold);
    EXPECT_EQ(world.prices->GetLevelPrice(), s.price) << s.levelsAfterThreshold << " levels after the threshold";
  }
  // A later glade's table price no longer counts, nor does the record move again.
  profile.SetCurrentGladeId(3);
  profile.SetCompleteLevelsAmount(20);
  EXPECT_EQ(world.prices->GetLevelPrice(), 3500);
  EXPECT_EQ(profile.CompleteLevelsWhenHitPriceThreshold(), 20);
  EXPECT_EQ(profile.CompletedGladesWhenHitThreshold(), 2);

  world.config->StepsToRaisePrice.clear();
  profile.SetCompleteLevelsAmount(500);
  EXPECT_EQ(world.prices->GetLevelPrice(), 3500) << "without steps the price stays at the base for ever";
}

// The level price is put above the base by completed levels after a threshold at level 0.
void SetLevelPrice(EconomyWorld& world, int32_t price) {
  world.SetPrices(GladesPriced({3500}));
  world.config->PriceRaise = price - 3500;
  world.config->StepsToRaisePrice = {1};
  world.profile->SetCompleteLevelsWhenHitPriceThreshold(0);
  world.profile->SetCompletedGladesWhenHitThreshold(1);
  world.profile->SetCompleteLevelsAmount(price > 3500 ? 1 : 0);
  ASSERT_EQ(world.prices->GetLevelPrice(), price);
}

struct ScaleCase {
  int32_t levelPrice;
  int32_t configured;
  int32_t expected;
};

class RewardScalingTest : public ::testing::TestWithParam<ScaleCase> {};

// Rounding steps {100: 5, 1000: 50}: the first key at least the scaled amount names the step; an
// amount above every key takes the first entry's step. Halves go to the even neighbour.
TEST_P(RewardScalingTest, ScalesByThePriceLevelAndRoundsHalvesToEven) {
  const ScaleCase& c = GetParam();
  EconomyWorld world;
  world.config->RewardRoundTo = IntIntMap{{100, 5}, {1000, 50}};
  SetLevelPrice(world, c.levelPrice);
  EXPECT_EQ(world.prices->GetCoinReward(c.configured), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Examples, RewardScalingTest,
                         ::testing::Values(ScaleCase{3500, 100, 100},    // coefficient 1: unscaled
                                           ScaleCase{4900, 100, 150},    // 140 under 1000: 50 x round(2.8)
                                           ScaleCase{4900, 50, 70},      // 70 under 100: 5 x 14
                                           ScaleCase{4375, 100, 100},    // 125 / 50 = 2.5: to the even 2
                                           ScaleCase{4375, 140, 200},    // 175 / 50 = 3.5: to the even 4
                                           ScaleCase{4900, 1000, 1400},  // above every key: the first step, 5
                                           ScaleCase{4375, 2, 0}));      // 2.5 / 5 = 0.5: to the even 0

TEST(CoinPricesTest, RoundingHelpersGoHalfToEvenAndUp) {
  EXPECT_EQ(CoinPricesRewardsManager::RoundTo(125, 50), 100);
  EXPECT_EQ(CoinPricesRewardsManager::RoundTo(175, 50), 200);
  EXPECT_EQ(CoinPricesRewardsManager::RoundTo(176, 50), 200);
  EXPECT_EQ(CoinPricesRewardsManager::CeilTo(101, 50), 150);
  EXPECT_EQ(CoinPricesRewardsManager::CeilTo(100, 50), 100);
}

TEST(CoinPricesTest, HelperAndBoosterPricesFollowTheTableAtTheBaseAndTheLevelPriceAboveIt) {
  EconomyWorld world;
  SetLevelPrice(world, 3500);
  // Coefficient 1: the table's steps, the last repeating; a booster the glade does not list.
  EXPECT_EQ(world.prices->GetUndoPrice(1), 100);
  EXPECT_EQ(world.prices->GetUndoPrice(3), 300);
  EXPECT_EQ(world.prices->GetUndoPrice(9), 300);
  EXPECT_EQ(world.prices->GetAddCardsPrice(2), 700);
  EXPECT_EQ(world.prices->GetBoosterPrice(BoosterType::BoosterTornado), 1500);
  EXPECT_EQ(world.prices->GetBoosterPrice(BoosterType::BoosterWildCards), CoinPricesRewardsManager::kUnlistedBoosterPrice);

  // Level price 5000: multiples of it rounded to 250 (0.7 x 5000 = 3500, 0.85 x 5000 = 4250,
  // 1.15 x 5000 = 5750, 3.15 x 5000 = 15750, 3.71 x 5000 = 18550 -> 18500).
  SetLevelPrice(world, 5000);
  EXPECT_EQ(world.prices->GetUndoPrice(1), 3500);
  EXPECT_EQ(world.prices->GetUndoPrice(2), 4250);
  EXPECT_EQ(world.prices->GetUndoPrice(7), 5000);
  EXPECT_EQ(world.prices->GetWildCardPrice(4), 5750);
  EXPECT_EQ(world.prices->GetBoosterPrice(BoosterType::BoosterTornado), 15750);
  EXPECT_EQ(world.prices->GetBoosterPrice(BoosterType::BoosterWildCards), 18500);
}

TEST(CoinPricesTest, ATablePriceWithoutStepsGrowsByItsSettingUseByUse) {
  EconomyWorld world;
  auto glades = GladesPriced({400});
  ProgressivePrice undo;
  undo.startedPrice = 30;
  undo.additionalPrice = 10;
  undo.maxPrice = 50;
  glades->Glades[0].Prices.undo = undo;
  world.SetPrices(glades);
  EXPECT_EQ(world.prices->GetUndoPrice(1), 30);
  EXPECT_EQ(world.prices->GetUndoPrice(2), 40);
  EXPECT_EQ(world.prices->GetUndoPrice(6), 50);
}

TEST(CoinPricesTest, AGladeOutsideTheTableIsClamped) {
  EconomyWorld world;
  world.SetPrices(GladesPriced({100, 200, 300}));
  EXPECT_EQ(world.prices->GetPricesByGlade(0).levelPrice, 100);
  EXPECT_EQ(world.prices->GetPricesByGlade(-5).levelPrice, 100);
  EXPECT_EQ(world.prices->GetPricesByGlade(40).levelPrice, 300);
}

TEST(CoinPricesTest, TheHarvestGrowsFromTheThresholdGladesHarvest) {
  EconomyWorld world;
  world.SetPrices(GladesPriced({1000, 3500, 4000}));  // harvests 200, 400, 600
  world.config->StepsToRaiseHarvest = {3};
  auto& profile = *world.profile;
  profile.SetCompleteLevelsAmount(10);
  EXPECT_EQ(world.prices->GetHarvestCoinsAmount(), 200);
  profile.SetCurrentGladeId(2);
  EXPECT_EQ(world.prices->GetHarvestCoinsAmount(), 400);  // the threshold is reached here
  profile.SetCurrentGladeId(3);
  profile.SetCompleteLevelsAmount(17);  // two steps of 3, one glade beyond
  EXPECT_EQ(world.prices->GetHarvestCoinsAmount(), 400 + 2 * 100 + 10);
}

// A stored configuration without rounding steps, or with a step of 0, is refused at load: the
// default step of 1 is kept.
TEST(CoinPricesTest, AConfigurationWithoutARoundingStepIsRefusedAtLoad) {
  for (const nlohmann::json& stored : {nlohmann::json{{"m_keys", nlohmann::json::array()}, {"m_values", nlohmann::json::array()}},
                                       nlohmann::json{{"m_keys", {100}}, {"m_values", {0}}}}) {
    CoinPricesConfig config;
    config.LoadFromJson(nlohmann::json{{"RewardRoundTo", stored}, {"PriceRaise", 250}});
    ASSERT_EQ(config.RewardRoundTo.Count(), 1u) << stored.dump();
    EXPECT_EQ(config.RewardRoundTo.begin()->second, 1);
    EXPECT_EQ(config.PriceRaise, 250) << "the other values are kept";
  }
  EconomyWorld world;
  auto loaded = std::make_shared<CoinPricesConfig>();
  loaded->LoadFromJson(
      nlohmann::json{{"RewardRoundTo", {{"m_keys", nlohmann::json::array()}, {"m_values", nlohmann::json::array()}}}});
  world.config = loaded;
  SetLevelPrice(world, 4900);
  EXPECT_EQ(world.prices->GetCoinReward(33), 46) << "1.4 x 33 = 46.2, to whole coins";
}

}  // namespace
