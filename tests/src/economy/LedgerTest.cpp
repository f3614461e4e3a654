// The coin ledger: the statistics each source name counts in, the day's bonus limit across
// midnight and a clock set back, the guards on the balance, pending coins and deficit reports.
#include <gtest/gtest.h>

#include "game/balance/strategies/RadevoEconomicManager.h"
#include "src/economy/EconomyTestSupport.h"

namespace {

using namespace EconomyTest;

constexpr int64_t kTicksPerHour = 3600LL * 10'000'000;

// The day's bonus record as the deal balance leaves it at start-up, with `booked` coins this day.
void SetDay(UserProfileData& profile, int32_t limit, int64_t booked) {
  LastEarnCoinsPerDay day;
  day.limit = limit;
  day.coins = booked;
  profile.lastEarnCoinsPerDay = day;
}

struct SourceCase {
  const char* source;
  int32_t amount;
  double spent;       // change of spentCoinsInTotal
  double extra;       // change of extraCoins
  double additional;  // change of additionalCoins
};

class SourceNameTest : public ::testing::TestWithParam<SourceCase> {};

// A day's limit of 1,000 with 900 already booked this day.
TEST_P(SourceNameTest, CountsTheStatisticsItsNameStandsFor) {
  const SourceCase& c = GetParam();
  EconomyWorld world(5000);
  SetDay(*world.profile, 1000, 900);
  world.accountant->ChangeAmountCoins(c.amount, c.source, false);
  EXPECT_EQ(world.profile->coins, 5000 + c.amount);
  EXPECT_DOUBLE_EQ(world.profile->spentCoinsInTotal, c.spent);
  EXPECT_DOUBLE_EQ(world.profile->extraCoins, c.extra);
  EXPECT_DOUBLE_EQ(world.profile->additionalCoins, c.additional);
}

std::string CaseName(const ::testing::TestParamInfo<SourceCase>& info) {
  std::string name = info.param.source;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name + (info.param.amount < 0 ? "_Charge" : "_Credit");
}

// Every name of the two lists, each way, and names outside them.
INSTANTIATE_TEST_SUITE_P(
    Sources, SourceNameTest,
    ::testing::Values(
        // Reward sources that are bonus sources too: a charge is no spending; a credit is a bonus.
        SourceCase{"AdvertisementLootbox", -300, 0, -300, 0}, SourceCase{"AdvertisementLootbox", 300, 0, 100, 200},
        SourceCase{"AdvertisementWheel", -300, 0, -300, 0}, SourceCase{"AdvertisementWheel", 300, 0, 100, 200},
        SourceCase{"AdminReward", -300, 0, -300, 0}, SourceCase{"AdminReward", 300, 0, 100, 200},
        SourceCase{"SlotCoinReward", -300, 0, -300, 0}, SourceCase{"SlotCoinReward", 300, 0, 100, 200},
        SourceCase{"AdvertisementHarvest", -300, 0, -300, 0}, SourceCase{"AdvertisementHarvest", 300, 0, 100, 200},
        SourceCase{"AdvertisementBonus", -300, 0, -300, 0}, SourceCase{"AdvertisementBonus", 300, 0, 100, 200},
        SourceCase{"AdvertisementFreeGame", -300, 0, -300, 0}, SourceCase{"AdvertisementFreeGame", 300, 0, 100, 200},
        SourceCase{"DailyBonus", -300, 0, -300, 0}, SourceCase{"DailyBonus", 300, 0, 100, 200},
        SourceCase{"ExchangeVipPoints", -300, 0, -300, 0}, SourceCase{"ExchangeVipPoints", 300, 0, 100, 200},
        SourceCase{"Harvest", -300, 0, -300, 0}, SourceCase{"Harvest", 300, 0, 100, 200},
        SourceCase{"ExchangeVipStatus", -300, 0, -300, 0}, SourceCase{"ExchangeVipStatus", 300, 0, 100, 200},
        // The paid wheel is a bonus and a purchase: its limited share and the whole amount.
        SourceCase{"Market_PaidWheelOfFortune", -300, 0, -600, 0}, SourceCase{"Market_PaidWheelOfFortune", 300, 0, 400, 200},
        // Reward sources only.
        SourceCase{"WheelOfFortune", -300, 0, 0, 0}, SourceCase{"WheelOfFortune", 300, 0, 0, 0},
        SourceCase{"Market", -300, 0, -300, 0}, SourceCase{"Market", 300, 0, 300, 0},
        // A bonus source only: limited extra coins, and a charge under it is spending.
        SourceCase{"GladeMiddleReward", -300, -300, -300, 0}, SourceCase{"GladeMiddleReward", 300, 0, 100, 200},
        // A purchase: the whole amount, never limited.
        SourceCase{"Market_coin_pack_xs", 300, 0, 300, 0},
        // Round sources: spending when charged, nothing else.
        SourceCase{"UndoDropCard", -300, -300, 0, 0}, SourceCase{"LevelBonus", 300, 0, 0, 0},
        // Compared exactly: a near name is an ordinary source.
        SourceCase{"harvest", -300, -300, 0, 0}, SourceCase{"HarvestX", 300, 0, 0, 0}),
    CaseName);

TEST(LedgerTest, ANothingChangeRaisesBothEventsButSendsNoAnalytics) {
  EconomyWorld world(100);
  int views = 0, changes = 0;
  world.accountant->OnNeedUpdateCoinsView.Add([&](const Currency*) { ++views; });
  world.accountant->OnCoinsWereChanged.Add([&](int32_t, const std::string&) { ++changes; });
  world.accountant->ChangeAmountCoins(0, "UndoDropCard", true);
  world.accountant->ChangeAmountCoins(0, "UndoDropCard", false);
  EXPECT_EQ(views, 1);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(world.Sent("getCoins").empty());
}

TEST(LedgerTest, EarnAndSpendAreReportedWithTheirSource) {
  EconomyWorld world(100);
  world.accountant->ChangeAmountCoins(-40, "GetWildCard", false);
  world.accountant->ChangeAmountCoins(70, "DropCard", false);
  const auto getCoins = world.Sent("getCoins");
  ASSERT_EQ(getCoins.size(), 2u);
  EXPECT_EQ(EconomyWorld::IntParam(getCoins[0], "amount"), -40);
  EXPECT_EQ(EconomyWorld::TextParam(getCoins[0], "from"), "GetWildCard");
  const auto spend = world.Sent("spendCurrency");
  ASSERT_EQ(spend.size(), 1u);
  EXPECT_EQ(EconomyWorld::IntParam(spend[0], "value"), 40);
  EXPECT_EQ(EconomyWorld::TextParam(spend[0], "item_name"), "GetWildCard");
  EXPECT_EQ(EconomyWorld::TextParam(spend[0], "virtual_currency_name"), "Coins");
  const auto earn = world.Sent("earnCurrency");
  ASSERT_EQ(earn.size(), 1u);
  EXPECT_EQ(earn[0].Find("value"), nullptr);
}

TEST(LedgerTest, AChargeTheBalanceCannotCoverIsRefusedAndTheBalanceStays) {
  EconomyWorld world(100);
  int changes = 0;
  world.accountant->OnCoinsWereChanged.Add([&](int32_t, const std::string&) { ++changes; });
  EXPECT_FALSE(world.accountant->CheckChangeCoins(-101));
  const Currency result = world.accountant->ChangeAmountCoins(-101, "UndoDropCard", true);
  EXPECT_EQ(result, Currency(100, 100));
  EXPECT_EQ(world.profile->coins, 100);
  EXPECT_DOUBLE_EQ(world.profile->spentCoinsInTotal, 0);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(world.Sent("spendCurrency").empty());
  // Exactly the balance is covered.
  EXPECT_TRUE(world.accountant->CheckChangeCoins(-100));
  EXPECT_EQ(world.accountant->ChangeAmountCoins(-100, "UndoDropCard", true), Currency(100, 0));

  // Free helpers the same way: more than owned is refused, exactly what is owned is taken.
  int helperEvents = 0;
  world.accountant->OnFreeHelpersWereChanged.Add([&](RewardTypes, int32_t, const std::string&) { ++helperEvents; });
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, 1, "FirstGift");
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, -2, "UseInGame");
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), 1);
  EXPECT_EQ(helperEvents, 1);
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, -1, "UseInGame");
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), 0);
}

