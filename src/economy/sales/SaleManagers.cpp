/*
 * Drives one manager per sale category over a shared SaleRules, each holding its own copy of the
 * current run and writing changes back to the history. CommonSaleManager builds the managers in
 * SetFacts, InitNow gives them the sale list, and Refresh normally lets each pick its run. From
 * then on the second tick ends runs whose time is up, and a payment stops the run it belongs to
 * and makes the categories pick again. The main category's run also feeds the discounts and the
 * market gift.
 */
#include "economy/sales/SaleManagers.h"

#include <algorithm>

#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "economy/CoinsManager.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/DynamicOffers.h"
#include "economy/sales/MarketGift.h"
#include "economy/sales/PersonalOffers.h"
#include "economy/sales/TournamentOffers.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kSaleManagersArea = "Sales:";

}  // namespace

const char* SegmentName(PayerSegments s) {
  switch (s) {
    case PayerSegments::None: return "None";
    case PayerSegments::NoOnePurchase: return "NoOnePurchase";
    case PayerSegments::SinglePurchase: return "SinglePurchase";
    case PayerSegments::DoublePurchase: return "DoublePurchase";
    case PayerSegments::TwoAndMorePurchases: return "TwoAndMorePurchases";
    case PayerSegments::Have50000Coins: return "Have50000Coins";
    case PayerSegments::Spent50AndMoreDollars: return "Spent50AndMoreDollars";
  }
  // Reached for a value outside the enumeration, so the caller gets a usable string to log and
  // never a null pointer.
  return "None";
}

std::string EntryPointName(EntryPoints point) {
  switch (point) {
    case EntryPoints::MarketWasClosedAndWithoutPurchase: return "MarketWasClosedAndWithoutPurchase";
    case EntryPoints::StartGameDialogWasClosedAndNotEnoughMoney: return "StartGameDialogWasClosedAndNotEnoughMoney";
    case EntryPoints::TimeIsUp: return "TimeIsUp";
    case EntryPoints::OpenLevelMap: return "OpenLevelMap";
    case EntryPoints::NotEnoughCoinsForBet: return "NotEnoughCoinsForBet";
    case EntryPoints::TournamentScreenSecondTime: return "TournamentScreenSecondTime";
    case EntryPoints::NotEnoughCoinsToPlayNextGame: return "NotEnoughCoinsToPlayNextGame";
    case EntryPoints::NotEnoughCoinsForTournamentBet: return "NotEnoughCoinsForTournamentBet";
  }
  // An entry point without a name is given as its number, so it can still be told apart in the
  // list of last triggers.
  return std::to_string(static_cast<int32_t>(point));
}

// ---- triggers ----

void SaleTriggerManager::TriggeredEntryPoint(const SaleEntryPoint& triggers) {
  // Stored before the event goes out, so a listener that asks GetLastTriggers sees the trigger it
  // is being told about.
  lastTriggers_ = triggers;
  OnActivatedTriggers.Invoke(lastTriggers_);
}

std::vector<std::string> SaleTriggerManager::GetLastTriggers() const {
  std::vector<std::string> out;
  for (EntryPoints p : lastTriggers_.entryPoint) out.push_back(EntryPointName(p));
  return out;
}

// ---- a category ----

BaseSaleManager::BaseSaleManager(SaleCategories category, std::shared_ptr<SaleRules> rules, SaleTriggerManager* triggers)
    : category_(category), rules_(std::move(rules)), triggers_(triggers) {}

// Works on clones, so a change to a supported sale leaves the configured record alone. A null list
// still counts as initialised, with version 0 and no supported sales.
void BaseSaleManager::Init(std::shared_ptr<SaleList> saleList) {
  saleList_ = std::move(saleList);
  saleListVersion_ = saleList_ ? saleList_->Version : 0;
  supportedSales_.clear();
  if (saleList_) {
    for (const BaseSale& s : saleList_->GetSupportedSaleList(category_, rules_->facts().dialogAvailable))
      supportedSales_.push_back(rules_->Clone(s));
    // The lowest priority number comes first, and the walk takes the first sale that passes, so 1
    // is tried before 2. std::sort promises no order between equal priorities.
    std::sort(supportedSales_.begin(), supportedSales_.end(),
              [](const BaseSale& a, const BaseSale& b) { return a.priority < b.priority; });
  }
  isInited_ = true;
}

