#pragma once
// The sale categories and the sale module. Each category manager keeps its own copies of its
// category's configured sales, picks its current sale at every refresh, starts a run when its
// dialog first shows, watches the run's end on the one-second tick, owes and gives the last
// chance, and keeps runs and purchases in the player's purchase history. The module owns the seven
// categories, the trigger manager through which features report situations that may call for an
// offer, the player's payer segment and the booster discount of the main sale.
//
// The counters follow the shows, not the screens: a run is counted as shown once, when it starts
// (its dialog shows for the first time); a refresh that finds the run still going records it as the
// category's last active sale without counting it again, so the repeat limits run out with the
// offers the player saw.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/SaleRecords.h"
#include "economy/sales/SaleList.h"
#include "economy/sales/SaleRules.h"
#include "platform/engine/Event.h"
#include "ui/components/MetaGameEventManager.h"

namespace Corvanta::Core::Payments {
class Transaction;
}

namespace Tillbrook::Game {

class CoinsManager;
class MarketGiftManager;

// One report of situations (and the completed levels when it was made).
struct SaleEntryPoint {
  std::vector<EntryPoints> entryPoint;
  int32_t level = 0;
};

std::string EntryPointName(EntryPoints point);
const char* SegmentName(PayerSegments segment);

class SaleTriggerManager {
 public:
  Platform::Event<const SaleEntryPoint&> OnActivatedTriggers;
  // Keeps the report as the last one (the earlier is forgotten) and raises it.
  void TriggeredEntryPoint(const SaleEntryPoint& triggers);
  const SaleEntryPoint& lastTriggers() const { return lastTriggers_; }
  std::vector<std::string> GetLastTriggers() const;

 private:
  SaleEntryPoint lastTriggers_;
};

class BaseSaleManager : public IMetaGameEventManager {
 public:
  Platform::Event<> OnLastChanceWasShowed;

  BaseSaleManager(SaleCategories category, std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers);
  ~BaseSaleManager() override = default;

  SaleCategories saleCategories() const { return category_; }
  const std::vector<BaseSale>& SupportedSales() const { return supportedSales_; }
  virtual void Init(std::shared_ptr<SaleList> saleList);
  // Rebuilds the copies when the configured list changed in size or version.
  virtual void RefreshSaleList();
  // The configured list as it stands after an update of the remote configuration (a new object, or
  // the same one overwritten): the copies are rebuilt when it changed.
  void FollowSaleList(std::shared_ptr<SaleList> list);
  // The catalogue was updated: a current run whose products are gone is stopped.
  void OnProductWereUpdated();
  void Refresh();
  void SetDefault() { current_ = BaseSale::Dummy(); }

  BaseSale& CurrentSale() { return current_; }
  const BaseSale& CurrentSale() const { return current_; }
  const SaleRules& rules() const { return *rules_; }
  std::string KindOfOffer() const { return current_.IsDummy() ? std::string() : current_.kind; }
  std::string GetOfferBundleName() const { return current_.IsDummy() ? std::string() : current_.kind + "MarketBundle"; }
  std::string GetBadgeName() const override { return current_.kind + "Badge"; }
  int64_t GetCurrentMetaGameEventTimer() override;
  bool IsCurrentMetaGameEventActive() const override { return IsActiveSale(current_, true); }
  bool IsAllowed() const { return IsActiveSale(current_, true); }
  bool IsAllowedInShortMarket() const { return IsActiveSale(current_, true); }

  bool IsActiveSale(const BaseSale& sale, bool checkIfStarted) const { return rules_->IsActiveSale(&sale, checkIfStarted); }
  bool IsExpiredSale(const BaseSale& sale) const { return rules_->IsExpiredSale(&sale); }
  std::vector<BaseSale> GetAvailableSales();
  // The run begins: it is recorded as shown (counted) and its end is watched.
  void StartCurrentSale();
  void StopCurrentSale();
  virtual void LastChanceOfCurrentSaleWasGiven();
  void MarkCurrentOfferAsFlash();
  // The current run's dialog was shown: kept in the history.
  void MarkCurrentSaleShown();
  // The current run, changed by its caller, is kept in the history.
  void SaveCurrentRun() { SaveCurrent(); }
  std::optional<BaseSale> GetSameCompletedSale(const BaseSale& sale) const;
  void TestSale(const BaseSale& sale);
  // A purchase confirmed by the market.
  virtual void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction);
  virtual bool IsPurchaseSupportedOfferType(const std::string& productId) const;
  // The one-second tick: a watched run whose end has come expires.
  void OnSecond();
  void ExpireSale();
  void Destroy();

 protected:
  // The category's pick; none in the base.
  virtual BaseSale GetAvailableSale() { return BaseSale::Dummy(); }
  virtual bool ValidateCurrentSale() { return true; }
  virtual void TryRestoreDataFromOldVersions() {}
  // A run of the current sale began, or it stopped.
  virtual void OnStartCurrentSale() {}
  virtual void OnStopCurrentSale() {}
  // Begins the run of the sale; false: the category's own rule refused, the run did not begin.
  virtual bool StartSale(BaseSale& sale);
  // The end of every refresh, after the pick.
  virtual void OnRefresh() {}
  // The common walk: the stored run while it is active and may go on, else the first candidate in
  // priority order that passes the pick.
  BaseSale WalkAvailableSales(const std::function<bool(const BaseSale& stored)>& storedRunMayGoOn = nullptr);
  std::optional<BaseSale> LastActiveSale() const;
  void StopSaleWithInvalidStoreId();
  // Writes the current run back into the history (the run's slot and its shown record).
  void SaveCurrent();
  void WaitCompletion();