TEST(LedgerTest, ACreditThatWouldOverflowStopsAtTheLargestBalance) {
  EconomyWorld world(INT32_MAX - 10);
  const Currency result = world.accountant->ChangeAmountCoins(100, "Market_coin_pack_xxl", true);
  EXPECT_EQ(result.NewValue, INT32_MAX);
  EXPECT_EQ(world.profile->coins, INT32_MAX);
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, INT32_MAX, "AdminReward");
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, INT32_MAX, "AdminReward");
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), INT32_MAX);
}

// The day's record is the deal balance's: refreshed at start-up once a day has passed, never by the
// ledger. A session that goes past midnight goes on counting in the day it started; a clock set
// back never gives a fresh limit.
TEST(LedgerTest, TheDailyLimitAcrossMidnightAndAClockSetBack) {
  EconomyWorld world(0);
  world.profile->priceOfLastOpenedLevel = 100;  // a day's limit of 1,000
  auto* economics = world.root->AddComponent<RadevoEconomicManager>();
  economics->SetProfileSource([p = world.profile] { return p; });
  auto& clock = *world.world.clock;
  clock.utcTicks -= clock.utcTicks % (24 * kTicksPerHour);  // midnight
  clock.utcTicks += 23 * kTicksPerHour;                     // 23:00
  const int64_t day1 = clock.utcTicks - 23 * kTicksPerHour;

  economics->RefreshHistoryOfLimitForEarnCoins();  // the start of day 1
  EXPECT_EQ(world.profile->lastEarnCoinsPerDay.lastDay, day1);
  EXPECT_EQ(world.profile->lastEarnCoinsPerDay.limit, 1000);
  world.accountant->ChangeAmountCoins(900, "Harvest", false);

  clock.utcTicks += 2 * kTicksPerHour;  // 01:00 of day 2, the same session
  world.accountant->ChangeAmountCoins(300, "Harvest", false);
  EXPECT_DOUBLE_EQ(world.profile->extraCoins, 1000);
  EXPECT_DOUBLE_EQ(world.profile->additionalCoins, 200);
  EXPECT_EQ(world.profile->lastEarnCoinsPerDay.coins, 1200);

  economics->RefreshHistoryOfLimitForEarnCoins();  // the next start, on day 2: a fresh day
  EXPECT_EQ(world.profile->lastEarnCoinsPerDay.lastDay, day1 + 24 * kTicksPerHour);
  EXPECT_EQ(world.profile->lastEarnCoinsPerDay.coins, 0);
  world.accountant->ChangeAmountCoins(400, "Harvest", false);
  EXPECT_DOUBLE_EQ(world.profile->extraCoins, 1400);
  EXPECT_DOUBLE_EQ(world.profile->additionalCoins, 200);

  clock.utcTicks -= 3 * 24 * kTicksPerHour;  // the clock set back three days, then a start
  economics->RefreshHistoryOfLimitForEarnCoins();
  EXPECT_EQ(world.profile->lastEarnCoinsPerDay.lastDay, day1 + 24 * kTicksPerHour) << "no fresh limit from a clock set back";
  world.accountant->ChangeAmountCoins(700, "Harvest", false);
  EXPECT_DOUBLE_EQ(world.profile->extraCoins, 2000);  // 600 were left of the day's limit
  EXPECT_DOUBLE_EQ(world.profile->additionalCoins, 300);
  // Booking itself is never limited.
  EXPECT_EQ(world.profile->coins, 900 + 300 + 400 + 700);
}

