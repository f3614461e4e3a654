// A card purchase in the game as it ships: real payments on, the player's install campaign sends
// the purchases to the card-payment store, which starts once the player is registered; the payment
// page takes the e-mail, shows the provider's page in the web view and notices its return; the
// game server confirms the receipt, the rewards are granted once, and the payment is confirmed at
// the card-payment API. The price-grid service gives the new player a grid at the same start. All
// three services are stand-ins on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AssembledGame.h"
#include "PackagedDataCopy.h"
#include "app/AppManager.h"
#include "core/BaseAppManager.h"
#include "core/Preferences.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/BaseMobilePaymentHandler.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/cardpay/YookassaBrowserGui.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "server/BackendServer.h"
#include "server/CardPaymentStandIn.h"
#include "server/standin/ValidatePurchaseStandIn.h"

namespace TillbrookTest {
namespace {
namespace fs = std::filesystem;
using Corvanta::Core::Payments::YookassaBrowserGui;
using Tillbrook::Game::AppManager;
using Tillbrook::Game::CardPaymentStandIn;
using Tillbrook::Game::MarketManager;
using Tillbrook::Game::Preferences;

constexpr const char* kPlayer = "player-31";
constexpr const char* kEmail = "jane.farmer@example.com";

MarketManager* CardPurchaseInTheGameMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules[0] : nullptr;
}

// Frames of the page for a developer to look at, when TILLBROOK_TEST_SHOTS names a folder.
void Shot(AssembledGame& game, const std::string& name) {
  if (const char* folder = std::getenv("TILLBROOK_TEST_SHOTS"); folder && *folder)
    Platform::WriteScreenshot(game.engine(), std::string(folder) + "/" + name + ".png");
}

// The stand-in servers answer on their own threads: the game steps in real time while they do.
using TillbrookTest::StepInRealTimeUntil;

struct Env {
  Env(const char* name, const std::string& value) : name(name) { setenv(name, value.c_str(), 1); }
  ~Env() { unsetenv(name); }
  const char* name;
};

TEST(CardPurchaseInTheGameTest, ACardPurchaseIsPaidOnThePageGrantedOnceAndConfirmedAcrossARestart) {
  const std::string signingKey = Platform::NewGuid(), receiptKey = Platform::NewGuid();
  const std::string token = Platform::NewGuid(), gridKey = Platform::NewGuid();
  Tillbrook::Game::ValidatePurchaseStandIn validate(signingKey, receiptKey);
  CardPaymentStandIn api("Tillbrook", receiptKey);
  Tillbrook::Game::PriceGridStandIn grid(gridKey);
  ASSERT_GT(validate.Start(), 0);
  ASSERT_GT(api.Start(), 0);
  ASSERT_GT(grid.Start(), 0);
  grid.SetGrid("default", "act-5");
  api.RegisterPlayer(kPlayer, token);
  api.SetProducts(
      {{"com.tillbrook.coin_pack_s", "Монеты", "Coins", 149}, {"com.tillbrook.starter_pack", "Набор", "Starter", 299}});

  Env signing("TILLBROOK_BACKEND_SECRET_KEY", signingKey), receipts("TILLBROOK_STORE_RECEIPT_KEY", receiptKey),
      gridUrl("TILLBROOK_INCYMO_URL", grid.BaseUrl()), gridApiKey("TILLBROOK_INCYMO_API_KEY", gridKey),
      language("LANGUAGE", "en_GB");
  Platform::Testing::TempDir dir;
  AssembledGame game;
  CopyPackagedDataWithRecord(
      game.assetsDir(), dir.path() / "assets",
      {{"realPayments", true}, {"target", 1}, {"serverUrl", validate.BaseUrl()}, {"cardPaymentUrl", api.BaseUrl()}});
  game.SetAssetsDir(dir.path() / "assets");
  ASSERT_TRUE(game.Start());
  // The attribution service stored the install's campaign; the next start sees it.
  Preferences::SetString("CONVERSION_DATA", R"({"media_source":"ads_net","campaign":"Spring_CARDS_RU"})");
  Preferences::Save();
  ASSERT_TRUE(game.Restart());
  MarketManager* market = CardPurchaseInTheGameMarket();
  ASSERT_NE(market, nullptr);
  auto* handler = static_cast<Corvanta::Core::Payments::BaseMobilePaymentHandler*>(market->handler());
  // The new player got the service's grid, stored once acknowledged.
  EXPECT_EQ(Preferences::GetString("action_type_name"), "default");
  EXPECT_EQ(Preferences::GetString("action_id"), "act-5");

  // The card store waits for the registration; then it lists the player's products.
  StepInRealTimeUntil(
      game, [] { return false; }, 200);
  EXPECT_TRUE(handler->UsesCardStore());
  EXPECT_TRUE(handler->WaitsForRegistration());
  EXPECT_TRUE(api.Requests().empty());
  Corvanta::Core::Structure::BaseAppManager::connection()->SetAuthorization(kPlayer, token);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return market->IsAvailable(); }));
  EXPECT_EQ(market->GetStoreType(), "yookassa");

  Platform::LogCapture log;
  const int32_t coins = game.Profile()->Coins();
  int32_t pack = 0;
  for (const auto& r : market->GetProduct("coin_pack_s")->Rewards())
    if (r.RewardType == Tillbrook::Game::RewardTypes::coins) pack += r.Count;
  ASSERT_GT(pack, 0);
  bool granted = false;
  ASSERT_TRUE(market->BuyProduct("coin_pack_s", [&](const MarketManager::Transaction&) { granted = true; }));
  YookassaBrowserGui* page = nullptr;
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    page = market->gameObject().GetComponentInChildren<YookassaBrowserGui>(true);
    return page && page->IsShown() && !page->animating;
  }));
  EXPECT_EQ(page->emailPromptText.get()->text(), "Please provide email for the purchase receipt");
  page->emailInput.get()->Type(kEmail);
  Shot(game, "cardpay-email");
  ASSERT_TRUE(page->nextButton.get()->Click());
  auto* view = dynamic_cast<Platform::Services::LocalWebView*>(page->webViewObject.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return view->Title().rfind("Card payment", 0) == 0; }));
  StepInRealTimeUntil(
      game, [] { return false; }, 300);
  Shot(game, "cardpay-page");
  view->Navigate(api.Origin() + "/pay/" + *page->currentPurchaseTransactionId + "/go");
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    return granted && !api.Payments().empty() && api.Payments()[0].state == CardPaymentStandIn::State::Confirmed;
  }));
  StepInRealTimeUntil(
      game, [] { return false; }, 300);

  EXPECT_EQ(game.Profile()->Coins(), coins + pack);
  EXPECT_EQ(validate.ConfirmedCount(), 1);
  EXPECT_EQ(validate.Requests()[0].store, "yookassa");
  EXPECT_EQ(api.ReturnLoads(), 0);
  EXPECT_FALSE(page->IsShown());
  EXPECT_EQ(grid.EventTypes(), (std::vector<std::string>{"ACTION_RECEIVED", "PAYMENT", "ACTION_RESPONSE"}));
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find(kEmail), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(gridKey), std::string::npos) << line.message;
  }

  // Started again over the same data: granted once, nothing asked of the grid service again.
  ASSERT_TRUE(game.Restart());
  Corvanta::Core::Structure::BaseAppManager::connection()->SetAuthorization(kPlayer, token);
  ASSERT_TRUE(
      StepInRealTimeUntil(game, [] { return CardPurchaseInTheGameMarket() && CardPurchaseInTheGameMarket()->IsAvailable(); }));
  StepInRealTimeUntil(
      game, [] { return false; }, 300);
  EXPECT_EQ(game.Profile()->Coins(), coins + pack);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), 1u);
  EXPECT_EQ(validate.ConfirmedCount(), 1);
  EXPECT_EQ(api.Payments()[0].confirmations, 1);
  size_t gridRequests = 0;
  for (const auto& r : grid.Requests()) gridRequests += r.path == "/actions/best";
  EXPECT_EQ(gridRequests, 1u);
}

}  // namespace
}  // namespace TillbrookTest
