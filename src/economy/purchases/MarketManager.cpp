/*
 * Takes a purchase from the tap to its recorded grant. BuyProduct locks the scene and wraps the
 * caller's callbacks, StartTransaction files them under a new attempt id and passes the
 * transaction to the handler, and the handler's events come back to OnPaymentSuccess or
 * OnPaymentFail, which take the callbacks out again. InitializeStore must run before purchases and
 * before InitProductLimits, since it loads the configuration both rely on. A later store start
 * replaces the handler, the configuration and the product container, so a raw pointer from
 * handler() does not outlive it.
 */
#include "economy/purchases/MarketManager.h"

#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "core/GameConfig.h"
#include "core/SceneLockManager.h"
#include "core/ServerConnectionModule.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/purchases/BaseMobilePaymentHandler.h"
#include "economy/purchases/TestPaymentHandlers.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "game/boosters/GameBoostersManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "server/BackendServer.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kMarketManagerArea = "Market";
// 64-bit, so that products with it are too: 30 days are 2,592,000,000 ms, more than an int32_t
// holds.
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
using namespace Corvanta::Core::Payments;
}  // namespace

// The setters keep handles instead of raw pointers, and null clears them. Users call get() at each
// use and must be ready for null.
void MarketManager::SetAccountant(AccountantManager* accountant) {
  accountant_ = accountant ? Platform::SceneObject::HandleOf(accountant) : Platform::Handle<AccountantManager>();
}
void MarketManager::SetAnalytics(Corvanta::Analytics::BaseAnalyticsManager* analytics) {
  analytics_ =
      analytics ? Platform::SceneObject::HandleOf(analytics) : Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>();
}
void MarketManager::SetServerStarter(ServerConnectionModule* starter) {
  serverStarter_ = starter ? Platform::SceneObject::HandleOf(starter) : Platform::Handle<ServerConnectionModule>();
}
void MarketManager::SetSceneLock(SceneLockManager* locks) {
  locks_ = locks ? Platform::SceneObject::HandleOf(locks) : Platform::Handle<SceneLockManager>();
}

// Without a reader every preference reads as empty, which callers treat as "not set".
std::string MarketManager::ReadPreference(const std::string& key) const {
  return readPreference_ ? readPreference_(key) : std::string();
}

Platform::Routine MarketManager::Init() {
  if (prices_) {
    prices_->Init();
    if (priceGridGate_ && priceGridGate_()) {
      // A grid stored now applies to the store this start prepares.
      co_await prices_->Activate();
    } else if (BackendServer* server = serverStarter_.get() ? serverStarter_.get()->backendServer() : nullptr) {
      // Reached only when the gate is closed or missing at start. The grid request then waits for
      // the server's authentication event, and OnReiniTrigger tests the gate again, as it may have
      // opened by then.
      authSubscription_ = server->AuthEvent.Subscribe([this] { StartRoutine(OnReiniTrigger(), "MarketReinit"); });
    }
  }
  // The order matters: InitProductLimits reads configs_.market, which InitializeStore fills.
  InitializeStore();
  InitProductLimits();
  if (Platform::Engine::HasCurrent())
    sceneSubscription_ =
        Platform::Engine::Current().Scenes().activeSceneChanged.Subscribe([this](Platform::Scene*, Platform::Scene* next) {
          if (next) OnActiveSceneChanged(next->name());
        });
  // The module counts as initialized while the handler's own Init may still be running as a
  // separate routine. CanSell therefore asks the handler too.
  SetIsInitialized(true);
}

Platform::Routine MarketManager::OnReiniTrigger() {
  // Activate suspends this routine, and the event can fire again meanwhile. The flag keeps a
  // second request from starting beside the first.
  if (reinitRunning_ || !prices_ || !priceGridGate_ || !priceGridGate_()) co_return;
  // A grid that is already stored is kept: no new request, no store restart.
  if (!ReadPreference(Corvanta::Core::Payments::PricesManager::ACTION_ID).empty()) co_return;
  reinitRunning_ = true;
  co_await prices_->Activate();
  reinitRunning_ = false;
  // A grid taken now changes the store products: the store starts again with them.
  if (!ReadPreference(Corvanta::Core::Payments::PricesManager::ACTION_ID).empty()) InitializeStore();
}

void MarketManager::OnActiveSceneChanged(const std::string& scene) {
  if (prices_ && Constants::Scenes::IsMapScene(scene)) StartRoutine(prices_->TrackActivity(), "IncymoActivity");
}

