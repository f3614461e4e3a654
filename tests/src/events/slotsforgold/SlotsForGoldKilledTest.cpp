// A coin-slots spin and a free-spin purchase killed at every write of the profile: a child process
// plays over a real preferences file and dies (SIGKILL) right after its k-th write. Started again
// over that file, the spin was paid as often as the record counts spins and its reward (multiplied
// by the bet) is either pending or granted; the next start of the run pays a pending one, once.
// The purchase's free spins are granted exactly once, whether the buff was still active or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "SlotsForGoldWorld.h"
#include "events/slotsforgold/SlotsForGoldMap.h"
#include "platform/storage/TempDir.h"
#include "src/ChildRuns.h"
#include "src/StoredProfile.h"

namespace Tillbrook::Game {
namespace {

using namespace SlotsTesting;
using Stored = ChildRuns::StoredProfile;

constexpr int32_t kCoins = 10'000;
constexpr int32_t kPrize = 200;
constexpr int32_t kBet = 3;

std::shared_ptr<SlotsForGoldConfig> KilledRules() {
  auto c = Rules();
  c->weightedRewards = {Row(1, {C, C, C}, RewardTypes::coins, kPrize), Row(0, {A, A, A}, RewardTypes::coins, 0)};
  return c;
}

void Prepare(const std::filesystem::path& file, bool buff) {
  auto profile = std::make_shared<UserProfileData>();
  profile->installTime = 1;
  profile->InjectChildData();
  profile->coins = kCoins;
  {
    World w(profile);
    w.config = KilledRules();
    w.Start();
    w.Record().freeSpins = 0;
    w.Record().betIndex = 2;
    if (buff) w.SetBuff(true);
    w.manager.reset();
  }
  Stored stored(file);
  stored.Keep(profile);
}

TEST(SlotsForGoldKilled, ASpinIsPaidOnceAndItsRewardGrantedOnceWhereverTheProcessDies) {
  int killed = 0;
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE("killed after write " + std::to_string(k));
    Platform::Testing::TempDir dir;
    const auto file = dir / "prefs.db";
    Prepare(file, false);
    std::vector<int> states;
    int status = 0;
    const bool ran = ChildRuns::RunChild<int>(
        [&](int) {
          Stored stored(file);
          if (!stored.profile) _exit(3);
          World w(stored.profile);
          w.config = KilledRules();
          w.Start(false);
          int writes = 0;
          stored.profile->OnUpdated.Add([&](DataItem&) {
            if (++writes == k) ChildRuns::Die();
          });
          if (!w.manager->Spin().started) _exit(4);
          w.manager->GrantPending(nullptr, nullptr);
          _exit(0);
        },
        states, status);
    ASSERT_TRUE(ran);
    if (ChildRuns::KilledBySigkill(status)) ++killed;

    Stored stored(file);
    ASSERT_TRUE(stored.profile);
    SlotsForGoldUserData& record = *stored.profile->SlotsForGoldUserData;
    const bool spun = record.totalSpins == 1;
    const bool pending = record.notCollectedReward.has_value();
    const bool granted = spun && !pending;
    EXPECT_EQ(stored.profile->coins, kCoins - (spun ? 1000 * kBet : 0) + (granted ? kPrize * kBet : 0))
        << "the payment, the reward and the pending mark are whole";
    EXPECT_EQ(record.coinsSpent, spun ? 1000 * kBet : 0);
    if (pending) {
      EXPECT_EQ(record.notCollectedReward->Count, kPrize * kBet) << "stored as it is paid";
    }
    // The next start of the run pays what is pending, once.
    World again(stored.profile);
    again.config = KilledRules();
    again.Start(false);
    again.manager->RewardManager()->TryGiveNotCollectedReward();
    EXPECT_EQ(stored.profile->coins, kCoins + (spun ? (kPrize - 1000) * kBet : 0));
    EXPECT_FALSE(record.notCollectedReward);
  }
  EXPECT_GT(killed, 0) << "some run died before its end";
}

TEST(SlotsForGoldKilled, BoughtFreeSpinsAreGrantedOnceWhereverTheProcessDies) {
  int killed = 0;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("killed after write " + std::to_string(k));
    Platform::Testing::TempDir dir;
    const auto file = dir / "prefs.db";
    Prepare(file, true);
    std::vector<int> states;
    int status = 0;
    const bool ran = ChildRuns::RunChild<int>(
        [&](int) {
          Stored stored(file);
          if (!stored.profile) _exit(3);
          World w(stored.profile);
          w.config = KilledRules();
          w.Start(false);
          // Spins held before the purchase are kept: the bought ones come on top.
          w.Record().freeSpins = 2;
          w.Record().Notify();
          int writes = 0;
          stored.profile->OnUpdated.Add([&](DataItem&) {
            if (++writes == k) ChildRuns::Die();
          });
          FreeSpinsRewardManager granter(*w.Services().rewards, w.manager);
          granter.ApplyRewards(nullptr);
          _exit(0);
        },
        states, status);
    ASSERT_TRUE(ran);
    if (ChildRuns::KilledBySigkill(status)) ++killed;
    Stored stored(file);
    ASSERT_TRUE(stored.profile);
    World again(stored.profile);
    again.config = KilledRules();
    again.Start(false);
    const int32_t held = again.Record().freeSpins;
    if (again.BuffActive()) {
      EXPECT_EQ(held, 2) << "the buff's end and the spins are one write";
      // The next show of the slots grants it.
      FreeSpinsRewardManager granter(*again.Services().rewards, again.manager);
      granter.ApplyRewards(nullptr);
    } else {
      EXPECT_EQ(held, 2 + 5);
    }
    EXPECT_FALSE(again.BuffActive());
    EXPECT_EQ(again.Record().freeSpins, 2 + 5) << "granted once";
  }
  EXPECT_GT(killed, 0);
}

}  // namespace
}  // namespace Tillbrook::Game
