#include "app/PurchaseWiring.h"
#include "app/AppContext.h"

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/AppManager.h"
#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/market/TestStoreSheet.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/PricesManager.h"
#include "economy/purchases/cardpay/YookassaBrowserGui.h"
#include "economy/purchases/cardpay/YookassaStore.h"
#include "game/table/GameSessionModel.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/FakeStore.h"
#include "platform/services/WebView.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"
#include "server/BackendConnection.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "services/DeviceInfo.h"
#include "services/SessionTracker.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {
namespace {
using namespace Corvanta::Core::Payments;
using Corvanta::Core::Payments::YookassaBrowserGui;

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

// The card-payment API's address and the payment provider's hosts: values of the build record
// ("cardPaymentUrl", "cardPaymentHosts"); without an address the card store is not offered.
struct CardPaymentSettings {
  std::string url;
  std::vector<std::string> hosts;
};
CardPaymentSettings ReadCardPaymentSettings() {
  CardPaymentSettings settings;
  const auto text = Corvanta::Core::Build::GameConfig::ReadResourceText("Temp/GameConfig");
  if (!text) return settings;
  const auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object()) return settings;
  if (auto it = j.find("cardPaymentUrl"); it != j.end() && it->is_string()) settings.url = it->get<std::string>();
  if (auto it = j.find("cardPaymentHosts"); it != j.end() && it->is_array())
    for (const auto& h : *it)
      if (h.is_string()) settings.hosts.push_back(h.get<std::string>());
  return settings;
}

// The install attribution the attribution service stored, as JSON text.
constexpr const char* kConversionData = "CONVERSION_DATA";
std::string ConversionCampaign() {
  const auto j = nlohmann::json::parse(Preferences::GetString(kConversionData), nullptr, false);
  if (!j.is_object()) return {};
  auto it = j.find("campaign");
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

#ifdef TILLBROOK_DEV_TOOLS
// TILLBROOK_TEST_PURCHASES = "refuse", "cancel" or "suspend" (anything else: the build's switch).
std::optional<TestPurchaseOutcome> TestPurchaseOutcomeFromEnvironment() {
  const char* env = std::getenv("TILLBROOK_TEST_PURCHASES");
  const std::string value = env ? env : "";
  if (value == "refuse") return TestPurchaseOutcome::Refuse;
  if (value == "cancel") return TestPurchaseOutcome::Cancel;
  if (value == "suspend") return TestPurchaseOutcome::Suspend;
  return std::nullopt;
}
#endif

}  // namespace

