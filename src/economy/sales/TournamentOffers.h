#pragma once
// The tournament pack offer: a sale that belongs to one tournament type and is offered only while a
// tournament of that type runs and its screen is open. A run started on the tournament's screen
// goes on on any screen while that tournament is the last one running; it never lasts beyond the
// tournament's end, and the first refresh after the tournament stopped gives its last chance and
// ends it. Once any payment succeeds, or a last chance was given, no new tournament offer starts
// until the next tournament starts (it clears the flag). The category has no cool-down and no
// repeat limit.
#include <optional>
#include <string>

#include "economy/sales/SaleManagers.h"

namespace Tillbrook::Game {

// The rules of a tournament's sale record.
struct TournamentSale {
  // Whether the named tournament runs: a tournament manager of that event type exists, its event
  // runs and its model is active.
  static bool CheckTournament(const SaleFacts& facts, const std::string& eventType);
  // The common check and the tournament's.
  static bool CheckAvailable(const SaleRules& rules, const BaseSale& sale, Corvanta::Core::Utils::DateTime date);
  // Begins the run, which ends with the tournament at the latest; false (nothing changes) when its
  // tournament does not run.
  static bool Start(const SaleRules& rules, BaseSale& sale);
  // The common copy without the cool-down's start and the first specific launch.
  static BaseSale Clone(const SaleRules& rules, const BaseSale& sale);
};

class TournamentOfferManager : public BaseSaleManager {
 public:
  TournamentOfferManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers)
      : BaseSaleManager(SaleCategories::TournamentOffer, std::move(rules), triggers) {}

  void Init(std::shared_ptr<SaleList> saleList) override;
  void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) override;
  void LastChanceOfCurrentSaleWasGiven() override;
  // A candidate's run: none once a tournament sale was bought or its last chance given; else the
  // stored run of its kind while it goes on, or a fresh copy.
  std::optional<BaseSale> CheckMainSaleAvailable(const BaseSale& candidate) const;

 protected:
  BaseSale GetAvailableSale() override;
  void TryRestoreDataFromOldVersions() override { StopSaleWithInvalidStoreId(); }
  void OnStopCurrentSale() override;
  bool StartSale(BaseSale& sale) override { return TournamentSale::Start(*rules_, sale); }
  void OnRefresh() override;

 private:
  void MarkBought();
};

}  // namespace Tillbrook::Game