void BaseSaleManager::RefreshSaleList() {
  if (!saleList_) return;
  const auto supported = saleList_->GetSupportedSaleList(category_, rules_->facts().dialogAvailable);
  // The dialog check may answer differently than it did at Init, so the number of supported sales
  // can change while the list and its version stay the same.
  if (supported.size() == supportedSales_.size() && saleList_->Version == saleListVersion_) return;
  const int32_t version = saleListVersion_;
  Init(saleList_);
  saleListVersion_ = version;
}

void BaseSaleManager::FollowSaleList(std::shared_ptr<SaleList> list) {
  if (!isInited_) return;
  // A null list keeps the one already held, which is then checked again for newly available
  // dialogs. The current run is not picked anew here; that waits for Refresh.
  if (list) saleList_ = std::move(list);
  RefreshSaleList();
}

void BaseSaleManager::OnProductWereUpdated() {
  if (isInited_ && !current_.IsDummy()) TryRestoreDataFromOldVersions();
}

// The order matters: the picked sale is validated, then a run with an invalid store id may be
// stopped, and only what is still active after both is announced. WaitCompletion comes last so
// that the tick watches the final state of current_.
void BaseSaleManager::Refresh() {
  if (!isInited_) return;
  current_ = GetAvailableSale();
  if (!ValidateCurrentSale()) current_ = BaseSale::Dummy();
  TryRestoreDataFromOldVersions();
  OnRefresh();
  if (IsActiveSale(current_, true)) OnRefreshedMetaGameEvent.Invoke(current_.kind);
  WaitCompletion();
}

int64_t BaseSaleManager::GetCurrentMetaGameEventTimer() {
  return current_.IsDummy() ? 0 : std::max<int64_t>(0, rules_->GetSaleTimer(current_));
}

std::vector<BaseSale> BaseSaleManager::GetAvailableSales() {
  std::vector<BaseSale> out;
  // The time is read once, so all sales of one pass are judged against the same moment.
  const auto now = rules_->facts().Now();
  for (BaseSale& sale : supportedSales_)
    if (rules_->CheckTutorialStart(sale) || rules_->CheckAvailable(sale, now)) out.push_back(sale);
  return out;
}

// Returns a copy of the stored run, so a caller that changes it has to write it back through the
// history. Without a history, or for the None category, there is no run.
std::optional<BaseSale> BaseSaleManager::LastActiveSale() const {
  const auto history = rules_->facts().History();
  if (!history) return std::nullopt;
  switch (category_) {
    case SaleCategories::MainSale: return history->lastActiveSale;
    case SaleCategories::PersonalOffer: return history->lastActivePersonalOffer;
    case SaleCategories::PersonalPackOffer: return history->lastActivePersonalPackOffer;
    case SaleCategories::TournamentOffer: return history->lastActiveTournamentOffer;
    case SaleCategories::DynamicOffer: return history->lastActiveDynamicOffer;
    case SaleCategories::FlashOffer: return history->lastActiveFlashOffer;
    case SaleCategories::MiniOffer: return history->lastActiveMiniSale;
    case SaleCategories::None: break;
  }
  return std::nullopt;
}

// The stored run is tried before the sorted candidates, so a running sale is not replaced by one
// of better priority. An empty storedRunMayGoOn sets no extra condition. If nothing passes, the
// result is the dummy sale, which the other methods treat as no sale.
BaseSale BaseSaleManager::WalkAvailableSales(const std::function<bool(const BaseSale& stored)>& storedRunMayGoOn) {
  const auto history = rules_->facts().History();
  // The stored run goes on; it is not counted again (a refresh is no show).
  if (auto last = LastActiveSale(); last && (!storedRunMayGoOn || storedRunMayGoOn(*last)) && IsActiveSale(*last, true)) {
    if (history) history->SetLastActiveSale(*last, category_);
    return *last;
  }
  // Lives outside the loop, so a value set while checking one candidate is still there for the
  // next, while result starts empty each time.
  bool anySaleHasMoreRepeat = false;
  for (const BaseSale& candidate : GetAvailableSales()) {
    std::optional<BaseSale> result;
    if (!rules_->CheckMainSaleAvailable(candidate, anySaleHasMoreRepeat, result) || !result) continue;
    if (history) history->SetLastActiveSale(*result, category_);
    return *result;
  }
  return BaseSale::Dummy();
}

