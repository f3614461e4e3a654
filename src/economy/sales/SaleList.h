#pragma once
// The sale list: every configured sale, grouped by category, the kinds that may run, the kinds whose
// first run starts at a number of completed levels, and the order of the offers tried before the
// market. Configured records are never changed: the sale managers work on copies.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/SaleRecords.h"
#include "data/SerializableDictionary.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

// The kind names code compares against.
struct OfferKind {
  static constexpr const char* MarketGift = "MarketGift";
  static constexpr const char* DiscountEvent = "DiscountEvent";
  static constexpr const char* FirstTimeOffer = "FirstTimeOffer";
  static constexpr const char* SecondTimeOffer = "SecondTimeOffer";
  static constexpr const char* FarmersPack = "FarmersPack";
  static constexpr const char* SlotsOffer = "SlotsOffer";
  static constexpr const char* DiceOffer = "DiceOffer";
  static constexpr const char* DynamicOffer = "DynamicOffer";
};

class SaleList : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(SaleList)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  int32_t Version = 1;
  std::vector<std::string> activeSaleKinds{"MarketGift", "FirstTimeOffer2Price", "FarmersPack",           "SlotsOffer",
                                           "DiceOffer",  "BasedOnFarmersPack",   "BasedOnFirstTimeOffer", "MiniOffer"};
  SerializableDictionary<std::string, int32_t> SalesTutorialLevels;
  std::vector<BaseSale> sales;
  std::vector<BaseSale> miniSales;
  std::vector<BaseSale> personalOffers;
  std::vector<BaseSale> personalPackOffers;
  std::vector<BaseSale> tournamentOffers;
  std::vector<BaseSale> dynamicOffers;
  std::vector<std::string> preMarketOfferOrder{
      "MiniOffer",    "FirstTimeOffer2Price", "BasedOnFarmersPack", "BasedOnFirstTimeOffer", "FarmersPack",
      "CascadeOffer", "SlotsOffer",           "DiceOffer",          "PiggyBankOffer"};
  int32_t offerThresholdCoinsStep = 0;
  bool IsFlashOffersSupported = false;

  template <class V>
  void Fields(V& v) {
    TB_F(Version);
    TB_F(activeSaleKinds);
    TB_F(SalesTutorialLevels);
    TB_F(sales);
    TB_F(miniSales);
    TB_F(personalOffers);
    TB_F(personalPackOffers);
    TB_F(tournamentOffers);
    TB_F(dynamicOffers);
    TB_F(preMarketOfferOrder);
    TB_F(offerThresholdCoinsStep);
    TB_F(IsFlashOffersSupported);
  }
  // The tournament and dynamic lists hold only their own kind of record.
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<SaleList>& c);

  // The list of the category (a new empty list for none or an unknown value; the flash category
  // shares the dynamic list).
  std::vector<BaseSale> GetSales(SaleCategories category) const;
  // The category's sales of active kinds whose dialog is available, in list order.
  std::vector<BaseSale> GetSupportedSaleList(SaleCategories category,
                                             const std::function<bool(const std::string&)>& dialogAvailable) const;
  bool IsKindActive(const std::string& kind) const;
  bool CheckTutorialStart(const std::string& kind, int32_t levelsCompleted) const;
  // Every list in one, built on the first call and kept.
  const std::vector<BaseSale>& GetAllSales();
  void AddRange(const std::vector<BaseSale>& sales, SaleCategories category);

 private:
  std::vector<BaseSale> combinedSaleList_;
  bool combined_ = false;
};

}  // namespace Tillbrook::Game
