// The purchase history as the profile keeps it: what a purchase records, what a reload recomputes,
// and the sales it holds.
#include <gtest/gtest.h>

#include "data/ProfileSubRecords.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;

// Builds the transaction record that CompleteTransaction takes. The two prices are separate
// arguments, so a test can make them differ and see which one a total was built from.
Json Purchase(const char* item, float localPrice, float usdPrice) {
  return Json{{"item", item}, {"floatedLocalPrice", localPrice}, {"floatedUsdPrice", usdPrice}};
}

// Gives a sale that counts as started, because startedTime is 1000 and not 0. The type defaults to
// Base, which the tournament slot refuses, so tests of the typed slots pass their own type.
BaseSale Sale(int64_t id, const char* kind, SaleRecordType type = SaleRecordType::Base) {
  BaseSale s;
  s.saleType = type;
  s.EntityID = id;
  s.kind = kind;
  s.startedTime = 1000;
  return s;
}

// The history written as the profile stores it and read back into a new record.
void Reload(const PaymentHistoryData& from, PaymentHistoryData& to) {
  // The record goes through JSON text and not just a Json object, so the values read back are
  // those that survive dump and parse, as they would from a stored profile.
  Json stored = Json::object();
  from.WriteJson(stored);
  JsonReadReport report;
  to.ReadJson(Json::parse(stored.dump()), report);
  // A failed ASSERT leaves only this helper. The calling test then carries on with a record on
  // which Prepare has not run, so later failures there may be a result of this one.
  ASSERT_TRUE(report.Clean()) << report.problems;
  to.Prepare();
}

// The level is written once: the purchase at level 12 sets it and the one at level 20 leaves it
// alone. The maximum stays at 4.99 because 1.99 is lower.
TEST(PurchaseHistoryTest, TheFirstPurchaseSetsTheFirstLevelAndMaximumAndACheaperOneChangesNeither) {
  PaymentHistoryData history;
  int saves = 0;
  history.OnUpdated.Add([&](DataItem&) { ++saves; });
  EXPECT_FALSE(history.HasPayments());
  history.CompleteTransaction(Purchase("starter_pack", 4.99f, 4.99f), 12);
  EXPECT_TRUE(history.HasPayments());
  EXPECT_EQ(history.firstPurchaseOnCompletedLevel, 12);
  EXPECT_FLOAT_EQ(history.GetMaxPurchaseLocalValue(), 4.99f);
  history.CompleteTransaction(Purchase("coin_pack_s", 1.99f, 1.99f), 20);
  EXPECT_EQ(history.firstPurchaseOnCompletedLevel, 12);
  EXPECT_FLOAT_EQ(history.GetMaxPurchaseLocalValue(), 4.99f);
  // A lower bound, so a purchase may raise OnUpdated more than once, but two purchases must raise
  // it at least twice.
  EXPECT_GE(saves, 2) << "each purchase saves the profile";
}

// Local and USD prices are far apart here on purpose. The reloaded total must be 1.99 + 1.99 +
// 39.99 = 43.97, whereas summing the local prices would give 3300. Despite its name,
// GetTotalPurchaseLocalValue therefore returns USD after a reload.
TEST(PurchaseHistoryTest, AReloadSumsTheStoredUsdPricesAndCountsPerProductAgain) {
  PaymentHistoryData history;
  history.CompleteTransaction(Purchase("coin_pack_s", 150.0f, 1.99f), 1);
  history.CompleteTransaction(Purchase("coin_pack_s", 150.0f, 1.99f), 1);
  history.CompleteTransaction(Purchase("grand_pack", 3000.0f, 39.99f), 1);
  PaymentHistoryData loaded;
  Reload(history, loaded);
  EXPECT_NEAR(loaded.GetTotalPurchaseLocalValue(), 1.99f + 1.99f + 39.99f, 1e-3);
  EXPECT_EQ(loaded.GetTransactionsAmount("coin_pack_s"), 2);
  EXPECT_EQ(loaded.GetTransactionsAmount("grand_pack"), 1);
  // A product that was never bought counts as 0.
  EXPECT_EQ(loaded.GetTransactionsAmount("starter_pack"), 0);
}

