// The pre-level boosters' stock: pieces and timed periods, the selection, the unlock gifts, the
// prolong-session bonus and the periods across a device clock set back or forward.
#include <gtest/gtest.h>

#include <memory>

#include "StartTestSupport.h"
#include "core/TimeManager.h"
#include "game/boosters/GameBoostersConfig.h"
#include "platform/codec/Ticks.h"

namespace {

using namespace Tillbrook::Game;
using StartTest::StartWorld;

// Drives the booster manager through grants, level starts, ticks and restarts, and checks the
// stock it keeps in the profile. Time stands still unless a test moves the clock, so the ends of
// periods can be compared to the second. Moving the clock alone changes no selection: the tests
// follow it with OnSecondPassed, OnScreenChanged or a new manager's Init, which bring the manager
// up to date. Because the stock lives in the profile, a second manager over the same profile
// stands for a restarted game.
constexpr int64_t kStartSeconds = 1'800'000'000;

// The local offset is 0, so local time and UTC agree and no day or period depends on the machine's
// time zone.
class SettableClock : public DeviceClock {
 public:
  int64_t seconds = kStartSeconds;
  int64_t UtcNowTicks() const override { return Platform::TicksFromUnixMs(seconds * 1000); }
  int64_t LocalOffsetSeconds() const override { return 0; }
};

// The clock is global to TimeManager, so two of these worlds must not live at the same time: the
// first one destroyed would take the clock from the other. The manager's config source holds the
// same object as config, so tests may change its fields later, but pointing config at a new object
// would not reach the manager.
struct BoosterWorld : StartWorld {
  BoosterWorld() {
    clock = std::make_shared<SettableClock>();
    TimeManager::SetDeviceClock(clock);
    config = std::make_shared<GameBoostersConfig>();
    boosters->SetConfigSource([c = config] { return c; });
  }
  // Without this, the next test in the process would run on this test's stopped clock.
  ~BoosterWorld() { TimeManager::SetDeviceClock(nullptr); }
  // Count means minutes for the Time rewards and pieces for the Amount rewards.
  GameBoosterProfile Grant(RewardTypes type, int32_t count) {
    RewardData reward;
    reward.RewardType = type;
    reward.Count = count;
    return boosters->AddBoosterFromReward(reward, "Test", true);
  }
  // A booster without a record gives -1, which matches no expected end, so the check fails instead
  // of reading through a null pointer.
  int64_t EndOf(BoosterType b) const {
    const auto* p = boosters->TryGetBoosterProfile(b);
    return p ? p->InfiniteTimestamp : -1;
  }
  std::shared_ptr<SettableClock> clock;
  std::shared_ptr<GameBoostersConfig> config;
};

// Ten minutes end at start + 600. After 100 seconds 500 are left, and five more minutes make 800
// from now, which is start + 900: the grant extends the old end and does not start again from the
// present.
TEST(BoosterStockTest, TimeGrantsExtendARunningPeriodAndWaitForTheLevelStart) {
  BoosterWorld w;
  w.Grant(RewardTypes::boosterTornadoTime, 10);
  EXPECT_EQ(w.EndOf(BoosterType::BoosterTornado), kStartSeconds + 600);
  EXPECT_EQ(w.profile->GameBoostersData->AwaitingForStart, std::vector<BoosterType>{BoosterType::BoosterTornado});
  EXPECT_EQ(w.boosters->GetBoosterGameStatus(BoosterType::BoosterTornado), BoosterGameStatus::Infinite) << "selected at once";
  w.clock->seconds += 100;
  // Emptied by hand, so that an entry found after the second grant could have come from that grant
  // alone.
  w.profile->GameBoostersData->AwaitingForStart.clear();
  w.Grant(RewardTypes::boosterTornadoTime, 5);
  EXPECT_EQ(w.EndOf(BoosterType::BoosterTornado), kStartSeconds + 600 + 300) << "R left + 60 N";
  EXPECT_TRUE(w.profile->GameBoostersData->AwaitingForStart.empty()) << "a period was running";
  EXPECT_FALSE(w.boosters->ToggleBoosterUse(BoosterType::BoosterTornado, true)) << "a running period stays selected";
  EXPECT_EQ(w.boosters->GetBoosterGameStatus(BoosterType::BoosterTornado), BoosterGameStatus::Infinite);
}

// Pieces arrive unselected, unlike a timed period, and have to be switched on. Each
// ApplySelectedBoosters takes one: 2 becomes 1, and then the record is removed, so
// TryGetBoosterProfile must be checked for null.
TEST(BoosterStockTest, PiecesAreUsedOneALevelAndTheLastLeavesTheSelectionWithinASecond) {
  BoosterWorld w;
  w.Grant(RewardTypes::boosterWildCardsAmount, 2);
  EXPECT_EQ(w.boosters->GetBoosterGameStatus(BoosterType::BoosterWildCards), BoosterGameStatus::NotInUse);
  ASSERT_TRUE(w.boosters->ToggleBoosterUse(BoosterType::BoosterWildCards, true));
  EXPECT_TRUE(w.boosters->TryGetBoosterProfile(BoosterType::BoosterWildCards)->IsSelected) << "kept for a restart";
  w.boosters->ApplySelectedBoosters();
  EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterWildCards)->Amount, 1);
  w.boosters->ApplySelectedBoosters();
  EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterWildCards), nullptr) << "the emptied record leaves the stock";
  EXPECT_EQ(w.boosters->BoostersInUse().size(), 1u) << "still listed for the level being started";
  // The tick is what drops the used-up booster from the selection. Until then the level being
  // started can still read it there.
  w.boosters->OnSecondPassed();
  EXPECT_TRUE(w.boosters->BoostersInUse().empty());
  EXPECT_EQ(w.boosters->GetBoosterGameStatus(BoosterType::BoosterWildCards), BoosterGameStatus::PurchaseAvailable);
  EXPECT_EQ(w.profile->GameBoostersData->GetUsedBooster(BoosterType::BoosterWildCards)->CountGames, 2);
  EXPECT_FALSE(w.boosters->ToggleBoosterUse(BoosterType::BoosterWildCards, true)) << "nothing to select";
}

