// The features' rewarded placements over the stand-in service: each pays its feature's step once per
// watched ad, reads its own settings (the bonus share, the harvest factor) and keeps its own limits
// (the bonus reward's views per play session).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "AdsTestSupport.h"
#include "ads/AdsSettingsConfig.h"
#include "ads/PlayForAdMediator.h"
#include "ads/RewardedAdPlacement.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {
using AdsTest::World;
using namespace Tillbrook::Game;

// Builds settings of any placement kind with the gates wide open: level thresholds of 0, ten views
// a period and no session cap. A test then narrows just the field it is about.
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

// Each kind of settings lives in a list of its own, and a placement finds its entry by
// PlacementId. The values differ from what a placement reports before binding (a harvest factor of
// 3 against 2, 4 extra cards against 0), so a test can tell a read setting from a default.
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
  auto extra = Open<AdsPlacementSettingsExtraCards>("ExtraCards");
  extra.ExtraCards = 4;
  extra.MaxTimesPerGame = 2;
  extra.MaxViewPerSession = 3;
  c.settingsExtraCards.push_back(extra);
  return c;
}

// The placement is made by a function and not stored, so each test run starts with a fresh one
// that carries no binding or view from another case.
struct PlacementCase {
  const char* name;
  std::function<std::shared_ptr<BaseAdMediator>()> make;
};

class FeaturePlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(FeaturePlacementTest, AWatchedAdPaysTheFeatureOnceAndCountsOneView) {
  World w;
  w.config = std::make_shared<AdsSettingsConfig>(EveryPlacement());
  auto p = GetParam().make();
  // The module comes first and Init second, with w.config already filled, because Init is where
  // the placement picks up its settings.
  p->SetAdsModule(&w);
  p->Init();
  ASSERT_TRUE(w.PumpUntil([&] { return p->IsAvailable(); }));
  int paid = 0;
  p->TryWatch([&] { ++paid; });
  // Payment and the end of the show arrive as separate steps, so the wait covers both before
  // anything is counted.
  ASSERT_TRUE(w.PumpUntil([&] { return paid > 0 && !p->InProgress(); }));
  // Draining the queue gives a second payment the chance to arrive. Without this, the check for
  // exactly one could pass too early.
  w.PumpUntil([&] { return w.queue.Pending() == 0; });
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(w.profile->GetRewardedAdData(p->PlacementId())->showCountTotal, 1);
  const std::string id = p->PlacementId();
  // The whole list is compared, so a missing, doubled or reordered event fails the test.
  EXPECT_EQ(w.watchEvents, (std::vector<std::string>{id + " StartWatch", id + " Reward"}));
}

// The last argument turns the case name into the test's name. GoogleTest accepts just letters,
// digits and underscores there, so a new case must keep to them.
INSTANTIATE_TEST_SUITE_P(
    Placements, FeaturePlacementTest,
    ::testing::Values(PlacementCase{"FreeGame", [] { return std::make_shared<PlayForAdMediator>(); }},
                      PlacementCase{"Wheel", [] { return std::make_shared<WheelOfFortuneForAdMediator>(); }},
                      PlacementCase{"HarvestX2", [] { return std::make_shared<DoubleHarvestAdPlacement>(); }},
                      PlacementCase{"BonusReward", [] { return std::make_shared<AdditionalRewardForAdMediator>(); }},
                      PlacementCase{"ExtraCards", [] { return std::make_shared<ExtraCardsForAdMediator>(); }}),
    [](const ::testing::TestParamInfo<PlacementCase>& i) { return std::string(i.param.name); });

