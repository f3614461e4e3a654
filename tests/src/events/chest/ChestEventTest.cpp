// The chest beside the play button: which reward a chest gives (the tutorial rewards first, the
// size guarantees of the claim cycle, then the weighted draw, the same for the same seed), and a
// chest's life: a won level's key is kept at once, the count of keys fixes the reward and opens
// the dialog, the grant starts a fresh chest, and a countdown run out ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/chest/ChestEventManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

using S = ChestRewardSize;

ChestRewardData Reward(int32_t coins, S size, int32_t weight) {
  ChestRewardData r;
  r.RewardType = RewardTypes::coins;
  r.Count = coins;
  r.Size = size;
  r.RewardWeight = weight;
  return r;
}

std::shared_ptr<ChestEventConfig> Config() {
  auto c = std::make_shared<ChestEventConfig>();
  c->Rewards = {Reward(100, S::Small, 60), Reward(150, S::Small, 30), Reward(500, S::Medium, 8), Reward(2000, S::Large, 2),
                Reward(7, S::Small, 0)};
  c->TutorialRewards = {Reward(300, S::Small, 0)};
  return c;
}

// Draws `chests` chests in a row, each claimed before the next, from a generator of `seed`.
std::vector<ChestRewardData> Draws(int32_t chests, uint32_t seed, ChestEventData& record) {
  auto config = Config();
  Platform::RandomGenerator random;
  random.InitState(seed);
  std::vector<ChestRewardData> out;
  ChestEventRewardManager manager(RewardServices{},
                                  ChestEventRewardManager::Source{[&] { return config.get(); }, [&] { return &record; }, &random},
                                  [&](const std::vector<RewardData>&) {});
  for (int32_t i = 0; i < chests; ++i) {
    const auto reward = manager.DrawReward();
    EXPECT_TRUE(reward);
    if (!reward) break;
    EXPECT_EQ(manager.DrawReward(), reward) << "a chest's reward is worked out once";
    out.push_back(*reward);
    record.ClaimReward(*reward);
    ++record._collectedChests;
    manager.ApplyRewards();  // forgets the worked-out reward (no ledger here: nothing is booked)
  }
  return out;
}

TEST(ChestEventReward, TheTutorialRewardComesFirstAndTheCycleGuaranteesMediumAndLargeRewards) {
  for (uint32_t seed : {1u, 7u, 42u, 1234u}) {
    ChestEventData record;
    const std::vector<ChestRewardData> draws = Draws(30, seed, record);
    ASSERT_EQ(draws.size(), 30u);
    EXPECT_EQ(draws[0], Config()->TutorialRewards[0]) << "chest 1 gets the first tutorial reward whatever the weights";
    // Replay the cycle: the claim at counter 2 is medium unless one of the two before it was, the
    // one at counter 5 large unless one of the five before it was; tutorial rewards count as claims.
    std::vector<ChestRewardData> history;
    int32_t counter = 0;
    for (size_t i = 0; i < draws.size(); ++i) {
      auto noneOf = [&](int32_t last, S size) {
        return static_cast<int32_t>(history.size()) >= last &&
               std::none_of(history.end() - last, history.end(), [&](const ChestRewardData& r) { return r.Size == size; });
      };
      if (i > 0 && counter == 2 && noneOf(2, S::Medium)) {
        EXPECT_EQ(draws[i].Size, S::Medium) << "seed " << seed << " chest " << i;
      }
      if (i > 0 && counter == 5 && noneOf(5, S::Large)) {
        EXPECT_EQ(draws[i].Size, S::Large) << "seed " << seed << " chest " << i;
      }
      EXPECT_NE(draws[i].Count, 7) << "a reward of weight 0 is never drawn";
      history.push_back(draws[i]);
      if (history.size() > 6) history.erase(history.begin());
      counter = counter + 1 >= 6 ? 0 : counter + 1;
    }
    EXPECT_EQ(record._rewardCounter, 0) << "thirty claims are five whole cycles";
    EXPECT_EQ(record._claimedRewards.size(), 6u) << "the history keeps the last six";
  }
}

TEST(ChestEventReward, TheSameSeedDrawsTheSameChests) {
  ChestEventData a, b, c;
  EXPECT_EQ(Draws(20, 99, a), Draws(20, 99, b));
  EXPECT_NE(Draws(20, 99, a), Draws(20, 5, c)) << "another seed, another table";
}