// Looks in the loaded configuration first and then in a fresh one from the source, because
// configs_ is still empty before the first store start.
bool MarketManager::IsPriceGrid(const std::string& grid) const {
  if (configs_.productIds && configs_.productIds->Variants.Find(grid)) return true;
  if (!configSource_) return false;
  const Configs configs = configSource_();
  return configs.productIds && configs.productIds->Variants.Find(grid);
}

// Runs in dependency order: the ids are prepared for the cohort first, and the products then take
// their store ids from them. A player without a stored cohort gets "default".
void MarketManager::PrepareCatalogue() {
  std::string cohort = ReadPreference(kCohortKey);
  if (cohort.empty()) cohort = "default";
  if (configs_.productIds) configs_.productIds->Prepare(cohort);
  if (configs_.products && configs_.productIds) configs_.products->PrepareStoreProductIds(*configs_.productIds);
  if (configs_.products && configs_.productRewards) configs_.products->PrepareRewards(*configs_.productRewards);
}

// Builds the store side from nothing, at start and again when a price grid arrives. The old
// handler is destroyed before the configuration it was built on is replaced.
void MarketManager::InitializeStore() {
  if (handler_) {
    handler_->Destroy();
    handler_.reset();
  }
  configs_ = configSource_ ? configSource_() : Configs{};
  // A missing part becomes an empty one, so a null never reaches the product container or the
  // handler. The catalogue is then simply empty and GetProduct finds nothing.
  if (!configs_.products) configs_.products = std::make_shared<ProductsConfig>();
  if (!configs_.productIds) configs_.productIds = std::make_shared<ProductIdsConfig>();
  if (!configs_.productRewards) configs_.productRewards = std::make_shared<ProductRewardsConfig>();
  if (!configs_.market) configs_.market = std::make_shared<MarketConfig>();
  PrepareCatalogue();
  productsContainer_ = std::make_shared<ProductsContainer>(configs_.products, configs_.productIds, dynamicSources_);

  const auto& build = Corvanta::Core::Build::GameConfig::buildConfig();
  if (build.realPayments) {
    BackendServer* server = serverStarter_.get() ? serverStarter_.get()->backendServer() : nullptr;
    if (store_) {
      auto handler =
          std::make_unique<BaseMobilePaymentHandler>(productsContainer_, server, analytics_.get(), configs_.market, *store_);
      // The lock manager is looked up at each call, since it may be gone by the time the handler
      // has a message to show.
      handler->SetLockText([this](const std::string& message, const std::string& warning) {
        if (SceneLockManager* locks = locks_.get()) locks->SetTextToLocker(message, warning);
      });
      if (cardStore_) handler->SetCardStore(cardStore_, cardApplicationId_, cardStoreUrl_);
      handler->SetConversionCampaign(campaign_);
      handler_ = std::move(handler);
    } else {
      // handler_ stays null here. CanSell then answers false, and StartTransaction fails each
      // purchase with StoreNotInitialized.
      Platform::Log::Error(kMarketManagerArea, "Real payments are on but the build has no store; nothing can be bought");
    }
  } else {
    auto test = std::make_unique<LMDummyPaymentHandler>(
        [this] {
          // Asked through a callback, not fixed at construction, so a change of the switch takes
          // effect without a store restart. An explicit outcome wins over the switch.
          if (testOutcome_) return *testOutcome_;
          return isSucessInAdmin_ ? TestPurchaseOutcome::Confirm : TestPurchaseOutcome::Refuse;
        },
        productsContainer_, configs_.defaultPrices);
    if (testSheet_)
      test->SetConfirmation(
          [this](const Transaction& t, std::function<void(bool)> answer) { AskOnTheTestSheet(t, std::move(answer)); });
    handler_ = std::move(test);
  }
  if (!handler_) return;
  // Lets the handler ask whether a purchase is already granted, by the same key that
  // OnPaymentSuccess records.
  handler_->SetGrantRecord([this](const Transaction& t) { return IsGranted(t); });
  handler_->ProductsUpdatedEvent.Add([this] { OnUpdated.Invoke(); });
  handler_->SuccessEvent.Add(this, &MarketManager::OnPaymentSuccess);
  handler_->FailEvent.Add(this, &MarketManager::OnPaymentFail);
  // Started last, so that whatever Init raises already finds its listeners.
  StartRoutine(handler_->Init(), "PaymentHandlerInit");
}