MarketManager* AddPurchaseModule(const AppContext& w) {
  auto* market = w.root->AddComponent<MarketManager>();
  market->SetDependencies({w.data, w.starter, w.ledger, w.game, w.analytics});
  market->SetProfileSource([data = w.data] { return data->Profile(); });
  market->SetPreferenceSource([](const std::string& key) { return Preferences::GetString(key); });
  market->SetAccountant(w.ledger);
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
  // level, the rounds and the time of the play session, the application's name.
  market->SetPurchaseContext([session = w.session ? Platform::SceneObject::HandleOf(w.session)
                                                  : Platform::Handle<Corvanta::Core::Sessions::SessionTracker>()] {
    Analytics::PurchaseContext context;
    if (const auto* tracker = session.get())
      if (const auto* record = tracker->session()) {
        context.sessionLevelsTry = record->GetTotalLevels();
        context.sessionTime = record->duration;
      }
    ScreenManager* screens = AppManager::ScreenManager.get();
    context.inLevel = screens && Constants::Scenes::IsGameScene(screens->ActiveScene().value_or(std::string()));
    if (auto round = GameStarter::Sessions().GetLastGame()) context.lastLevel = round->globalLevelId;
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
  // Without real payments (this desktop build has no platform store) the test handler sells: it
  // confirms every purchase, so that each purchase flow can be walked through without charging.
  market->SetSuccessInAdmin(!Corvanta::Core::Build::GameConfig::buildConfig().realPayments);
  // Its sheet, as a platform store shows one: the product, its price, that no money is taken, Buy
  // and Cancel. Made at the first purchase, under the application's object (it outlives scenes).
  market->SetTestPurchaseSheet([root = w.root->handle(), sheet = Platform::Handle<TestStoreSheet>()](
                                   const MarketManager::TestPurchaseSheet& s, std::function<void(bool)> answer) mutable {
    if (!sheet.get())
      if (Platform::SceneObject* parent = root.get()) sheet = Platform::SceneObject::HandleOf(TestStoreSheet::Create(*parent));
    if (TestStoreSheet* shown = sheet.get())
      shown->Ask(s.title, s.price, std::move(answer));
    else
      answer(false);
  });
#ifdef TILLBROOK_DEV_TOOLS
  // A developer makes the test purchases refuse, cancel or suspend.
  if (const auto outcome = TestPurchaseOutcomeFromEnvironment()) market->SetTestPurchaseOutcome(outcome);
#endif
  if (Corvanta::Core::Build::GameConfig::buildConfig().realPayments) {
    // Real payments need the server's confirmation, through the facade the deployment names.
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
        table.push_back(
            {id, true, {product->price.value(), product->price.currencyString, product->title, product->description}, {}, {}});
      }
      return table;
    });
    market->SetStore(std::move(store));

    // The card-payment store, for the players the payment handler sends to it.
    const CardPaymentSettings card = ReadCardPaymentSettings();
    if (!card.url.empty()) {
      auto cardStore = std::make_shared<YookassaStore>(Corvanta::Core::Build::GameConfig::buildConfig().productName);
      cardStore->SetAllowedHosts(card.hosts);
      cardStore->SetPageFactory([root = w.root->handle()]() -> YookassaBrowserGui* {
        Platform::SceneObject* parent = root.get();
        if (!parent) return nullptr;
        return YookassaBrowserGui::Create(parent, {}, std::make_unique<Platform::Services::LocalWebView>());
      });
      market->SetCardStore(cardStore, {}, card.url);
    }
    market->SetConversionCampaign(ConversionCampaign);
  }

  // The price-grid service: asked for a new player's grid while the first play sessions last and
  // the install attribution is known; told of activity and payments.
  auto prices = std::make_shared<PricesManager>();
  PricesManager::Services services;
  services.config = [handle = Platform::SceneObject::HandleOf(w.game)] {
    GameResourceManager* game = handle.get();
    auto* factory = game ? game->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<IncymoConfig>() : nullptr;
  };
  services.player = [data = w.data] {
    IncymoPlayerFacts facts;
    if (auto profile = data ? data->Profile() : nullptr) {
      facts.userId = profile->UserId();
      facts.country = profile->countryCode;
      facts.installTimeMs = profile->InstallTime();
    }
    facts.platform =
        Corvanta::Core::Build::GameConfig::buildConfig().target == Corvanta::Core::Build::Target::ios ? "ios" : "android";
    facts.deviceModel = "desktop";
    facts.osDescription = Corvanta::Core::Device::OsDescription();
    facts.graphicsDeviceName = "SDL2";
    if (Platform::Engine::HasCurrent()) {
      facts.screenWidth = Platform::Engine::Current().screenWidth();
      facts.screenHeight = Platform::Engine::Current().screenHeight();
    }
    facts.conversionData = Preferences::GetString(kConversionData);
    facts.nowMs = TimeManager::Now();
    return facts;
  };
  services.readPreference = [](const std::string& key) { return Preferences::GetString(key); };
  services.writePreference = [](const std::string& key, const std::string& value) {
    Preferences::SetString(key, value);
    Preferences::Save();
  };
  services.isGrid = [market](const std::string& grid) { return market->IsPriceGrid(grid); };
  services.analytics = w.analytics;
  prices->SetServices(services);
  market->SetPricesManager(prices);
  market->SetPriceGridGate([session = w.session ? Platform::SceneObject::HandleOf(w.session)
                                                : Platform::Handle<Corvanta::Core::Sessions::SessionTracker>()] {
    const auto* tracker = session.get();
    return tracker && tracker->Index() <= 3 && !Preferences::GetString(kConversionData).empty();
  });
  return market;
}

}  // namespace Tillbrook::Game
