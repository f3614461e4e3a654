/*
 * Holds the configured sales by category and answers which may run. Configured lists pass through
 * Check, which drops records of the wrong type, and AddRange applies the same filter to sales
 * added later. GetSupportedSaleList is the narrowed view of GetSales, cut down to active kinds
 * with a dialog. GetAllSales joins the six lists once and keeps the result.
 */
#include "economy/sales/SaleList.h"

#include <algorithm>
#include <optional>

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(SaleList)

void SaleList::Check(Corvanta::Core::ResourceManagement::ConfigCheck<SaleList>& c) {
  const auto keepOnly = [&](std::vector<BaseSale>& list, SaleRecordType type, const char* name) {
    const auto before = list.size();
    // remove_if moves the kept records forward in their old order and erase cuts the rest. The
    // size comparison below gives one report per list, however many records were dropped.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const BaseSale& s) { return s.saleType != type; }), list.end());
    if (list.size() != before) c.Report(name, "holds a record of another kind; such a record is dropped");
  };
  keepOnly(tournamentOffers, SaleRecordType::Tournament, "tournamentOffers");
  keepOnly(dynamicOffers, SaleRecordType::Dynamic, "dynamicOffers");
}

std::vector<BaseSale> SaleList::GetSales(SaleCategories category) const {
  switch (category) {
    case SaleCategories::MainSale: return sales;
    case SaleCategories::PersonalOffer: return personalOffers;
    case SaleCategories::PersonalPackOffer: return personalPackOffers;
    case SaleCategories::TournamentOffer: return tournamentOffers;
    case SaleCategories::DynamicOffer:
    case SaleCategories::FlashOffer: return dynamicOffers;
    case SaleCategories::MiniOffer: return miniSales;
    case SaleCategories::None: break;
  }
  return {};
}

std::vector<BaseSale> SaleList::GetSupportedSaleList(SaleCategories category,
                                                     const std::function<bool(const std::string&)>& dialogAvailable) const {
  std::vector<BaseSale> out;
  for (const BaseSale& sale : GetSales(category))
    if (IsKindActive(sale.kind) && (!dialogAvailable || dialogAvailable(sale.kind + "Dialog"))) out.push_back(sale);
  return out;
}

bool SaleList::IsKindActive(const std::string& kind) const {
  return std::find(activeSaleKinds.begin(), activeSaleKinds.end(), kind) != activeSaleKinds.end();
}

bool SaleList::CheckTutorialStart(const std::string& kind, int32_t levelsCompleted) const {
  // A kind with no entry gives false, not a start at level 0. The bound is inclusive: with an
  // entry of 5, 4 completed levels fail and 5 pass.
  return SalesTutorialLevels.ContainsKey(kind) && levelsCompleted >= SalesTutorialLevels.At(kind);
}

const std::vector<BaseSale>& SaleList::GetAllSales() {
  if (!combined_) {
    // A flag marks the list as built, since an empty result could not be told from one not yet
    // built. Sales must be added before the first call to appear here.
    combined_ = true;
    for (const auto* list : {&sales, &miniSales, &personalOffers, &personalPackOffers, &tournamentOffers, &dynamicOffers})
      combinedSaleList_.insert(combinedSaleList_.end(), list->begin(), list->end());
  }
  return combinedSaleList_;
}

void SaleList::AddRange(const std::vector<BaseSale>& added, SaleCategories category) {
  const auto append = [&](std::vector<BaseSale>& list, std::optional<SaleRecordType> only) {
    for (const BaseSale& s : added)
      if (!only || s.saleType == *only) list.push_back(s);
  };
  switch (category) {
    case SaleCategories::MainSale: append(sales, std::nullopt); break;
    case SaleCategories::PersonalOffer: append(personalOffers, std::nullopt); break;
    case SaleCategories::PersonalPackOffer: append(personalPackOffers, std::nullopt); break;
    case SaleCategories::TournamentOffer: append(tournamentOffers, SaleRecordType::Tournament); break;
    case SaleCategories::DynamicOffer: append(dynamicOffers, SaleRecordType::Dynamic); break;
    case SaleCategories::MiniOffer: append(miniSales, std::nullopt); break;
    // Flash has no list of its own to append to, so sales added under it are ignored.
    case SaleCategories::FlashOffer:
    case SaleCategories::None: break;
  }
}

}  // namespace Tillbrook::Game