TEST(FeaturePlacements, TheFactorsComeFromTheirSettings) {
  World w;
  w.config = std::make_shared<AdsSettingsConfig>(EveryPlacement());
  DoubleHarvestAdPlacement harvest;
  AdditionalRewardForAdMediator bonus;
  ExtraCardsForAdMediator extra;
  // Before binding the getters already answer with usable values: a factor of 2 and no extra
  // cards.
  EXPECT_FLOAT_EQ(harvest.Multiplier(), 2.0f) << "before binding";
  EXPECT_EQ(extra.ExtraCards(), 0) << "before binding";
  // The three placements have different types, so the list holds base pointers and one loop binds
  // them all.
  for (BaseAdMediator* p : std::initializer_list<BaseAdMediator*>{&harvest, &bonus, &extra}) {
    p->SetAdsModule(&w);
    p->Init();
  }
  EXPECT_FLOAT_EQ(harvest.Multiplier(), 3.0f);
  EXPECT_FLOAT_EQ(bonus.Multiplier(), 0.5f);
  EXPECT_EQ(extra.ExtraCards(), 4);
  EXPECT_EQ(extra.MaxTimesPerGame(), 2);
}

TEST(FeaturePlacements, SettingsOfAnotherKindKeepTheDefaultsAndSayWhy) {
  World w;
  AdsSettingsConfig c;
  // The ids are right but the entries sit in the general list, so a lookup by id finds settings
  // that lack the harvest, bonus or card fields. The placements must then keep their defaults
  // instead of reading fields that are not there.
  c.settings.push_back(Open<AdsPlacementSettings>("HarvestX2"));
  c.settings.push_back(Open<AdsPlacementSettings>("BonusReward"));
  c.settings.push_back(Open<AdsPlacementSettings>("ExtraCards"));
  w.config = std::make_shared<AdsSettingsConfig>(c);
  // The capture has to exist before the loop, since the messages are logged while the placements
  // bind.
  Platform::LogCapture log;
  DoubleHarvestAdPlacement harvest;
  AdditionalRewardForAdMediator bonus;
  ExtraCardsForAdMediator extra;
  for (BaseAdMediator* p : std::initializer_list<BaseAdMediator*>{&harvest, &bonus, &extra}) {
    p->SetAdsModule(&w);
    p->Init();
  }
  EXPECT_FLOAT_EQ(harvest.Multiplier(), DoubleHarvestAdPlacement::kDefaultMultiplier);
  EXPECT_FLOAT_EQ(bonus.Multiplier(), AdditionalRewardForAdMediator::kDefaultMultiplier);
  EXPECT_TRUE(log.Contains("Invalid settings type for HarvestX2"));
  EXPECT_TRUE(log.Contains("Invalid settings type for BonusReward"));
  EXPECT_TRUE(log.Contains("Invalid settings type for ExtraCards"));
  EXPECT_EQ(extra.ExtraCards(), 0);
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
    // Each view uses up the loaded ad, so the loop waits for the next one before it taps again.
    ASSERT_TRUE(w.PumpUntil([&] { return bonus->IsAvailable(); })) << "view " << i + 1;
    bonus->TryWatch([&] { ++paid; });
    ASSERT_TRUE(w.PumpUntil([&] { return paid == i + 1; }));
  }
  // Waits until the service has another ad ready and the queue is empty. After that, a refusal can
  // come from the cap of two views and not from an ad that is still loading.
  auto* handler = w.provider->TryGetHandler("BonusReward");
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value() && w.queue.Pending() == 0; }));
  EXPECT_FALSE(bonus->IsAvailable()) << "two views this session";
  // The refused tap answers within the call: the reward callback does not run, so paid stays 2,
  // and the dialog is counted once.
  bonus->TryWatch([&] { ++paid; });
  EXPECT_EQ(paid, 2);
  EXPECT_EQ(w.unavailable, 1) << "the no-ad dialog";
  // A new play session: the count starts again.
  w.profile->GetRewardedAdData("BonusReward")->SetShowCountInSession(0);
  EXPECT_TRUE(bonus->IsAvailable());
}