// A running period goes before the pieces, so the level start leaves all 3. When it ends, the
// booster stays selected and is InUse, not NotInUse, so later levels draw on the pieces.
TEST(BoosterStockTest, AnEndedPeriodWithPiecesLeftGoesBackToPieces) {
  BoosterWorld w;
  w.Grant(RewardTypes::boosterExtraCardsAmount, 3);
  w.Grant(RewardTypes::boosterExtraCardsTime, 1);
  w.boosters->ApplySelectedBoosters();
  EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterExtraCards)->Amount, 3) << "a timed booster uses no piece";
  // One second past the granted minute.
  w.clock->seconds += 61;
  w.boosters->OnSecondPassed();
  EXPECT_EQ(w.boosters->GetBoosterGameStatus(BoosterType::BoosterExtraCards), BoosterGameStatus::InUse);
}

TEST(BoosterStockTest, ASelectionSurvivesARestartOfTheModule) {
  BoosterWorld w;
  w.Grant(RewardTypes::boosterTornadoAmount, 1);
  w.Grant(RewardTypes::boosterWildCardsAmount, 1);
  w.Grant(RewardTypes::boosterExtraCardsTime, 5);
  w.boosters->ToggleBoosterUse(BoosterType::BoosterWildCards, true);
  // The new manager is given only the profile, so the three different states it reports must have
  // been restored from there.
  auto* again = w.root->AddComponent<GameBoostersManager>();
  again->SetProfileSource([p = w.profile] { return p; });
  again->Init();
  EXPECT_EQ(again->GetBoosterGameStatus(BoosterType::BoosterTornado), BoosterGameStatus::NotInUse);
  EXPECT_EQ(again->GetBoosterGameStatus(BoosterType::BoosterWildCards), BoosterGameStatus::InUse);
  EXPECT_EQ(again->GetBoosterGameStatus(BoosterType::BoosterExtraCards), BoosterGameStatus::Infinite);
}

