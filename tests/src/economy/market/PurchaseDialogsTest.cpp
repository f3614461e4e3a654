// The rules of the purchase dialogs: which failure template a failure shows, and how the success
// dialog lays out what was bought.
#include <gtest/gtest.h>

#include "economy/market/PurchaseDialogs.h"
#include "economy/purchases/Transaction.h"

namespace {
using namespace Tillbrook::Game;

TEST(PurchaseDialogsTest, TheFailureTemplateFollowsTheCodeAndTheServer) {
  struct Case {
    int32_t code;
    bool online;
    const char* expected;
  };
  // Code 7 appears twice because there the server's state decides: online it is a failed purchase,
  // offline a lost connection. Code 4 stays a failed purchase even offline, and codes 0, 2 and 53
  // point to the connection even while the server is online.
  const Case cases[] = {
      {0, true, "ConnectionUnavailableDialog"},  {2, true, "ConnectionUnavailableDialog"},
      {53, true, "ConnectionUnavailableDialog"}, {54, false, "ConnectionUnavailableDialog"},
      {7, true, "PurchaseFailedDialog"},         {7, false, "ConnectionUnavailableDialog"},
      {4, false, "PurchaseFailedDialog"},        {51, true, "PurchaseFailedDialog"},
      {404, true, "PurchaseFailedDialog"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureTemplateFor(c.code, c.online), c.expected) << c.code << " " << c.online;
}

TEST(PurchaseDialogsTest, CoinsComeLastAndTheLeadingRewardsAreLarge) {
  const auto R = [](RewardTypes type, int32_t count) { return RewardData{type, count, ""}; };
  // Coins go in first and come out last, while the other four keep their order: `freeUndo` moves
  // from index 1 to 0 and `freeLevels` from 4 to 3.
  const auto ordered = PurchaseSuccessfulAnimatableDialog::Ordered(
      {R(RewardTypes::coins, 5000), R(RewardTypes::freeUndo, 3), R(RewardTypes::freeWildCard, 2),
       R(RewardTypes::freeExtraCards, 1), R(RewardTypes::freeLevels, 1)});
  ASSERT_EQ(ordered.size(), 5u);
  EXPECT_EQ(ordered[0].RewardType, RewardTypes::freeUndo);
  EXPECT_EQ(ordered[3].RewardType, RewardTypes::freeLevels);
  EXPECT_EQ(ordered[4].RewardType, RewardTypes::coins);
  // Large (T) and small (F) views per count of rewards.
  const char* table[] = {"",       "T",       "TT",       "TTT",       "TTTT",       "TTTFF",
                         "TTFFFF", "TTTFFFF", "TTTTFFFF", "TTTTFFFFF", "TTTTTFFFFF", "TTTTTFFFFFF"};
  // The row is the number of rewards and the column the reward's position; row 0 is only a filler.
  // The number of large views does not grow steadily: five rewards have three, six have only two.
  for (size_t n = 1; n <= 11; ++n)
    for (size_t i = 0; i < n; ++i)
      EXPECT_EQ(PurchaseSuccessfulAnimatableDialog::IsRewardPrimal(n, i), table[n][i] == 'T') << n << " rewards, " << i;
  // The table ends at row 11, so 12 is checked on its own instead of being read from it.
  EXPECT_FALSE(PurchaseSuccessfulAnimatableDialog::IsRewardPrimal(12, 0)) << "beyond the table nothing is large";
}

TEST(PurchaseDialogsTest, TheBuyButtonEventCarriesTheTapAndTheProduct) {
  Corvanta::Core::Payments::Transaction t("coin_pack_s", "tb.coins.s");
  t.setLocalPrice(1.99);
  const BuyButtonEvent e(12000, t, "MarketDialog", false);
  EXPECT_EQ(e.name(), "buyButton");
  // The assertion stops the test before a missing key is dereferenced below.
  ASSERT_NE(e.Find("timeInBank"), nullptr);
  // std::get throws when the variant holds another type, so these lines check the type of each
  // value as well as the value.
  EXPECT_EQ(std::get<int64_t>(*e.Find("timeInBank")), 12000);
  EXPECT_EQ(std::get<std::string>(*e.Find("from")), "MarketDialog");
  // `productId` carries the id used inside the game and `item` the store's id, the first and
  // second constructor arguments of the transaction.
  EXPECT_EQ(std::get<std::string>(*e.Find("productId")), "coin_pack_s");
  EXPECT_EQ(std::get<std::string>(*e.Find("item")), "tb.coins.s");
  EXPECT_EQ(std::get<double>(*e.Find("click_id")), t.timestamp);
}

}  // namespace