// The cards for an ad are offered to a player who never paid, and to a paying one only when their
// coins do not cover the level's price and the price of added cards.
TEST(FeaturePlacements, ExtraCardsAreOfferedToAPayerOnlyWhenTheyCannotPayToGoOn) {
  struct Case {
    int purchases;
    int coins;
    bool offered;
  };
  // The two prices add up to 800. A payer with 799 coins cannot go on and is offered the ad, one
  // with 800 can and is not. With no purchases the coins do not matter, so 100000 still gets the
  // offer.
  const int levelPrice = 500, addCardsPrice = 300;
  for (const Case c : {Case{0, 100000, true}, Case{1, 799, true}, Case{1, 800, false}, Case{3, 5000, false}, Case{2, 0, true}})
    EXPECT_EQ(ExtraCardsForAdMediator::IsAvailableForCase(c.purchases, c.coins, levelPrice, addCardsPrice), c.offered)
        << c.purchases << " purchases, " << c.coins << " coins";
}

// The round's cards for an ad: three views a play session here, then none is offered.
TEST(FeaturePlacements, TheExtraCardsKeepTheirCapPerPlaySession) {
  World w;
  w.config = std::make_shared<AdsSettingsConfig>(EveryPlacement());
  auto extra = std::make_shared<ExtraCardsForAdMediator>();
  extra->SetAdsModule(&w);
  extra->Init();
  int paid = 0;
  // Three rounds match the MaxViewPerSession of 3 for this placement. The ten views a period are
  // far from used up, so the session cap is the one that bites.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.PumpUntil([&] { return extra->IsAvailable(); })) << "view " << i + 1;
    extra->TryWatch([&] { ++paid; });
    ASSERT_TRUE(w.PumpUntil([&] { return paid == i + 1; }));
  }
  // As with the bonus reward, a loaded ad is awaited first, so the refusal below speaks of the cap
  // alone.
  auto* handler = w.provider->TryGetHandler("ExtraCards");
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value() && w.queue.Pending() == 0; }));
  EXPECT_FALSE(extra->IsAvailable());
  // CheckConditions looks at the placement's own limits, which shows that the refusal does not
  // stem from the ad service.
  EXPECT_FALSE(extra->CheckConditions()) << "its views of the session are used up";
  extra->TryWatch([&] { ++paid; });
  EXPECT_EQ(paid, 3);
  EXPECT_EQ(w.unavailable, 1) << "the no-ad dialog";
}

// A row of either table holds the kind, the count, the weight and whether the kind is drawn at
// random. Jackpot views are numbered from 1 over the placement's whole life, so the first view
// pays the jackpot and the second draws from the tables.
AdsPlacementSettingsLootbox Lootbox() {
  auto s = Open<AdsPlacementSettingsLootbox>("Lootbox");
  s.MaxViewPerPeriod = 2;
  s.LootboxRewardsCoins = {{RewardTypes::coins, 100, 5, false}, {RewardTypes::coins, 500, 5, false}};
  s.LootboxRewardsOther = {{RewardTypes::freeUndo, 1, 1, false}, {RewardTypes::freeLevels, 3, 1, true}};
  s.JackpotIndexes = {1, 4, 10};
  s.JackpotValue = {{RewardTypes::coins, 1000, {}}, {RewardTypes::freeLevels, 2, {}}};
  s.RandomRewardTypesCandidates = {RewardTypes::freeWildCard, RewardTypes::freeExtraCards};
  return s;
}

