// The daily gift's model: gift days at the install time of day, the run of days and its weeks, the
// rewards of each day, and the payment of a gift, shown or silent, once.
#include <gtest/gtest.h>

#include "core/TimeTools.h"
#include "economy/dailygift/GiftTime.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "resources/ConfigAssetJson.h"
#include "src/economy/EconomyTestSupport.h"

namespace {

using namespace EconomyTest;
using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kDayMs = 24 * kHourMs;

int64_t Ms(int year, int month, int day, int hour = 0, int minute = 0) {
  return TimeTools::GetUnixMilliseconds(DateTime::FromParts(year, month, day, hour, minute));
}
int64_t EpochDay(int year, int month, int day) { return Ms(year, month, day) / kDayMs; }

// ---- gift days ----

struct GiftDayCase {
  const char* name;
  int64_t installTimeOfDay;
  int64_t time;
  int64_t expectedDay;
};

class GiftDayTable : public ::testing::TestWithParam<GiftDayCase> {};

TEST_P(GiftDayTable, BeginsAtTheInstallTimeOfDay) {
  const GiftDayCase& c = GetParam();
  EXPECT_EQ(GiftTime::GiftDay(c.time, c.installTimeOfDay), c.expectedDay);
}

const int64_t k1430 = 14 * kHourMs + 30 * 60'000;
const int64_t k2330 = 23 * kHourMs + 30 * 60'000;

INSTANTIATE_TEST_SUITE_P(
    InstallTimes, GiftDayTable,
    ::testing::Values(
        // Installed at midnight: the gift day is the calendar day.
        GiftDayCase{"MidnightInstallJustBeforeMidnight", 0, Ms(2026, 12, 29, 23, 59), EpochDay(2026, 12, 29)},
        GiftDayCase{"MidnightInstallAtMidnight", 0, Ms(2026, 12, 30), EpochDay(2026, 12, 30)},
        // Installed at 14:47, floored to 14:30: midnight does not begin a gift day, 14:30 does.
        GiftDayCase{"AfternoonInstallBeforeItsHour", k1430, Ms(2026, 12, 29, 14, 29), EpochDay(2026, 12, 28)},
        GiftDayCase{"AfternoonInstallAtItsHour", k1430, Ms(2026, 12, 29, 14, 30), EpochDay(2026, 12, 29)},
        GiftDayCase{"AfternoonInstallPastMidnight", k1430, Ms(2026, 12, 30, 0, 10), EpochDay(2026, 12, 29)},
        GiftDayCase{"LateInstallBeforeItsHour", k2330, Ms(2026, 12, 29, 23, 29), EpochDay(2026, 12, 28)},
        GiftDayCase{"LateInstallAtItsHour", k2330, Ms(2026, 12, 29, 23, 30), EpochDay(2026, 12, 29)},
        // Before the first start after the epoch the division truncates toward zero: day 0.
        GiftDayCase{"BeforeTheFirstStart", k1430, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GiftTimeTest, OnlyTickMagnitudesAreRepaired) {
  const int64_t ms = Ms(2026, 12, 29, 10);
  const int64_t ticks = ms * DateTime::kTicksPerMillisecond + DateTime::kEpochTicks;
  EXPECT_EQ(GiftTime::RepairStoredTime(ticks), ms);
  // A stamp later than a clock that was set back stays what it is.
  EXPECT_EQ(GiftTime::RepairStoredTime(ms + 30 * kDayMs), ms + 30 * kDayMs);
  EXPECT_EQ(GiftTime::RepairStoredTime(0), 0);
}

// ---- the module over the economy ----

RewardData R(RewardTypes t, int32_t count, std::string key = {}) { return RewardData{t, count, std::move(key)}; }

WeekOfDailyGift Week(int32_t coinsBase) {
  WeekOfDailyGift w;
  w.piecesPlacingQueue = {4, 0, 1, 2, 3, 5, 6, 7, 8};
  w.daysRewards = {R(RewardTypes::coins, coinsBase),       R(RewardTypes::freeUndo, 2),
                   R(RewardTypes::coins, coinsBase + 100), R(RewardTypes::boosterTornadoAmount, 1),
                   R(RewardTypes::freeWildCard, 1),        R(RewardTypes::coins, coinsBase + 200)};
  w.lastDayRewards = {R(RewardTypes::coins, coinsBase * 5), R(RewardTypes::freeExtraCards, 2),
                      R(RewardTypes::boosterWildCardsAmount, 2), R(RewardTypes::AlbumPack, 1, "1")};
  return w;
}

std::shared_ptr<ProgressiveDailyConfig> TwoWeeks() {
  auto c = std::make_shared<ProgressiveDailyConfig>();
  c->minLevel = 1;
  c->weeks = {Week(100), Week(1000)};
  return c;
}

struct GiftWorld {
  explicit GiftWorld(std::shared_ptr<ProgressiveDailyConfig> config = TwoWeeks()) : config_(std::move(config)) {
    economy.world.clock->utcTicks = DateTime::FromParts(2026, 12, 29, 10).Ticks;
    economy.profile->installTimeRounded = k1430;
    economy.profile->levelPlayedSessionCount = 3;
    economy.profile->playedLevelsAmount = 5;
    Start();
  }
  ~GiftWorld() { Stop(); }

  // A run of the game: the module made and started over the same profile.
  void Start() {
    gift = economy.root->AddComponent<ProgressiveDailyManager>();
    gift->SetProfileSource([p = economy.profile] { return p; });
    gift->SetConfigSource([c = config_] { return c; });
    gift->SetRewardServices(economy.Services());
    gift->SetAnalytics(economy.analytics);
    gift->SetPlayedLevelsInCurrentSession([this] { return playedInSession; });
    gift->StartRoutine(gift->Init());
  }
  void Stop() {
    if (gift) Platform::SceneObject::Destroy(gift);
    gift = nullptr;
  }
  void Restart() {
    Stop();
    Start();
  }
  void MoveClock(int64_t ms) { economy.world.clock->AdvanceMs(ms); }
  // A run of `days` in a row whose last gift was paid `giftDaysAgo` gift days ago.
  void SetRun(int32_t days, int32_t chain = 0, int64_t giftDaysAgo = 1) {
    record().daysInARow = days;
    record().chain = chain;
    record().lastRewardCollectedDay = record().lastCompletedDay = TimeManager::Now() - giftDaysAgo * kDayMs;
  }
  ProgressiveDailyData& record() { return *economy.profile->ProgressiveDaily; }
  // The gift as the map shows it: prepared, then collected in its reward dialog.
  std::vector<RewardData> OpenAndCollect() {
    gift->PrepareGift();
    auto rewards = gift->rewardManager()->GetRewards();
    CountingDropContainer dialog;
    gift->rewardManager()->ApplyRewards(&dialog, std::string(ProgressiveDailyManager::kRewardSource));
    return rewards;
  }

  EconomyWorld economy;
  std::shared_ptr<ProgressiveDailyConfig> config_;
  ProgressiveDailyManager* gift = nullptr;
  int32_t playedInSession = 1;
};

TEST(DailyGiftTest, RewardsByDayCycleThroughTheWeeksAndTheBigDayPaysItsWholeList) {
  const auto config = TwoWeeks();
  EXPECT_EQ(config->GetRewardByDay(1), std::vector<RewardData>{R(RewardTypes::freeUndo, 2)});
  EXPECT_EQ(config->GetRewardByDay(6), config->weeks[0].lastDayRewards);
  EXPECT_EQ(config->GetRewardByDay(7), std::vector<RewardData>{R(RewardTypes::coins, 1000)});
  // Day 15 of a two-week cycle is day 1 of the first week again; day 20 its big day.
  EXPECT_EQ(config->WeekIndex(15), 0);
  EXPECT_EQ(config->DayOfWeek(15), 1);
  EXPECT_EQ(config->GetRewardByDay(20), config->weeks[0].lastDayRewards);
  EXPECT_TRUE(ProgressiveDailyConfig{}.GetRewardByDay(3).empty());
}

TEST(DailyGiftTest, TheDialogsPiecesFollowThePlacingQueue) {
  GiftWorld w;
  w.SetRun(6);
  const auto gift = w.gift->PrepareGift();
  ASSERT_TRUE(gift);
  EXPECT_EQ(gift->DayOfWeek, 6);
  EXPECT_EQ(gift->SetPieces, (std::vector<int32_t>{4, 0, 1, 2, 3, 5, 6, 7}));
  EXPECT_EQ(gift->NextPiece, 8);
  EXPECT_EQ(gift->RewardDatas.size(), 6u);
}

// The developer panel's day: the run is set to it with no weeks kept, and its gift is the one the
// dialog shows, without the missed-day reset and without a stamp; the real gift stays due.
TEST(DailyGiftTest, TheDevelopersDayIsShownWithoutResetOrStamp) {
  GiftWorld w;
  w.SetRun(10, 1, 3);
  const int64_t stamp = w.record().lastCompletedDay;
  EXPECT_FALSE(w.gift->SetTestDay(-1));
  EXPECT_EQ(w.record().daysInARow, 10);
  ASSERT_TRUE(w.gift->SetTestDay(9));
  EXPECT_EQ(w.record().daysInARow, 9);
  EXPECT_EQ(w.record().chain, 0);
  const auto gift = w.gift->GiftOfCurrentDay(false);
  ASSERT_TRUE(gift);
  EXPECT_EQ(gift->CurrentDay, 9);
  EXPECT_EQ(gift->CurrentWeek, 1);
  EXPECT_EQ(gift->DayOfWeek, 2);
  EXPECT_EQ(gift->SetPieces.size(), 4u);
  EXPECT_FALSE(gift->MissedDay);
  EXPECT_EQ(w.record().daysInARow, 9) << "no reset, though days were missed";
  EXPECT_EQ(w.record().lastCompletedDay, stamp) << "not stamped";
  EXPECT_TRUE(w.gift->CheckPuzzleAvailable());
}

TEST(DailyGiftTest, AGiftIsPaidOnceInOneWriteAndTheNextIsDueAtTheNextGiftDay) {
  GiftWorld w;
  ASSERT_TRUE(w.gift->NeedToShow());
  const int32_t coinsBefore = w.economy.profile->coins;
  const int32_t scaled = w.economy.prices->GetCoinReward(100);
  int writes = 0;
  auto counting = w.economy.profile->OnUpdated.Subscribe([&](DataItem&) { ++writes; });
  w.gift->PrepareGift();
  writes = 0;
  CountingDropContainer dialog;
  w.gift->rewardManager()->ApplyRewards(&dialog, std::string("DailyBonus"));
  EXPECT_EQ(writes, 1) << "the coins and the paid day are one write";
  w.gift->rewardManager()->ApplyRewards(&dialog, std::string("DailyBonus"));  // a second collect
  EXPECT_EQ(w.economy.profile->coins - coinsBefore, scaled);
  EXPECT_EQ(w.record().daysInARow, 1);
  EXPECT_FALSE(w.gift->NeedToShow());
  const auto sent = w.economy.Sent("getDailyGift");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(EconomyWorld::IntParam(sent[0], "daysInARow"), 1);
  EXPECT_EQ(EconomyWorld::IntParam(sent[0], "coins"), 100);
  // Still the same gift day at 14:29 the next day; due from 14:30.
  w.MoveClock(4 * kHourMs + 29 * 60'000);
  EXPECT_FALSE(w.gift->NeedToShow());
  w.MoveClock(60'000);
  EXPECT_TRUE(w.gift->NeedToShow());
}

struct RunCase {
  const char* name;
  int32_t daysInARow, chain;
  int64_t giftDaysSincePaid;
  bool missed;
  int32_t daysAfter, chainAfter, currentDayAfter;
};

class RunOfDaysTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunOfDaysTable, AMissedDayKeepsTheWholeWeeks) {
  const RunCase& c = GetParam();
  GiftWorld w;
  w.SetRun(c.daysInARow, c.chain, c.giftDaysSincePaid);
  const auto gift = w.gift->PrepareGift();
  ASSERT_TRUE(gift);
  EXPECT_EQ(gift->MissedDay, c.missed);
  EXPECT_EQ(w.record().daysInARow, c.daysAfter);
  EXPECT_EQ(w.record().chain, c.chainAfter);
  EXPECT_EQ(gift->CurrentDay, c.currentDayAfter);
  EXPECT_EQ(gift->DayOfWeek, c.currentDayAfter % 7);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunOfDaysTable,
                         ::testing::Values(RunCase{"NextGiftDayKeepsTheRun", 10, 0, 1, false, 10, 0, 10},
                                           RunCase{"TwoGiftDaysBreakItKeepingOneWeek", 10, 0, 2, true, 0, 1, 7},
                                           RunCase{"ALongBreakKeepsTheWeeksOfEarlierRuns", 3, 2, 9, true, 0, 2, 14},
                                           RunCase{"ANewPlayerHasNothingToBreak", 0, 0, 5, false, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyGiftTest, AClockSetBackNeitherRepaysNorBreaksTheRun) {
  GiftWorld w;
  w.SetRun(4);
  w.OpenAndCollect();
  const int64_t paid = w.record().lastRewardCollectedDay;
  // The player sets the clock three days back and starts again: the stamps stay as they were.
  w.MoveClock(-3 * kDayMs);
  w.Restart();
  EXPECT_EQ(w.record().lastRewardCollectedDay, paid);
  EXPECT_FALSE(w.gift->NeedToShow());
  // Back at the right time on the next gift day the run goes on.
  w.MoveClock(4 * kDayMs);
  ASSERT_TRUE(w.gift->NeedToShow());
  const auto gift = w.gift->PrepareGift();
  EXPECT_FALSE(gift->MissedDay);
  EXPECT_EQ(gift->CurrentDay, 5);
}

TEST(DailyGiftTest, AClockSetForwardMakesTheGiftDueEarly) {
  GiftWorld w;
  w.OpenAndCollect();
  w.MoveClock(kDayMs);
  EXPECT_TRUE(w.gift->NeedToShow());
}

TEST(DailyGiftTest, StampsStoredAsTicksAreReadAsUnixMsAtStart) {
  GiftWorld w;
  const int64_t paid = TimeManager::Now() - kDayMs;
  w.record().daysInARow = 2;
  w.record().lastRewardCollectedDay = w.record().lastCompletedDay = paid * DateTime::kTicksPerMillisecond + DateTime::kEpochTicks;
  w.Restart();
  EXPECT_EQ(w.record().lastRewardCollectedDay, paid);
  EXPECT_EQ(w.record().lastCompletedDay, paid);
  EXPECT_FALSE(w.gift->PrepareGift()->MissedDay);
}

// The same big day paid through its dialog in one game and without it (interrupted, the next
// start on a later gift day) in another: the same rewards, coins at the same scale.
TEST(DailyGiftTest, ASilentPaymentPaysWhatTheShownGiftWould) {
  GiftWorld shown, silent;
  for (GiftWorld* w : {&shown, &silent}) w->SetRun(6);
  struct Snapshot {
    int32_t coins, undo, extra, wildBoosters;
  };
  auto snap = [](GiftWorld& w) {
    const GameBoosterProfile* b = w.economy.boosters->TryGetBoosterProfile(BoosterType::BoosterWildCards);
    return Snapshot{w.economy.profile->coins, w.economy.FreeCount(RewardTypes::freeUndo),
                    w.economy.FreeCount(RewardTypes::freeExtraCards), b ? b->Amount : 0};
  };
  const Snapshot before = snap(shown);
  shown.OpenAndCollect();
  silent.gift->PrepareGift();
  silent.MoveClock(kDayMs);
  silent.Restart();
  const Snapshot a = snap(shown), b = snap(silent);
  EXPECT_EQ(a.coins, b.coins);
  EXPECT_GT(a.coins - before.coins, 500) << "the big day's coins and the pack's coin value";
  EXPECT_EQ(a.extra - before.extra, 2);
  EXPECT_EQ(b.extra - before.extra, 2);
  EXPECT_EQ(b.wildBoosters - before.wildBoosters, 2);
  EXPECT_EQ(a.wildBoosters, b.wildBoosters);
  EXPECT_EQ(silent.record().daysInARow, 7);
  const auto sent = silent.economy.Sent("getDailyGift");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(EconomyWorld::IntParam(sent[0], "waitDelay"), -1);
  EXPECT_EQ(EconomyWorld::IntParam(sent[0], "chain"), 1);
  // The silent payment was the earlier day's gift: today's is due as soon as a level is played.
  EXPECT_TRUE(silent.gift->NeedToShow());
}

TEST(DailyGiftTest, AnInterruptedGiftShowsAgainOnItsOwnGiftDay) {
  GiftWorld w;
  w.gift->PrepareGift();
  w.playedInSession = 0;
  w.Restart();
  EXPECT_TRUE(w.gift->NeedToShow()) << "without the level conditions";
  EXPECT_EQ(w.record().daysInARow, 0);
  EXPECT_TRUE(w.economy.Sent("getDailyGift").empty());
}

TEST(DailyGiftTest, TheFirstRunOfANewPlayerHasNoGiftUnlessTheConfigurationAllowsIt) {
  auto config = TwoWeeks();
  GiftWorld w(config);
  w.economy.profile->levelPlayedSessionCount = 0;
  w.Restart();
  EXPECT_FALSE(w.gift->NeedToShow());
  EXPECT_FALSE(w.gift->NeedToShowPuzzle());
  config->canAppearInFirstSession = true;
  EXPECT_TRUE(w.gift->NeedToShow());
  // The levels the player played in all and in this run.
  w.economy.profile->playedLevelsAmount = 0;
  EXPECT_FALSE(w.gift->NeedToShow());
  EXPECT_TRUE(w.gift->NeedToShowPuzzle());
  w.gift->AdminIgnore = true;
  EXPECT_FALSE(w.gift->NeedToShowPuzzle());
}

TEST(DailyGiftTest, AWeekThatCannotBeShownIsRefusedWhenTheConfigurationLoads) {
  auto config = TwoWeeks();
  config->weeks[1].piecesPlacingQueue = {0, 1, 2, 3, 4, 5, 6, 7, 7};
  ProgressiveDailyConfig defaults;
  Corvanta::Core::ResourceManagement::ConfigCheck<ProgressiveDailyConfig> check(*config, defaults);
  config->Check(check);
  EXPECT_EQ(config->weeks.size(), 1u);
  EXPECT_GE(check.Fixed(), 1);
}

}  // namespace
