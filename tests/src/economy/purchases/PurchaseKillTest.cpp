// A purchase killed (SIGKILL) at each of its steps, then the game started again: after the kill the
// purchase is either granted whole or still open with the store (never half granted), and after the
// restart it is granted exactly once and finished with the store.
//
// The confirmation stand-in runs in a process of its own; the test process forks it first, while it
// has a single thread, and then each child in turn.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PurchaseRig.h"
#include "economy/purchases/BaseMobilePaymentHandler.h"
#include "platform/codec/Guid.h"
#include "platform/storage/TempDir.h"
#include "server/ValidatePurchaseStandIn.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;

enum class KillPoint {
  Charged,        // the store charged; its report is held back
  Reported,       // the store reported; the confirmation is on its way
  Confirmed,      // confirmed; nothing granted yet
  CoinsBooked,    // the coins are booked, the undos not yet
  RewardsBooked,  // every reward booked, the success events raised, nothing written yet
  Written,        // the grant is written; the store has not been told to finish
  Finished,       // the store finished the purchase
  None,
};

const char* Name(KillPoint p) {
  switch (p) {
    case KillPoint::Charged: return "Charged";
    case KillPoint::Reported: return "Reported";
    case KillPoint::Confirmed: return "Confirmed";
    case KillPoint::CoinsBooked: return "CoinsBooked";
    case KillPoint::RewardsBooked: return "RewardsBooked";
    case KillPoint::Written: return "Written";
    case KillPoint::Finished: return "Finished";
    case KillPoint::None: return "None";
  }
  return "?";
}

struct State {
  int32_t coins = 0;
  int32_t undos = 0;
  int32_t granted = 0;
  int32_t history = 0;
  int32_t open = 0;
  int32_t consumed = 0;
};

[[noreturn]] void Die() {
  kill(getpid(), SIGKILL);
  _exit(99);
}

class KillOn : public Corvanta::Analytics::IAnalyticsSink {
 public:
  explicit KillOn(std::string name) : name_(std::move(name)) {}
  void Deliver(const Corvanta::Analytics::HACustomEvent& e) override {
    if (e.name() == name_) Die();
  }

 private:
  std::string name_;
};

State Read(PurchaseRig& rig) {
  return State{rig.Coins(),
               rig.Undos(),
               static_cast<int32_t>(rig.GrantedCount()),
               static_cast<int32_t>(rig.HistoryCount()),
               static_cast<int32_t>(rig.store->OpenPurchases().size()),
               rig.store->ConsumedCount(kStarterStoreId)};
}

void Report(int fd, const State& s) {
  if (write(fd, &s, sizeof s) != sizeof s) _exit(5);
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

template <class F>
bool RunChild(F body, std::vector<State>& states, int& status) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    body(fds[1]);
  }
  close(fds[1]);
  State s;
  while (read(fds[0], &s, sizeof s) == sizeof s) states.push_back(s);
  close(fds[0]);
  waitpid(pid, &status, 0);
  return true;
}

class PurchaseKillTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(PurchaseKillTest, LeavesThePurchaseGrantedOnceOrPendingAndTheRestartGrantsItOnce) {
  const KillPoint point = GetParam();
  const std::string signingKey = Platform::NewGuid();
  const std::string receiptKey = Platform::NewGuid();

  // The stand-in's own process.
  int portPipe[2], stopPipe[2];
  ASSERT_EQ(pipe(portPipe), 0);
  ASSERT_EQ(pipe(stopPipe), 0);
  const pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    close(portPipe[0]);
    close(stopPipe[1]);
    ValidatePurchaseStandIn standIn(signingKey, receiptKey);
    int port = standIn.Start();
    if (write(portPipe[1], &port, sizeof port) != sizeof port) _exit(5);
    char c;
    while (read(stopPipe[0], &c, 1) > 0) {}
    standIn.Stop();
    _exit(standIn.ConfirmedCount() == 1 ? 0 : 7);
  }
  close(portPipe[1]);
  close(stopPipe[0]);
  int port = 0;
  ASSERT_EQ(read(portPipe[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  close(portPipe[0]);
  ASSERT_GT(port, 0);

  Platform::Testing::TempDir dir;
  const RigOptions options{dir.path(), "http://127.0.0.1:" + std::to_string(port) + "/", signingKey, receiptKey};

  std::vector<State> first, saved, settled;
  int status = 0;
  ASSERT_TRUE(RunChild([&](int fd) { Buy(options, point, fd); }, first, status));
  ASSERT_EQ(first.size(), 1u) << "the first run did not start";
  if (point == KillPoint::None) {
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  } else {
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run was not killed at " << Name(point) << " (" << status << ")";
  }
  const State base = first[0];

  ASSERT_TRUE(RunChild([&](int fd) { Inspect(options, false, fd); }, saved, status));
  ASSERT_EQ(saved.size(), 1u);
  const State& s = saved[0];
  const bool grantedWhole =
      s.coins == base.coins + kStarterCoins && s.undos == base.undos + kStarterUndos && s.granted == 1 && s.history == 1;
  const bool pending = s.coins == base.coins && s.undos == base.undos && s.granted == 0 && s.history == 0 && s.open == 1;
  EXPECT_TRUE(grantedWhole || pending) << "after a kill at " << Name(point) << ": coins +" << s.coins - base.coins << ", undos +"
                                       << s.undos - base.undos << ", granted " << s.granted << ", open " << s.open;

  ASSERT_TRUE(RunChild([&](int fd) { Inspect(options, true, fd); }, settled, status));
  ASSERT_EQ(settled.size(), 1u) << "the restart did not start";
  const State& r = settled[0];
  EXPECT_EQ(r.coins, base.coins + kStarterCoins) << "at " << Name(point);
  EXPECT_EQ(r.undos, base.undos + kStarterUndos);
  EXPECT_EQ(r.granted, 1);
  EXPECT_EQ(r.history, 1);
  EXPECT_EQ(r.open, 0) << "the purchase is finished with the store";
  EXPECT_EQ(r.consumed, 1);

  close(stopPipe[1]);
  int serverStatus = 0;
  waitpid(server, &serverStatus, 0);
  EXPECT_TRUE(WIFEXITED(serverStatus) && WEXITSTATUS(serverStatus) == 0) << "the server confirmed the purchase more than once";
}

INSTANTIATE_TEST_SUITE_P(Steps, PurchaseKillTest,
                         ::testing::Values(KillPoint::Charged, KillPoint::Reported, KillPoint::Confirmed, KillPoint::CoinsBooked,
                                           KillPoint::RewardsBooked, KillPoint::Written, KillPoint::Finished, KillPoint::None),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace PurchaseTest