// The lootbox's draws over a seeded source: the listed views ever pay the jackpot whatever the
// tables hold; the others take one of the two tables with even odds and a row by weight (of weights
// 5 and 5, r runs from 1 to 9: the first row for r up to 4, the second from 5), and a row of random
// kind takes its kind from the candidates.
TEST(LootboxDraws, JackpotViewsPayTheJackpotAndTheOthersDrawByWeight) {
  const AdsPlacementSettingsLootbox s = Lootbox();
  // The fixed seed makes each run draw the same sequence, so the shares checked below do not
  // flicker between runs.
  Platform::RandomGenerator random(7);
  // A jackpot view returns the whole list, here 1000 coins and 2 free levels together, while a
  // draw from a table returns a single reward.
  for (int view : {1, 4, 10}) EXPECT_EQ(LootboxForAdMediator::GetRewardItem(s, view, random), s.JackpotValue) << view;
  std::map<std::pair<RewardTypes, int>, int> drawn;
  const int draws = 18000;
  for (int i = 0; i < draws; ++i) {
    // View 5 is not among the jackpot views 1, 4 and 10, so each of these draws goes to the
    // tables.
    const auto reward = LootboxForAdMediator::GetRewardItem(s, 5, random);
    ASSERT_EQ(reward.size(), 1u);
    ++drawn[{reward[0].RewardType, reward[0].Count}];
  }
  // Looking up a pair that was never drawn adds it with a count of 0, so the share of a reward
  // that never came up is simply 0.
  const auto share = [&](RewardTypes type, int count) { return drawn[{type, count}] / double(draws); };
  // The coins table is taken half of the time. Its first row gets 4 of the 9 values of r, about
  // 0.222 in all, and the second 5 of 9, about 0.278. The margin of 0.02 is more than five
  // standard deviations at 18000 draws. The product starts with a double, so 4 / 9 is not cut to
  // 0.
  EXPECT_NEAR(share(RewardTypes::coins, 100), 0.5 * 4 / 9, 0.02);
  EXPECT_NEAR(share(RewardTypes::coins, 500), 0.5 * 5 / 9, 0.02);
  // Weights 1 and 1: r is always 1, which only the second row's running sum exceeds.
  EXPECT_EQ(share(RewardTypes::freeUndo, 1), 0);
  // The second table always lands on its random row. That row keeps its count of 3 and takes its
  // kind from the two candidates, so together they make up half of the draws and each about a
  // quarter.
  EXPECT_NEAR(share(RewardTypes::freeWildCard, 3) + share(RewardTypes::freeExtraCards, 3), 0.5, 0.02);
  EXPECT_GT(share(RewardTypes::freeWildCard, 3), 0.2);
  EXPECT_GT(share(RewardTypes::freeExtraCards, 3), 0.2);
  EXPECT_EQ(share(RewardTypes::freeLevels, 3), 0) << "the random row's own kind is never paid";
}

TEST(LootboxDraws, ARandomRowWithoutCandidatesPaysFreeRounds) {
  AdsPlacementSettingsLootbox s = Lootbox();
  s.RandomRewardTypesCandidates.clear();
  // Both tables get the same single row, so the result does not depend on which one is picked. The
  // row names coins, but being random it must not pay them, and with no candidates it falls back
  // to freeLevels with the row's count of 3.
  s.LootboxRewardsCoins = s.LootboxRewardsOther = {{RewardTypes::coins, 3, 1, true}};
  Platform::RandomGenerator random(3);
  const auto reward = LootboxForAdMediator::GetRewardItem(s, 2, random);
  ASSERT_EQ(reward.size(), 1u);
  EXPECT_EQ(reward[0].RewardType, RewardTypes::freeLevels);
  EXPECT_EQ(reward[0].Count, 3);
}

TEST(LootboxDraws, SettingsThatCouldDrawFromNothingAreRefusedAtLoad) {
  // Each case starts from sound settings and spoils one thing, so a refusal can be traced to that
  // change.
  struct Case {
    const char* name;
    std::function<void(AdsPlacementSettingsLootbox&)> spoil;
    bool refused;
  };
  const Case cases[] = {
      {"sound", [](AdsPlacementSettingsLootbox&) {}, false},
      {"no coins table", [](AdsPlacementSettingsLootbox& s) { s.LootboxRewardsCoins.clear(); }, true},
      {"no other table", [](AdsPlacementSettingsLootbox& s) { s.LootboxRewardsOther.clear(); }, true},
      {"a row of weight 0", [](AdsPlacementSettingsLootbox& s) { s.LootboxRewardsOther[1].Weight = 0; }, true},
      {"jackpot views without a jackpot", [](AdsPlacementSettingsLootbox& s) { s.JackpotValue.clear(); }, true},
      {"no jackpot views nor jackpot",
       [](AdsPlacementSettingsLootbox& s) {
         // With the view numbers gone as well, no view can ask for the missing jackpot, so these
         // settings are accepted.
         s.JackpotValue.clear();
         s.JackpotIndexes.clear();
       },
       false},
  };
  for (const Case& c : cases) {
    AdsSettingsConfig config;
    config.settingsLootboxes.push_back(Lootbox());
    c.spoil(config.settingsLootboxes[0]);
    // A capture per case keeps the error of one case from satisfying the check of the next.
    Platform::LogCapture log;
    // The call returns how many entries it refused and also takes them out of the list, so a
    // refused lootbox cannot be bound later.
    EXPECT_EQ(AdsSettingsConfigContainer::RefuseBadLootboxes(config), c.refused ? 1 : 0) << c.name;
    EXPECT_EQ(config.settingsLootboxes.empty(), c.refused) << c.name;
    EXPECT_EQ(log.Contains("the lootbox settings \"Lootbox\""), c.refused) << c.name;
  }
}