// Brings the saved purchase counts in line with the configuration: ids no longer configured are
// dropped, and a count above its limit is cut down to it. With a saved 5 and a configured 3, 3
// remain. Does nothing without a profile or market data.
void MarketManager::InitProductLimits() {
  auto profile = profileSource_ ? profileSource_() : nullptr;
  if (!profile || !profile->MarketData || !configs_.market) return;
  auto& saved = profile->MarketData->ProductLimits;
  const auto& configured = configs_.market->ProductLimits;
  if (saved.Count() == 0 || saved.Count() != configured.Count())
    for (const auto& [id, limit] : configured)
      if (!saved.ContainsKey(id)) saved.Set(id, limit);
  for (const auto& id : saved.Keys()) {
    const int32_t* limit = configured.Find(id);
    if (!limit) {
      saved.Remove(id);
    } else if (saved.At(id) > *limit) {
      saved.Set(id, *limit);
    } else if (*limit <= 0) {
      saved.Remove(id);
    }
  }
  const int32_t days = configs_.market->ProductLimitDuration;
  if (days > 0) {
    const int64_t now = TimeManager::Now();
    auto& reset = profile->MarketData->ResetLimitsDate;
    // Zero means no refill date was set yet. The first run only starts the period and leaves the
    // counts alone.
    if (reset == 0) {
      reset = now + days * kDayMs;
    } else if (now >= reset) {
      // The next period counts from now, not from the missed date: with a duration of 7 days, a
      // player who returns 20 days late gets one refill and the next date 7 days ahead.
      reset = now + days * kDayMs;
      for (const auto& [id, limit] : configured) saved.Set(id, limit);
    }
  }
  profile->MarketData->Notify();
}

// Null for an unknown id and also for a product that is not a CustomProduct. The container starts
// as a dummy, so the call works before the first store start.
std::shared_ptr<CustomProduct> MarketManager::GetProduct(const std::string& id) const {
  return std::dynamic_pointer_cast<CustomProduct>(productsContainer_->GetProduct(id));
}

// The catalogue alone is not enough: the product needs a store id, and the container must also
// have a store product under that id.
bool MarketManager::CanSell(const std::string& productId) const {
  if (!handler_ || !handler_->IsInitialized() || !handler_->IsAvailable()) return false;
  auto product = GetProduct(productId);
  return product && !product->store_id().empty() && productsContainer_->HasStoreProduct(product->store_id());
}

std::vector<MarketManager::Transaction> MarketManager::GetLastSuspendedCompletedTransactions() const {
  return handler_ ? handler_->GetLastSuspendedCompletedTransactions() : std::vector<Transaction>{};
}

void MarketManager::SolveSuspendedPurchase(const std::string& id) {
  if (handler_) handler_->SolveSuspendedPurchase(id);
}

bool MarketManager::IsFlashOffer(const CustomProduct*) const { return false; }

// The cast of a null handler gives null, so without a handler the answer is false.
bool MarketManager::SellsForTest() const { return dynamic_cast<const LMDummyPaymentHandler*>(handler_.get()) != nullptr; }

void MarketManager::AskOnTheTestSheet(const Transaction& t, std::function<void(bool)> answer) {
  auto product = GetProduct(t.productGameId);
  // With no product or no sheet there is nothing to ask, and the purchase goes on as if the player
  // had chosen Buy.
  if (!product || !testSheet_) {
    answer(true);
    return;
  }
  TestPurchaseSheet sheet{product->inGameId, product->ShownTitle(), product->GetPriceAndCurrency()};
  // The purchase's lock holds every touch; the store's sheet is the store's own page over the game
  // and must take the player's answer. The lock comes back for the rest of the purchase.
  SceneLockManager* locks = locks_.get();
  // Remembered for the answer: a scene that was not locked before the sheet is not locked after
  // it.
  const bool locked = locks && locks->IsLockedTouch();
  if (locked) SetLockSceneState(false);
  testSheet_(sheet, [this, locked, answer = std::move(answer)](bool buy) {
    if (locked && buy) SetLockSceneState(true);
    answer(buy);
  });
}

void MarketManager::SetLockSceneState(bool locked) {
  SceneLockManager* locks = locks_.get();
  if (!locks) return;
  if (locked)
    locks->LockScene();
  else
    locks->UnlockScene();
}

