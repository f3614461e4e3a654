// Builds without real payments (this desktop build has no platform store): the test handler sells.
// The build's switch confirms or refuses; a developer build can also make a purchase cancel or
// suspend. Each confirmed purchase is granted once; a product the store does not sell is not sold.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "PurchaseRig.h"
#include "economy/purchases/TestPaymentHandlers.h"
#include "platform/services/Purchasing.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;
using Transaction = MarketManager::Transaction;

struct Started {
  PurchaseRig rig{RigOptions{{}, "http://127.0.0.1:9/", "key", "receipts", false}};
  int coins = 0;
  Started() {
    rig.market->StartRoutine(rig.market->Init());
    EXPECT_TRUE(rig.StepUntil([&] { return rig.market->IsInitialized() && rig.market->CanSell("coin_pack_s"); }));
    coins = rig.Coins();
  }
  // Buys the coin pack; the outcome the buyer hears.
  std::optional<Transaction> Buy(bool& granted, bool& failed) {
    std::optional<Transaction> heard;
    EXPECT_TRUE(rig.market->BuyProduct(
        "coin_pack_s",
        [&](const Transaction& t) {
          granted = true;
          heard = t;
        },
        [&](const Transaction& t) {
          failed = true;
          heard = t;
        }));
    EXPECT_TRUE(rig.StepUntil([&] { return granted || failed; }, 3000));
    return heard;
  }
};

TEST(TestHandlerTest, TheBuildsSwitchConfirmsOnceOrRefusesWithTheGenericFailure) {
  Started s;
  EXPECT_TRUE(s.rig.market->IsAvailable());
  EXPECT_FALSE(s.rig.market->CanSell("no_such_product")) << "a product the catalogue does not know is not on sale";
  bool granted = false, failed = false;
  s.rig.market->SetSuccessInAdmin(false);
  auto heard = s.Buy(granted, failed);
  ASSERT_TRUE(failed && heard && heard->error);
  EXPECT_EQ(heard->error->errorCode, 404);
  EXPECT_EQ(s.rig.failureNotices.size(), 1u);
  EXPECT_EQ(s.rig.Coins(), s.coins);

  s.rig.market->SetSuccessInAdmin(true);
  granted = failed = false;
  heard = s.Buy(granted, failed);
  ASSERT_TRUE(granted);
  s.rig.StepUntil([] { return false; }, 120);
  EXPECT_EQ(s.rig.Coins(), s.coins + kCoinsPack) << "granted once";
  EXPECT_EQ(s.rig.profile->PaymentHistory->completedTransactions.size(), 1u);
}

// With the store's sheet wired, every purchase waits for the player's answer on it, however many
// frames that takes: the sheet names the product and its price; Cancel fails the purchase as the
// player's cancel and grants nothing; Buy grants it once.
TEST(TestHandlerTest, TheSheetNamesTheProductAndItsPriceAndOnlyBuyGrants) {
  Started s;
  s.rig.market->SetSuccessInAdmin(true);
  std::vector<MarketManager::TestPurchaseSheet> shown;
  std::function<void(bool)> answer;
  s.rig.market->SetTestPurchaseSheet([&](const MarketManager::TestPurchaseSheet& sheet, std::function<void(bool)> a) {
    shown.push_back(sheet);
    answer = std::move(a);
  });
  s.rig.market->StartRoutine(s.rig.market->Init());  // the store starts again with the sheet
  ASSERT_TRUE(s.rig.StepUntil([&] { return s.rig.market->IsInitialized() && s.rig.market->CanSell("coin_pack_s"); }));
  ASSERT_TRUE(s.rig.market->SellsForTest());
  const auto product = s.rig.market->GetProduct("coin_pack_s");

  for (const bool buy : {false, true}) {
    SCOPED_TRACE(buy ? "Buy" : "Cancel");
    bool granted = false, failed = false;
    std::optional<Transaction> heard;
    shown.clear();
    answer = nullptr;
    ASSERT_TRUE(s.rig.market->BuyProduct(
        "coin_pack_s",
        [&](const Transaction& t) {
          granted = true;
          heard = t;
        },
        [&](const Transaction& t) {
          failed = true;
          heard = t;
        }));
    ASSERT_TRUE(s.rig.StepUntil([&] { return answer != nullptr; }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].productId, "coin_pack_s");
    EXPECT_EQ(shown[0].title, product->ShownTitle());
    EXPECT_EQ(shown[0].price, product->GetPriceAndCurrency());
    // The store waits for the answer.
    s.rig.StepUntil([] { return false; }, 200);
    EXPECT_FALSE(granted || failed);
    answer(buy);
    ASSERT_TRUE(s.rig.StepUntil([&] { return granted || failed; }, 3000));
    EXPECT_EQ(granted, buy);
    if (!buy) {
      ASSERT_TRUE(heard && heard->error);
      EXPECT_EQ(heard->error->errorCode, static_cast<int>(Platform::Purchasing::PurchaseFailureReason::UserCancelled));
      EXPECT_EQ(s.rig.Coins(), s.coins) << "Cancel grants nothing";
      EXPECT_TRUE(s.rig.profile->PaymentHistory->completedTransactions.empty());
    }
  }
  s.rig.StepUntil([] { return false; }, 120);
  EXPECT_EQ(s.rig.Coins(), s.coins + kCoinsPack) << "Buy grants once";
  EXPECT_EQ(s.rig.profile->PaymentHistory->completedTransactions.size(), 1u);
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(TestHandlerTest, ADeveloperMakesAPurchaseCancelOrSuspend) {
  Started s;
  s.rig.market->SetSuccessInAdmin(true);
  bool granted = false, failed = false;
  s.rig.market->SetTestPurchaseOutcome(TestPurchaseOutcome::Cancel);
  auto heard = s.Buy(granted, failed);
  ASSERT_TRUE(failed && heard && heard->error);
  EXPECT_EQ(heard->error->errorCode, static_cast<int>(Platform::Purchasing::PurchaseFailureReason::UserCancelled));
  EXPECT_EQ(s.rig.Coins(), s.coins);

  // Suspended: its buyer hears of a failure; the purchase is confirmed later, granted once, and
  // waits to be shown apart.
  s.rig.market->SetTestPurchaseOutcome(TestPurchaseOutcome::Suspend);
  granted = failed = false;
  heard = s.Buy(granted, failed);
  ASSERT_TRUE(failed);
  EXPECT_EQ(s.rig.Coins(), s.coins);
  auto* handler = dynamic_cast<LMDummyPaymentHandler*>(s.rig.market->handler());
  ASSERT_NE(handler, nullptr);
  handler->ReleaseSuspended();
  EXPECT_EQ(s.rig.Coins(), s.coins + kCoinsPack);
  EXPECT_FALSE(granted) << "no buyer waits for it any more";
  EXPECT_TRUE(s.rig.market->NeedToShow());
  ASSERT_EQ(s.rig.market->GetLastSuspendedCompletedTransactions().size(), 1u);
  handler->ReleaseSuspended();
  EXPECT_EQ(s.rig.Coins(), s.coins + kCoinsPack) << "granted once";
  s.rig.market->SolveSuspendedPurchase(s.rig.market->GetLastSuspendedCompletedTransactions()[0].transactionId);
  EXPECT_FALSE(s.rig.market->NeedToShow());
}
#endif

}  // namespace
}  // namespace PurchaseTest
