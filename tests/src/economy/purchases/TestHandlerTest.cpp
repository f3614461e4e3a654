// Builds without real payments (this desktop build has no platform store): the test handler sells.
// The build's switch confirms or refuses; a developer build can also make a purchase cancel or
// suspend. Each confirmed purchase is granted once; a product the store does not sell is not sold.
#include <gtest/gtest.h>

#include <optional>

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