// Entries are merged by kind, not by EntityID: sales 1, 2 and 3 share "spring" and leave one entry
// with a count of 3, while "autumn" adds a second.
TEST(PurchaseHistoryTest, ShowingOneKindKeepsOneEntryThatCountsTheShowingsButNotTheLastChance) {
  PaymentHistoryData history;
  for (int64_t id : {1, 2, 3}) history.ShowedSale(Sale(id, "spring"), SaleCategories::MainSale, false);
  history.ShowedSale(Sale(4, "autumn"), SaleCategories::PersonalOffer, false);
  ASSERT_EQ(history.showedSales.size(), 2u);
  EXPECT_EQ(history.showedSales[0].kind, "spring");
  EXPECT_EQ(history.showedSales[0].showedSameSaleTimes, 3);
  // The last argument marks a last chance showing. It puts sale 5 in place of the older spring
  // entry and moves it from index 0 to the back, but the count of 3 is carried over without being
  // raised.
  history.ShowedSale(Sale(5, "spring"), SaleCategories::MainSale, true);
  ASSERT_EQ(history.showedSales.size(), 2u);
  EXPECT_EQ(history.showedSales.back().EntityID, 5);
  EXPECT_EQ(history.showedSales.back().showedSameSaleTimes, 3);
  // ShowedSale also fills the slot of its category, so the main slot follows the newest spring
  // sale while the personal slot still holds sale 4.
  ASSERT_TRUE(history.lastActiveSale);
  EXPECT_EQ(history.lastActiveSale->EntityID, 5);
  ASSERT_TRUE(history.lastActivePersonalOffer);
  EXPECT_EQ(history.lastActivePersonalOffer->EntityID, 4);
}

// A slot takes a sale only if its record type fits and its kind is not empty. A refused sale
// leaves the slot as it was, here empty.
TEST(PurchaseHistoryTest, EachCategoryHasItsSlotAndTheTypedSlotsRefuseOtherSales) {
  PaymentHistoryData history;
  history.SetLastActiveSale(Sale(1, "tour"), SaleCategories::TournamentOffer);
  EXPECT_FALSE(history.lastActiveTournamentOffer) << "a plain sale in the tournament slot";
  history.SetLastActiveSale(Sale(2, "tour", SaleRecordType::Tournament), SaleCategories::TournamentOffer);
  history.SetLastActiveSale(Sale(3, "flash", SaleRecordType::Dynamic), SaleCategories::FlashOffer);
  history.SetLastActiveSale(Sale(4, "mini"), SaleCategories::MiniOffer);
  history.SetLastActiveSale(Sale(5, ""), SaleCategories::MainSale);
  EXPECT_FALSE(history.lastActiveSale) << "a sale without a kind is not recorded";

  PaymentHistoryData loaded;
  Reload(history, loaded);
  ASSERT_TRUE(loaded.lastActiveTournamentOffer);
  EXPECT_EQ(loaded.lastActiveTournamentOffer->EntityID, 2);
  ASSERT_TRUE(loaded.lastActiveFlashOffer);
  EXPECT_EQ(loaded.lastActiveFlashOffer->saleType, SaleRecordType::Dynamic);
  ASSERT_TRUE(loaded.lastActiveMiniSale);
  const auto slots = loaded.GetLastActiveSales();
  // The size is asserted first because the checks below index into the list. Empty slots keep
  // their position: index 0 is the main sale, which was refused above, index 3 the tournament
  // offer and index 5 the flash offer.
  ASSERT_EQ(slots.size(), 6u) << "the mini offer is not among them";
  EXPECT_FALSE(slots[0]);
  EXPECT_EQ(slots[3]->EntityID, 2);
  EXPECT_EQ(slots[5]->EntityID, 3);
}

