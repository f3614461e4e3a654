/*
 * Builds personal offers from the player's payment history: a price is estimated, the supported
 * sale nearest to it is cloned, and a bonus is put on it. DynamicOfferManager drives the steps in
 * BuildOffer, and FlashOfferManager reuses them with its own price, kind, cooldown and record.
 * Both keep their state in the shared payment history, where a bonus counter, a base kind and a
 * coin threshold carry over from one offer to the next. Starting, expiry and purchase of an offer
 * move these values, so the order in which they are read and written matters.
 */
#include "economy/sales/DynamicOffers.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Constants.h"
#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;
constexpr const char* kArea = "Sales:";
// The bonus steps an offer chain goes through. GetMultipliersCount must not exceed the length of
// this array, since the index is clamped by that count.
constexpr float kMultipliers[] = {1.0f, 1.3f, 1.5f, 1.7f};

std::vector<float> UsdPrices(const PaymentHistoryData& history) {
  std::vector<float> out;
  for (const Json& stored : history.completedTransactions)
    out.push_back(Corvanta::Core::Payments::Transaction::FromJson(stored).floatedUsdPrice);
  return out;
}
}  // namespace

const char* DynamicSaleKindName(DynamicSaleKind kind) {
  return kind == DynamicSaleKind::BasedOnFarmersPack ? "BasedOnFarmersPack" : "BasedOnFirstTimeOffer";
}

// The inverse of DynamicSaleKindName. These names are stored in the history and matched against a
// sale's kind, so both functions must change together. An unknown or empty name gives none, and
// callers choose their own fallback.
std::optional<DynamicSaleKind> ParseDynamicSaleKind(const std::string& name) {
  if (name == "BasedOnFarmersPack") return DynamicSaleKind::BasedOnFarmersPack;
  if (name == "BasedOnFirstTimeOffer") return DynamicSaleKind::BasedOnFirstTimeOffer;
  return std::nullopt;
}

// ---- the model ----

float DynamicSaleModel::GetOfferPrice() const {
  // A bought current offer sets the next price directly; otherwise the price comes from past
  // payments. Both are multiplied by kPriceRaise, so the next offer is aimed relative to what the
  // player has paid.
  const auto history = facts_.History();
  if (history && history->currentDynamicOffer && history->currentDynamicOffer->wasBought)
    return history->currentDynamicOffer->offerPrice * kPriceRaise;
  return CalculateOfferPrice() * kPriceRaise;
}

float DynamicSaleModel::CalculateOfferPrice() const {
  const auto history = facts_.History();
  if (!history) return 0;
  const std::vector<float> prices = UsdPrices(*history);
  if (prices.empty()) return 0;
  // One or two payments are too few for a median, so the latest one counts.
  if (prices.size() < 3) return prices.back();
  std::vector<float> collected;
  // Walks back from the newest payment, so the cap drops older ones. The index is unsigned and
  // must not go below zero.
  for (size_t i = prices.size() - 1; i >= 1 && collected.size() < kMaxCollectedPrices; --i) collected.push_back(prices[i]);
  // The total is only logged; it has no part in the price.
  float total = 0;
  for (float p : prices) total += p;
  Platform::Log::Info(kArea, "Payments total:" + std::to_string(total));
  return CalculateMedianValue(std::move(collected));
}

// Takes its own copy because it sorts. {10, 2, 5} sorts to 2, 5, 10 and position 2 gives 5; {1, 2,
// 5, 10} has position 3 and also gives 5. The middle pair is not averaged, so the result is always
// one of the given values.
float DynamicSaleModel::CalculateMedianValue(std::vector<float> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // 1-based: the middle of an odd count, the upper middle of an even one.
  const size_t position = n % 2 == 1 ? (n + 1) / 2 : n / 2 + 1;
  const float median = values[position - 1];
  Platform::Log::Info(kArea, "Payments median " + std::to_string(median));
  return median;
}

float DynamicSaleModel::GetBonusMultiplierByIndex(int32_t index) {
  const int32_t count = GetMultipliersCount();
  // An index below the range gets the first multiplier, one above it the last.
  return kMultipliers[std::clamp(index, 0, count - 1)];
}

