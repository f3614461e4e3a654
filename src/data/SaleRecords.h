#pragma once
// A sale as the purchase history keeps it: the offer's id, kind, state and products, and which kind
// of sale record it is (the tournament and dynamic-offer slots keep only their own kind). What a sale
// does (its timing, windows and dialogs) is the sale framework's; these are only its stored form.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataItem.h"

namespace Tillbrook::Game {

enum class SaleRecordType : std::int32_t { Base = 0, Dummy = 1, Tournament = 2, Dynamic = 3 };

enum class SaleCategories : std::int32_t {
  None = 0,
  MainSale = 1,
  PersonalOffer = 2,
  PersonalPackOffer = 3,
  TournamentOffer = 4,
  DynamicOffer = 5,
  FlashOffer = 6,
  MiniOffer = 7
};

struct BaseSale {
  SaleRecordType saleType = SaleRecordType::Base;
  std::int64_t EntityID = 0;
  std::string kind;
  bool flashOffer = false;
  bool stopped = false;
  std::int64_t startedTime = 0;
  std::vector<std::string> ProductIds;
  std::int32_t showedSameSaleTimes = 0;

  bool WasStarted() const { return startedTime > 0; }
  bool IsDummy() const { return saleType == SaleRecordType::Dummy; }
  // The sale that stands for no offer.
  static BaseSale Dummy() {
    BaseSale s;
    s.saleType = SaleRecordType::Dummy;
    return s;
  }

  template <class V>
  void Fields(V& v) {
    TB_F(saleType);
    TB_F(EntityID);
    TB_F(kind);
    TB_F(flashOffer);
    TB_F(stopped);
    TB_F(startedTime);
    TB_F(ProductIds);
    TB_F(showedSameSaleTimes);
  }
};

// The state of a running dynamic or flash offer.
struct DynamicSalesData {
  BaseSale sale;
  std::string dynamicSaleKind;
  float offerPrice = 0;
  bool wasBought = false;
  std::int32_t bonusMultiplierIndex = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(sale);
    TB_F(dynamicSaleKind);
    TB_F(offerPrice);
    TB_F(wasBought);
    TB_F(bonusMultiplierIndex);
  }
};

}  // namespace Tillbrook::Game
