// A purchase killed (SIGKILL) at each of its steps, then the game started again: after the kill the
// purchase is either granted whole or still open with the store (never half granted), and after the
// restart it is granted exactly once and finished with the store.
//
// The confirmation stand-in runs in a process of its own; the test process forks it first, while it
// has a single thread, and then each child in turn.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KilledRuns.h"
#include "PurchaseRig.h"
#include "economy/purchases/BaseMobilePaymentHandler.h"
#include "platform/codec/Guid.h"
#include "platform/storage/TempDir.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;
using namespace ChildRuns;
using namespace PurchaseKill;

struct State {
  int32_t coins = 0;
  int32_t undos = 0;
  int32_t slotCoins = 0;
  int32_t granted = 0;
  int32_t history = 0;
  int32_t open = 0;
  int32_t consumed = 0;
};

State Read(PurchaseRig& rig) {
  return State{rig.Coins(),
               rig.Undos(),
               rig.SlotCoins(),
               static_cast<int32_t>(rig.GrantedCount()),
               static_cast<int32_t>(rig.HistoryCount()),
               static_cast<int32_t>(rig.store->OpenPurchases().size()),
               rig.store->ConsumedCount(kStarterStoreId)};
}

// The first run: buys the starter pack and dies at `point`.
[[noreturn]] void Buy(const RigOptions& options, KillPoint point, int fd) {
  PurchaseRig rig(options);
  if (!rig.Start()) _exit(3);
  Report(fd, Read(rig));
  if (point == KillPoint::Charged) rig.store->HoldDeliveries(true);
  if (point == KillPoint::Confirmed) rig.market->PrePaymentSuccessCallback.Add([](const MarketManager::Transaction&) { Die(); });
  if (point == KillPoint::CoinsBooked) rig.accountant->OnCoinsWereChanged.Add([](int32_t, const std::string&) { Die(); });
  if (point == KillPoint::RewardsBooked)
    rig.market->OnLatePaymentSuccessCallback.Add([](const MarketManager::Transaction&) { Die(); });
  if (point == KillPoint::Written) rig.analytics->AddSink(std::make_shared<KillOn>("transactionComplete"));
  if (!rig.market->BuyProduct("starter_pack")) _exit(4);
  rig.StepUntil([&] {
    if (point == KillPoint::Charged && rig.store->ChargedCount() == 1) Die();
    if (point == KillPoint::Reported && rig.market->handler() &&
        static_cast<Corvanta::Core::Payments::BaseMobilePaymentHandler*>(rig.market->handler())->UncompletedCount() > 0)
      Die();
    if (point == KillPoint::Finished && rig.store->ConsumedCount(kStarterStoreId) == 1) Die();
    return rig.store->ConsumedCount(kStarterStoreId) == 1;
  });
  rig.StepFor(50);
  _exit(0);
}

// A later run: reads what was saved, or starts the game and lets it settle the open purchase.
[[noreturn]] void Inspect(const RigOptions& options, bool start, int fd) {
  PurchaseRig rig(options);
  if (start) {
    if (!rig.Start()) _exit(3);
    rig.StepUntil([&] { return rig.store->OpenPurchases().empty() && rig.market->PurchasesInFlight() == 0; }, 10000);
    rig.StepFor(100);
  }
  Report(fd, Read(rig));
  _exit(0);
}

class PurchaseKillTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(PurchaseKillTest, LeavesThePurchaseGrantedOnceOrPendingAndTheRestartGrantsItOnce) {
  const KillPoint point = GetParam();
  const std::string signingKey = Platform::NewGuid();
  const std::string receiptKey = Platform::NewGuid();

  // The stand-in's own process.
  StandInProcess server(signingKey, receiptKey);
  const int port = server.Start();
  ASSERT_GT(port, 0);

  Platform::Testing::TempDir dir;
  // A slot run is on: the pack's slot coins are booked in the same write as the rest.
  const RigOptions options{dir.path(), "http://127.0.0.1:" + std::to_string(port) + "/", signingKey, receiptKey, true, true};

  std::vector<State> first, saved, settled;
  int status = 0;
  ASSERT_TRUE(RunChild([&](int fd) { Buy(options, point, fd); }, first, status));
  ASSERT_EQ(first.size(), 1u) << "the first run did not start";
  if (point == KillPoint::None) {
    EXPECT_TRUE(ExitedCleanly(status));
  } else {
    ASSERT_TRUE(KilledBySigkill(status)) << "the run was not killed at " << Name(point) << " (" << status << ")";
  }
  const State base = first[0];

  ASSERT_TRUE(RunChild([&](int fd) { Inspect(options, false, fd); }, saved, status));
  ASSERT_EQ(saved.size(), 1u);
  const State& s = saved[0];
  const bool grantedWhole = s.coins == base.coins + kStarterCoins && s.undos == base.undos + kStarterUndos &&
                            s.slotCoins == base.slotCoins + kStarterSlotCoins && s.granted == 1 && s.history == 1;
  const bool pending = s.coins == base.coins && s.undos == base.undos && s.slotCoins == base.slotCoins && s.granted == 0 &&
                       s.history == 0 && s.open == 1;
  EXPECT_TRUE(grantedWhole || pending) << "after a kill at " << Name(point) << ": coins +" << s.coins - base.coins << ", undos +"
                                       << s.undos - base.undos << ", slot coins +" << s.slotCoins - base.slotCoins << ", granted "
                                       << s.granted << ", open " << s.open;

  ASSERT_TRUE(RunChild([&](int fd) { Inspect(options, true, fd); }, settled, status));
  ASSERT_EQ(settled.size(), 1u) << "the restart did not start";
  const State& r = settled[0];
  EXPECT_EQ(r.coins, base.coins + kStarterCoins) << "at " << Name(point);
  EXPECT_EQ(r.undos, base.undos + kStarterUndos);
  EXPECT_EQ(r.slotCoins, base.slotCoins + kStarterSlotCoins) << "the slot coins once";
  EXPECT_EQ(r.granted, 1);
  EXPECT_EQ(r.history, 1);
  EXPECT_EQ(r.open, 0) << "the purchase is finished with the store";
  EXPECT_EQ(r.consumed, 1);

  EXPECT_TRUE(server.Finish()) << "the server confirmed the purchase more than once";
}

INSTANTIATE_TEST_SUITE_P(Steps, PurchaseKillTest,
                         ::testing::Values(KillPoint::Charged, KillPoint::Reported, KillPoint::Confirmed, KillPoint::CoinsBooked,
                                           KillPoint::RewardsBooked, KillPoint::Written, KillPoint::Finished, KillPoint::None),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace PurchaseTest