TEST(ChestEventReward, AWeightedDrawOverNothingGivesNothing) {
  Platform::RandomGenerator random;
  EXPECT_FALSE(ChestEventRewardManager::PickByWeight({}, random));
  EXPECT_FALSE(ChestEventRewardManager::PickByWeight({Reward(5, S::Small, 0)}, random));
  EXPECT_EQ(ChestEventRewardManager::PickByWeight({Reward(5, S::Small, 0), Reward(9, S::Small, 3)}, random)->Count, 9);
}

// A chest under way in a profile of its own.
struct Chest {
  LiveOpsTest::ClockGuard clock{LiveOpsTest::kInstallDay + 10 * LiveOpsTest::kDay};
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<ChestEventConfig> config = Config();
  std::shared_ptr<ChestEventManager> manager;
  int shown = 0, expired = 0;

  explicit Chest(bool started = true) {
    profile->ChestEvent = std::make_shared<ChestEventData>();
    ChestEventModel m;
    if (started) {
      m.WasShown = true;
      m.StartTime = TimeManager::Now();
      m.EndTime = m.StartTime + 300'000;
    }
    profile->ChestEvent->_model = m;
    ChestEventServices s;
    s.config = [this] { return config; };
    manager = std::make_shared<ChestEventManager>(
        s, [this] { return profile; }, [] { return nullptr; }, nullptr);
    manager->InitParts();
    manager->onShowReward.Add([this] { ++shown; });
    manager->onExpired.Add([this] { ++expired; });
  }
  const ChestEventModel& Model() const { return *profile->ChestEvent->_model; }
};

TEST(ChestEvent, AWonKeyIsKeptAtOnceAndTheCountOpensTheChestWithItsRewardFixed) {
  Chest c;
  EXPECT_FALSE(c.manager->IsAvailable()) << "new chests stay switched off";
  EXPECT_TRUE(c.manager->IsStarted());
  c.manager->BookWonKeys(1);
  EXPECT_EQ(c.Model().PendingCollectedKeys, 1);
  EXPECT_EQ(c.Model().CollectedKeys, 0) << "counted only at the map's next count";
  ASSERT_TRUE(c.manager->TryShowPendingReward());
  EXPECT_EQ(c.shown, 1);
  EXPECT_EQ(c.Model().CollectedKeys, 1);
  EXPECT_EQ(c.Model().PendingCollectedKeys, 0);
  ASSERT_TRUE(c.Model().PendingReward);
  EXPECT_EQ(*c.Model().PendingReward, c.config->TutorialRewards[0]);
  c.manager->OnSelectedCardsCallback({c.config->Rewards[0], c.config->Rewards[1]}, 3);
  EXPECT_EQ(c.Model().LastSelectedCardIndex, 3);
  // The grant: claimed, one chest more, a fresh model; a second count opens nothing.
  c.manager->ApplyRewards({});
  EXPECT_EQ(c.profile->ChestEvent->_collectedChests, 1);
  EXPECT_EQ(c.profile->ChestEvent->_claimedRewards.size(), 1u);
  EXPECT_FALSE(c.Model().WasShown);
  EXPECT_FALSE(c.manager->TryShowPendingReward());
  EXPECT_EQ(c.shown, 1);
}

TEST(ChestEvent, ACountdownRunOutEndsTheChestAndAHarvestStartsNoNewOneWhileChestsAreOff) {
  Chest c;
  c.clock.Set(TimeManager::Now() + 301'000);
  EXPECT_FALSE(c.manager->IsActive());
  EXPECT_FALSE(c.manager->TryShowPendingReward());
  EXPECT_EQ(c.expired, 1);
  EXPECT_FALSE(c.manager->IsStarted());
  c.manager->OnHarvestCollected();
  c.manager->OnHarvestCollected();
  EXPECT_EQ(c.profile->ChestEvent->_triggerCounter, 2);
  EXPECT_FALSE(c.manager->IsStarted());
}

TEST(ChestEvent, AKeyOfALevelNotWonIsNeverBooked) {
  Chest c(false);
  c.manager->BookWonKeys(1);
  EXPECT_EQ(c.Model().PendingCollectedKeys, 0) << "no chest under way, no key";
}

}  // namespace
}  // namespace Tillbrook::Game