// Variants are numbered from 1 while the index counts from 0: product "pack" with index 2 is
// "pack-3". A sale without products gives an empty id, which the callers take as no product.
std::string DynamicSaleModel::VariantId(const BaseSale& sale, int32_t bonusIndex) {
  if (sale.ProductIds.empty()) return {};
  return sale.ProductIds.front() + "-" + std::to_string(bonusIndex + 1);
}

// Picks the candidate whose default USD price is nearest to the wanted one. For 5.00, a candidate
// at 3.99 is 1.01 away and one at 5.99 is 0.99 away, so the second wins. Each candidate is looked
// up by its own bonus index, not by the one the finished offer will carry.
std::optional<BaseSale> DynamicSaleModel::ChooseSaleByPrice(const std::vector<BaseSale>& candidates, float price) const {
  const BaseSale* best = nullptr;
  float bestDifference = 0;
  for (const BaseSale& candidate : candidates) {
    const std::string id = VariantId(candidate, candidate.discountData.BonusMultiplierIndex);
    const auto product = facts_.product && !id.empty() ? facts_.product(id) : std::nullopt;
    if (!product) {
      Platform::Log::Error(kArea, "Candidate product is null for offer with id " + std::to_string(candidate.Id));
      continue;
    }
    // Known to the catalogue but without a store id or a USD price: it cannot be compared, and is
    // passed over without a log line.
    if (product->storeId.empty() || !product->defaultUsdPrice) continue;
    const float difference = std::fabs(*product->defaultUsdPrice - price);
    // Strictly less, so the earlier candidate stays on an equal difference.
    if (!best || difference < bestDifference) {
      best = &candidate;
      bestDifference = difference;
    }
  }
  if (!best) {
    Platform::Log::Info(kArea, "No sale available");
    return std::nullopt;
  }
  // front() is valid here: a sale without products has an empty variant id, finds no product and
  // cannot become the best.
  Platform::Log::Info(kArea, "Payments choose result " + best->ProductIds.front());
  return *best;
}

// ---- the dynamic offer ----

DynamicOfferManager::DynamicOfferManager(SaleCategories category, std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers,
                                         OthersActive othersActive)
    : BaseSaleManager(category, std::move(rules), triggers), model_(rules_->facts()), othersActive_(std::move(othersActive)) {}

// Takes a snapshot: the supported dynamic sales are cloned, so building offers does not depend on
// the list's own objects. Calling it again replaces the snapshot. A null list leaves no
// candidates, yet the manager still counts as initialised.
void DynamicOfferManager::Init(std::shared_ptr<SaleList> saleList) {
  saleList_ = std::move(saleList);
  saleListVersion_ = saleList_ ? saleList_->Version : 0;
  supportedSales_.clear();
  if (saleList_) {
    // In list order: the candidate choice keeps the earlier one on a tie.
    for (const BaseSale& s : saleList_->GetSupportedSaleList(category_, rules_->facts().dialogAvailable))
      if (s.saleType == SaleRecordType::Dynamic) supportedSales_.push_back(rules_->Clone(s));
    offerThresholdCoinsTrigger_ = saleList_->offerThresholdCoinsStep;
  }
  isInited_ = true;
}

void DynamicOfferManager::RefreshSaleList() {
  if (!saleList_) return;
  const auto supported = saleList_->GetSupportedSaleList(category_, rules_->facts().dialogAvailable);
  // The number of supported sales is compared besides the version, because that set also depends
  // on which dialogs are available.
  if (supported.size() == supportedSales_.size() && saleList_->Version == saleListVersion_) return;
  const int32_t version = saleListVersion_;
  Init(saleList_);
  saleListVersion_ = version;
}

int32_t DynamicOfferManager::GetMultiplierIndex() const {
  const auto history = History();
  const int32_t counter = history ? history->lastDynamicOfferBonusCounter : 0;
  // The second modulo keeps a negative counter in range: with four multipliers, -1 % 4 is -1, and
  // (-1 + 4) % 4 is 3. A counter of 5 gives 1.
  return ((counter % DynamicSaleModel::GetMultipliersCount()) + DynamicSaleModel::GetMultipliersCount()) %
         DynamicSaleModel::GetMultipliersCount();
}