TEST(LedgerTest, PendingCoinsAreBookedOnceOrDropped) {
  EconomyWorld world(100);
  world.accountant->KeepCoins(50, "DropCard");
  const Currency kept = world.accountant->KeepCoins(50, "DropCard");
  EXPECT_EQ(kept, Currency(50, 100));
  EXPECT_EQ(world.profile->coins, 100);
  world.accountant->ApplyPendingCoins("LevelBonus");
  world.accountant->ApplyPendingCoins("LevelBonus");
  EXPECT_EQ(world.profile->coins, 200);
  EXPECT_EQ(world.accountant->PendingCoins(), 0);
  EXPECT_EQ(world.Sent("getCoins").size(), 1u);

  world.accountant->KeepCoins(70, "DropCard");
  world.accountant->DropPendingCoins();
  world.accountant->ApplyPendingCoins("LevelBonus");
  EXPECT_EQ(world.profile->coins, 200);
}

TEST(LedgerTest, AWonRoundsPendingCoinsAreKeptInTheProfileUntilBooked) {
  EconomyWorld world(100);
  world.accountant->KeepCoins(40, "DropCard");
  EXPECT_EQ(world.profile->unbookedRoundCoins, 0) << "a round not yet won owes nothing";
  world.accountant->SecurePendingCoins();
  EXPECT_EQ(world.profile->unbookedRoundCoins, 40);
  world.accountant->KeepCoins(25, "UnusedCardsBonus");
  EXPECT_EQ(world.profile->unbookedRoundCoins, 65);
  // The booking and the clearing are one write.
  std::vector<std::pair<int32_t, int32_t>> writes;
  world.profile->OnUpdated.Add([&](DataItem&) { writes.emplace_back(world.profile->coins, world.profile->unbookedRoundCoins); });
  world.accountant->ApplyPendingCoins("LevelBonus");
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], std::make_pair(165, 0));
  // Nothing is left for the next start.
  EXPECT_EQ(world.accountant->BookUnbookedRoundCoins(), 0);
  EXPECT_EQ(world.profile->coins, 165);
}

