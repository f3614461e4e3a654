#pragma once
// The purchase module: every in-app purchase of the game runs through it. At start it prepares the
// catalogue for the player's price grid, chooses the payment handler (the store handler when the
// build allows real payments, the test handler otherwise) and brings the purchase limits up to date. When a purchase
// is confirmed it grants the rewards, lowers the limit, and raises its events in a fixed order.
//
// Concurrency model (see BaseMobilePaymentHandler.h for the handler's side). All of it runs on the
// main thread and nothing is locked. The outcome callbacks of a purchase are kept per purchase,
// under the attempt id that StartTransaction gives it; an outcome reaches the callbacks of its own
// purchase and no other, and a purchase the store reports on its own (after a restart, or confirmed
// by a retry after its buyer heard of a failure) reaches none: it waits for the market's presenter
// among the suspended purchases.
//
// A confirmed purchase is granted once. Everything the grant writes into the player's profile (the
// rewards, the lowered limit, the refill date, the history entry and the mark "granted" under the
// purchase's store transaction id) is held and written as one record, after the success events; the
// handler finishes the purchase with the store only once the mark is saved. A purchase that cannot
// be granted (no profile, or a product the catalogue cannot resolve) is never finished: it stays
// open with the store and is reported again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "economy/purchases/CardPaymentExtensions.h"
#include "economy/purchases/PaymentHandler.h"
#include "economy/purchases/PricesManager.h"
#include "economy/purchases/Products.h"
#include "economy/purchases/PurchaseAnalytics.h"
#include "economy/purchases/TestPaymentHandlers.h"
#include "economy/rewards/BaseRewardManager.h"
#include "platform/engine/Event.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}
namespace Platform::Purchasing {
class IPurchasingService;
}

namespace Tillbrook::Game {

class AccountantManager;
class SceneLockManager;
class ServerConnectionModule;
class UserProfileData;

class MarketManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using Transaction = Corvanta::Core::Payments::Transaction;
  using Callback = std::function<void(const Transaction&)>;

  static constexpr const char* APP_STORE = "appstore";
  static constexpr const char* GOOGLE_PLAY_STORE = "googleplay";
  static constexpr const char* YOOKASSA_STORE = "yookassa";
  // The preference that holds the player's price grid.
  static constexpr const char* kCohortKey = "action_type_name";

  // The catalogue's configuration, as delivered (prepared in place at each store start).
  struct Configs {
    std::shared_ptr<Corvanta::Core::Payments::ProductsConfig> products;
    std::shared_ptr<Corvanta::Core::Payments::ProductIdsConfig> productIds;
    std::shared_ptr<Corvanta::Core::Payments::ProductRewardsConfig> productRewards;
    std::shared_ptr<Corvanta::Core::Payments::MarketConfig> market;
    std::map<std::string, float> defaultPrices;  // store id -> USD, for the test handler
  };