// The lootbox stays offered while its views of the period are used up; the HUDs' icon and the
// counter say there are none left, and the reward of the view is drawn and shown.
TEST(LootboxPlacement, StaysOfferedWhenThePeriodsViewsAreUsedUp) {
  World w;
  AdsSettingsConfig c = EveryPlacement();
  c.settingsLootboxes.push_back(Lootbox());
  w.config = std::make_shared<AdsSettingsConfig>(c);
  auto lootbox = std::make_shared<LootboxForAdMediator>();
  std::vector<std::vector<RewardData>> shown;
  lootbox->SetRewardPresenter([&](std::vector<RewardData> r) { shown.push_back(std::move(r)); });
  std::vector<bool> icon;
  // Subscribed before Init, so an icon state raised while the placement binds is recorded too.
  auto sub = lootbox->MarketIconStateChanged.Subscribe([&](bool on) { icon.push_back(on); });
  lootbox->SetAdsModule(&w);
  lootbox->Init();
  ASSERT_TRUE(w.PumpUntil([&] { return lootbox->IsAvailable(); }));
  EXPECT_EQ(lootbox->GetCounterValue(), 2);
  EXPECT_FALSE(lootbox->IsTimerVisible());
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(w.PumpUntil([&] { return lootbox->IsAvailable(); })) << i;
    bool watched = false;
    // The reward is shown from inside the watch's callback, when the view has been counted. The
    // draw therefore sees view 1 on the first pass and view 2 on the second.
    lootbox->TryWatch([&] {
      watched = true;
      lootbox->ShowReward();
    });
    // The callback can run before the show has fully ended, so the loop waits for both before it
    // asks for the next ad.
    ASSERT_TRUE(w.PumpUntil([&] { return watched && !lootbox->InProgress(); }));
  }
  auto* handler = w.provider->TryGetHandler("Lootbox");
  // A loaded ad is awaited once more, so the empty counter and the hidden icon come from the two
  // used views and not from the service.
  ASSERT_TRUE(w.PumpUntil([&] { return handler->IsAvailable().Value() && w.queue.Pending() == 0; }));
  ASSERT_EQ(shown.size(), 2u);
  // Just the first reward is compared: view 1 is a jackpot view, while view 2 draws from the
  // tables and may give different rewards.
  EXPECT_EQ(shown[0], c.settingsLootboxes[0].JackpotValue) << "the first view ever is a jackpot";
  EXPECT_EQ(lootbox->GetCounterValue(), 0);
  EXPECT_TRUE(lootbox->IsTimerVisible());
  EXPECT_TRUE(lootbox->IsAvailable()) << "the card stays, with its countdown";
  EXPECT_FALSE(lootbox->IsAvailableIcon());
  ASSERT_FALSE(icon.empty());
  EXPECT_FALSE(icon.back());
  EXPECT_GT(lootbox->GetNextPeriodStartSeconds(), 0);
  EXPECT_LE(lootbox->GetNextPeriodStartSeconds(), 86400);
}

}  // namespace
