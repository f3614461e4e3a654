/*
 * Applies the JSON macro to the profile's sub-records and defines the longer operations of
 * missions, payment history, learning progress and the offer wall. In the payment history,
 * completedTransactions is the source: the purchase counts and the USD total are derived from it
 * and not stored, so Prepare has to run after a load before the counts can be read. Shown and
 * updated sales first change showedSales, then pass through SetLastActiveSale, which fills the
 * category's slot. Changes to stored fields are announced with Notify, but MarkStoredClaimed
 * leaves that to its caller.
 */
#include "data/ProfileSubRecords.h"

#include <algorithm>

#include "platform/engine/Log.h"

#include "data/StoredJson.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(PiggyBankData)
TB_DATA_ITEM_JSON(BuffsData)
TB_DATA_ITEM_JSON(AdventureBoxUserData)
TB_DATA_ITEM_JSON(CardShirtsUserData)
TB_DATA_ITEM_JSON(ChestEventData)
TB_DATA_ITEM_JSON(DecorUserData)
TB_DATA_ITEM_JSON(FireworksUserData)
TB_DATA_ITEM_JSON(OfferWallData)
TB_DATA_ITEM_JSON(SquirrelMarketData)
TB_DATA_ITEM_JSON(EndlessLevelsUserData)
TB_DATA_ITEM_JSON(MasterLeagueUserData)
TB_DATA_ITEM_JSON(GameBoostersData)
TB_DATA_ITEM_JSON(PlayerStatusUserData)
TB_DATA_ITEM_JSON(CollectionUserData)
TB_DATA_ITEM_JSON(CascadeOfferData)
TB_DATA_ITEM_JSON(NoAdsData)
TB_DATA_ITEM_JSON(BigSaleData)
TB_DATA_ITEM_JSON(BalanceData)
TB_DATA_ITEM_JSON(PvpCompetitionData)
TB_DATA_ITEM_JSON(HardLevelsData)
TB_DATA_ITEM_JSON(MarketData)
TB_DATA_ITEM_JSON(BotsProfileManagerDataItem)
TB_DATA_ITEM_JSON(LearningProgressData)
TB_DATA_ITEM_JSON(AppVersion)
TB_DATA_ITEM_JSON(RewardedAdsData)
TB_DATA_ITEM_JSON(ProgressiveDailyData)
TB_DATA_ITEM_JSON(FreeHelpersData)
TB_DATA_ITEM_JSON(PaymentHistoryData)
TB_DATA_ITEM_JSON(UserSimpleMissionData)

bool UserSimpleMissionData::RemoveRewardsFromAvailableList(const std::vector<RewardData>& granted, MissionReward* removed) {
  for (auto it = availableRewards.begin(); it != availableRewards.end(); ++it) {
    // The lists are compared element by element, so the same rewards in another order do not
    // match.
    if (it->Rewards != granted) continue;
    // Copied before the erase, which destroys the entry; when nothing matches, the caller's object
    // stays untouched.
    if (removed) *removed = *it;
    availableRewards.erase(it);
    Notify();
    return true;
  }
  return false;
}

void UserSimpleMissionData::ClearEmptyRewardsFromAvailableList() {
  // The size before tells whether anything went, so an unchanged list causes no announcement.
  const auto before = availableRewards.size();
  std::erase_if(availableRewards, [](const MissionReward& r) { return r.Rewards.empty(); });
  if (availableRewards.size() != before) Notify();
}
TB_DATA_ITEM_JSON(UserTournamentData)
TB_DATA_ITEM_JSON(SlotsForGoldUserData)
TB_DATA_ITEM_JSON(SlotsUserData)
TB_DATA_ITEM_JSON(DicesUserData)
TB_DATA_ITEM_JSON(VegetablesUserData)
TB_DATA_ITEM_JSON(GemHuntUserData)
TB_DATA_ITEM_JSON(ViralData)
TB_DATA_ITEM_JSON(CosmeticUserData)
TB_DATA_ITEM_JSON(NotificationData)
TB_DATA_ITEM_JSON(UserLeagueData)

namespace {
// Transactions are raw JSON: a missing member, or one that is not a number (a price stored as
// text, for example), reads as 0 and adds nothing to a total.
float FloatMember(const Json& transaction, const char* name) {
  if (!transaction.is_object()) return 0;
  auto it = transaction.find(name);
  return it != transaction.end() && it->is_number() ? it->get<float>() : 0.0f;
}
}  // namespace

// Starts from empty counts, so a second call does not double them; the zeroed total is summed
// again when next asked for.
void PaymentHistoryData::Prepare() {
  transactionCount.clear();
  totalUsdPurchaseValue_ = 0;
  for (const auto& transaction : completedTransactions) MapTransaction(transaction);
}

