// The cool-down's buy-off (by the duel event and by the duel dialog's button) and a stopped run's
// place reward, each killed at every write of the profile: a child process runs the step over a real preferences file and dies
// (SIGKILL) right after its k-th write; started again over that file, the player has paid (or been paid) as often as the record
// says, and finishing the step from there pays exactly once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "PvpTestSupport.h"
#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/PvpCompetitionData.h"
#include "events/pvp/PvpCompetitionDialogMediator.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "src/ChildRuns.h"
#include "src/StoredProfile.h"

namespace Tillbrook::Game {
namespace {

using namespace PvpTesting;

using Stored = ChildRuns::StoredProfile;

// Runs `step` over the file in a child that dies right after the profile's k-th write; true when the
// child died there, false when the step ended with fewer writes.
bool KilledAfterWrite(const std::filesystem::path& file, int k, const std::function<void(World&)>& prepare,
                      const std::function<void(World&, PvpCompetitionManager&)>& step) {
  std::vector<int> states;
  int status = 0;
  const bool ran = ChildRuns::RunChild<int>(
      [&](int) {
        Stored stored(file);
        if (!stored.profile) _exit(3);
        World w;
        w.profile = stored.profile;
        prepare(w);
        const auto m = w.Start();
        if (!m) _exit(4);
        int writes = 0;
        // After the storage's own handler: the write is in the file when this runs.
        w.profile->OnUpdated.Add([&](DataItem&) {
          if (++writes == k) ChildRuns::Die();
        });
        step(w, *m);
        _exit(0);
      },
      states, status);
  EXPECT_TRUE(ran);
  return ChildRuns::KilledBySigkill(status);
}

// The starting data: the duels' run, a lost duel's cool-down running, a player past the free resets.
void PrepareCoolDown(const std::filesystem::path& file, int32_t coins) {
  World w;
  w.PastTutorial();
  auto m = w.Start();
  w.Play(*m, GameResultTypes::DEFEAT);
  w.Record().PlayedLevelsCount = 5;
  w.profile->coins = coins;
  Stored stored(file);
  stored.Keep(w.profile);
}

TEST(PvpKilled, TheCoolDownsBuyOffIsPaidOnceWhereverTheProcessDies) {
  constexpr int32_t kCoins = 1000;
  const int32_t price = Rules()->ResetTimerPrice;
  struct Way {
    const char* what;
    std::function<void(World&, PvpCompetitionManager&)> step;
  };
  const Way ways[] = {
      {"the duel event's buy-off", [](World&, PvpCompetitionManager& m) { m.BuyOffCoolDown(); }},
      {"the duel dialog's reset button",
       [](World& w, PvpCompetitionManager&) {
         const auto duels = std::dynamic_pointer_cast<PvpCompetitionManager>(w.liveOps->ManagerOfType("PvpCompetition"));
         PvpCompetitionDialogMediator dialog(duels, {}, false, false);
         dialog.ActionHandler("ResetTimer");
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    int killed = 0;
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE("killed after write " + std::to_string(k));
      Platform::Testing::TempDir dir;
      const auto file = dir / "prefs.db";
      PrepareCoolDown(file, kCoins);
      const auto prepare = [](World&) {};
      const bool died = KilledAfterWrite(file, k, prepare, way.step);
      // Started again over what the file holds.
      Stored stored(file);
      ASSERT_TRUE(stored.profile);
      World w;
      w.profile = stored.profile;
      const auto m = w.Start();
      ASSERT_NE(m, nullptr);
      const bool paid = w.profile->coins == kCoins - price;
      EXPECT_TRUE(paid || w.profile->coins == kCoins) << "coins " << w.profile->coins;
      EXPECT_EQ(paid, !m->IsPvpOnTimer()) << "the charge and the cool-down's end are one write";
      if (m->IsPvpOnTimer()) {
        EXPECT_TRUE(m->BuyOffCoolDown());
      }
      EXPECT_FALSE(m->IsPvpOnTimer());
      EXPECT_EQ(w.profile->coins, kCoins - price) << "paid once";
      if (!died) break;
      ++killed;
    }
    EXPECT_GE(killed, 1) << "the buy-off writes at least once";
  }
}

// The starting data: the duels' run with the player on the board, its time up.
void PrepareRunEnd(const std::filesystem::path& file, int32_t coins) {
  World w;
  w.PastTutorial();
  auto m = w.Start();
  w.Play(*m, GameResultTypes::VICTORY);
  w.profile->coins = coins;
  Stored stored(file);
  stored.Keep(w.profile);
}

TEST(PvpKilled, AStoppedRunsPlaceRewardIsPaidOnceWhereverTheProcessDies) {
  constexpr int32_t kCoins = 1000;
  int killed = 0;
  int32_t prize = -1;
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE("killed after write " + std::to_string(k));
    Platform::Testing::TempDir dir;
    const auto file = dir / "prefs.db";
    PrepareRunEnd(file, kCoins);
    {
      Stored before(file);
      ASSERT_TRUE(before.profile);
      const auto rewards = Rules()->RewardConfig.GetRewardsByPlace(before.profile->PvpCompetition->leaderboardPlace);
      ASSERT_EQ(rewards.size(), 1u);
      prize = rewards.front().Count;
    }
    // The run's end passes while the game runs: its per-second step stops the run.
    const auto atTheEnd = [](World& w) { w.clock.Set(kInstallDay + World::kEnd - 60'000); };
    const bool died = KilledAfterWrite(file, k, atTheEnd, [](World& w, PvpCompetitionManager&) {
      w.clock.Set(kInstallDay + World::kEnd);
      w.liveOps->Tick();
    });
    Stored stored(file);
    ASSERT_TRUE(stored.profile);
    World w;
    w.profile = stored.profile;
    w.clock.Set(kInstallDay + World::kEnd + kHour);
    const auto m = w.Start();  // a stop found half done is finished, a pending reward paid
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->Model().isActive);
    EXPECT_TRUE(w.Record().pendingLeaderboardRewards.empty());
    EXPECT_EQ(w.profile->coins, kCoins + prize) << "paid once";
    w.liveOps->Tick();
    EXPECT_EQ(w.profile->coins, kCoins + prize);
    if (!died) break;
    ++killed;
  }
  EXPECT_GE(killed, 2) << "the stop stores the rewards, then pays them";
}

}  // namespace
}  // namespace Tillbrook::Game
