// The coin slots' jackpot on a clock the test moves: the seeded thresholds and names (the same for
// the same event everywhere, our own generator, the game's untouched), the catch-up of the time
// away with its 48-hour cap, the live simulation (the same on two runs and across a restart, saved
// in batches), the player's exact landing and the last five winners.
#include <gtest/gtest.h>

#include "SlotsForGoldWorld.h"
#include "events/slotsforgold/JackpotManager.h"

namespace Tillbrook::Game {
namespace {

using namespace SlotsTesting;

TEST(SlotsForGoldJackpot, TheSeededDrawsAreFixedForAnEventAndLeaveTheGamesGeneratorAlone) {
  // Our own hash and generator: fixed numbers, whatever the machine.
  EXPECT_EQ(StableHash32(""), 2166136261u);
  EXPECT_EQ(StableHash32("a"), 0xe40c292cu);
  EXPECT_EQ(SeededValue(12345), SeededValue(12345));
  World a, b;
  a.Start();
  b.Start();
  const auto before = Platform::Random::Global().GetState();
  // A new run's jackpot manager draws its first jackpot and catches up on the time since the start.
  a.Record().currentJackpotSpin = 0;
  a.Record().lastViewedWinnersTimestamp = a.now - 7'200'000;
  JackpotManager fresh(
      a.config, a.view, [&a] { return &a.Record(); }, [&a] { return a.now; });
  EXPECT_FALSE(a.Record().jackPotWinners.empty()) << "two hours of spins brought a winner";
  JackpotManager* ja = a.manager->GetJackpotManager();
  JackpotManager* jb = b.manager->GetJackpotManager();
  ASSERT_TRUE(ja && jb);
  for (int32_t t : {0, 1, 3000, 4117, 5000}) {
    EXPECT_EQ(ja->ThresholdAfter(t), jb->ThresholdAfter(t));
    EXPECT_GE(ja->ThresholdAfter(t), 3000);
    EXPECT_LE(ja->ThresholdAfter(t), 5000);
    EXPECT_EQ(ja->BotNameFor(t), jb->BotNameFor(t));
  }
  EXPECT_EQ(b.Record().currentJackpotSpin, jb->ThresholdAfter(0)) << "the run's first jackpot follows 0";
  const auto after = Platform::Random::Global().GetState();
  EXPECT_EQ(std::vector<uint32_t>(before.s, before.s + 4), std::vector<uint32_t>(after.s, after.s + 4))
      << "the seeded draws never touch the game's generator";
}

TEST(SlotsForGoldJackpot, TimeAwayIsCaughtUpInWholeMinutesAtMostTwoDays) {
  World w;
  w.config->minJackpotSpin = w.config->maxJackpotSpin = 1000;
  w.Start();
  w.Record().currentSpin = 0;
  w.Record().currentJackpotSpin = 1000;
  w.Record().lastViewedWinnersTimestamp = w.now;
  w.manager.reset();
  // Two hours away: 9,000 spins, nine jackpots of 1,000; the first fell 8,000 spins ago.
  World back(w.profile);
  back.config = w.config;
  back.now = w.now + 2 * 3'600'000;
  back.manager = SlotsForGoldManager::Make(back.Services());
  back.manager->Attach(LiveOpsEventContext{});
  back.manager->Start();
  JackpotManager* j = back.manager->EnsureJackpotManager();
  ASSERT_NE(j, nullptr);
  ASSERT_EQ(j->Winners().size(), 5u) << "the last five of nine";
  EXPECT_EQ(back.Record().jackPotWinners.size(), 5u);
  EXPECT_EQ(back.Record().currentSpin, 0);
  EXPECT_EQ(back.Record().jackPotWinners.back().timestamp, back.now) << "the ninth fell with the last spin";
  EXPECT_EQ(back.Record().jackPotWinners.front().timestamp, back.now - (4000 / 75) * 60'000);
  EXPECT_EQ(back.Record().jackPotWinners.front().amount, 50'000 + 1000 * 100);
  EXPECT_EQ(back.Record().lastViewedWinnersTimestamp, back.now);

  // Three days away count as two.
  World far(back.profile);
  far.config = w.config;
  far.now = back.now + 3 * 86'400'000LL;
  back.manager->GetJackpotManager()->Save();
  back.manager.reset();
  far.manager = SlotsForGoldManager::Make(far.Services());
  far.manager->Attach(LiveOpsEventContext{});
  far.manager->Start();
  far.manager->EnsureJackpotManager();
  EXPECT_EQ(far.Record().currentSpin, (2880 * 75) % 1000);
}

// Ten minutes of the live simulation, second by second, with a restart at `restartAt` seconds
// (none: no restart). What the record holds at the end.
struct Outcome {
  int32_t currentSpin = 0, currentJackpotSpin = 0;
  std::vector<JackPotWinner> winners;
  int64_t lastViewed = 0;
  int writes = 0;
  bool operator==(const Outcome& o) const {
    return currentSpin == o.currentSpin && currentJackpotSpin == o.currentJackpotSpin && winners == o.winners &&
           lastViewed == o.lastViewed;
  }
};

Outcome Simulate(int restartAt, int64_t start) {
  World w;
  w.now = start;
  w.config->minJackpotSpin = 100;
  w.config->maxJackpotSpin = 160;
  w.Start();
  std::unique_ptr<World> second;
  World* live = &w;
  const int writesAtStart = w.writes;
  int changes = 0;
  w.manager->OnChangedJackpot.Add([&](int32_t) { ++changes; });
  for (int s = 1; s <= 600; ++s) {
    live->now = start + s * 1000LL;
    if (s == restartAt) {
      // The game closes at this instant (having counted its spins up to it) and starts again.
      live->manager->GetJackpotManager()->Update();
      live->manager.reset();
      second = std::make_unique<World>(w.profile);
      second->config = w.config;
      second->now = live->now;
      second->Start(false);
      live = second.get();
      continue;
    }
    live->manager->GetJackpotManager()->Update();
  }
  const auto& r = live->Record();
  Outcome out{r.currentSpin, r.currentJackpotSpin, r.jackPotWinners, r.lastViewedWinnersTimestamp, w.writes - writesAtStart};
  EXPECT_GT(changes, 0);
  return out;
}

TEST(SlotsForGoldJackpot, TheSimulationIsTheSameOnTwoRunsAndAcrossARestartAndSavesInBatches) {
  const int64_t start = TimeManager::Now();
  const Outcome a = Simulate(0, start), b = Simulate(0, start);
  EXPECT_TRUE(a == b);
  EXPECT_GE(a.winners.size(), 4u) << "750 spins with jackpots of 100 to 160";
  EXPECT_EQ(a.lastViewed, start + 600'000) << "counted up to the last spin";
  // 750 simulated spins written in batches and at each jackpot, never once per spin.
  EXPECT_LT(a.writes, 40);
  // A restart at a spin's instant (every 4 seconds is five spins) goes on with the same jackpot.
  const Outcome r = Simulate(300, start);
  EXPECT_TRUE(r == a) << r.currentSpin << " / " << a.currentSpin;
}

TEST(SlotsForGoldJackpot, ThePlayerWinsOnlyOnTheExactSpin) {
  World w;
  w.profile->coins = 100'000;
  w.Start();
  w.Record().betIndex = 3;  // bet 5
  w.Record().freeSpins = 0;
  w.Record().currentJackpotSpin = 4000;
  w.Record().currentSpin = 3997;
  const SpinResult passing = w.manager->Spin();
  EXPECT_EQ(passing.jackpot, 0) << "five units over the threshold pass it";
  EXPECT_EQ(w.Record().currentSpin, 4002);
  w.Record().currentSpin = 3995;
  const int32_t amount = w.manager->GetJackpotManager()->JackpotAmount() + 500;
  const SpinResult landing = w.manager->Spin();
  EXPECT_EQ(landing.jackpot, amount);
  EXPECT_EQ(landing.reward.RewardType, RewardTypes::VIPPoints);
  ASSERT_TRUE(w.Record().notCollectedReward);
  EXPECT_EQ(w.Record().notCollectedReward->RewardType, RewardTypes::coins);
  EXPECT_EQ(w.Record().notCollectedReward->Count, amount);
  EXPECT_EQ(w.Record().currentSpin, 0);
  ASSERT_FALSE(w.Record().jackPotWinners.empty());
  EXPECT_EQ(w.Record().jackPotWinners.back().nickname, "Me");
  const int32_t coins = w.profile->coins;
  w.manager->GrantPending(nullptr, nullptr);
  EXPECT_EQ(w.profile->coins, coins + amount);

  // A bet below the jackpot's smallest cannot win it.
  w.Record().betIndex = 1;
  w.Record().currentJackpotSpin = 4000;
  w.Record().currentSpin = 3998;
  EXPECT_EQ(w.manager->Spin().jackpot, 0);
}

}  // namespace
}  // namespace Tillbrook::Game
