/*
 * Builds a working purchase set-up in memory or on a folder and drives it frame by frame. The
 * constructor overrides the global build config, loads or creates the profile, then wires the
 * store, server, ledger, analytics and market together on one scene object. Start has to run
 * before a purchase, since it brings up the server connection and the market. Time moves only
 * through Step, which the waiting helpers repeat until a condition holds or a limit in
 * milliseconds passes.
 */
#include "PurchaseRig.h"

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "data/ProfileRecords.h"
#include "platform/engine/Log.h"
#include "src/RealTime.h"

namespace PurchaseTest {
using namespace Tillbrook::Game;
using namespace Corvanta::Core::Payments;

MarketManager::Configs TestCatalogue(bool slotCoins) {
  MarketManager::Configs c;
  c.products = std::make_shared<ProductsConfig>();
  CustomProduct coins;
  coins.inGameId = "coin_pack_s";
  coins.price.value_ = "1.99";
  coins.title = "Coins";
  CustomProduct starter;
  starter.inGameId = "starter_pack";
  starter.price.value_ = "4.99";
  c.products->Products.Set("coin_pack_s", coins);
  c.products->Products.Set("starter_pack", starter);
  c.productIds = std::make_shared<ProductIdsConfig>();
  // Keys and values pair up by position, so coin_pack_s maps to the first store id and
  // starter_pack to the second. Those ids must match the ones in TestStoreProducts.
  nlohmann::json grid{{"m_keys", {"coin_pack_s", "starter_pack"}}, {"m_values", {kCoinsStoreId, kStarterStoreId}}};
  c.productIds->Variants.Set("default", grid.dump());
  c.productRewards = std::make_shared<ProductRewardsConfig>();
  c.productRewards->Rewards.Set("0", "[{\"t\":4,\"c\":" + std::to_string(kCoinsPack) + "}]");
  // The optional piece carries its own leading comma, so the array stays valid JSON with or
  // without it. With slot coins the starter row reads
  // [{"t":4,"c":500},{"t":1,"c":2},{"t":20,"c":30}].
  const std::string slots = slotCoins ? ",{\"t\":20,\"c\":" + std::to_string(kStarterSlotCoins) + "}" : std::string();
  c.productRewards->Rewards.Set("1", "[{\"t\":4,\"c\":" + std::to_string(kStarterCoins) +
                                         "},{\"t\":1,\"c\":" + std::to_string(kStarterUndos) + "}" + slots + "]");
  c.market = std::make_shared<MarketConfig>();
  return c;
}

std::vector<Platform::Purchasing::Product> TestStoreProducts() {
  return {{kCoinsStoreId, true, {1.99, "USD", "Coins", "A few coins"}, {}, {}},
          {kStarterStoreId, true, {4.99, "USD", "Starter", "Coins and undos"}, {}, {}}};
}

// The config override comes first, so the parts built below already find the test's server
// address, key and payment mode in place.
PurchaseRig::PurchaseRig(RigOptions o) : options(std::move(o)) {
  Corvanta::Core::Build::BuildConfig config;
  config.target = Corvanta::Core::Build::Target::android;
  config.realPayments = options.realPayments;
  config.serverUrl = options.serverUrl;
  config.backendSecretKey = options.signingKey;
  Corvanta::Core::Build::GameConfig::Override(config);

  if (options.folder.empty()) {
    prefs = Platform::Prefs::OpenInMemory();
  } else {
    auto opened = Platform::Prefs::Open(options.folder / "prefs.db");
    if (opened) prefs = std::shared_ptr<Platform::Prefs>(std::move(*opened));
  }
  proxy = std::make_shared<PreferencesDataProxy>(prefs, false);
  storage = std::make_unique<DataStorage<UserProfileData>>("UserProfile", proxy, false);
  proxy->Load<UserProfileData>(
      "UserProfile", [&](ItemMap<UserProfileData> items) { storage->SetItems(std::move(items)); }, true);
  // Looks up the profile without creating it. A rig built again on the same folder thus keeps the
  // saved one, and only a missing profile gets a fresh ProfileData.
  profile = storage->Get(1, false);
  if (!profile) {
    profile = storage->Get(1, true);
    profile->InjectData(std::make_shared<ProfileData>());
    profile->Notify();
  }

  Platform::Purchasing::FakeStore::Options storeOptions;
  // Without a folder no journal is set, so open purchases can outlive the rig only when a folder
  // is given.
  if (!options.folder.empty()) storeOptions.journal = options.folder / "store.json";
  storeOptions.receiptKey = options.receiptKey;
  store = std::make_shared<Platform::Purchasing::FakeStore>(storeOptions);
  store->SetProducts(TestStoreProducts());

  root = Platform::SceneObject::Create("AppManager");
  starter = root->AddComponent<BackendServerStarter>();
  auto http = std::make_unique<HttpBackendServer>();
  // The raw pointer is taken before the move, because http is empty afterwards. The starter owns
  // the server from then on.
  server = http.get();
  starter->SetBackendServer(std::move(http));
  starter->Prepare();
  analytics = root->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
  accountant = root->AddComponent<AccountantManager>();
  // The source reads the member at each call, so it follows whatever profile the rig holds then.
  accountant->SetProfileSource([this] { return profile; });
  accountant->SetAnalyticsManager(analytics);
  market = root->AddComponent<MarketManager>();
  market->SetConfigSource([slotRun = options.slotRun] { return TestCatalogue(slotRun); });
  if (options.slotRun)
    market->SetEventCurrency({.takes = [](RewardTypes type) { return type == RewardTypes::SlotsBucks; },
                              .add =
                                  [this](RewardTypes, int32_t count) {
                                    // The coins go straight into the run's record. A profile
                                    // without SlotsUserData drops them.
                                    if (profile->SlotsUserData) profile->SlotsUserData->AddCurrency(count);
                                  }});
  market->SetProfileSource([this] { return profile; });
  market->SetAccountant(accountant);
  market->SetRewardServices(RewardServices().WithLedger(accountant));
  market->SetAnalytics(analytics);
  market->SetServerStarter(starter);
  market->SetStore(store);
  market->SetFailureNotice([this](const MarketManager::Transaction& t) { failureNotices.push_back(t); });
}

// Users go before what they use: the scene components first, then the storage, its proxy and the
// preferences. The config is process-wide, so it is reset for the next rig.
PurchaseRig::~PurchaseRig() {
  root.reset();
  storage.reset();
  proxy.reset();
  prefs.reset();
  Corvanta::Core::Build::GameConfig::Reset();
}

bool PurchaseRig::Start(int limitMs) {
  starter->StartRoutine(server->ForceCheckConnection());
  // The result is ignored on purpose of the flow: an unreachable server costs up to 2000 ms, then
  // the market starts anyway, and the return value depends on the market alone.
  StepUntil([this] { return server->IsOnline(); }, 2000);
  market->StartRoutine(market->Init());
  return StepUntil([this] { return market->IsAvailable(); }, limitMs);
}

// Each frame advances the engine by a fixed 1/60 s, however much real time has passed.
void PurchaseRig::Step() {
  server->Poll();
  engine.Step(1.0f / 60.0f);
}

bool PurchaseRig::StepUntil(const std::function<bool()>& done, int limitMs) {
  return RealTime::StepUntil(
      done, [this] { Step(); }, limitMs);
}

void PurchaseRig::StepFor(int ms) {
  // The condition never holds, so the frames run for the full time.
  StepUntil([] { return false; }, ms);
}

std::vector<std::string> PurchaseRig::EventNames() const {
  std::vector<std::string> names;
  for (const auto& e : analytics->SentEvents()) names.push_back(e.name());
  return names;
}

}  // namespace PurchaseTest