// A clock set back neither ends nor moves a period: its end stays, its timer shows at most the
// period granted, and the clock returned finds the time it had left (setting the clock back and
// returning it gains nothing).
TEST(BoosterStockTest, APeriodKeepsItsEndAcrossAClockSetBackAndReturned) {
  // The period granted is 600 seconds in each case, and shown is what SecondsLeft gives, not the
  // plain distance to the end.
  struct Case {
    const char* what;
    int64_t runFirst;  // seconds the game runs (ticking) before the jump
    int64_t jump;      // the clock's jump, seconds
    bool restart;      // the jump happens while the game is closed (seen at start-up)
    int64_t shown;     // seconds the timer shows after the jump
  };
  // In the first case 500 seconds are left; an hour back makes the distance 4100, shown as 600. In
  // the last case 100 + 200 seconds have gone, so 300 remain.
  const Case cases[] = {
      {"set back an hour while running", 100, -3600, false, 600},
      {"set back a day while running", 0, -86400, false, 600},
      {"set back behind the grant while closed", 0, -3600, true, 600},
      {"set forward shortens the period", 100, +200, false, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoosterWorld w;
    w.boosters->Init();
    w.Grant(RewardTypes::boosterTornadoTime, 10);
    // The clock moves one second before each tick, as in a running game, so the manager sees no
    // jump in this part.
    for (int64_t s = 0; s < c.runFirst; ++s) {
      ++w.clock->seconds;
      w.boosters->OnSecondPassed();
    }
    const auto again = [&] {
      if (c.restart) {
        auto* next = w.root->AddComponent<GameBoostersManager>();
        next->SetProfileSource([p = w.profile] { return p; });
        next->Init();
      } else {
        w.boosters->OnSecondPassed();
        w.boosters->OnScreenChanged();
      }
    };
    w.clock->seconds += c.jump;
    again();
    EXPECT_EQ(w.EndOf(BoosterType::BoosterTornado), kStartSeconds + 600);
    EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterTornado)->SecondsLeft(w.clock->seconds), c.shown);
    EXPECT_EQ(w.boosters->GetBoosterProfileStatus(BoosterType::BoosterTornado), BoosterProfileStatus::Infinite);
    // The forward jump is real elapsed time for the period, so there is nothing to return.
    if (c.jump > 0) continue;
    // The jump is negative here, so subtracting it moves the clock forward to where it was.
    w.clock->seconds -= c.jump;
    again();
    // The first case gets back its 500 seconds and the others the full 600: the detour neither
    // added nor cost time.
    EXPECT_EQ(w.EndOf(BoosterType::BoosterTornado) - w.clock->seconds, 600 - c.runFirst) << "returned";
  }
}

// The unlock level shifts with the level at first start: 30 + (12 - 10) = 32. The gift comes once
// 31 levels are completed, when level 32 is next.
TEST(BoosterStockTest, UnlockGiftsComeOnceAtTheShiftedLevelAndNotToSampledBoosters) {
  BoosterWorld w;
  w.config->BoostersUnlockMap.Set(BoosterType::BoosterTornado, 12);
  w.config->BoostersUnlockMap.Set(BoosterType::BoosterWildCards, 5);
  w.config->MinLevelBoosterUnlock = 10;
  w.config->SampleBoosterCount = 2;
  w.profile->SetCompleteLevelsAmount(30);
  w.Grant(RewardTypes::boosterWildCardsAmount, 1);  // received before its unlock: sampled
  w.boosters->Init();
  EXPECT_EQ(w.profile->GameBoostersData->FirstInitOnLevel, 30);
  EXPECT_EQ(w.boosters->GetLevelBoosterUnlocked(BoosterType::BoosterTornado), 32);
  EXPECT_EQ(w.boosters->GetBoosterGameStatus(BoosterType::BoosterTornado), BoosterGameStatus::Locked);
  // A gift would have made this 3.
  EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterWildCards)->Amount, 1) << "no gift after a sample";
  w.profile->SetCompleteLevelsAmount(31);
  w.boosters->OnScreenChanged();
  ASSERT_NE(w.boosters->TryGetBoosterProfile(BoosterType::BoosterTornado), nullptr);
  EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterTornado)->Amount, 2);
  w.boosters->OnScreenChanged();
  // The gift is SampleBoosterCount, 2 pieces; a repeated one would show 4 here.
  EXPECT_EQ(w.boosters->TryGetBoosterProfile(BoosterType::BoosterTornado)->Amount, 2) << "once";
}