  SaleCategories category_;
  std::shared_ptr<SaleRules> rules_;
  SaleTriggerManager* triggers_;
  std::shared_ptr<SaleList> saleList_;
  int32_t saleListVersion_ = 0;
  std::vector<BaseSale> supportedSales_;
  BaseSale current_ = BaseSale::Dummy();
  bool isInited_ = false;
  bool watching_ = false;
};

// The main sale picks by the common walk (the personal, pack and mini categories by their own rules,
// economy/sales/PersonalOffers.h).
class WalkingSaleManager : public BaseSaleManager {
 public:
  using BaseSaleManager::BaseSaleManager;

 protected:
  BaseSale GetAvailableSale() override { return WalkAvailableSales(); }
  void TryRestoreDataFromOldVersions() override { StopSaleWithInvalidStoreId(); }
};

// The main sale: the booster discount event and the market gift. Every refresh picks its stored run
// again while it is active, without counting it as shown again. Its manager is the one the market,
// the rounds' market steps and the level start receive.
class MainSaleManager : public WalkingSaleManager {
 public:
  MainSaleManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers)
      : WalkingSaleManager(SaleCategories::MainSale, std::move(rules), triggers) {}
};

// The booster discount of the main sale, applied to the helper prices of a round.
class DiscountsManager {
 public:
  void Refresh(const BaseSale* currentSale);
  void Apply(const BaseSale* currentSale, CoinsManager* coinsManager);
  void Drop(CoinsManager* coinsManager);
  BoosterDiscountType GetDiscountType() const { return discountData_.boostersDiscountType; }
  const DiscountData& discountData() const { return discountData_; }

 private:
  DiscountData discountData_;
  int32_t discountRoundFactor_ = 100;
};

class CommonSaleManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  CommonSaleManager();
  ~CommonSaleManager() override;

  // Wiring (the composition root, or a test).
  void SetFacts(SaleFacts facts);
  // Whether old map progress is still to be converted (then the map's offers wait).
  void SetConversionDue(std::function<bool()> due) { conversionDue_ = std::move(due); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  Platform::Routine Init() override;
  // The same steps without the module's frame (tests, and the reload of the player's progress).
  void InitNow();
  std::string ClassName() const override { return "CommonSaleManager"; }

  std::shared_ptr<SaleList> GetSaleList() const;
  SaleTriggerManager& saleTriggerManager() { return triggers_; }
  const SaleTriggerManager& saleTriggerManager() const { return triggers_; }
  DiscountsManager& discountsManager() { return discounts_; }
  const SaleRules& rules() const { return *rules_; }
  BaseSaleManager& mainSaleManager() { return *main_; }
  BaseSaleManager& flashOfferManager() { return *flash_; }
  // The gifts of the main sale's purchases; its dialog is set by the composition root (none: a drawn
  // gift waits in the record until a dialog can show it).
  MarketGiftManager& marketGift() { return *marketGift_; }
  using GiftDialog = std::function<void(const BaseSale&, const RewardData&, bool, std::function<void()>)>;
  void SetMarketGiftDialog(GiftDialog dialog);
  BaseSaleManager* Manager(SaleCategories category) const;
  // Main, personal, tournament, flash, dynamic, personal pack, mini.
  const std::vector<BaseSaleManager*>& GetActiveSaleManagers() const { return active_; }

  void Refresh();
  void UpdatePayerSegment();
  PayerSegments GetPayerSegment() const { return rules_->GetPayerSegment(); }
  void ApplyDiscounts(CoinsManager* coinsManager);
  bool HasActiveSale(const BaseSaleManager* exception, const std::vector<std::string>& saleExceptions) const;
  // A purchase confirmed by the market: every category records what is its own and refreshes.
  void OnPaymentSuccess(const Corvanta::Core::Payments::Transaction& transaction);
  // The one-second tick.
  void OnSecond();
  // Reports the situations to the presenters (with the completed levels).
  void Trigger(std::vector<EntryPoints> points);
  void Drop();
  // What the categories follow once started (the composition root, once they exist): the remote
  // configuration's updates (the sale list anew), the catalogue's updates (runs whose products are
  // gone stop). Skipped time is followed by a refresh of every category.
  void SetUpdateSources(Platform::Event<>* remoteConfigUpdated, Platform::Event<>* catalogueUpdated);
  // The remote configuration was updated: every category takes the sale list as it now stands.
  void OnRemoteConfigUpdated();
  void OnCatalogueUpdated();
  void OnDestroy() override;

 private:
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<bool()> conversionDue_;
  SaleFacts facts_;
  std::shared_ptr<SaleRules> rules_;
  SaleTriggerManager triggers_;
  DiscountsManager discounts_;
  std::unique_ptr<BaseSaleManager> main_, personal_, personalPack_, tournament_, dynamic_, flash_, mini_;
  std::vector<BaseSaleManager*> active_;
  void MakeMarketGift();
  std::unique_ptr<MarketGiftManager> marketGift_;
  GiftDialog giftDialog_;
  Platform::HandlerId second_ = 0;
  Platform::Subscription skipped_, remoteUpdated_, catalogueUpdated_;
  bool started_ = false;  // the categories were initialized
};

}  // namespace Tillbrook::Game