DynamicSaleKind DynamicOfferManager::GetDynamicSaleKind() const {
  const auto history = History();
  const int32_t c = history ? history->lastDynamicOfferBonusCounter : 0;
  // The kind changes after each full round of multipliers: with four of them, counters 0 to 3 use
  // the base kind, 4 to 7 the opposite one, and 8 the base kind again.
  const int32_t flip = c >= 1 ? (c / DynamicSaleModel::GetMultipliersCount()) % 2 : 0;
  const DynamicSaleKind base = ParseDynamicSaleKind(history ? history->baseDynamicOfferKind : std::string())
                                   .value_or(DynamicSaleKind::BasedOnFirstTimeOffer);
  return flip == 0 ? base : Opposite(base);
}

// The pause runs from the start of the last offer, not from its end, and is counted in whole
// seconds: a start at second 1000 with 30 minutes lasts until second 2800. Without a last offer
// there is no pause.
bool DynamicOfferManager::CheckIfOfferUnsuitableForThisTime(const std::optional<BaseSale>& last) const {
  if (!last) return false;
  const int64_t cooldownEnd = TimeTools::GetUnixMilliseconds(DateTime{last->startedTime}) / 1000 + last->timeOutInMinutes * 60;
  return rules_->facts().NowMs() / 1000 < cooldownEnd;
}

// Restarts the chain after a purchase: the counter goes back to the first multiplier and the
// bought kind becomes the base. The flag lets the next offer that expires unbought flip that kind,
// once.
void DynamicOfferManager::ChangeChainDynamicOfferProperties(DynamicSaleKind offerKind) {
  const auto history = History();
  if (!history) return;
  history->SetLastDynamicOfferBonusCounter(0);
  history->SetBaseDynamicOfferKind(DynamicSaleKindName(offerKind));
  history->SetChangeNextDynamicOfferKindWhenOfferDined(true);
}

void DynamicOfferManager::SaveOfferData(const DynamicSalesData& record) {
  if (const auto history = History()) history->SetCurrentDynamicOffer(record);
}

bool DynamicOfferManager::IsAvailableForPayerSegment() const { return rules_->facts().CompletedLevels() > 10; }

// A player without payments has nothing to estimate from and gets a fixed price to aim at.
float DynamicOfferManager::GetPrice() const {
  const auto history = History();
  return history && history->HasPayments() ? model_.GetOfferPrice() : 4.99f;
}

// True when a personal offer that is still running has a kind this sale lists in OfferKindsToHide,
// so the two are not offered side by side.
bool DynamicOfferManager::CheckIfOfferWithSameKindAlreadyIsActive(const BaseSale& sale) const {
  const auto history = History();
  if (!history) return false;
  for (const auto& offer : {history->lastActivePersonalPackOffer, history->lastActivePersonalOffer})
    if (offer && !offer->kind.empty() && rules_->IsActiveSale(&*offer, true) &&
        std::find(sale.OfferKindsToHide.begin(), sale.OfferKindsToHide.end(), offer->kind) != sale.OfferKindsToHide.end())
      return true;
  return false;
}

// Takes a copy, so the caller's sale keeps its old flags.
void DynamicOfferManager::StopStored(BaseSale sale) {
  sale.stopped = sale.wasShowed = sale.wasShowedForLastChance = true;
  if (const auto history = History()) history->UpdateSale(sale, category_);
  // When the stopped offer is also the one held as current, that copy must change too, or it would
  // still look unstopped.
  if (current_.EntityID == sale.EntityID && current_.kind == sale.kind) current_ = sale;
}