void PaymentHistoryData::MapTransaction(const Json& transaction) {
  if (!transaction.is_object()) return;
  auto item = transaction.find("item");
  // A new id starts at 0 and becomes 1; a purchase without a text "item" stays in the history but
  // is not counted.
  if (item != transaction.end() && item->is_string()) ++transactionCount[item->get<std::string>()];
}

void PaymentHistoryData::CompleteTransaction(const Json& transaction, std::int32_t completedLevels) {
  completedTransactions.push_back(transaction);
  const float price = FloatMember(transaction, "floatedLocalPrice");
  // A maximum of 0 means not known yet, so the whole history is searched, the new purchase
  // included: earlier prices 2 and 5 with a new 3 give 5. Otherwise only the new price can raise
  // it.
  if (maxPurchaseValue != 0) {
    if (price > maxPurchaseValue) maxPurchaseValue = price;
  } else {
    for (const auto& t : completedTransactions)
      maxPurchaseValue = std::max(maxPurchaseValue, FloatMember(t, "floatedLocalPrice"));
  }
  // Without this reset the getter would return its cached sum, which lacks the new purchase.
  totalUsdPurchaseValue_ = 0;
  GetTotalPurchaseLocalValue();
  // The purchase is already appended, so a size of 1 means it is the first.
  if (completedTransactions.size() == 1) firstPurchaseOnCompletedLevel = completedLevels;
  MapTransaction(transaction);
  Notify();
}

float PaymentHistoryData::GetTotalPurchaseLocalValue() {
  if (totalUsdPurchaseValue_ > 0) return totalUsdPurchaseValue_;
  for (const auto& t : completedTransactions) totalUsdPurchaseValue_ += FloatMember(t, "floatedUsdPrice");
  return totalUsdPurchaseValue_;
}

// Unlike the USD total, the maximum is a stored field, so working it out here is announced.
float PaymentHistoryData::GetMaxPurchaseLocalValue() {
  if (maxPurchaseValue > 0) return maxPurchaseValue;
  for (const auto& t : completedTransactions) maxPurchaseValue = std::max(maxPurchaseValue, FloatMember(t, "floatedLocalPrice"));
  Notify();
  return maxPurchaseValue;
}

bool LearningProgressData::Has(Knowledge knowledge) const {
  return std::find(haveGotKnowledge.begin(), haveGotKnowledge.end(), knowledge) != haveGotKnowledge.end();
}

void LearningProgressData::KnowledgeWasGot(Knowledge knowledge) {
  if (Has(knowledge)) return;
  haveGotKnowledge.push_back(knowledge);
  Notify();
}

void LearningProgressData::LearningStepWasCompleted(std::int32_t step) {
  // Steps start at 1; zero, negative and repeated steps change and announce nothing.
  if (step <= 0 || std::find(haveCompletedSteps.begin(), haveCompletedSteps.end(), step) != haveCompletedSteps.end()) return;
  haveCompletedSteps.push_back(step);
  Notify();
}

void LearningProgressData::Drop(Knowledge knowledge) {
  const auto it = std::find(haveGotKnowledge.begin(), haveGotKnowledge.end(), knowledge);
  if (it == haveGotKnowledge.end()) return;
  // One erase is enough, as KnowledgeWasGot adds a value only when it is not held.
  haveGotKnowledge.erase(it);
  Notify();
}

// Takes out every shown record of this kind and carries on its highest count, ignoring the count
// the given sale brings. After two showings a normal one stores 3, a last-chance one stores 2.
void PaymentHistoryData::ShowedSale(BaseSale sale, SaleCategories category, bool lastChance) {
  std::int32_t shown = 0;
  for (auto it = showedSales.begin(); it != showedSales.end();) {
    if (it->kind == sale.kind) {
      shown = std::max(shown, it->showedSameSaleTimes);
      it = showedSales.erase(it);
    } else {
      ++it;
    }
  }
  sale.showedSameSaleTimes = shown + (lastChance ? 0 : 1);
  showedSales.push_back(sale);
  SetLastActiveSale(sale, category);
}

void PaymentHistoryData::SetLastActiveSale(const BaseSale& sale, SaleCategories category) {
  if (sale.kind.empty()) {
    Platform::Log::Warning("PaymentHistory", "There is no \"kind\" for sale " + std::to_string(sale.EntityID));
    return;
  }
  // A sale of the wrong type empties the slot instead of leaving the former sale in it.
  const auto only = [&](SaleRecordType type) { return sale.saleType == type ? std::optional<BaseSale>(sale) : std::nullopt; };
  switch (category) {
    case SaleCategories::MainSale: lastActiveSale = sale; break;
    case SaleCategories::PersonalOffer: lastActivePersonalOffer = sale; break;
    case SaleCategories::PersonalPackOffer: lastActivePersonalPackOffer = sale; break;
    case SaleCategories::TournamentOffer: lastActiveTournamentOffer = only(SaleRecordType::Tournament); break;
    case SaleCategories::DynamicOffer: lastActiveDynamicOffer = only(SaleRecordType::Dynamic); break;
    // Flash offers are stored with the Dynamic type too; the category alone separates them from
    // dynamic offers.
    case SaleCategories::FlashOffer: lastActiveFlashOffer = only(SaleRecordType::Dynamic); break;
    case SaleCategories::MiniOffer: lastActiveMiniSale = sale; break;
    case SaleCategories::None: break;
  }
  Notify();
}

