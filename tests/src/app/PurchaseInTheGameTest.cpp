// The purchase module as the game starts it: in the start chain, its catalogue read from the packed
// configuration, a purchase granted into the stored profile and kept across a restart.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/purchases/MarketManager.h"

namespace TillbrookTest {
namespace {
using Tillbrook::Game::AppManager;
using Tillbrook::Game::MarketManager;

MarketManager* PurchaseInTheGameMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

TEST(PurchaseInTheGameTest, TheMarketStartsWithTheGameAndSellsThePackedCatalogue) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  MarketManager* market = PurchaseInTheGameMarket();
  ASSERT_NE(market, nullptr);
  EXPECT_TRUE(market->IsInitialized());
  for (const char* id : {"coin_pack_xs", "coin_pack_xxl", "starter_pack", "grand_pack"}) {
    auto product = market->GetProduct(id);
    ASSERT_NE(product, nullptr);
    EXPECT_FALSE(product->store_id().empty()) << id << " has no store product";
    EXPECT_FALSE(product->Rewards().empty()) << id << " grants nothing";
  }
#ifdef TILLBROOK_DEV_TOOLS
  // Without real payments the developer build's test handler answers; a developer lets it confirm.
  ASSERT_TRUE(game.player().StepUntil([&] { return market->IsAvailable(); }, 120));
  market->SetSuccessInAdmin(true);
  const int32_t coins = game.Profile()->Coins();
  bool granted = false;
  ASSERT_TRUE(market->BuyProduct("coin_pack_s", [&](const MarketManager::Transaction&) { granted = true; }));
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  // The test handler answers after a second of real time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!granted && std::chrono::steady_clock::now() < end) {
    game.player().Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(granted);
  const int32_t after = game.Profile()->Coins();
  EXPECT_GT(after, coins);
  EXPECT_EQ(game.StoredProfile()["PaymentHistory"]["completedTransactions"].size(), 1u);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), after);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  EXPECT_EQ(game.Profile()->MarketData->GrantedTransactions.size(), 1u);
#endif
}

}  // namespace
}  // namespace TillbrookTest
