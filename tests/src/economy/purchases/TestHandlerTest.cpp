// Builds without real payments: the test handler exists only with the developer tools, refuses by
// default with the generic failure texts, and nothing delivered can switch it to confirming.
#include <gtest/gtest.h>

#include "PurchaseRig.h"
#include "economy/purchases/TestPaymentHandlers.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;
using Transaction = MarketManager::Transaction;

TEST(TestHandlerTest, WithoutRealPaymentsNothingIsGrantedUnlessADeveloperSwitchesItOn) {
  PurchaseRig rig(RigOptions{{}, "http://127.0.0.1:9/", "key", "receipts", false});
  rig.market->StartRoutine(rig.market->Init());
  ASSERT_TRUE(rig.StepUntil([&] { return rig.market->IsInitialized(); }));
  const int coins = rig.Coins();
#ifdef TILLBROOK_DEV_TOOLS
  ASSERT_TRUE(rig.market->IsAvailable());
  std::vector<Transaction> failures;
  ASSERT_TRUE(rig.market->BuyProduct("coin_pack_s", {}, [&](const Transaction& t) { failures.push_back(t); }));
  ASSERT_TRUE(rig.StepUntil([&] { return !failures.empty(); }, 3000));
  EXPECT_EQ(failures[0].error->errorCode, 404);
  EXPECT_EQ(failures[0].error->title, "error_common_title");
  EXPECT_EQ(failures[0].error->description, "error_code_wrong_operation");
  EXPECT_EQ(rig.failureNotices.size(), 1u);
  EXPECT_EQ(rig.Coins(), coins);

  rig.market->SetSuccessInAdmin(true);
  bool granted = false;
  ASSERT_TRUE(rig.market->BuyProduct("coin_pack_s", [&](const Transaction&) { granted = true; }));
  ASSERT_TRUE(rig.StepUntil([&] { return granted; }, 3000));
  EXPECT_EQ(rig.Coins(), coins + kCoinsPack);
#else
  EXPECT_FALSE(rig.market->IsAvailable()) << "a release build without real payments sells nothing";
  EXPECT_EQ(rig.Coins(), coins);
#endif
}

}  // namespace
}  // namespace PurchaseTest