// Works on the stored run, not on current_. A run whose kind is inactive, whose dialog is missing
// or whose time is up is left as it is. The stop is quiet: neither the stop hook nor
// OnEventWasStopped runs.
void BaseSaleManager::StopSaleWithInvalidStoreId() {
  auto last = LastActiveSale();
  if (!last || last->IsDummy() || SaleRules::IsValidStoreId(*last) || last->stopped) return;
  if (!saleList_ || !saleList_->IsKindActive(last->kind) || !rules_->facts().DialogAvailable(last->kind + "Dialog")) return;
  if (IsExpiredSale(*last)) return;
  last->stopped = last->wasShowed = last->wasShowedForLastChance = true;
  if (const auto history = rules_->facts().History()) history->UpdateSale(*last, category_);
  // The stored run is a separate copy, so current_ has to take over the stopped state when both
  // are the same run; otherwise Refresh could still announce it as active.
  if (last->EntityID == current_.EntityID && last->kind == current_.kind) current_ = *last;
}

void BaseSaleManager::SaveCurrent() {
  if (current_.IsDummy()) return;
  if (const auto history = rules_->facts().History()) history->UpdateSale(current_, category_);
}

bool BaseSaleManager::StartSale(BaseSale& sale) {
  rules_->Start(sale);
  return true;
}

// The rules start the run on current_ first, so the history receives the started state, and
// listeners are told after it is recorded. The false passed to ShowedSale marks a first show; the
// last chance passes true.
void BaseSaleManager::StartCurrentSale() {
  if (current_.IsDummy() || !StartSale(current_)) return;
  if (const auto history = rules_->facts().History()) history->ShowedSale(current_, category_, false);
  OnStartCurrentSale();
  OnStartedNewMetaGameEvent.Invoke(current_.kind);
  WaitCompletion();
}

void BaseSaleManager::StopCurrentSale() {
  // A run already stopped returns here, so a second call does not run the hook or the event again.
  if (current_.IsDummy() || current_.stopped) return;
  current_.stopped = current_.wasShowed = current_.wasShowedForLastChance = true;
  // Saved before the hook and the event, so code run by either finds the stopped state in the
  // history. current_ itself stays in place, marked as stopped, until the next pick.
  SaveCurrent();
  watching_ = false;
  OnStopCurrentSale();
  OnEventWasStopped.Invoke(current_.kind);
}

void BaseSaleManager::LastChanceOfCurrentSaleWasGiven() {
  if (current_.IsDummy()) return;
  // Time and flag are set before ShowedSale, since the history is handed current_ as it stands at
  // that call.
  current_.lastShownTime = rules_->facts().NowTicks();
  current_.wasShowedForLastChance = true;
  if (const auto history = rules_->facts().History()) history->ShowedSale(current_, category_, true);
  OnLastChanceWasShowed.Invoke();
}

void BaseSaleManager::MarkCurrentOfferAsFlash() {
  if (current_.IsDummy()) return;
  current_.flashOffer = true;
  SaveCurrent();
}

void BaseSaleManager::MarkCurrentSaleShown() {
  if (current_.IsDummy() || current_.wasShowed) return;
  current_.wasShowed = true;
  SaveCurrent();
}

std::optional<BaseSale> BaseSaleManager::GetSameCompletedSale(const BaseSale& sale) const {
  const auto history = rules_->facts().History();
  if (!history) return std::nullopt;
  std::optional<BaseSale> found;
  for (const BaseSale& s : history->showedSales)
    if (s.kind == sale.kind) found = s;
  return found;
}

// Starts the given sale directly, past the availability rules, but records and announces it like
// any other run.
void BaseSaleManager::TestSale(const BaseSale& sale) {
  current_ = rules_->Clone(sale);
  StartCurrentSale();
}

bool BaseSaleManager::IsPurchaseSupportedOfferType(const std::string& productId) const {
  // Both sides of the comparison are reduced to their base id, so variants of one product count as
  // the same. An empty id is refused, as it could match nothing meaningful.
  const std::string id = SaleRules::BaseProductId(productId);
  if (id.empty()) return false;
  for (const BaseSale& s : supportedSales_)
    for (const std::string& p : s.ProductIds)
      if (!p.empty() && SaleRules::BaseProductId(p) == id) return true;
  return false;
}