// Gives the purchase its identity. The caller's transaction is copied, and the copy carries the
// attempt id that the handler's events bring back.
void MarketManager::StartTransaction(const Transaction& transaction, Callback success, Callback fail, int64_t decisionTime) {
  decisionTime_ = decisionTime;
  Transaction t = transaction;
  // Ids start at 1, which leaves 0 for a purchase that was not started here.
  t.attemptId = ++nextAttempt_;
  // Filed before the handler is called, so that an outcome reported from within the call already
  // finds its callbacks.
  callbacks_[t.attemptId] = Started{std::move(success), std::move(fail), false};
  if (!handler_) {
    // Goes the same road as a failure from the handler, so the caller's fail callback runs before
    // this method returns.
    TransactionStatusHandler::HandleFail(t, MarketErrorTypes::StoreNotInitialized);
    OnPaymentFail(t);
    return;
  }
  handler_->StartTransaction(t);
}

// True means that the purchase was started, not that it succeeded. The outcome comes through the
// callbacks, possibly before the return.
bool MarketManager::BuyProduct(const std::string& productId, Callback success, Callback fail, int64_t decisionTime) {
  auto product = GetProduct(productId);
  if (!product || product->store_id().empty()) {
    Platform::Log::Error(kMarketManagerArea, "No product '" + productId + "' to buy");
    return false;
  }
  Transaction t = product->CreateTransaction();
  BackendServer* server = serverStarter_.get() ? serverStarter_.get()->backendServer() : nullptr;
  if (auto* analytics = analytics_.get())
    analytics->Send(
        Analytics::ConnectionTypeBeforeTransactionEvent(t.timestamp, server ? server->GetConnectionType() : "offline"));
  // Read before the purchase starts, so the failure event reports the balance the player had at
  // the tap.
  const int32_t coinsAtTap = profileSource_ && profileSource_() ? profileSource_()->Coins() : 0;
  // Counts overlapping purchases, so only the first locks and only the last to settle unlocks. For
  // two purchases the count goes 1, 2, 1, 0, with the lock set at the first 1 and released at 0.
  ++lockCount_;
  if (lockCount_ == 1) SetLockSceneState(true);
  auto unlock = [this] {
    if (lockCount_ > 0 && --lockCount_ == 0) SetLockSceneState(false);
  };
  StartTransaction(
      t,
      [unlock, success](const Transaction& done) {
        // Unlocks before the caller is told, so its callback can open a dialog or start another
        // purchase from a released state.
        unlock();
        if (success) success(done);
      },
      [this, unlock, fail, coinsAtTap](const Transaction& failed) {
        unlock();
        const std::string message = failed.error ? failed.error->errorBody : std::string();
        if (auto* analytics = analytics_.get())
          analytics->Send(Analytics::TransactionFailEvent(failed, message, coinsAtTap, false));
        if (fail) fail(failed);
        // Never a silent failure: the generic failure dialog.
        if (failureNotice_) failureNotice_(failed);
      },
      decisionTime);
  return true;
}

// Without a profile the answer is false, which means "not known to be granted". OnPaymentSuccess
// tests the profile first for that reason.
bool MarketManager::IsGranted(const Transaction& t) const {
  auto profile = profileSource_ ? profileSource_() : nullptr;
  return profile && profile->MarketData && profile->MarketData->IsGranted(GrantKey(t));
}

bool MarketManager::TakenByAnEvent(RewardTypes type) const { return eventCurrency_.takes && eventCurrency_.takes(type); }

// A check before anything is booked, so a purchase is never granted in part: with coins and a
// booster but no booster service, the coins are not paid either. A type that no branch knows also
// refuses the whole purchase.
bool MarketManager::CanGrant(const std::vector<RewardData>& rewards, const RewardServices& services) const {
  for (const auto& r : rewards) {
    bool bookable = false;
    // The event is asked first and its answer is final: if it takes the type but has no way to add
    // it, the reward does not fall back to the ledger.
    if (TakenByAnEvent(r.RewardType))
      bookable = static_cast<bool>(eventCurrency_.add);
    else if (r.RewardType == RewardTypes::coins || BaseRewardManager::IsRewardHelper(r.RewardType) ||
             r.RewardType == RewardTypes::AlbumPack)
      bookable = services.ledger.get() != nullptr;  // an album pack without its event is paid in coins
    else if (GameBoostersManager::IsRewardBooster(r.RewardType))
      bookable = services.boosters.get() != nullptr;
    if (!bookable) {
      Platform::Log::Error(kMarketManagerArea,
                           "Nothing can book a reward of type " + std::to_string(static_cast<int>(r.RewardType)));
      return false;
    }
  }
  return true;
}

