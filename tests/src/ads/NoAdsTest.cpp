// The no-ads offer is off in this game: every question about it is answered "off", the record it
// keeps is the profile's and is stored with it, and its settings give the step of a count of
// impressions (the last entry's for a count they do not list).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/NoAdsManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"

namespace {
using namespace Tillbrook::Game;

TEST(NoAds, TheOfferIsOffAndItsRecordCountsWhatReachesIt) {
  auto profile = std::make_shared<UserProfileData>();
  ASSERT_NE(profile->NoAdsData, nullptr) << "every profile has the record";
  NoAdsManager module;
  module.SetProfileSource([profile] { return profile; });
  EXPECT_FALSE(module.IsFeatureActive());
  EXPECT_FALSE(module.IsInterstitialAdsDisabled());
  EXPECT_FALSE(module.NeedsToShowOffer());
  EXPECT_FALSE(module.IsAllowed());
  EXPECT_TRUE(module.IsAllowedInShortMarket());
  EXPECT_EQ(module.KindOfOffer(), "");
  EXPECT_FALSE(module.IsCurrentMetaGameEventActive());
  EXPECT_EQ(module.GetCurrentMetaGameEventTimer(), 1);
  module.OnAdWasShown();
  module.OnAdWasShown();
  module.OnPaymentSuccess();
  module.OnPaymentSuccess();
  EXPECT_EQ(profile->NoAdsData->InterstitialShownCounter, 2);
  EXPECT_TRUE(profile->NoAdsData->InterstitialAdsDisabled);
  EXPECT_FALSE(module.IsInterstitialAdsDisabled()) << "the offer stays off whatever the record says";
}

TEST(NoAds, ImpressionStepsFallBackToTheLastEntry) {
  NoAdsConfig config;
  EXPECT_EQ(config.GetImpressionStep(3), 0) << "no steps";
  config.ImpressionsStepMap.Set(1, 2);
  config.ImpressionsStepMap.Set(2, 5);
  config.ImpressionsStepMap.Set(5, 9);
  struct Case {
    int impressions, step;
  };
  for (const Case c : {Case{1, 2}, Case{2, 5}, Case{5, 9}, Case{3, 9}, Case{0, 9}, Case{40, 9}})
    EXPECT_EQ(config.GetImpressionStep(c.impressions), c.step) << c.impressions;
}

}  // namespace