void BaseSaleManager::OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) {
  if (transaction.productGameId.empty()) return;
  const std::string id = SaleRules::BaseProductId(transaction.productGameId);
  const bool supported = IsPurchaseSupportedOfferType(id);
  const auto has = [&](const BaseSale& s) {
    return std::find(s.ProductIds.begin(), s.ProductIds.end(), id) != s.ProductIds.end();
  };
  std::optional<BaseSale> sale;
  const auto history = rules_->facts().History();
  // Shown sales come first, the last match winning, because the purchase most likely belongs to a
  // recorded run. The supported sales are the fallback, where the first match in priority order is
  // taken.
  if (history)
    for (const BaseSale& s : history->showedSales)
      if (has(s)) sale = s;
  if (!sale)
    for (const BaseSale& s : supportedSales_)
      if (has(s)) {
        sale = s;
        break;
      }
  if (sale && supported) {
    // The purchase is recorded before the stop, so whatever reacts to the stop can already find
    // it. Only a current run of the same kind is stopped.
    if (history) history->BoughtSale(*sale);
    if (current_.kind == sale->kind) StopCurrentSale();
  }
  // Runs for each payment with a product id, even one that matches no sale here, since a purchase
  // may change what the player is offered.
  Refresh();
}

void BaseSaleManager::WaitCompletion() { watching_ = IsActiveSale(current_, true); }

void BaseSaleManager::OnSecond() {
  if (!watching_ || !IsExpiredSale(current_)) return;
  // Cleared before ExpireSale, so the end is reported once per watch. A handler that calls Refresh
  // may set it again for a new run, and clearing it afterwards would lose that.
  watching_ = false;
  ExpireSale();
}

void BaseSaleManager::ExpireSale() {
  if (!IsExpiredSale(current_)) return;
  // A sale with a last chance is left unstopped when its time runs out, so that the last chance
  // can still be given. The trigger and OnTimeWasOut follow in both cases.
  if (!current_.supportLastChance) StopCurrentSale();
  if (triggers_) triggers_->TriggeredEntryPoint({{EntryPoints::TimeIsUp}, rules_->facts().CompletedLevels()});
  OnTimeWasOut.Invoke();
}

// Clears the listeners too, so they have to be added again after a new Init. The stored runs in
// the history are not touched.
void BaseSaleManager::Destroy() {
  saleList_.reset();
  supportedSales_.clear();
  isInited_ = false;
  watching_ = false;
  OnStartedNewMetaGameEvent.Clear();
  OnRefreshedMetaGameEvent.Clear();
  OnEventWasStopped.Clear();
  OnTimeWasOut.Clear();
  OnLastChanceWasShowed.Clear();
}

// ---- discounts ----

void DiscountsManager::Refresh(const BaseSale* currentSale) {
  // A null sale resets the data, while a sale without a discount leaves the held data alone; Apply
  // checks the sale's own type before it uses that data.
  if (currentSale && currentSale->discountData.discountType == DiscountType::None) return;
  discountData_ = currentSale ? currentSale->discountData : DiscountData{};
  discountRoundFactor_ = 100;
}

void DiscountsManager::Apply(const BaseSale* currentSale, CoinsManager* coinsManager) {
  // Earlier discounts are taken off first, so the early return below leaves normal prices for a
  // stopped sale or one without a discount.
  Drop(coinsManager);
  if (!coinsManager || !currentSale || currentSale->stopped || currentSale->discountData.discountType == DiscountType::None)
    return;
  // The values come from the last Refresh, not from currentSale, so Refresh has to run first.
  // WildCardAndExtraCard passes both tests below and discounts both counters.
  const auto type = discountData_.boostersDiscountType;
  if ((type == BoosterDiscountType::WildCard || type == BoosterDiscountType::WildCardAndExtraCard) &&
      coinsManager->counterOfWildCard)
    coinsManager->counterOfWildCard->SetDiscountValue(discountData_.discountPercent, discountRoundFactor_);
  if ((type == BoosterDiscountType::ExtraCards || type == BoosterDiscountType::WildCardAndExtraCard) &&
      coinsManager->counterOfAddCards)
    coinsManager->counterOfAddCards->SetDiscountValue(discountData_.discountPercent, discountRoundFactor_);
}

void DiscountsManager::Drop(CoinsManager* coinsManager) {
  if (!coinsManager) return;
  if (coinsManager->counterOfWildCard) coinsManager->counterOfWildCard->SetDiscountValue(0, 1);
  if (coinsManager->counterOfAddCards) coinsManager->counterOfAddCards->SetDiscountValue(0, 1);
}

// ---- the module ----

CommonSaleManager::CommonSaleManager() { SetFacts({}); }

