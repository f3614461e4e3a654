#pragma once
// The personal offer, the personal pack and the mini offer: three categories that pick their current
// sale by rules of their own instead of the common walk.
//
// - The personal offer keeps its stored run while it is active (a farmer's pack an earlier version
//   left in this slot never stays), else the first sale of its list the common pick lets through.
// - The personal pack keeps its stored run while it is active; after a run no new pack comes before
//   the run's start plus its time-out; a new pack is the first available one, unless it is for
//   non-payers only and the player paid, or its kind was shown as often as it may repeat. While
//   another offer runs (a market gift aside) it offers nothing. A purchase of any pack raises the
//   coin threshold of the offers for lack of coins by a step; a pack that ran out unbought lowers it
//   by a step, never below 0.
// - The mini offer is for players who paid little: nothing bought yet, or less than 20 dollars in
//   all, or a mini offer bought before. Its stored run goes on while active; after it, its cool-down
//   holds every mini sale back. Its first run waits for the player's progress (the kind's lesson
//   level of the sale list, else the level its sale names), so a new player's first rounds stay
//   free of it.
//
// None of them counts a refresh as a show: a run is counted once, when its dialog first shows (the
// framework's start of a run).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/sales/SaleManagers.h"

namespace Tillbrook::Game {

class PersonalOfferManager : public BaseSaleManager {
 public:
  PersonalOfferManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers)
      : BaseSaleManager(SaleCategories::PersonalOffer, std::move(rules), triggers) {}

 protected:
  BaseSale GetAvailableSale() override;
  void TryRestoreDataFromOldVersions() override { StopSaleWithInvalidStoreId(); }
};

class PersonalPackOfferManager : public BaseSaleManager {
 public:
  using OthersActive = std::function<bool(const BaseSaleManager* exception, const std::vector<std::string>& kinds)>;
  PersonalPackOfferManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers, OthersActive othersActive)
      : BaseSaleManager(SaleCategories::PersonalPackOffer, std::move(rules), triggers), othersActive_(std::move(othersActive)) {}

  void Init(std::shared_ptr<SaleList> saleList) override;
  void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) override;
  int32_t CoinStep() const { return coinStep_; }

 protected:
  BaseSale GetAvailableSale() override;
  bool ValidateCurrentSale() override;
  void TryRestoreDataFromOldVersions() override { StopSaleWithInvalidStoreId(); }
  void OnStopCurrentSale() override;

 private:
  // A pack run that ran out unbought: one step off the coin threshold.
  void LowerThreshold();
  OthersActive othersActive_;
  int32_t coinStep_ = 0;
  std::vector<std::string> validateSaleExceptions_{OfferKind::MarketGift};
};

class MiniOfferManager : public BaseSaleManager {
 public:
  static constexpr float kMaxPaidUsd = 20.0f;
  static constexpr const char* kKind = "MiniOffer";
  // The catalogue product whose price the mini offer's dialog shows crossed out, and its discount.
  static constexpr const char* kReferenceProduct = "c3.49-1";
  static constexpr int32_t kShownDiscount = -70;

  MiniOfferManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers)
      : BaseSaleManager(SaleCategories::MiniOffer, std::move(rules), triggers) {}
  bool IsAvailableForPlayer() const;

 protected:
  BaseSale GetAvailableSale() override;
  void TryRestoreDataFromOldVersions() override { StopSaleWithInvalidStoreId(); }
  void OnStopCurrentSale() override;
};

}  // namespace Tillbrook::Game
