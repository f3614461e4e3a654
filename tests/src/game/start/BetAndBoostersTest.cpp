// The bet and the booster selection as the level start uses them.
#include <gtest/gtest.h>

#include "StartTestSupport.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using StartTest::StartWorld;

TEST(BetManagerTest, StaysWithinOneToThreeAndAlwaysTellsOfTheChange) {
  StartWorld w;
  // The queue is handed over as a source that is asked when a hint is due, so the manager keeps no
  // queue of its own.
  w.bet->SetActionQueue([&w] { return w.queue.get(); });
  w.profile->SetCurrentBet(0);
  w.bet->Init();
  EXPECT_EQ(w.bet->GetBet(), 1) << "a saved bet below 1 becomes 1";
  int changes = 0;
  w.bet->BetChangeEvent.Add([&changes] { ++changes; });
  // From 1 the step of +5 would give 6 and is cut to 3. The value did change, so this call queues
  // the first hint and raises the first event.
  w.bet->ChangeBet(+5, true);
  EXPECT_EQ(w.bet->GetBet(), 3);
  w.bet->ChangeBet(+1, true);  // already the highest: no hint, still an event
  EXPECT_EQ(w.bet->GetBet(), 3);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(w.queue->GetActionsCount(), 1);
  // At 3 the looped rise wraps round to 1 instead of stopping, and its hint carries the new bet as
  // an int32_t.
  w.bet->RiseBetLooped();
  EXPECT_EQ(w.bet->GetBet(), 1);
  ASSERT_EQ(w.queue->GetActionsCount(), 2);
  EXPECT_EQ(w.queue->GetActionAt(1)->Type(), "BETS_HINT_POPUP");
  EXPECT_EQ(*w.queue->GetActionAt(1)->DataAs<int32_t>(), 1);
  // The bet goes from 1 to 2 and back to 1. Both steps raise an event, which makes five in all,
  // while the queue stays at two.
  w.bet->ChangeBet(+1, false);
  w.bet->DropBet();
  EXPECT_EQ(w.bet->GetBet(), 1);
  EXPECT_EQ(w.queue->GetActionsCount(), 2) << "the level-start buttons and the drop show no hint";
  EXPECT_EQ(changes, 5);
}

TEST(GameBoostersManagerTest, ApplyingTheSelectionCountsOneMoreLevelPerBooster) {
  StartWorld w;
  w.boosters->SetBoosterStatus(BoosterType::BoosterWildCards, BoosterGameStatus::InUse);
  w.boosters->SetBoosterStatus(BoosterType::BoosterTornado, BoosterGameStatus::Infinite);
  w.boosters->SetBoosterStatus(BoosterType::BoosterExtraCards, BoosterGameStatus::NotInUse);
  w.boosters->ApplySelectedBoosters();
  // The second call stands for a second level start: the count reaches 2, but the cached list
  // still names each booster once.
  w.boosters->ApplySelectedBoosters();
  EXPECT_EQ(w.boosters->CachedBoostersForGameUse(),
            (std::vector<BoosterType>{BoosterType::BoosterWildCards, BoosterType::BoosterTornado}));
  auto& record = *w.profile->GameBoostersData;
  ASSERT_TRUE(record.GetUsedBooster(BoosterType::BoosterWildCards));
  EXPECT_EQ(record.GetUsedBooster(BoosterType::BoosterWildCards)->CountGames, 2);
  EXPECT_EQ(record.GetUsedBooster(BoosterType::BoosterExtraCards), nullptr);
  // Only the infinite booster is left, which counts as in use without being InUse.
  w.boosters->SetBoosterStatus(BoosterType::BoosterWildCards, BoosterGameStatus::NotInUse);
  EXPECT_EQ(w.boosters->BoostersInUse().size(), 1u);
  RewardData reward;
  EXPECT_FALSE(w.boosters->TryToSetupPendingProlongSessionReward(false, reward));
}

}  // namespace
