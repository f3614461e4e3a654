// The choice of the ads settings: by campaign or media source, then organic and early access, then
// the default; within a list by the payer group.
#include <gtest/gtest.h>

#include "ads/AdsSettingsConfig.h"

namespace {
using Tillbrook::Game::AdsPayer;
using Tillbrook::Game::AdsSettingsConfig;
using Tillbrook::Game::AdsSettingsConfigContainer;
using Tillbrook::Game::AdsSettingsGroup;

AdsSettingsGroup Group(int transactions, int days, const std::string& name) {
  AdsSettingsGroup g;
  g.TransactionsAmount = transactions;
  g.DaysAmount = days;
  g.Config.name = name;
  return g;
}

// Order matters within a threshold: the first entry whose days cover the payer wins, so the 7-day
// group has to stand before the 30-day one.
std::vector<AdsSettingsGroup> Groups() {
  return {Group(0, 0, "none"), Group(1, 7, "1-7"), Group(1, 30, "1-30"), Group(3, 7, "3-7"), Group(3, 30, "3-30")};
}

struct PayerCase {
  int purchases;
  int days;
  const char* expected;
};

class PayerGroupTest : public ::testing::TestWithParam<PayerCase> {};

// Two purchases are over threshold 1, so they take threshold 3, and 3 days then fit its 7: "3-7".
// Values beyond the list fall back to its largest: five purchases use threshold 3, and 40 days use
// the 30-day group.
TEST_P(PayerGroupTest, FallsIntoTheSmallestCoveringThresholdAndTheFirstCoveringDays) {
  const auto groups = Groups();
  const auto* c = AdsSettingsConfigContainer::GetConfigByCategory(groups, AdsPayer{GetParam().purchases, GetParam().days, false});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, GetParam().expected);
}

// With no purchases the days don't matter: 400 days still give "none".
INSTANTIATE_TEST_SUITE_P(Groups, PayerGroupTest,
                         ::testing::Values(PayerCase{0, 0, "none"}, PayerCase{0, 400, "none"}, PayerCase{1, 3, "1-7"},
                                           PayerCase{1, 7, "1-7"}, PayerCase{1, 10, "1-30"}, PayerCase{1, 40, "1-30"},
                                           PayerCase{2, 3, "3-7"}, PayerCase{3, 8, "3-30"}, PayerCase{5, 40, "3-30"},
                                           PayerCase{5, 2, "3-7"}));

// The fallback to the largest threshold doesn't extend to a list with only the zero group: a payer
// gets null there, so a caller has to be ready for no config.
TEST(PayerGroup, AListOfOneGroupPlacesNoPayer) {
  const std::vector<AdsSettingsGroup> one{Group(0, 0, "none")};
  EXPECT_EQ(AdsSettingsConfigContainer::GetConfigByCategory(one, AdsPayer{1, 1, false}), nullptr);
  EXPECT_NE(AdsSettingsConfigContainer::GetConfigByCategory(one, AdsPayer{0, 0, false}), nullptr);
}

// The first campaign list names neither a campaign nor a source. It stands ahead of the real ones
// so that it would win, and fail the cases, if a blank name counted as a match. "lastResort" is
// expected by no case, so reaching it would show as well.
AdsSettingsConfigContainer Container() {
  AdsSettingsConfigContainer c;
  c.defaultConfig.name = "lastResort";
  c.defaultConfigs = {Group(0, 0, "default")};
  c.earlyAccessConfigs = {Group(0, 0, "early")};
  Tillbrook::Game::AdsCampaignSettingsList byCampaign;
  byCampaign.Campaign = "summer";
  byCampaign.Configs = {Group(0, 0, "summer")};
  Tillbrook::Game::AdsCampaignSettingsList bySource;
  bySource.MediaSource = "videonet";
  bySource.Configs = {Group(0, 0, "videonet")};
  Tillbrook::Game::AdsCampaignSettingsList empty;
  empty.Configs = {Group(0, 0, "empty")};
  c.campaignsConfigs = {empty, byCampaign, bySource};
  return c;
}

// A missing status is not the same as an empty one, hence the optional. `earlyDevice` travels with
// the payer, while `earlySupported` is set on the container.
struct ChoiceCase {
  const char* campaign;
  const char* mediaSource;
  std::optional<std::string> status;
  bool earlyDevice;
  bool earlySupported;
  const char* expected;
  const char* result;
};

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, PicksTheSourceInOrder) {
  auto c = Container();
  c.isEarlyAccessForRegionSupported = GetParam().earlySupported;
  const auto choice = c.GetSettingsForCampaign(GetParam().campaign, GetParam().mediaSource, GetParam().status,
                                               AdsPayer{0, 0, GetParam().earlyDevice});
  ASSERT_NE(choice.config, nullptr);
  EXPECT_EQ(choice.config->name, GetParam().expected);
  EXPECT_EQ(choice.result, GetParam().result);
}

// Names match as a part of the text whatever the case: "summer" is found in "Big_SUMMER_2026".
// "Organic" alone leads to early access, but a non-organic player needs both the device flag and
// the region's support; with the device flag only, the default is used.
INSTANTIATE_TEST_SUITE_P(
    Sources, ChoiceTest,
    ::testing::Values(ChoiceCase{"Big_SUMMER_2026", "", std::nullopt, false, false, "summer", "CampaignConfig"},
                      ChoiceCase{"", "VideoNet_int", std::nullopt, false, false, "videonet", "CampaignConfig"},
                      ChoiceCase{"", "", std::string("Organic"), false, false, "early", "EarlyAccessConfig"},
                      ChoiceCase{"winter", "", std::string("Non-organic"), true, true, "early", "EarlyAccessConfig"},
                      ChoiceCase{"winter", "", std::string("Non-organic"), true, false, "default", "DefaultConfig"},
                      ChoiceCase{"", "", std::nullopt, false, false, "default", "DefaultConfig"}));

TEST(AdsSettings, ThePlacementIsLookedUpInTheListsOrder) {
  AdsSettingsConfig c;
  Tillbrook::Game::AdsPlacementSettingsFreeRound free;
  free.PlacementId = "FreeGame";
  free.MaxViewPerPeriod = 4;
  c.settingsFreeRounds.push_back(free);
  Tillbrook::Game::AdsPlacementSettings plain;
  plain.PlacementId = "FreeGame";
  plain.MaxViewPerPeriod = 9;
  // An entry with no placement set, which the lookup has to pass over.
  c.settingsExtraCards.push_back({});
  c.settings.push_back(plain);
  ASSERT_NE(c.TryGetSettingsByPlacementId("FreeGame"), nullptr);
  // The plain list is searched before the free rounds, so 9 wins over 4 although the free round
  // was added first.
  EXPECT_EQ(c.TryGetSettingsByPlacementId("FreeGame")->MaxViewPerPeriod, 9);
  // Unlike campaign names, placement ids are compared with their case.
  EXPECT_EQ(c.TryGetSettingsByPlacementId("freegame"), nullptr);
}

}  // namespace
