#pragma once
// The offers built for the player rather than picked from a list. The dynamic offer aims at what the
// player has paid before (the median of the recent purchases, times 1.3; 4.99 for a player who never
// paid), picks the configured offer whose default price lies nearest, and sells its bonus variant:
// every offer of a chain that starts carries the next bonus step (1.0, 1.3, 1.5, 1.7), and after four
// the chain goes on with the other family of offers. A purchase restarts the chain on the bought
// offer's family and raises the coin threshold of the flash offer by one step.
//
// The flash offer is a short dynamic offer built at most once a run of the game, only while a round
// is played, for a player with few coins: it is offered before the market opens, for an hour.
// A non-payer's flash offers aim at 4.99 and 0.5 less each time, down to 1.99.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "economy/sales/SaleManagers.h"

namespace Tillbrook::Game {

enum class DynamicSaleKind : std::int32_t { BasedOnFarmersPack = 0, BasedOnFirstTimeOffer = 1 };

const char* DynamicSaleKindName(DynamicSaleKind kind);
std::optional<DynamicSaleKind> ParseDynamicSaleKind(const std::string& name);
inline DynamicSaleKind Opposite(DynamicSaleKind kind) {
  return kind == DynamicSaleKind::BasedOnFarmersPack ? DynamicSaleKind::BasedOnFirstTimeOffer
                                                     : DynamicSaleKind::BasedOnFarmersPack;
}

// The target price and the candidate choice, over the player's purchase history.
class DynamicSaleModel {
 public:
  static constexpr float kPriceRaise = 1.3f;
  static constexpr int32_t kMaxCollectedPrices = 11;

  explicit DynamicSaleModel(const SaleFacts& facts) : facts_(facts) {}
  // The next offer's price: 1.3 times the bought variant's price after a purchase of the current
  // dynamic offer, else 1.3 times the purchases' median.
  float GetOfferPrice() const;
  // 0 without purchases; the last price with fewer than three; else the median of the newest
  // prices (at most 11, the oldest purchase never taken).
  float CalculateOfferPrice() const;
  // The middle value, the upper of the two middle values for an even count.
  static float CalculateMedianValue(std::vector<float> values);
  static float GetBonusMultiplierByIndex(int32_t index);
  static int32_t GetMultipliersCount() { return 4; }
  // The id of a configured offer's bonus variant for the step.
  static std::string VariantId(const BaseSale& sale, int32_t bonusIndex);
  // The candidate whose default price lies nearest the price (the earlier on a tie); candidates
  // whose product is unknown or has no default price are skipped. None when no candidate is left.
  std::optional<BaseSale> ChooseSaleByPrice(const std::vector<BaseSale>& candidates, float price) const;

 private:
  const SaleFacts& facts_;
};

class DynamicOfferManager : public BaseSaleManager {
 public:
  // Whether another category than the first has an active sale of a kind not in the list.
  using OthersActive = std::function<bool(const BaseSaleManager*, const std::vector<std::string>&)>;

  DynamicOfferManager(SaleCategories category, std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers,
                      OthersActive othersActive);
  void Init(std::shared_ptr<SaleList> saleList) override;
  void RefreshSaleList() override;
  void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) override;
  bool IsPurchaseSupportedOfferType(const std::string& productId) const override;

  const DynamicSaleModel& model() const { return model_; }
  int32_t GetMultiplierIndex() const;
  virtual DynamicSaleKind GetDynamicSaleKind() const;

 protected:
  BaseSale GetAvailableSale() override;
  bool ValidateCurrentSale() override;
  void TryRestoreDataFromOldVersions() override { StopSaleWithInvalidStoreId(); }
  void OnStartCurrentSale() override;
  void OnStopCurrentSale() override { StopDynamicSaleHandler(current_); }

  // The hooks the flash offer replaces.
  virtual bool CheckIfOfferUnsuitableForThisTime(const std::optional<BaseSale>& lastActiveSale) const;
  virtual void ChangeChainDynamicOfferProperties(DynamicSaleKind offerKind);
  virtual void SaveOfferData(const DynamicSalesData& record);
  virtual bool IsAvailableForPayerSegment() const;
  virtual float GetPrice() const;

  // The dynamic manager's build, run with this manager's hooks.
  BaseSale BuildOffer();
  bool CheckIfOfferWithSameKindAlreadyIsActive(const BaseSale& sale) const;
  // A run that ended unbought: the coin threshold drops a step, and the chain may change family.
  void StopDynamicSaleHandler(const BaseSale& sale);
  // Stops a stored offer (its slot and its shown record keep it stopped).
  void StopStored(BaseSale sale);
  std::shared_ptr<PaymentHistoryData> History() const { return rules_->facts().History(); }

  DynamicSaleModel model_;
  OthersActive othersActive_;
  int32_t offerThresholdCoinsTrigger_ = 0;
  std::vector<std::string> validateSaleExceptions_{OfferKind::MarketGift, "MiniOffer"};
};

class FlashOfferManager : public DynamicOfferManager {
 public:
  static constexpr float MAX_USD_PRICE = 4.99f;
  static constexpr float MIN_USD_PRICE = 1.99f;
  static constexpr float DOWNGRADE_USD_PRICE_STEP = 0.5f;

  FlashOfferManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers, OthersActive othersActive);
  bool IsPurchaseSupportedOfferType(const std::string& productId) const override;
  DynamicSaleKind GetDynamicSaleKind() const override;
  // A new run of the game: a flash offer may be built again (tests; the game starts once).
  static void ForgetSession() { alreadyGeneratedOnceInSession_ = false; }
  static bool AlreadyGeneratedOnceInSession() { return alreadyGeneratedOnceInSession_; }

 protected:
  BaseSale GetAvailableSale() override;
  bool ValidateCurrentSale() override { return !current_.IsDummy(); }
  void OnStartCurrentSale() override;
  bool CheckIfOfferUnsuitableForThisTime(const std::optional<BaseSale>& lastActiveSale) const override;
  void ChangeChainDynamicOfferProperties(DynamicSaleKind) override {}
  void SaveOfferData(const DynamicSalesData& record) override;
  bool IsAvailableForPayerSegment() const override { return true; }
  float GetPrice() const override;

 private:
  bool InGameScene() const;
  static inline bool alreadyGeneratedOnceInSession_ = false;
};

}  // namespace Tillbrook::Game