// HasActiveOffer takes the kinds to ignore and a predicate that says whether a sale has expired.
// Each check changes one condition against the running sale 7, so a failure points to that
// condition.
TEST(PurchaseHistoryTest, AnOfferIsActiveOnlyWhileItRunsUnboughtAndNotIgnored) {
  const auto never = [](const BaseSale&) { return false; };
  PaymentHistoryData history;
  EXPECT_FALSE(history.HasActiveOffer({}, never));
  history.SetLastActiveSale(Sale(7, "spring"), SaleCategories::MainSale);
  EXPECT_TRUE(history.HasActiveOffer({}, never));
  EXPECT_FALSE(history.HasActiveOffer({"spring"}, never));
  EXPECT_FALSE(history.HasActiveOffer({}, [](const BaseSale&) { return true; })) << "expired";

  // Both sales go into one history, in different slots, so a single false result shows that
  // neither a start time of 0 nor the stopped flag counts as running.
  BaseSale notStarted = Sale(8, "autumn");
  notStarted.startedTime = 0;
  BaseSale stopped = Sale(9, "winter");
  stopped.stopped = true;
  PaymentHistoryData others;
  others.SetLastActiveSale(notStarted, SaleCategories::MainSale);
  others.SetLastActiveSale(stopped, SaleCategories::PersonalOffer);
  EXPECT_FALSE(others.HasActiveOffer({}, never));

  // The purchase is recorded under the same id and kind as the sale in the main slot, which then
  // no longer counts as active although nothing has cleared the slot here.
  history.BoughtSale(Sale(7, "spring"));
  EXPECT_FALSE(history.HasActiveOffer({}, never)) << "bought";
  history.SetSalePendingRewards(Sale(10, "spring"));
  // Removal leaves a dummy sale in place of a null pointer, so callers have to test IsDummy to
  // learn whether rewards are pending.
  history.RemoveSalePendingReward();
  ASSERT_TRUE(history.salePendingRewards);
  EXPECT_TRUE(history.salePendingRewards->IsDummy());
}

// The match is on EntityID: sale 12 has the same kind and type as the running offer 11 and must
// not mark it.
TEST(PurchaseHistoryTest, BuyingTheRunningDynamicOfferMarksItBought) {
  PaymentHistoryData history;
  DynamicSalesData running;
  running.sale = Sale(11, "dyn", SaleRecordType::Dynamic);
  history.SetCurrentDynamicOffer(running);
  history.BoughtSale(Sale(12, "dyn", SaleRecordType::Dynamic));
  EXPECT_FALSE(history.currentDynamicOffer->wasBought) << "another dynamic sale";
  history.BoughtSale(Sale(11, "dyn", SaleRecordType::Dynamic));
  EXPECT_TRUE(history.currentDynamicOffer->wasBought);
}

// Fills both sides of the record before Clear, so that what is kept is told apart from what was
// never set.
TEST(PurchaseHistoryTest, ClearingResetsThePurchaseSideAndKeepsTheOtherSlotsAndOfferState) {
  PaymentHistoryData history;
  history.CompleteTransaction(Purchase("coin_pack_s", 1.99f, 1.99f), 3);
  history.SetLastPayerSegment(PayerSegments::SinglePurchase);
  history.ShowedSale(Sale(1, "spring"), SaleCategories::MainSale, false);
  history.SetLastActiveSale(Sale(2, "mini"), SaleCategories::MiniOffer);
  history.SetLastActiveSale(Sale(3, "pack"), SaleCategories::PersonalPackOffer);
  history.SetLastActiveSale(Sale(4, "personal"), SaleCategories::PersonalOffer);
  history.BoughtSale(Sale(1, "spring"));
  history.SetBaseDynamicOfferKind("cascade");
  history.SetLastDynamicOfferBonusCounter(4);

  history.Clear();
  EXPECT_FALSE(history.HasPayments());
  EXPECT_EQ(history.GetTransactionsAmount("coin_pack_s"), 0);
  EXPECT_FLOAT_EQ(history.GetTotalPurchaseLocalValue(), 0.0f);
  EXPECT_TRUE(history.showedSales.empty());
  EXPECT_TRUE(history.boughtSales.empty());
  // Clear empties the main and personal offer slots, yet the mini and personal pack slots below
  // survive it, as do the base kind and the bonus counter of the dynamic offer.
  EXPECT_FALSE(history.lastActiveSale);
  EXPECT_FALSE(history.lastActivePersonalOffer);
  EXPECT_EQ(history.LastPayerSegment(), PayerSegments::NoOnePurchase);
  EXPECT_TRUE(history.lastActiveMiniSale);
  EXPECT_TRUE(history.lastActivePersonalPackOffer);
  EXPECT_EQ(history.baseDynamicOfferKind, "cascade");
  EXPECT_EQ(history.lastDynamicOfferBonusCounter, 4);
}

}  // namespace
}  // namespace PurchaseTest