TEST(BoosterStockTest, TheProlongSessionBonusDrawsFromItsBoxOncePerRunAndNeverFromAnEmptyBox) {
  for (const bool emptyBox : {false, true}) {
    SCOPED_TRACE(emptyBox ? "empty box" : "two boosters in the box");
    BoosterWorld w;
    w.config->BoostersUnlockMap.Set(BoosterType::BoosterTornado, 1);
    if (!emptyBox) w.config->ProlongSessionBox = {BoosterType::BoosterWildCards, BoosterType::BoosterExtraCards};
    w.boosters->Init();  // the unlock gift samples the one booster of the map
    RewardData reward;
    // A refusal for enough coins does not use up the run's one chance, since the next call can
    // still give the bonus.
    EXPECT_FALSE(w.boosters->TryToSetupPendingProlongSessionReward(true, reward)) << "coins enough";
    const bool given = w.boosters->TryToSetupPendingProlongSessionReward(false, reward);
    EXPECT_EQ(given, !emptyBox);
    if (emptyBox) {
      EXPECT_EQ(reward.RewardType, RewardTypes::none) << "no tornado out of nothing";
      EXPECT_FALSE(w.boosters->NeedToShowPendingProlongSessionReward());
      continue;
    }
    // The draw is random, so either booster of the box is right. Tornado is unlocked but not in
    // the box, and must not appear.
    EXPECT_TRUE(reward.RewardType == RewardTypes::boosterWildCardsTime ||
                reward.RewardType == RewardTypes::boosterExtraCardsTime);
    EXPECT_EQ(reward.Count, 10);
    EXPECT_EQ(w.profile->GameBoostersData->ProlongSessionBox.size(), 1u) << "drawn without putting back";
    EXPECT_FALSE(w.boosters->TryToSetupPendingProlongSessionReward(false, reward)) << "once per run";
    // The drawn reward has to be saved before it counts as pending; applying it grants the period
    // and clears the pending state.
    w.boosters->SavePendingProlongSessionReward();
    EXPECT_TRUE(w.boosters->NeedToShowPendingProlongSessionReward());
    const GameBoosterProfile granted = w.boosters->ApplyPendingProlongSessionBooster();
    // Ten minutes, measured from the moment of the grant.
    EXPECT_EQ(granted.InfiniteTimestamp - granted.ReachTimestamp, 600);
    EXPECT_FALSE(w.boosters->NeedToShowPendingProlongSessionReward());
  }
}

// Three boosters with a Time and an Amount entry each give six keys, present with 0 before
// anything is granted.
TEST(BoosterStockTest, GameStatusAndViewDataCoverEveryBooster) {
  BoosterWorld w;
  auto status = w.boosters->GetGameStatusData();
  EXPECT_EQ(status.size(), 6u);
  for (const auto& [key, value] : status) EXPECT_EQ(value, 0) << key;
  w.Grant(RewardTypes::boosterTornadoTime, 7);
  w.Grant(RewardTypes::boosterExtraCardsAmount, 4);
  status = w.boosters->GetGameStatusData();
  EXPECT_EQ(status["boosterTornadoTime"], 7);
  EXPECT_EQ(status["boosterExtraCardsAmount"], 4);
  const auto views = w.boosters->GetBoosterViewData();
  // Must stop the test on a mismatch, because the lines below index up to 3.
  ASSERT_EQ(views.size(), 4u);
  // The last view belongs to no booster, so code that walks the list has to expect a None entry.
  EXPECT_EQ(views[3].Profile.BoosterType, BoosterType::None);
  EXPECT_EQ(views[1].GetStatus(), BoosterGameStatus::PurchaseAvailable);
  EXPECT_EQ(views[2].Profile.Amount, 4);
}

}  // namespace