CommonSaleManager::~CommonSaleManager() {
  // The handler captures this, so it must not outlive the object.
  if (second_) TimeManager::SecondPassedEvent().Remove(second_);
}

// Replaces the rules and every manager, so runs held in memory and listeners on the old managers
// are gone, and the new ones need Init. Meant to be called before Init.
void CommonSaleManager::SetFacts(SaleFacts facts) {
  facts_ = std::move(facts);
  if (!facts_.saleList) facts_.saleList = [] { return std::make_shared<SaleList>(); };
  rules_ = std::make_shared<SaleRules>(facts_);
  const auto othersActive = [this](const BaseSaleManager* exception, const std::vector<std::string>& kinds) {
    return HasActiveSale(exception, kinds);
  };
  main_ = std::make_unique<MainSaleManager>(rules_, &triggers_);
  personal_ = std::make_unique<PersonalOfferManager>(rules_, &triggers_);
  personalPack_ = std::make_unique<PersonalPackOfferManager>(rules_, &triggers_, othersActive);
  mini_ = std::make_unique<MiniOfferManager>(rules_, &triggers_);
  tournament_ = std::make_unique<TournamentOfferManager>(rules_, &triggers_);
  dynamic_ = std::make_unique<DynamicOfferManager>(SaleCategories::DynamicOffer, rules_, &triggers_, othersActive);
  flash_ = std::make_unique<FlashOfferManager>(rules_, &triggers_, othersActive);
  // These are plain pointers into the unique_ptrs above, so the list has to be rebuilt whenever
  // the managers are.
  active_ = {main_.get(), personal_.get(), tournament_.get(), flash_.get(), dynamic_.get(), personalPack_.get(), mini_.get()};
  MakeMarketGift();
}

void CommonSaleManager::SetMarketGiftDialog(GiftDialog dialog) {
  // Kept as a member, so a later SetFacts builds its gift manager with the same dialog. InitNow
  // hands the pending rewards to the gift manager that exists then, so set the dialog before Init.
  giftDialog_ = std::move(dialog);
  MakeMarketGift();
}

void CommonSaleManager::MakeMarketGift() {
  MarketGiftManager::Services gifts;
  gifts.levelPrice = facts_.levelPrice;
  gifts.history = facts_.history;
  gifts.showDialog = giftDialog_;
  marketGift_ = std::make_unique<MarketGiftManager>(*main_, std::move(gifts));
}

std::shared_ptr<SaleList> CommonSaleManager::GetSaleList() const {
  auto list = facts_.saleList ? facts_.saleList() : nullptr;
  // Never null: a missing source or a null result gives a default list, whose sale lists are
  // empty.
  return list ? list : std::make_shared<SaleList>();
}

Platform::Routine CommonSaleManager::Init() {
  // A new run of the game may build a flash offer again.
  FlashOfferManager::ForgetSession();
  InitNow();
  SetIsInitialized(true);
  return {};
}

void CommonSaleManager::InitNow() {
  UpdatePayerSegment();
  const auto list = GetSaleList();
  for (BaseSaleManager* m :
       {main_.get(), personal_.get(), tournament_.get(), personalPack_.get(), flash_.get(), dynamic_.get(), mini_.get()})
    m->Init(list);
  // Guarded so that a second InitNow does not add a second tick handler.
  if (!second_) second_ = TimeManager::SecondPassedEvent().Add([this] { OnSecond(); });
  // A clock that jumped (the application back from the background, a shifted clock) may have ended
  // or opened runs.
  skipped_ = TimeManager::TimeSkippedEvent().Subscribe([this] { Refresh(); });
  started_ = true;
  if (const auto history = facts_.History()) marketGift_->InjectDependencies(history->salePendingRewards);
}

BaseSaleManager* CommonSaleManager::Manager(SaleCategories category) const {
  for (BaseSaleManager* m : active_)
    if (m->saleCategories() == category) return m;
  return nullptr;
}

void CommonSaleManager::Refresh() {
  // When a conversion is due, these four categories go to their default instead of picking a sale;
  // tournament, flash and dynamic are left as they are.
  if (conversionDue_ && conversionDue_()) {
    for (BaseSaleManager* m : {main_.get(), personal_.get(), personalPack_.get(), mini_.get()}) m->SetDefault();
  } else {
    // The order counts for managers that ask whether others are active: the personal pack sees the
    // new runs of main, personal and tournament, but still the old ones of flash, dynamic and
    // mini.
    for (BaseSaleManager* m :
         {main_.get(), personal_.get(), tournament_.get(), personalPack_.get(), flash_.get(), dynamic_.get(), mini_.get()})
      m->Refresh();
  }
  // Comes after the managers, because the discounts are read from the main run that was just
  // settled.
  discounts_.Refresh(&main_->CurrentSale());
  marketGift_->Refresh();
}

