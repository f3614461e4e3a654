// Dice tickets won in a level: each completed streak goal pays the configured tickets times its
// multiplier, halves to even; undo takes them back; the level-end counter shows what the round won.
#include <gtest/gtest.h>

#include <memory>

#include "data/ProfileSubRecords.h"
#include "events/dice/DicesGameManager.h"

namespace Tillbrook::Game {
namespace {

struct Level {
  std::shared_ptr<DicesUserData> record = std::make_shared<DicesUserData>();
  std::shared_ptr<DicesConfig> config = std::make_shared<DicesConfig>();
  DicesGameManager game{[this] { return record.get(); }, config, "DicesStreakIcon"};
};

TEST(DicesTickets, AStreakGoalPaysTheTicketsTimesItsMultiplierHalvesToEven) {
  struct Case {
    float multiplier;
    int32_t tickets;  // 0: no change answered
  };
  for (const Case& c : std::vector<Case>{{1.0f, 15}, {1.5f, 22}, {2.0f, 30}, {2.5f, 38}, {0.02f, 0}, {0.1f, 2}, {0.0f, 0}}) {
    SCOPED_TRACE(c.multiplier);
    Level l;
    LiveOpsRoundContext round;
    round.collectedPoints = 5;
    l.game.Init(round);
    const auto change = l.game.TryChangeItemsCountOnStreak(c.multiplier);
    if (c.tickets == 0) {
      EXPECT_FALSE(change.has_value());
      EXPECT_EQ(l.game.CollectedItems(), 5);
      continue;
    }
    ASSERT_TRUE(change.has_value());
    EXPECT_EQ(change->LastValue, 5);
    EXPECT_EQ(change->NewValue, 5 + c.tickets);
    EXPECT_EQ(l.game.CollectedItems(), 5 + c.tickets);
  }
}

TEST(DicesTickets, UndoTakesTheStreaksTicketsBackAndTheCounterShowsOnlyAWinningRound) {
  Level l;
  l.record->currentCollectedCurrency = 70;
  l.game.Init({});
  EXPECT_FALSE(l.game.AddSafeCounter().has_value()) << "a round without tickets adds no counter";
  ASSERT_TRUE(l.game.TryChangeItemsCountOnStreak(2.0f));
  ASSERT_TRUE(l.game.TryChangeItemsCountOnStreak(1.0f));
  EXPECT_EQ(l.game.CollectedItems(), 45);
  l.game.UndoCountItems(15);
  EXPECT_EQ(l.game.CollectedItems(), 30);
  const auto counter = l.game.AddSafeCounter();
  ASSERT_TRUE(counter.has_value());
  EXPECT_EQ(counter->result, 30);
  EXPECT_EQ(counter->startValue, 70);
  EXPECT_EQ(counter->currency, CurrencyTypes::Ticket);
  l.game.UndoCountItems(30);
  EXPECT_FALSE(l.game.AddSafeCounter().has_value());
}

TEST(DicesTickets, WithoutARecordNoStreakPays) {
  DicesGameManager game({}, std::make_shared<DicesConfig>());
  EXPECT_FALSE(game.TryChangeItemsCountOnStreak(1.0f).has_value());
  EXPECT_FALSE(game.IsAvailable());
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

// The board's record keeps the two keys that begin with the Cyrillic "с" (U+0441) byte for byte:
// written so, read back so, and a Latin spelling fills nothing.
TEST(DicesRecord, TheCellAndRoundKeysBeginWithTheCyrillicEsInBothDirections) {
  const std::string cellKey = "\xD1\x81urrentCellIndex", roundKey = "\xD1\x81urrentRound";
  DicesUserData record;
  record.currentCellIndex = 17;
  record.currentRound = 3;
  record.throwAmount = 9;
  record.pendingCellReward = DiceCellReward{12, DiceCellRewardType::Jackpot, {RewardData{RewardTypes::coins, 600, ""}}};
  Json written;
  record.WriteJson(written);
  ASSERT_TRUE(written.contains(cellKey));
  ASSERT_TRUE(written.contains(roundKey));
  EXPECT_FALSE(written.contains("currentCellIndex"));
  EXPECT_FALSE(written.contains("currentRound"));
  EXPECT_EQ(written["throwAmount"], 9);
  EXPECT_EQ(written["pendingCellReward"]["cellRewardType"], 8);

  DicesUserData back;
  JsonReadReport report;
  back.ReadJson(written, report);
  EXPECT_TRUE(report.Clean());
  EXPECT_EQ(back.currentCellIndex, 17);
  EXPECT_EQ(back.currentRound, 3);
  EXPECT_EQ(back.throwAmount, 9);
  EXPECT_EQ(back.pendingCellReward.rewards.size(), 1u);

  DicesUserData latin;
  latin.ReadJson(Json{{"currentCellIndex", 5}, {"currentRound", 2}}, report);
  EXPECT_EQ(latin.currentCellIndex, 0);
  EXPECT_EQ(latin.currentRound, 0);
}

}  // namespace
}  // namespace Tillbrook::Game