// Handles an offer that ran out unbought: the coin threshold drops by one step and the base kind
// may flip.
void DynamicOfferManager::StopDynamicSaleHandler(const BaseSale& sale) {
  // A bought offer stops before its end and changes nothing here.
  if (sale.IsDummy() || !IsExpiredSale(sale)) return;
  const auto history = History();
  if (!history) return;
  const int32_t stored = history->offerThresholdCoinsTrigger;
  // Never goes below zero: with a step of 20, a stored 50 becomes 30 and a stored 10 becomes 0.
  history->SetOfferThresholdCoinsTrigger(stored > offerThresholdCoinsTrigger_ ? stored - offerThresholdCoinsTrigger_ : 0);
  if (const auto kind = ParseDynamicSaleKind(sale.kind); history->changeNextDynamicOfferKindWhenOfferDined && kind)
    history->SetBaseDynamicOfferKind(DynamicSaleKindName(Opposite(*kind)));
  // Cleared even when nothing was flipped, so later expiries leave the base kind alone until the
  // next purchase sets the flag again.
  history->SetChangeNextDynamicOfferKindWhenOfferDined(false);
}

BaseSale DynamicOfferManager::GetAvailableSale() { return BuildOffer(); }

// Returns the stored offer while it runs, otherwise tries to make a new one. A new offer is
// written to the history only after the last check, so a refused attempt leaves no trace of it;
// closing an expired offer is kept either way.
BaseSale DynamicOfferManager::BuildOffer() {
  if (!IsAvailableForPayerSegment()) return BaseSale::Dummy();
  std::optional<BaseSale> last = LastActiveSale();
  // A last offer of another record type is treated as none, so it neither comes back nor starts a
  // pause.
  if (last && last->saleType != SaleRecordType::Dynamic) last.reset();
  if (last) {
    // Repeated calls get the same stored offer instead of a newly built one.
    if (IsActiveSale(*last, true) && !CheckIfOfferWithSameKindAlreadyIsActive(*last)) return *last;
    // Must come before the kind and price are read below, since closing the offer can flip the
    // base kind. The stopped flag keeps the expiry from being handled twice.
    if (IsExpiredSale(*last) && !last->stopped) {
      StopStored(*last);
      StopDynamicSaleHandler(*last);
    }
  }
  DynamicSalesData record;
  const DynamicSaleKind kind = GetDynamicSaleKind();
  record.dynamicSaleKind = DynamicSaleKindName(kind);
  std::vector<BaseSale> ofKind;
  for (const BaseSale& c : supportedSales_)
    if (c.kind == record.dynamicSaleKind) ofKind.push_back(c);
  const float price = GetPrice();
  // Checked after the expired offer has been closed, so the expiry is recorded even when the pause
  // still forbids a new one.
  if (CheckIfOfferUnsuitableForThisTime(last)) return BaseSale::Dummy();
  record.bonusMultiplierIndex = GetMultiplierIndex();
  const auto chosen = model_.ChooseSaleByPrice(ofKind, price);
  if (!chosen) return BaseSale::Dummy();
  BaseSale offer = rules_->Clone(*chosen);
  // No offer is made of a variant the catalogue does not sell.
  const std::string variant = DynamicSaleModel::VariantId(offer, record.bonusMultiplierIndex);
  const auto product = rules_->facts().product ? rules_->facts().product(variant) : std::nullopt;
  if (!product || product->storeId.empty()) {
    Platform::Log::Warning(kArea, "the offer's variant '" + variant + "' is not in the catalogue; no offer");
    return BaseSale::Dummy();
  }
  record.offerPrice = product->price;
  offer.discountData = DiscountData{};
  offer.discountData.discountType = DiscountType::DynamicBonus;
  // The percent is the whole multiplier, not the extra part: 1.3 gives 130. Adding 0.5 rounds to
  // the nearest number, so a product slightly under a whole one is not cut down.
  offer.discountData.discountPercent =
      static_cast<uint32_t>(DynamicSaleModel::GetBonusMultiplierByIndex(record.bonusMultiplierIndex) * 100.0f + 0.5f);
  offer.discountData.BonusMultiplierIndex = record.bonusMultiplierIndex;
  // Copied after the discount is filled in, so the record and the returned offer agree.
  record.sale = offer;
  if (CheckIfOfferWithSameKindAlreadyIsActive(offer)) return BaseSale::Dummy();
  SaveOfferData(record);
  // The category's last active offer; it is counted as shown when its run starts.
  if (const auto history = History()) history->SetLastActiveSale(offer, category_);
  return offer;
}

