// The golden ticket bought in the game as it ships (real payments on, the in-process store, the
// server's confirmation over HTTP) while a battle pass runs, the game killed (SIGKILL) at each step
// of the purchase, then started again over the same data folder: the run's premium is owned, the
// purchase is granted exactly once (one mark, one history entry, no ticket left over for a later
// run) and finished with the store.
//
// As in the other purchase kill tests, the confirmation server runs in a process of its own, forked
// while the test has a single thread; each run of the game is a child process too.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AssembledGame.h"
#include "PackagedDataCopy.h"
#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/BaseMobilePaymentHandler.h"
#include "economy/purchases/MarketManager.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "liveops/LiveOpsManager.h"
#include "platform/codec/Guid.h"
#include "platform/storage/TempDir.h"
#include "services/BaseAnalyticsManager.h"
#include "src/economy/purchases/KilledRuns.h"

namespace TillbrookTest {
namespace {

#ifdef TILLBROOK_DEV_TOOLS

namespace fs = std::filesystem;
using Tillbrook::Game::AdventureBoxManager;
using Tillbrook::Game::AppManager;
using Tillbrook::Game::LiveOpsManager;
using Tillbrook::Game::MarketManager;
using namespace ChildRuns;
using namespace PurchaseKill;

constexpr const char* kGoldenTicketKilledInTheGameJournal = "store-purchases.json";

struct GoldenTicketKilledInTheGameState {
  int32_t running = 0;
  int32_t premium = 0;
  int32_t nextRun = 0;  // a ticket kept for a later run
  int32_t history = 0;
  int32_t granted = 0;
  int32_t open = 0;      // purchases open with the store
  int32_t consumed = 0;  // tickets the store has finished
};

MarketManager* GoldenTicketKilledInTheGameMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

std::shared_ptr<AdventureBoxManager> GoldenTicketKilledInTheGameBattlePass() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? nullptr
                         : std::dynamic_pointer_cast<AdventureBoxManager>(modules.front()->ManagerOfType("AdventureBox"));
}

GoldenTicketKilledInTheGameState GoldenTicketKilledInTheGameRead(AssembledGame& game) {
  GoldenTicketKilledInTheGameState s;
  auto profile = game.Profile();
  const auto box = GoldenTicketKilledInTheGameBattlePass();
  s.running = box && box->IsCurrentMetaGameEventActive();
  // What the next start reads: the stored record.
  const auto stored = game.StoredProfile();
  s.premium = stored["AdventureBoxUserData"]["battlePassData"].value("hasPremium", false);
  s.nextRun = stored["AdventureBoxUserData"].value("goldenTicketForNextRun", false);
  s.history = static_cast<int32_t>(stored["PaymentHistory"]["completedTransactions"].size());
  s.granted = static_cast<int32_t>(stored["MarketData"]["GrantedTransactions"].size());
  std::ifstream in(game.dataDir() / kGoldenTicketKilledInTheGameJournal);
  const auto journal = nlohmann::json::parse(in, nullptr, false);
  if (journal.is_object()) {
    s.open = static_cast<int32_t>(journal.value("open", nlohmann::json::array()).size());
    MarketManager* market = GoldenTicketKilledInTheGameMarket();
    const auto product = market ? market->GetProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE) : nullptr;
    s.consumed = journal.value("consumed", nlohmann::json::object()).value(product ? product->store_id() : std::string(), 0);
  }
  return s;
}

struct GameSetup {
  fs::path assets;
  fs::path data;
  std::string signingKey;
  std::string receiptKey;
};

bool StartGame(AssembledGame& game, const GameSetup& setup) {
  setenv("TILLBROOK_BACKEND_SECRET_KEY", setup.signingKey.c_str(), 1);
  setenv("TILLBROOK_STORE_RECEIPT_KEY", setup.receiptKey.c_str(), 1);
  game.SetAssetsDir(setup.assets);
  if (!game.Start()) return false;
  MarketManager* market = GoldenTicketKilledInTheGameMarket();
  return market && StepInRealTimeUntil(
                       game, [&] { return market->IsAvailable(); }, 10000);
}