  // Wiring (the composition root).
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  void SetConfigSource(std::function<Configs()> source) { configSource_ = std::move(source); }
  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profileSource_ = std::move(source); }
  void SetPreferenceSource(std::function<std::string(const std::string& key)> read) { readPreference_ = std::move(read); }
  void SetAccountant(AccountantManager* accountant);
  void SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics);
  void SetServerStarter(ServerConnectionModule* starter);
  void SetSceneLock(SceneLockManager* locks);
  // The platform store (used when the build allows real payments).
  void SetStore(std::shared_ptr<Platform::Purchasing::IPurchasingService> store) { store_ = std::move(store); }
  // What the purchase rewards are booked through (the application's reward services when not set).
  void SetRewardServices(RewardServices services) { rewardServices_ = std::move(services); }
  // A running event's own currency that a purchase may hold (slot coins, dice tickets): `takes` says
  // whether an event takes rewards of that type now, `add` books them there. The live-ops events
  // answer; without an answer such a purchase cannot be granted and stays open.
  struct EventCurrency {
    std::function<bool(RewardTypes)> takes;
    std::function<void(RewardTypes, int32_t count)> add;
  };
  void SetEventCurrency(EventCurrency currency) { eventCurrency_ = std::move(currency); }
  // Shows the generic failure dialog for a failed purchase the player started.
  void SetFailureNotice(Callback notice) { failureNotice_ = std::move(notice); }
  // A source that rewrites a product whenever the catalogue hands it out (the piggy bank's coins).
  void AddDynamicProductSource(std::shared_ptr<Corvanta::Core::Payments::IDynamicProductValues> source) {
    dynamicSources_.push_back(std::move(source));
  }
  void SetPurchaseContext(std::function<Analytics::PurchaseContext()> context) { context_ = std::move(context); }
  // The card-payment store (real payments only) and what chooses it: the attribution's campaign.
  void SetCardStore(std::shared_ptr<Corvanta::Core::Payments::ICardPaymentStore> store, std::string applicationId,
                    std::string storeUrl) {
    cardStore_ = std::move(store);
    cardApplicationId_ = std::move(applicationId);
    cardStoreUrl_ = std::move(storeUrl);
  }
  void SetConversionCampaign(std::function<std::string()> campaign) { campaign_ = std::move(campaign); }
  // The price-grid client, and whether the start asks it for a grid now (a new player whose install
  // attribution is known). When it does not, a later registration at the game server asks again.
  void SetPricesManager(std::shared_ptr<Corvanta::Core::Payments::PricesManager> prices) { prices_ = std::move(prices); }
  void SetPriceGridGate(std::function<bool()> gate) { priceGridGate_ = std::move(gate); }
  Corvanta::Core::Payments::PricesManager* prices() const { return prices_.get(); }
  // Whether the catalogue has that price grid.
  bool IsPriceGrid(const std::string& grid) const;
  // The test handler's switch (whether it confirms purchases): set from the build's own
  // configuration, never from remote data.
  void SetSuccessInAdmin(bool on) { isSucessInAdmin_ = on; }
  bool IsSucessInAdmin() const { return isSucessInAdmin_; }
  // What the test store's purchase sheet shows: the product's name and its price.
  struct TestPurchaseSheet {
    std::string productId;
    std::string title;
    std::string price;
  };
  // The test store's sheet (the composition root shows it as a dialog). Every purchase the test
  // handler takes waits for the player's Buy or Cancel on it; the purchase lock lets the sheet take
  // touches while it is up.
  void SetTestPurchaseSheet(std::function<void(const TestPurchaseSheet&, std::function<void(bool buy)>)> sheet) {
    testSheet_ = std::move(sheet);
  }
  // Whether purchases go to the test handler, which charges nobody (the market says its prices are
  // test prices then).
  bool SellsForTest() const;
#ifdef TILLBROOK_DEV_TOOLS
  // A developer's outcome for the test handler's next purchases (refuse, cancel, suspend); none
  // leaves it to the switch.
  void SetTestPurchaseOutcome(std::optional<TestPurchaseOutcome> outcome) { testOutcome_ = outcome; }
