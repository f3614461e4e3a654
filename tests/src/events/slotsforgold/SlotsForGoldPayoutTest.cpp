// The developer page's payout simulation of the coin slots, as a table of pay tables whose draws
// are certain: what it counts, sums and reports, the collection paid once and unmultiplied, a spin
// that cost nothing reported as "n/a"; and over a running event: the player's record, the
// configuration and the game's generator untouched by it, and the page's indexes and free-spin
// field kept within bounds.
#ifdef TILLBROOK_DEV_TOOLS
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/slotsforgold/SlotsForGoldAdminModule.h"
#include "src/events/slotsforgold/SlotsForGoldWorld.h"

namespace Tillbrook::Game {
namespace {

using namespace SlotsTesting;
using T = SlotRewardType;

struct PayoutCase {
  const char* name;
  std::vector<SlotsWeightedRewardConfigMap> paid, free;
  std::vector<int32_t> cardChances;
  int32_t collectionCards;
  int32_t spins, bet;
  bool freeSpins;
  int32_t wins, winsWithCards, fullCollections;
  int64_t sum, lost;
  const char* percent;  // as the report writes it
};

const SlotsWeightedRewardConfigMap kLoss = Row(1, {A, A, A}, RewardTypes::coins, 0);

class Payout : public testing::TestWithParam<PayoutCase> {};

TEST_P(Payout, CountsSumsAndReports) {
  const PayoutCase& c = GetParam();
  SlotsForGoldConfig config;
  config.spinPrice = 100;
  config.weightedRewards = c.paid;
  config.weightedFreeSpinRewards = c.free;
  config.collectionCardsChancesList = c.cardChances;
  config.collectionCardsAmount = c.collectionCards;
  config.collectionReward = RewardData{RewardTypes::coins, 2000, {}};
  // No guarantee comes due within the few spins of a case.
  config.guaranteeWin = config.guaranteeFreeWin = 1000;
  Platform::RandomGenerator random(5);
  const SlotsForGoldPayoutReport r = SlotsForGoldAdminManager::RollNSpins(config, c.spins, c.bet, c.freeSpins, random);
  EXPECT_EQ(r.wins, c.wins);
  EXPECT_EQ(r.winsWithCards, c.winsWithCards);
  EXPECT_EQ(r.fullCollections, c.fullCollections);
  EXPECT_EQ(r.sum, c.sum);
  EXPECT_EQ(r.lost, c.lost);
  EXPECT_NE(r.message.find(std::string("Prosushka percent ") + c.percent + "."), std::string::npos) << r.message;
  EXPECT_NE(r.message.find(std::string(c.freeSpins ? " freespins" : " spins") + " won " + std::to_string(c.wins) + " times"),
            std::string::npos)
      << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Payout,
    testing::Values(
        // Three spins at bet 2 of 100 coins each: 600 won of 600 paid.
        PayoutCase{"coins_at_bet_two",
                   {Row(1, {C, C, C}, RewardTypes::coins, 100)},
                   {kLoss},
                   {},
                   5,
                   3,
                   2,
                   false,
                   3,
                   3,
                   0,
                   600,
                   600,
                   "0%"},
        PayoutCase{"only_losses", {kLoss}, {kLoss}, {}, 5, 4, 1, false, 0, 0, 0, 0, 400, "100%"},
        // Nothing paid for the spins: no share to give.
        PayoutCase{"bet_zero_is_no_share",
                   {Row(1, {C, C, C}, RewardTypes::coins, 100)},
                   {kLoss},
                   {},
                   5,
                   3,
                   0,
                   false,
                   3,
                   3,
                   0,
                   0,
                   0,
                   "n/a"},
        // Helpers are worth their coins: two undos at bet 1.
        PayoutCase{"undos_worth_1500",
                   {Row(1, {T::Undo, T::Undo, T::Undo}, RewardTypes::freeUndo, 1)},
                   {kLoss},
                   {},
                   5,
                   2,
                   1,
                   false,
                   2,
                   2,
                   0,
                   3000,
                   200,
                   "-1,400%"},
        // Free spins draw from their own table (the paid one only loses here); the loss is counted all the same.
        PayoutCase{"free_spins_table",
                   {kLoss},
                   {Row(1, {C, C, C}, RewardTypes::coins, 50)},
                   {},
                   5,
                   2,
                   1,
                   true,
                   2,
                   2,
                   0,
                   100,
                   200,
                   "50%"},
        // Three cards of a collection of three: only the third pays, the collection's reward, unmultiplied.
        PayoutCase{"a_collection_of_three", {kLoss}, {kLoss}, {100, 100, 100}, 3, 3, 2, false, 1, 3, 1, 2000, 600, "-233.33%"},
        // Two cards short of a collection pay nothing yet.
        PayoutCase{
            "two_cards_count_only_with_cards", {kLoss}, {kLoss}, {100, 100, 100}, 3, 2, 2, false, 0, 2, 0, 0, 400, "100%"}),
    [](const testing::TestParamInfo<PayoutCase>& info) { return std::string(info.param.name); });

TEST(SlotsForGoldPayout, TheSimulationLeavesThePlayersRecordTheConfigurationAndTheGamesDrawsAlone) {
  World w;
  SlotsForGoldManager& m = w.Start();
  w.Record().spinsWithoutWin = 4;
  w.Record().freeSpinsWithoutWin = 2;
  const int32_t freeSpins = w.Record().freeSpins;
  const auto table = w.config->weightedRewards;
  const uint32_t nextDraw = Platform::RandomGenerator(w.random).NextUInt();
  const int writes = w.writes;
  SlotsForGoldAdminManager page([&] { return &m; }, nullptr);
  page.spinsAmount = "500";
  page.spinsBet = "3";
  ASSERT_TRUE(page.GetNSpinResult());
  EXPECT_NE(page.lastReport().find("For 500 spins"), std::string::npos) << page.lastReport();
  EXPECT_EQ(w.Record().spinsWithoutWin, 4);
  EXPECT_EQ(w.Record().freeSpinsWithoutWin, 2);
  EXPECT_EQ(w.Record().freeSpins, freeSpins);
  EXPECT_EQ(w.writes, writes) << "nothing saved";
  ASSERT_EQ(w.config->weightedRewards.size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(w.config->weightedRewards[i].Reward.Count, table[i].Reward.Count);
  EXPECT_EQ(Platform::RandomGenerator(w.random).NextUInt(), nextDraw) << "the game's generator did not move";
  // A field that is no number simulates nothing.
  page.spinsBet = "x";
  EXPECT_FALSE(page.GetNSpinResult());
}

TEST(SlotsForGoldPayout, ThePagesIndexesAndFreeSpinsStayWithinBounds) {
  World w;
  SlotsForGoldManager& m = w.Start();
  SlotsForGoldAdminManager page([&] { return &m; }, nullptr);
  const int32_t rows = static_cast<int32_t>(w.config->weightedRewards.size());
  EXPECT_EQ(page.RewardOptions().size(), static_cast<size_t>(rows));
  for (int32_t bad : {-1, rows, 1000}) {
    EXPECT_FALSE(page.SelectReward(bad)) << bad;
    EXPECT_FALSE(m.RewardManager()->AdminSelectedReward.has_value());
  }
  // The jackpot's row guarantees the jackpot; another row takes the guarantee away.
  ASSERT_TRUE(page.SelectReward(0));
  EXPECT_TRUE(m.GetJackpotManager()->IsGuaranteeJackpot);
  ASSERT_TRUE(page.SelectReward(1));
  EXPECT_FALSE(m.GetJackpotManager()->IsGuaranteeJackpot);
  EXPECT_EQ(m.RewardManager()->AdminSelectedReward->Count, w.config->weightedRewards[1].Reward.Count);
  EXPECT_TRUE(page.ClearSelectedReward());
  EXPECT_FALSE(m.RewardManager()->AdminSelectedReward.has_value());

  struct FreeSpinsCase {
    const char* input;
    bool changed;
    int32_t held;
  };
  const int32_t most = w.config->maxFreespins;
  for (const FreeSpinsCase& c : {FreeSpinsCase{"7", true, 7}, FreeSpinsCase{"-3", true, 0}, FreeSpinsCase{"999", true, most},
                                 FreeSpinsCase{"a few", false, most}}) {
    page.freeSpinsInput = c.input;
    EXPECT_EQ(page.OnFreeSpinsInput(), c.changed) << c.input;
    EXPECT_EQ(w.Record().freeSpins, c.held) << c.input;
  }
  // At the most a player holds, one more keeps it and is still saved.
  const int writes = w.writes;
  EXPECT_TRUE(page.OnFreeSpinsPlus());
  EXPECT_EQ(w.Record().freeSpins, most);
  EXPECT_GT(w.writes, writes);
  EXPECT_TRUE(page.OnFreeSpinsMinus());
  EXPECT_EQ(w.Record().freeSpins, most - 1);
}

}  // namespace
}  // namespace Tillbrook::Game
#endif