// The first run: a battle pass runs (the developer's run), the ticket is bought and the run dies at
// `point`. The battle pass sets the premium inside the market's late success event: a kill there
// (RewardsBooked) leaves the premium set in memory and nothing written.
[[noreturn]] void Buy(const GameSetup& setup, KillPoint point, int fd) {
  AssembledGame game(setup.data);
  if (!StartGame(game, setup)) _exit(3);
  const auto box = GoldenTicketKilledInTheGameBattlePass();
  if (!box) _exit(6);
  box->StartDeveloperRun();
  if (!box->IsCurrentMetaGameEventActive()) _exit(7);
  MarketManager* market = GoldenTicketKilledInTheGameMarket();
  Report(fd, GoldenTicketKilledInTheGameRead(game));
  if (point == KillPoint::Confirmed) market->PrePaymentSuccessCallback.Add([](const MarketManager::Transaction&) { Die(); });
  if (point == KillPoint::RewardsBooked)
    market->OnLatePaymentSuccessCallback.Add([](const MarketManager::Transaction&) { Die(); });
  if (point == KillPoint::Written)
    for (auto* analytics : AppManager::GetInheritorsOf<Corvanta::Analytics::BaseAnalyticsManager>())
      analytics->AddSink(std::make_shared<KillOn>("transactionComplete"));
  bool granted = false;
  if (!market->BuyProduct(AdventureBoxManager::GOLDEN_TICKET_PURCHASE,
                          [&](const MarketManager::Transaction&) { granted = true; }))
    _exit(4);
  StepInRealTimeUntil(
      game,
      [&] {
        auto* handler = static_cast<Corvanta::Core::Payments::BaseMobilePaymentHandler*>(market->handler());
        if (point == KillPoint::Reported && handler->UncompletedCount() > 0) Die();
        return granted && GoldenTicketKilledInTheGameRead(game).open == 0;
      },
      10000);
  Report(fd, GoldenTicketKilledInTheGameRead(game));
  game.Stop();
  _exit(0);
}

// A later run: starts the game and lets it settle what the store still holds.
[[noreturn]] void Restart(const GameSetup& setup, int fd) {
  AssembledGame game(setup.data);
  if (!StartGame(game, setup)) _exit(3);
  MarketManager* market = GoldenTicketKilledInTheGameMarket();
  StepInRealTimeUntil(
      game, [&] { return GoldenTicketKilledInTheGameRead(game).open == 0 && market->PurchasesInFlight() == 0; }, 10000);
  StepInRealTimeUntil(
      game, [] { return false; }, 200);
  Report(fd, GoldenTicketKilledInTheGameRead(game));
  game.Stop();
  _exit(0);
}

class GoldenTicketKilledInTheGameTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(GoldenTicketKilledInTheGameTest, TheRestartedGameOwnsThePremiumAndGrantsTheTicketExactlyOnce) {
  const KillPoint point = GetParam();
  GameSetup setup;
  setup.signingKey = Platform::NewGuid();
  setup.receiptKey = Platform::NewGuid();

  PurchaseKill::StandInProcess server(setup.signingKey, setup.receiptKey);
  const int port = server.Start();
  ASSERT_GT(port, 0);

  Platform::Testing::TempDir dir;
  setup.assets = dir.path() / "assets";
  setup.data = dir.path() / "data";
  CopyPackagedDataWithRecord(
      AssembledGame().assetsDir(), setup.assets,
      {{"realPayments", true}, {"target", 1}, {"serverUrl", "http://127.0.0.1:" + std::to_string(port) + "/"}});

  std::vector<GoldenTicketKilledInTheGameState> first, settled;
  int status = 0;
  ASSERT_TRUE(RunChild([&](int fd) { Buy(setup, point, fd); }, first, status));
  ASSERT_GE(first.size(), 1u) << "the game did not start with its store ready and a battle pass running (" << status << ")";
  const GoldenTicketKilledInTheGameState base = first[0];
  EXPECT_EQ(base.running, 1);
  EXPECT_EQ(base.premium, 0);
  if (point == KillPoint::None) {
    ASSERT_TRUE(ExitedCleanly(status));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].premium, 1) << "the premium in the same run";
  } else {
    ASSERT_TRUE(KilledBySigkill(status)) << "not killed at " << Name(point) << " (" << status << ")";
  }

  ASSERT_TRUE(RunChild([&](int fd) { Restart(setup, fd); }, settled, status));
  ASSERT_EQ(settled.size(), 1u) << "the restarted game did not start (" << status << ")";
  const GoldenTicketKilledInTheGameState& r = settled[0];
  EXPECT_EQ(r.running, 1) << "the run goes on";
  EXPECT_EQ(r.premium, 1) << "after a kill at " << Name(point);
  EXPECT_EQ(r.nextRun, 0) << "the one ticket went to this run";
  EXPECT_EQ(r.history, base.history + 1);
  EXPECT_EQ(r.granted, base.granted + 1);
  EXPECT_EQ(r.open, 0) << "the purchase is finished with the store";
  EXPECT_EQ(r.consumed, 1);

  EXPECT_TRUE(server.Finish()) << "the server did not confirm it exactly once";
}

INSTANTIATE_TEST_SUITE_P(Steps, GoldenTicketKilledInTheGameTest,
                         ::testing::Values(KillPoint::Reported, KillPoint::Confirmed, KillPoint::RewardsBooked,
                                           KillPoint::Written, KillPoint::None),
                         [](const auto& info) { return std::string(Name(info.param)); });

#endif

}  // namespace
}  // namespace TillbrookTest