// The catalog's opening balance of a new player is one booking of the ledger, made once.
TEST(LedgerTest, TheOpeningBalanceIsBookedOnceAndOnlyForAPlayerWhoIsOwedIt) {
  struct Case {
    int32_t coins;
    int32_t completedLevels;
    int32_t booked;
  };
  for (const Case c : {Case{0, 0, 1000}, Case{5, 0, 0}, Case{0, 3, 0}}) {
    EconomyWorld world(c.coins);
    world.profile->Data = std::make_shared<ProfileData>();
    world.profile->Data->coins = 1000;
    world.profile->completeLevelsAmount = c.completedLevels;
    int writes = 0;
    world.profile->OnUpdated.Add([&](DataItem&) { ++writes; });
    EXPECT_EQ(world.accountant->BookOpeningBalance(), c.booked) << c.coins << " coins, " << c.completedLevels << " levels";
    EXPECT_EQ(world.profile->coins, c.coins + c.booked);
    EXPECT_EQ(writes, c.booked ? 1 : 0) << "the booking is written at once";
    EXPECT_EQ(world.Sent("getCoins").size(), c.booked ? 1u : 0u);
    // The next start owes nothing more.
    EXPECT_EQ(world.accountant->BookOpeningBalance(), 0);
    EXPECT_EQ(world.profile->coins, c.coins + c.booked);
  }
}