#endif

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  std::string ClassName() const override { return "MarketManager"; }

  // Starts a purchase: the callbacks belong to this purchase alone.
  void StartTransaction(const Transaction& transaction, Callback success, Callback fail, int64_t decisionTime);
  // The buy dialogs' road in its least form, until the market screens exist: "connectionTypeBefore
  // Transaction", the purchase lock, the purchase; on failure "transactionFailed" and the generic
  // failure dialog. False when the product is unknown (nothing starts).
  bool BuyProduct(const std::string& productId, Callback success = {}, Callback fail = {}, int64_t decisionTime = 0);

  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> GetProduct(const std::string& id) const;
  bool IsAvailable() const { return handler_ && handler_->IsAvailable(); }
  // Whether a purchase of the product could start now: the store is ready and sells the product the
  // catalogue names. An offer of a product that cannot be sold is not offered.
  bool CanSell(const std::string& productId) const;
  bool NeedToShow() const { return handler_ && handler_->HasSuspendedCompletedTransactions(); }
  std::vector<Transaction> GetLastSuspendedCompletedTransactions() const;
  void SolveSuspendedPurchase(const std::string& id);
  std::string GetStoreType() const { return handler_ ? handler_->GetInitializedStoreType() : std::string(); }
  static bool IsValidProductIds(const std::vector<std::string>* ids) { return ids && !ids->empty(); }
  // No sale marks products as flash offers yet.
  bool IsFlashOffer(const Corvanta::Core::Payments::CustomProduct* product) const;
  void SetLockSceneState(bool locked);
  static std::string CreateFromStringByProduct(const Corvanta::Core::Payments::BaseProduct& product) {
    return "Market_" + product.inGameId;
  }
  // The key under which a purchase's grant is recorded.
  static std::string GrantKey(const Transaction& transaction) {
    return transaction.productStoreId + ":" + transaction.transactionId;
  }

  Corvanta::Core::Payments::IPaymentHandler* handler() const { return handler_.get(); }
  // Purchases started and not settled yet.
  size_t PurchasesInFlight() const { return callbacks_.size(); }

  Platform::Event<const Transaction&> PrePaymentSuccessCallback;
  Platform::Event<const Transaction&> OnPaymentSuccessCallback;
  Platform::Event<const Transaction&> OnLatePaymentSuccessCallback;
  Platform::Event<const Transaction&> PrePaymentFailCallback;
  Platform::Event<> OnUpdated;

 private:
  void InitializeStore();
  Platform::Routine OnReiniTrigger();
  void OnActiveSceneChanged(const std::string& scene);
  void PrepareCatalogue();
  void InitProductLimits();
  void OnPaymentSuccess(Transaction& transaction);
  void OnPaymentFail(Transaction& transaction);
  // Whether every reward has a service to book it: a purchase with a reward that nothing can book is
  // not granted at all (and stays open with the store).
  bool CanGrant(const std::vector<RewardData>& rewards, const RewardServices& services) const;
  bool TakenByAnEvent(RewardTypes type) const;
  bool IsGranted(const Transaction& transaction) const;
  std::string ReadPreference(const std::string& key) const;
  void AskOnTheTestSheet(const Transaction& transaction, std::function<void(bool)> answer);

  struct Started {
    Callback success;
    Callback fail;
    bool locked = false;
  };

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<Configs()> configSource_;
  std::function<std::shared_ptr<UserProfileData>()> profileSource_;
  std::function<std::string(const std::string&)> readPreference_;
  Platform::Handle<AccountantManager> accountant_;
  Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> analytics_;
  Platform::Handle<ServerConnectionModule> serverStarter_;
  Platform::Handle<SceneLockManager> locks_;
  std::shared_ptr<Platform::Purchasing::IPurchasingService> store_;
  std::optional<RewardServices> rewardServices_;
  EventCurrency eventCurrency_;
  Callback failureNotice_;
  std::function<void(const TestPurchaseSheet&, std::function<void(bool)>)> testSheet_;
  std::function<Analytics::PurchaseContext()> context_;
  std::vector<std::shared_ptr<Corvanta::Core::Payments::IDynamicProductValues>> dynamicSources_;

  std::shared_ptr<Corvanta::Core::Payments::ICardPaymentStore> cardStore_;
  std::string cardApplicationId_;
  std::string cardStoreUrl_;
  std::function<std::string()> campaign_;
  std::shared_ptr<Corvanta::Core::Payments::PricesManager> prices_;
  std::function<bool()> priceGridGate_;
  Platform::Subscription authSubscription_;
  Platform::Subscription sceneSubscription_;
  bool reinitRunning_ = false;

  Configs configs_;
  std::unique_ptr<Corvanta::Core::Payments::IPaymentHandler> handler_;
  std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> productsContainer_ =
      std::make_shared<Corvanta::Core::Payments::DummyProductContainer>();
  std::map<uint64_t, Started> callbacks_;  // attempt id -> the outcome callbacks of that purchase
  uint64_t nextAttempt_ = 0;
  int64_t decisionTime_ = 0;
  int lockCount_ = 0;
  bool isSucessInAdmin_ = false;
  std::optional<TestPurchaseOutcome> testOutcome_;
};

}  // namespace Tillbrook::Game