void CommonSaleManager::UpdatePayerSegment() {
  const auto history = facts_.History();
  if (!history) return;
  const PayerSegments segment = rules_->GetPayerSegment();
  // An unchanged segment keeps its date; writing it each time would restart the day count on every
  // call.
  if (segment == history->LastPayerSegment()) return;
  Platform::Log::Warning(kSaleManagersArea, std::string("the payer segment changed: was ") +
                                                SegmentName(history->LastPayerSegment()) + ", now " + SegmentName(segment) +
                                                "; the sale's day count starts anew");
  history->SetDateOfChangingPayerSegment(facts_.NowTicks());
  history->SetLastPayerSegment(segment);
}

void CommonSaleManager::ApplyDiscounts(CoinsManager* coinsManager) {
  if (main_->IsActiveSale(main_->CurrentSale(), true)) discounts_.Apply(&main_->CurrentSale(), coinsManager);
}

bool CommonSaleManager::HasActiveSale(const BaseSaleManager* exception, const std::vector<std::string>& saleExceptions) const {
  for (const BaseSaleManager* m : active_) {
    // The asking manager is skipped by address, so its own run does not block it. Kinds in
    // saleExceptions are skipped in every category: if the only run is a MarketGift and that kind
    // is listed, the answer is false.
    if (m == exception) continue;
    const BaseSale& sale = m->CurrentSale();
    if (std::find(saleExceptions.begin(), saleExceptions.end(), sale.kind) != saleExceptions.end()) continue;
    if (m->IsActiveSale(sale, false)) return true;
  }
  return false;
}

void CommonSaleManager::OnPaymentSuccess(const Corvanta::Core::Payments::Transaction& transaction) {
  // Comes first, so the categories pick their next sale below with the segment the purchase has
  // led to.
  UpdatePayerSegment();
  // The gift is opened for the run the purchase was made in, before the categories move on.
  marketGift_->OnPaymentSuccess(transaction);
  for (BaseSaleManager* m : active_) m->OnPaymentSuccessCallback(transaction);
}

void CommonSaleManager::OnSecond() {
  for (BaseSaleManager* m : active_) m->OnSecond();
}

void CommonSaleManager::Trigger(std::vector<EntryPoints> points) {
  triggers_.TriggeredEntryPoint({std::move(points), facts_.CompletedLevels()});
}

void CommonSaleManager::SetUpdateSources(Platform::Event<>* remoteConfigUpdated, Platform::Event<>* catalogueUpdated) {
  // Old subscriptions are dropped first, so a repeated call replaces them, and a null source
  // leaves that update unwatched.
  remoteUpdated_.Reset();
  catalogueUpdated_.Reset();
  if (remoteConfigUpdated) remoteUpdated_ = remoteConfigUpdated->Subscribe([this] { OnRemoteConfigUpdated(); });
  if (catalogueUpdated) catalogueUpdated_ = catalogueUpdated->Subscribe([this] { OnCatalogueUpdated(); });
}

void CommonSaleManager::OnRemoteConfigUpdated() {
  // Before InitNow there is nothing to update, as it fetches the list itself. The list is fetched
  // once below so that all categories share the same one.
  if (!started_) return;
  const auto list = GetSaleList();
  for (BaseSaleManager* m : active_) m->FollowSaleList(list);
}

void CommonSaleManager::OnCatalogueUpdated() {
  if (!started_) return;
  for (BaseSaleManager* m : active_) m->OnProductWereUpdated();
}

// Ends the subscriptions to outside events; the second tick is removed in the destructor.
void CommonSaleManager::OnDestroy() {
  skipped_.Reset();
  remoteUpdated_.Reset();
  catalogueUpdated_.Reset();
}

void CommonSaleManager::Drop() {
  // The gift manager was built on the main manager, so it is shut down before that one.
  marketGift_->Destroy();
  for (BaseSaleManager* m :
       {mini_.get(), main_.get(), personal_.get(), personalPack_.get(), tournament_.get(), dynamic_.get(), flash_.get()})
    m->Destroy();
}

}  // namespace Tillbrook::Game