void PaymentHistoryData::UpdateSale(const BaseSale& sale, SaleCategories category) {
  // Both kind and EntityID must match, so a later run of the same kind does not overwrite another
  // run's record.
  for (BaseSale& shown : showedSales)
    if (shown.kind == sale.kind && shown.EntityID == sale.EntityID) {
      const std::int32_t count = shown.showedSameSaleTimes;
      shown = sale;
      shown.showedSameSaleTimes = count;
    }
  SetLastActiveSale(sale, category);
}

void PaymentHistoryData::SetSalePendingRewards(const BaseSale& sale) {
  salePendingRewards = sale;
  Notify();
}

void PaymentHistoryData::RemoveSalePendingReward() {
  // The optional still holds a value afterwards, so having one does not prove that rewards are
  // waiting.
  salePendingRewards = BaseSale::Dummy();
  Notify();
}

void PaymentHistoryData::BoughtSale(const BaseSale& sale) {
  // Only the running dynamic offer is marked; the sale joins boughtSales in either case, where
  // HasActiveOffer looks it up by EntityID.
  if (sale.saleType == SaleRecordType::Dynamic && currentDynamicOffer && currentDynamicOffer->sale.EntityID == sale.EntityID)
    currentDynamicOffer->wasBought = true;
  boughtSales.push_back(sale);
  Notify();
}

std::vector<std::optional<BaseSale>> PaymentHistoryData::GetLastActiveSales() const {
  // The mini sale's slot is not in this list, so HasActiveOffer does not consider it.
  return {lastActiveSale,         lastActivePersonalOffer, lastActivePersonalPackOffer, lastActiveTournamentOffer,
          lastActiveDynamicOffer, lastActiveFlashOffer};
}

bool PaymentHistoryData::HasActiveOffer(const std::vector<std::string>& kindsToIgnore,
                                        const std::function<bool(const BaseSale&)>& isExpired) const {
  for (const auto& slot : GetLastActiveSales()) {
    if (!slot) continue;
    const BaseSale& sale = *slot;
    const bool bought =
        std::any_of(boughtSales.begin(), boughtSales.end(), [&](const BaseSale& b) { return b.EntityID == sale.EntityID; });
    const bool ignored = std::find(kindsToIgnore.begin(), kindsToIgnore.end(), sale.kind) != kindsToIgnore.end();
    // The expiry check comes last and runs only for sales that pass the other tests; with an empty
    // function no sale counts as expired.
    if (!bought && !sale.IsDummy() && !ignored && sale.WasStarted() && !sale.stopped && !(isExpired && isExpired(sale)))
      return true;
  }
  return false;
}

void PaymentHistoryData::Clear() {
  completedTransactions.clear();
  // The counts and the USD total are derived from the purchases, so they go with them.
  transactionCount.clear();
  totalUsdPurchaseValue_ = 0;
  boughtSales.clear();
  showedSales.clear();
  lastActiveSale.reset();
  lastActivePersonalOffer.reset();
  lastActiveTournamentOffer.reset();
  lastPayerSegment = PayerSegments::NoOnePurchase;
  Notify();
}

bool OfferWallData::WasClaimed(const std::string& id) const {
  // The last claimed id is tested separately because it joins the list only at the next claim.
  return id == LastTransactionId ||
         std::find(ClaimedTransactionIds.begin(), ClaimedTransactionIds.end(), id) != ClaimedTransactionIds.end();
}

void OfferWallData::MarkStoredClaimed() {
  // Must come before LastTransactionId is overwritten below, or the previous id would be
  // forgotten.
  if (!LastTransactionId.empty()) ClaimedTransactionIds.push_back(LastTransactionId);
  // Drops the oldest ids from the front: with 65 entries one goes and the newest 64 stay.
  if (ClaimedTransactionIds.size() > kClaimedIdsKept)
    ClaimedTransactionIds.erase(ClaimedTransactionIds.begin(),
                                ClaimedTransactionIds.end() - static_cast<std::ptrdiff_t>(kClaimedIdsKept));
  LastTransactionId = StoredTransactionId;
  StoredTransactionId.clear();
}

}  // namespace Tillbrook::Game