// Every test that can refuse the grant comes before the first change. An early return writes no
// grant mark, so the handler's check through IsGranted still answers false for that purchase.
void MarketManager::OnPaymentSuccess(Transaction& t) {
  auto profile = profileSource_ ? profileSource_() : nullptr;
  if (!profile || !profile->MarketData || !profile->PaymentHistory) {
    Platform::Log::Error(kMarketManagerArea,
                         "Purchase " + t.transactionId + " cannot be granted without the player's profile; it stays open");
    return;
  }
  // The store may report one purchase more than once. A repeat ends here, before rewards, events
  // and analytics.
  if (IsGranted(t)) return;
  auto product = GetProduct(t.productGameId);
  if (!product || product->store_id().empty()) {
    // Finishing it would take the money and give nothing.
    Platform::Log::Error(kMarketManagerArea,
                         "Purchase " + t.transactionId + " names the unknown product '" + t.productGameId + "'; it stays open");
    return;
  }
  const auto rewards = product->Rewards();
  const std::string source = CreateFromStringByProduct(*product);
  const RewardServices services = rewardServices_ ? *rewardServices_ : RewardServices::Default();
  if (!CanGrant(rewards, services)) {
    Platform::Log::Error(kMarketManagerArea, "Purchase " + t.transactionId + " cannot be granted whole; it stays open");
    return;
  }
  Started started;
  // Taken out of the map before being called, so the callback runs at most once and may itself
  // start a purchase, which changes the map. For a purchase not started here, started stays empty.
  if (auto it = callbacks_.find(t.attemptId); t.attemptId != 0 && it != callbacks_.end()) {
    started = std::move(it->second);
    callbacks_.erase(it);
  }
  int32_t index = 0;
  {
    // One write of the profile for all of it, or none.
    DataItem::NotifyHold hold(*profile);
    PrePaymentSuccessCallback.Invoke(t);
    std::vector<RewardData> booked, eventCurrency;
    // Event currency is split off because the reward manager does not book it; the event's own add
    // does, below.
    for (const RewardData& r : rewards) (TakenByAnEvent(r.RewardType) ? eventCurrency : booked).push_back(r);
    if (!booked.empty()) {
      SimpleRewardManager granter(services, booked, source);
      granter.ApplyRewards(nullptr, source);
    }
    for (const RewardData& r : eventCurrency)
      if (r.Count > 0) eventCurrency_.add(r.RewardType, r.Count);
    auto& limits = profile->MarketData->ProductLimits;
    // Only a listed product with purchases left is lowered: 3 becomes 2, 0 stays 0, and an
    // unlisted product has no count to lower.
    if (int32_t* left = limits.Find(t.productGameId); left && *left > 0) --*left;
    // Each granted purchase moves the refill date. With a duration of 7 days, a refill due on day
    // 7 moves to day 12 when something is bought on day 5.
    if (configs_.market && configs_.market->ProductLimitDuration > 0)
      profile->MarketData->ResetLimitsDate = TimeManager::Now() + configs_.market->ProductLimitDuration * kDayMs;
    // The buyer's own callback comes before the general events, and both come before the history
    // entry, so listeners do not find this purchase in the history yet.
    if (started.success) started.success(t);
    OnPaymentSuccessCallback.Invoke(t);
    OnLatePaymentSuccessCallback.Invoke(t);
    profile->PaymentHistory->CompleteTransaction(t.ToJson(), profile->CompleteLevelsAmount());
    profile->MarketData->GrantedTransactions.push_back(GrantKey(t));
    profile->MarketData->Notify();
    // Read after the entry was added, so the number includes this purchase.
    index = static_cast<int32_t>(profile->PaymentHistory->completedTransactions.size());
  }
  // Tracking and analytics come after the hold is released, so they stay outside the profile
  // write.
  if (prices_) StartRoutine(prices_->TrackPurchase(t), "IncymoPurchase");
  if (auto* analytics = analytics_.get()) {
    const Analytics::PurchaseContext context = context_ ? context_() : Analytics::PurchaseContext{};
    // The coins are read after the rewards were applied, unlike the failure event, which carries
    // the balance at the tap.
    analytics->Send(
        Analytics::TransactionCompleteEvent(decisionTime_, t, profile->Coins(), index, IsFlashOffer(product.get()), context));
  }
}

void MarketManager::OnPaymentFail(Transaction& t) {
  // Raised for every failure, also for one that has no callbacks here.
  PrePaymentFailCallback.Invoke(t);
  auto it = callbacks_.find(t.attemptId);
  if (t.attemptId == 0 || it == callbacks_.end()) return;
  Started started = std::move(it->second);
  // Once the entry is gone, a later confirmation of the same attempt is still granted, but finds
  // no success callback to run.
  callbacks_.erase(it);
  if (started.fail) started.fail(t);
}

}  // namespace Tillbrook::Game
