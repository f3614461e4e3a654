// The big sale never runs: every question answers no, and a dialog that went away anyway keeps
// when it was last seen.
#include <gtest/gtest.h>

#include "data/ProfileSubRecords.h"
#include "economy/sales/BigSale.h"

namespace {

using namespace Tillbrook::Game;

TEST(BigSale, NeverRunsAndKeepsTheLastTimeItsDialogWentAway) {
  auto record = std::make_shared<BigSaleData>();
  int saves = 0;
  record->OnUpdated.Add([&](DataItem&) { ++saves; });
  BigSaleManager sale([&] { return record; }, [] { return int64_t{1'780'000'000'000}; });
  EXPECT_FALSE(sale.IsCurrentMetaGameEventActive());
  EXPECT_FALSE(sale.IsAllowed());
  EXPECT_FALSE(sale.IsAllowedInShortMarket());
  EXPECT_FALSE(sale.NeedsToShowDialog());
  EXPECT_EQ(sale.GetCurrentMetaGameEventTimer(), 0);
  EXPECT_TRUE(sale.GetOfferBundleName().empty());
  EXPECT_TRUE(sale.KindOfOffer().empty());
  sale.OnDialogDisappeared();
  EXPECT_TRUE(record->IntroducedForNewUser);
  EXPECT_EQ(record->LastDialogShownDate, 1'780'000'000'000);
  EXPECT_EQ(saves, 1);
}

}  // namespace