// A won round's coins the game closed on before booking them: the next start books them, and the
// start after it owes nothing more.
TEST(LedgerTest, CoinsOwedByARoundClosedBeforeItsBookingAreBookedAtTheNextStartOnce) {
  EconomyWorld world(100);
  world.profile->unbookedRoundCoins = 65;  // as the closed game stored them
  int writes = 0;
  world.profile->OnUpdated.Add([&](DataItem&) { ++writes; });
  EXPECT_EQ(world.accountant->BookUnbookedRoundCoins(), 65);
  EXPECT_EQ(world.profile->coins, 165);
  EXPECT_EQ(world.profile->unbookedRoundCoins, 0);
  EXPECT_EQ(writes, 1) << "the booking and the clearing are one write";
  EXPECT_EQ(world.accountant->BookUnbookedRoundCoins(), 0);
  EXPECT_EQ(world.profile->coins, 165);
}

TEST(LedgerTest, DroppedPendingCoinsLeaveNothingOwed) {
  EconomyWorld world(100);
  world.accountant->KeepCoins(40, "DropCard");
  world.accountant->SecurePendingCoins();
  world.accountant->DropPendingCoins();
  EXPECT_EQ(world.profile->unbookedRoundCoins, 0);
  EXPECT_EQ(world.accountant->BookUnbookedRoundCoins(), 0);
  EXPECT_EQ(world.profile->coins, 100);
}

TEST(LedgerTest, OneDeficitReportPerSessionAndOneMoreAfterEachPurchase) {
  EconomyWorld world(10);
  world.accountant->TrackDeficit("UndoClick", 12);
  world.accountant->TrackDeficit("AddCardsClick", 12);
  EXPECT_EQ(world.profile->deficitCounter, 1);
  world.accountant->ChangeAmountCoins(500, "Market_coin_pack_xs", true);
  world.accountant->TrackDeficit("LevelStartClick", 13);
  world.accountant->TrackDeficit("LevelStartClick", 13);
  const auto sent = world.Sent("deficit");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(EconomyWorld::TextParam(sent[0], "reason"), "FirstInSession");
  EXPECT_EQ(EconomyWorld::TextParam(sent[0], "type"), "UndoClick");
  EXPECT_EQ(EconomyWorld::IntParam(sent[0], "coins"), 10);
  EXPECT_EQ(EconomyWorld::TextParam(sent[1], "reason"), "FirstAfterPurchase");
  EXPECT_EQ(EconomyWorld::IntParam(sent[1], "id"), 2);
  EXPECT_EQ(EconomyWorld::IntParam(sent[1], "level"), 13);
}

TEST(LedgerTest, FreeHelperChangesAreReportedAndANothingChangeIsSilent) {
  EconomyWorld world;
  int events = 0;
  world.accountant->OnFreeHelpersWereChanged.Add([&](RewardTypes, int32_t, const std::string&) { ++events; });
  world.accountant->ChangeFreeHelper(RewardTypes::freeWildCard, 0, "UseInGame");
  EXPECT_EQ(events, 0);
  world.accountant->ChangeFreeHelper(RewardTypes::freeWildCard, 2, "FirstGift");
  EXPECT_EQ(world.FreeCount(RewardTypes::freeWildCard), 2);
  const auto sent = world.Sent("getBooster");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(EconomyWorld::TextParam(sent[0], "type"), "freeWildCard");
  EXPECT_EQ(EconomyWorld::TextParam(sent[0], "from"), "FirstGift");

  // A type that is no free helper changes no counter, reads as 0, and the record is still saved.
  int saves = 0;
  world.profile->FreeHelpers->OnUpdated.Add([&](DataItem&) { ++saves; });
  world.accountant->ChangeFreeHelper(RewardTypes::coins, 5, "AdminReward");
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(world.FreeCount(RewardTypes::coins), 0);
  EXPECT_EQ(world.FreeCount(RewardTypes::freeWildCard), 2);
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo) + world.FreeCount(RewardTypes::freeLevels) +
                world.FreeCount(RewardTypes::freeExtraCards),
            0);
}

}  // namespace
