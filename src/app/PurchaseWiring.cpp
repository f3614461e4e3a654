#include "app/PurchaseWiring.h"

#include <cstdlib>
#include <memory>

#include "app/AppManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "economy/AccountantManager.h"
#include "economy/purchases/MarketManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/codec/Guid.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/FakeStore.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "server/BackendConnection.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {
namespace {
using namespace Corvanta::Core::Payments;

std::string LocalizedOrKey(const std::string& key) {
  const std::string text =
      Corvanta::Core::Utils::CStringUtils::HasLocalizer() ? Corvanta::Core::Utils::CStringUtils::Localize(key) : std::string();
  return text.empty() ? key : text;
}

// The store's receipts are signed with a key of the deployment, never of the source; without one
// a key of this run signs them (no server would accept those).
std::string StoreReceiptKey() {
  if (const char* env = std::getenv("TILLBROOK_STORE_RECEIPT_KEY"); env && *env) return env;
  return Platform::NewGuid();
}
}  // namespace

MarketManager* AddPurchaseModule(const PurchaseWiring& w) {
  auto* market = w.root->AddComponent<MarketManager>();
  market->SetDependencies({w.data, w.starter, w.accountant, w.game, w.analytics});
  market->SetProfileSource([data = w.data] { return data->Profile(); });
  market->SetPreferenceSource([](const std::string& key) { return Preferences::GetString(key); });
  market->SetAccountant(w.accountant);
  market->SetAnalytics(w.analytics);
  market->SetServerStarter(w.starter);
  market->SetSceneLock(w.locks);
  market->SetConfigSource([handle = Platform::SceneObject::HandleOf(w.game)] {
    MarketManager::Configs configs;
    GameResourceManager* game = handle.get();
    if (auto* factory = game ? game->gameConfigsFactory.get() : nullptr) {
      configs.products = factory->GetConfig<ProductsConfig>();
      configs.productIds = factory->GetConfig<ProductIdsConfig>();
      configs.productRewards = factory->GetConfig<ProductRewardsConfig>();
      configs.market = factory->GetConfig<MarketConfig>();
    }
    return configs;
  });
  // What "transactionComplete" tells of the game: whether a round is on the screen, the round's
  // level, the application's name.
  market->SetPurchaseContext([] {
    Analytics::PurchaseContext context;
    ScreenManager* screens = AppManager::ScreenManager.get();
    context.inLevel = screens && Constants::Scenes::IsGameScene(screens->ActiveScene().value_or(std::string()));
    if (auto round = GameSessionStorage::Instance().GetLastGame()) context.lastLevel = round->globalLevelId;
    context.appName = Corvanta::Core::Build::GameConfig::buildConfig().productName;
    return context;
  });
  // The generic failure dialog (its least form until the market's own dialogs exist): the error's
  // title and text, one button.
  auto shown = std::make_shared<std::shared_ptr<InfoDialogMediator>>();
  market->SetFailureNotice([shown](const MarketManager::Transaction& t) {
    const std::string title = t.error ? t.error->title : MapOfKeysForPaymentStatus::DEFAULT_FAIL_TITLE;
    const std::string text = t.error ? t.error->description : MapOfKeysForPaymentStatus::DEFAULT_FAIL_TEXT;
    *shown = std::make_shared<InfoDialogMediator>(LocalizedOrKey(title), LocalizedOrKey(text));
    (*shown)->ShowForcedDialog();
  });
  if (Corvanta::Core::Build::GameConfig::buildConfig().realPayments) {
    // Real payments need the server's confirmation: the facade with a transport.
    w.starter->SetBackendServer(std::make_unique<HttpBackendServer>());
    Platform::Purchasing::FakeStore::Options options;
    if (!w.dataDir.empty()) options.journal = w.dataDir / "store-purchases.json";
    options.receiptKey = StoreReceiptKey();
    auto store = std::make_shared<Platform::Purchasing::FakeStore>(options);
    // The in-process store sells what the catalogue registers, at the configured prices.
    store->SetProductSource([market](const std::vector<std::string>& registered) {
      std::vector<Platform::Purchasing::Product> table;
      for (const auto& id : registered) {
        auto product = market->GetProduct(id);
        if (!product || product->store_id() != id) continue;
        table.push_back({id, true, {product->price.value(), product->price.currencyString, product->title, product->description}, {}, {}});
      }
      return table;
    });
    market->SetStore(std::move(store));
  }
  return market;
}

}  // namespace Tillbrook::Game