// A running sale stays valid. Otherwise the slot must be free: no other active offer in the
// history and none reported by the other managers, apart from the listed exceptions.
bool DynamicOfferManager::ValidateCurrentSale() {
  if (IsActiveSale(current_, true)) return true;
  const auto history = History();
  if (history && history->HasActiveOffer(validateSaleExceptions_, [this](const BaseSale& s) { return IsExpiredSale(s); }))
    return false;
  if (othersActive_ && othersActive_(this, validateSaleExceptions_)) return false;
  return true;
}

void DynamicOfferManager::OnStartCurrentSale() {
  const auto history = History();
  if (!history) return;
  // Counted at the start of a run, not in BuildOffer, so an offer that was built but never started
  // uses up no multiplier.
  history->SetLastDynamicOfferBonusCounter(history->lastDynamicOfferBonusCounter + 1);
  // The record follows the run, so that its purchase is found.
  if (history->currentDynamicOffer && history->currentDynamicOffer->sale.Id == current_.Id &&
      history->currentDynamicOffer->sale.kind == current_.kind) {
    DynamicSalesData record = *history->currentDynamicOffer;
    record.sale = current_;
    history->SetCurrentDynamicOffer(record);
  }
}

// The last shown sale with this product decides who owns the purchase: a flash offer is left to
// FlashOfferManager, which makes the opposite test.
bool DynamicOfferManager::IsPurchaseSupportedOfferType(const std::string& productId) const {
  const auto history = History();
  if (!history) return false;
  const BaseSale* found = SaleRules::LastShownSaleOf(history->showedSales, productId);
  if (!found || found->flashOffer) return false;
  return BaseSaleManager::IsPurchaseSupportedOfferType(productId);
}

void DynamicOfferManager::OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) {
  if (transaction.productGameId.empty()) return;
  // Ids are brought to their base form on both sides before they are compared, here and in the
  // loop below.
  const std::string id = SaleRules::BaseProductId(transaction.productGameId);
  // Only an offer the player was shown can have been bought: an offer built and never started (a
  // flash offer of the same product built in a round, say) takes no part in another's purchase,
  // so the coin threshold rises once a purchase.
  const auto last = LastActiveSale();
  if (!last || !last->WasStarted() || last->ProductIds.empty() || SaleRules::BaseProductId(last->ProductIds.front()) != id)
    return;
  BaseSaleManager::OnPaymentSuccessCallback(transaction);
  // Each accepted purchase raises the threshold by the same step that an unbought expiry takes
  // away.
  if (const auto history = History())
    history->SetOfferThresholdCoinsTrigger(history->offerThresholdCoinsTrigger + offerThresholdCoinsTrigger_);
  // The first supported sale with this product and a known kind restarts the chain; the return
  // keeps later matches from doing it again.
  for (const BaseSale& c : supportedSales_)
    for (const std::string& p : c.ProductIds)
      if (SaleRules::BaseProductId(p) == id)
        if (const auto kind = ParseDynamicSaleKind(c.kind)) {
          ChangeChainDynamicOfferProperties(*kind);
          return;
        }
}

// ---- the flash offer ----

FlashOfferManager::FlashOfferManager(std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers, OthersActive othersActive)
    : DynamicOfferManager(SaleCategories::FlashOffer, std::move(rules), triggers, std::move(othersActive)) {}

bool FlashOfferManager::InGameScene() const {
  return rules_->facts().activeScene && Constants::Scenes::IsGameScene(rules_->facts().activeScene());
}

// Makes flash offers in a game scene until one has started in this session. After that, or outside
// such a scene, it returns no offer and only closes the stored one.
BaseSale FlashOfferManager::GetAvailableSale() {
  if (!saleList_ || !saleList_->IsFlashOffersSupported) return BaseSale::Dummy();
  if (!alreadyGeneratedOnceInSession_ && InGameScene()) return BuildOffer();
  std::optional<BaseSale> last = LastActiveSale();
  // An unexpired offer is closed on leaving the game scene; in that case StopDynamicSaleHandler
  // returns early, so the threshold and base kind stay as they are.
  if (last && last->saleType == SaleRecordType::Dynamic && !last->stopped && (IsExpiredSale(*last) || !InGameScene())) {
    StopStored(*last);
    StopDynamicSaleHandler(*last);
  }
  return BaseSale::Dummy();
}

