// A real-money purchase in the game as it ships (real payments on, the in-process store, the server's
// confirmation over HTTP), the game killed (SIGKILL) between the payment and the grant, then started
// again over the same data folder: the purchase is granted exactly once and finished with the store.
//
// The build record that switches real payments on and names the server is the packaged one, so each
// run gets a copy of the packaged data whose record says so (the rest linked, not copied). The
// confirmation server runs in a process of its own, forked while the test has a single thread; each
// run of the game is a child process too.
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
#include "platform/codec/Guid.h"
#include "platform/storage/TempDir.h"
#include "services/BaseAnalyticsManager.h"
#include "src/economy/purchases/KilledRuns.h"

namespace TillbrookTest {
namespace {
namespace fs = std::filesystem;
using Tillbrook::Game::AppManager;
using Tillbrook::Game::MarketManager;
using namespace ChildRuns;
using namespace PurchaseKill;

constexpr const char* kProduct = "coin_pack_s";
constexpr const char* kJournal = "store-purchases.json";

struct PurchaseKilledInTheGameState {
  int32_t coins = 0;
  int32_t packCoins = 0;  // what one purchase of the product grants
  int32_t history = 0;
  int32_t granted = 0;
  int32_t open = 0;      // purchases open with the store
  int32_t consumed = 0;  // purchases of the product the store has finished
};

// The packaged data with a build record of real payments against the given server.
void MakeAssets(const fs::path& packaged, const fs::path& out, const std::string& serverUrl) {
  CopyPackagedDataWithRecord(packaged, out, {{"realPayments", true}, {"target", 1}, {"serverUrl", serverUrl}});
}

MarketManager* PurchaseKilledInTheGameMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

// The stand-in servers answer on their own threads: the game steps in real time while they do.
using TillbrookTest::StepInRealTimeUntil;

PurchaseKilledInTheGameState Read(AssembledGame& game) {
  PurchaseKilledInTheGameState s;
  auto profile = game.Profile();
  s.coins = profile->Coins();
  s.history = static_cast<int32_t>(profile->PaymentHistory->completedTransactions.size());
  s.granted = static_cast<int32_t>(profile->MarketData->GrantedTransactions.size());
  if (MarketManager* market = PurchaseKilledInTheGameMarket())
    for (const auto& r : market->GetProduct(kProduct)->Rewards())
      if (r.RewardType == Tillbrook::Game::RewardTypes::coins) s.packCoins += r.Count;
  std::ifstream in(game.dataDir() / kJournal);
  const auto journal = nlohmann::json::parse(in, nullptr, false);
  if (journal.is_object()) {
    s.open = static_cast<int32_t>(journal.value("open", nlohmann::json::array()).size());
    const std::string storeId =
        PurchaseKilledInTheGameMarket() ? PurchaseKilledInTheGameMarket()->GetProduct(kProduct)->store_id() : std::string();
    s.consumed = journal.value("consumed", nlohmann::json::object()).value(storeId, 0);
  }
  return s;
}

struct GameSetup {
  fs::path assets;
  fs::path data;
  std::string signingKey;
  std::string receiptKey;
};

// Starts the game as tillbrook does, over the setup's data, with the deployment's keys.
bool StartGame(AssembledGame& game, const GameSetup& setup) {
  setenv("TILLBROOK_BACKEND_SECRET_KEY", setup.signingKey.c_str(), 1);
  setenv("TILLBROOK_STORE_RECEIPT_KEY", setup.receiptKey.c_str(), 1);
  game.SetAssetsDir(setup.assets);
  if (!game.Start()) return false;
  MarketManager* market = PurchaseKilledInTheGameMarket();
  return market && StepInRealTimeUntil(
                       game, [&] { return market->IsAvailable(); }, 10000);
}

// The first run: buys the product and dies at `point`.
[[noreturn]] void Buy(const GameSetup& setup, KillPoint point, int fd) {
  AssembledGame game(setup.data);
  if (!StartGame(game, setup)) _exit(3);
  MarketManager* market = PurchaseKilledInTheGameMarket();
  Report(fd, Read(game));
  if (point == KillPoint::Confirmed) market->PrePaymentSuccessCallback.Add([](const MarketManager::Transaction&) { Die(); });
  if (point == KillPoint::Written)
    for (auto* analytics : AppManager::GetInheritorsOf<Corvanta::Analytics::BaseAnalyticsManager>())
      analytics->AddSink(std::make_shared<KillOn>("transactionComplete"));
  bool granted = false;
  if (!market->BuyProduct(kProduct, [&](const MarketManager::Transaction&) { granted = true; })) _exit(4);
  StepInRealTimeUntil(
      game,
      [&] {
        auto* handler = static_cast<Corvanta::Core::Payments::BaseMobilePaymentHandler*>(market->handler());
        if (point == KillPoint::Reported && handler->UncompletedCount() > 0) Die();
        return granted && Read(game).open == 0;
      },
      10000);
  Report(fd, Read(game));
  game.Stop();
  _exit(0);
}

// A later run: starts the game and lets it settle what the store still holds.
[[noreturn]] void Restart(const GameSetup& setup, int fd) {
  AssembledGame game(setup.data);
  if (!StartGame(game, setup)) _exit(3);
  MarketManager* market = PurchaseKilledInTheGameMarket();
  StepInRealTimeUntil(
      game, [&] { return Read(game).open == 0 && market->PurchasesInFlight() == 0; }, 10000);
  StepInRealTimeUntil(
      game, [] { return false; }, 200);
  Report(fd, Read(game));
  game.Stop();
  _exit(0);
}

class PurchaseKilledInTheGameTest : public ::testing::TestWithParam<KillPoint> {};

TEST_P(PurchaseKilledInTheGameTest, TheRestartedGameGrantsThePurchaseExactlyOnce) {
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
  MakeAssets(AssembledGame().assetsDir(), setup.assets, "http://127.0.0.1:" + std::to_string(port) + "/");

  std::vector<PurchaseKilledInTheGameState> first, settled;
  int status = 0;
  ASSERT_TRUE(RunChild([&](int fd) { Buy(setup, point, fd); }, first, status));
  ASSERT_GE(first.size(), 1u) << "the game did not start with its store ready (" << status << ")";
  const PurchaseKilledInTheGameState base = first[0];
  ASSERT_GT(base.packCoins, 0);
  if (point == KillPoint::None) {
    ASSERT_TRUE(ExitedCleanly(status));
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].coins, base.coins + base.packCoins) << "granted in the same run";
  } else {
    ASSERT_TRUE(KilledBySigkill(status)) << "not killed at " << Name(point) << " (" << status << ")";
  }

  ASSERT_TRUE(RunChild([&](int fd) { Restart(setup, fd); }, settled, status));
  ASSERT_EQ(settled.size(), 1u) << "the restarted game did not start (" << status << ")";
  const PurchaseKilledInTheGameState& r = settled[0];
  EXPECT_EQ(r.coins, base.coins + base.packCoins) << "after a kill at " << Name(point);
  EXPECT_EQ(r.history, base.history + 1);
  EXPECT_EQ(r.granted, base.granted + 1);
  EXPECT_EQ(r.open, 0) << "the purchase is finished with the store";
  EXPECT_EQ(r.consumed, 1);

  EXPECT_TRUE(server.Finish()) << "the server did not confirm it exactly once";
}

INSTANTIATE_TEST_SUITE_P(Steps, PurchaseKilledInTheGameTest,
                         ::testing::Values(KillPoint::Reported, KillPoint::Confirmed, KillPoint::Written, KillPoint::None),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace TillbrookTest