// Does not call the base method, so a flash offer leaves the bonus counter where it is. It lowers
// the stored price for players without payments instead, one step per started offer down to
// MIN_USD_PRICE.
void FlashOfferManager::OnStartCurrentSale() {
  alreadyGeneratedOnceInSession_ = true;
  const auto history = History();
  if (!history) return;
  float stored = history->lastNonPayerFlashOfferPrice;
  // Zero means that no price has been stored yet, so the descent begins at the maximum.
  if (stored == 0) stored = MAX_USD_PRICE;
  history->SetLastNonPayerFlashOfferPrice(std::max(stored - DOWNGRADE_USD_PRICE_STEP, MIN_USD_PRICE));
  if (history->currentFlashOffer && history->currentFlashOffer->sale.Id == current_.Id &&
      history->currentFlashOffer->sale.kind == current_.kind) {
    DynamicSalesData record = *history->currentFlashOffer;
    record.sale = current_;
    history->SetCurrentFlashOffer(record);
  }
}

bool FlashOfferManager::CheckIfOfferUnsuitableForThisTime(const std::optional<BaseSale>& last) const {
  // A player with more coins than the threshold gets no new flash offer, whatever the pause says.
  if (rules_->facts().Coins() > rules_->OfferCoinThreshold()) return true;
  return DynamicOfferManager::CheckIfOfferUnsuitableForThisTime(last);
}

void FlashOfferManager::SaveOfferData(const DynamicSalesData& record) {
  if (const auto history = History()) history->SetCurrentFlashOffer(record);
}

// Players with payments get the model's price; the others get the stored, falling one. Although
// const, it writes the maximum to the history when nothing is stored.
float FlashOfferManager::GetPrice() const {
  const auto history = History();
  if (!history) return MAX_USD_PRICE;
  if (history->HasPayments()) return model_.GetOfferPrice();
  if (history->lastNonPayerFlashOfferPrice > 0) return std::max(MIN_USD_PRICE, history->lastNonPayerFlashOfferPrice);
  history->SetLastNonPayerFlashOfferPrice(MAX_USD_PRICE);
  return MAX_USD_PRICE;
}

// Picks the opposite of a reference kind, so the flash offer differs from what the player already
// sees. The reference is the farmers pack while a player without payments has a running personal
// pack offer, then the running dynamic offer, then the base kind. An unknown or empty name counts
// as the farmers pack, which leads to BasedOnFirstTimeOffer.
DynamicSaleKind FlashOfferManager::GetDynamicSaleKind() const {
  const auto history = History();
  if (!history) return Opposite(DynamicSaleKind::BasedOnFarmersPack);
  const auto& pack = history->lastActivePersonalPackOffer;
  if (!history->HasPayments() && pack && !pack->kind.empty() && rules_->IsActiveSale(&*pack, true))
    return Opposite(DynamicSaleKind::BasedOnFarmersPack);
  const auto& dynamic = history->lastActiveDynamicOffer;
  if (dynamic && !dynamic->kind.empty() && rules_->IsActiveSale(&*dynamic, true))
    return Opposite(ParseDynamicSaleKind(dynamic->kind).value_or(DynamicSaleKind::BasedOnFarmersPack));
  return Opposite(ParseDynamicSaleKind(history->baseDynamicOfferKind).value_or(DynamicSaleKind::BasedOnFarmersPack));
}

// Accepts just the products whose last shown sale was a flash offer, so one purchase is not
// claimed by both managers.
bool FlashOfferManager::IsPurchaseSupportedOfferType(const std::string& productId) const {
  const auto history = History();
  if (!history) return false;
  const BaseSale* found = SaleRules::LastShownSaleOf(history->showedSales, productId);
  return found && found->flashOffer && BaseSaleManager::IsPurchaseSupportedOfferType(productId);
}

}  // namespace Tillbrook::Game
