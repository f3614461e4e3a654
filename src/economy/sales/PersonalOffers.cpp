/*
 * Decides which sale the personal, personal pack and mini offers run next, using the player's
 * purchase history. The pack and mini managers first resume a last run that is still active, then
 * close one that expired without being stopped, and only then consider a new candidate; a dummy
 * sale means no offer. The personal offer leaves its choice to the base class's walk and only
 * filters the stored sale. The pack manager also moves the history's coin threshold, up after a
 * purchase and down after an expired run.
 */
#include "economy/sales/PersonalOffers.h"

#include <algorithm>

#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"

namespace Tillbrook::Game {

namespace {
using Corvanta::Core::Utils::TimeTools;

// Whole seconds, to match NowMs() / 1000 in the time-out check: 1999 ms gives 1.
int64_t UnixSeconds(int64_t ticks) { return TimeTools::GetUnixMilliseconds(Corvanta::Core::Utils::DateTime{ticks}) / 1000; }
}  // namespace

// ---- the personal offer ----

BaseSale PersonalOfferManager::GetAvailableSale() {
  // A stored farmers' pack never stays the personal offer.
  return WalkAvailableSales([](const BaseSale& stored) { return stored.kind != OfferKind::FarmersPack; });
}

// ---- the personal pack ----

void PersonalPackOfferManager::Init(std::shared_ptr<SaleList> saleList) {
  // The base goes first because the step is read from saleList_. Without a list the step is 0 and
  // the threshold never moves.
  BaseSaleManager::Init(saleList);
  coinStep_ = saleList_ ? saleList_->offerThresholdCoinsStep : 0;
}

// The time-out counts from the start of the last run, not from its end: a run started at second
// 1000 with a time-out of 30 minutes blocks a new pack until second 2800, when one is allowed
// again.
BaseSale PersonalPackOfferManager::GetAvailableSale() {
  const auto history = rules_->facts().History();
  std::optional<BaseSale> last = LastActiveSale();
  if (last && !last->kind.empty()) {
    if (IsActiveSale(*last, true)) {
      if (history) history->SetLastActiveSale(*last, category_);
      return *last;
    }
    // The run expired without being recorded as stopped. Setting stopped also makes this happen
    // once; otherwise each call would lower the threshold by another step.
    if (IsExpiredSale(*last) && !last->stopped) {
      last->stopped = last->wasShowed = last->wasShowedForLastChance = true;
      if (history) history->UpdateSale(*last, category_);
      LowerThreshold();
    }
  }
  // No new pack before the last run's start plus its time-out.
  if (last && last->WasStarted() && rules_->facts().NowMs() / 1000 < UnixSeconds(last->startedTime) + last->timeOutInMinutes * 60)
    return BaseSale::Dummy();
  const std::vector<BaseSale> available = GetAvailableSales();
  if (available.empty()) return BaseSale::Dummy();
  // Only the first available pack is considered; if a check below refuses it, no later one is
  // tried.
  BaseSale candidate = available.front();
  // The highest count among the kind's records, not their sum: counts of 1 and 3 give 3, which a
  // limit of 3 already refuses. A limit of 0 refuses the pack from the start.
  int32_t repeats = 0;
  if (history)
    for (const BaseSale& s : history->showedSales)
      if (s.kind == candidate.kind) repeats = std::max(repeats, s.showedSameSaleTimes);
  const bool paid = history && history->HasPayments();
  if (candidate.onlyForNonPayment && paid) return BaseSale::Dummy();
  // A negative limit is no limit.
  if (candidate.maxRepeatTimes >= 0 && repeats >= candidate.maxRepeatTimes) return BaseSale::Dummy();
  return candidate;
}

bool PersonalPackOfferManager::ValidateCurrentSale() {
  // A running pack stays valid whatever else is active; the checks below only keep a new one from
  // starting beside another offer.
  if (IsActiveSale(current_, true)) return true;
  if (const auto history = rules_->facts().History())
    if (history->HasActiveOffer(validateSaleExceptions_, [this](const BaseSale& s) { return IsExpiredSale(s); })) return false;
  if (othersActive_ && othersActive_(this, validateSaleExceptions_)) return false;
  return true;
}

void PersonalPackOfferManager::OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) {
  BaseSaleManager::OnPaymentSuccessCallback(transaction);
  if (!saleList_ || transaction.productGameId.empty()) return;
  const auto& packs = saleList_->personalPackOffers;
  // Any product listed by any configured pack counts, whether or not that pack was running when it
  // was bought.
  const bool ofAPack = std::any_of(packs.begin(), packs.end(), [&](const BaseSale& s) {
    return std::find(s.ProductIds.begin(), s.ProductIds.end(), transaction.productGameId) != s.ProductIds.end();
  });
  if (!ofAPack) return;
  if (const auto history = rules_->facts().History())
    history->SetOfferThresholdCoinsTrigger(history->offerThresholdCoinsTrigger + coinStep_);
}

void PersonalPackOfferManager::OnStopCurrentSale() {
  // A run stopped for another reason, before it expired, leaves the threshold alone.
  if (IsExpiredSale(current_)) LowerThreshold();
}

void PersonalPackOfferManager::LowerThreshold() {
  const auto history = rules_->facts().History();
  if (!history) return;
  // Never below zero: a threshold of 30 with a step of 50 becomes 0.
  history->SetOfferThresholdCoinsTrigger(std::max(0, history->offerThresholdCoinsTrigger - coinStep_));
}

// ---- the mini offer ----

bool MiniOfferManager::IsAvailableForPlayer() const {
  const auto history = rules_->facts().History();
  if (!history || !history->HasPayments()) return true;
  // Strictly below the limit: a player who has paid exactly kMaxPaidUsd or more gets the offer
  // only after having bought one of this kind before.
  if (history->GetTotalPurchaseLocalValue() < kMaxPaidUsd) return true;
  return std::any_of(history->boughtSales.begin(), history->boughtSales.end(), [](const BaseSale& s) { return s.kind == kKind; });
}

BaseSale MiniOfferManager::GetAvailableSale() {
  const auto history = rules_->facts().History();
  if (auto last = LastActiveSale()) {
    if (IsActiveSale(*last, true)) {
      // The run goes on; a refresh is no show, so it is not counted again.
      if (history) history->SetLastActiveSale(*last, category_);
      return *last;
    }
    // Closed before the check for showing it again, which therefore sees the updated record.
    if (IsExpiredSale(*last) && !last->stopped) {
      last->stopped = last->wasShowed = last->wasShowedForLastChance = true;
      if (history) history->UpdateSale(*last, category_);
    }
    if (!last->IsDummy() && !last->kind.empty() && !rules_->IsAvailableTobeShowedAgain(*last)) return BaseSale::Dummy();
  }
  if (!IsAvailableForPlayer() || supportedSales_.empty()) return BaseSale::Dummy();
  BaseSale candidate = supportedSales_.front();
  // The first run waits for the player's progress: the kind's lesson level when the list names one
  // (its window then opens now), else the sale's own level.
  const bool shownBefore = history && std::any_of(history->showedSales.begin(), history->showedSales.end(),
                                                  [&](const BaseSale& s) { return s.kind == candidate.kind; });
  if (!shownBefore && !rules_->CheckTutorialStart(candidate)) {
    // A kind with a lesson level waits for that lesson even if the player has passed
    // availableFromLevel. Without one, a sale available from level 12 waits at 11 completed levels
    // and may start at 12.
    const bool lesson = saleList_ && saleList_->SalesTutorialLevels.ContainsKey(candidate.kind);
    if (lesson || rules_->facts().CompletedLevels() < candidate.availableFromLevel) return BaseSale::Dummy();
  }
  return rules_->Clone(candidate);
}

void MiniOfferManager::OnStopCurrentSale() {
  const int64_t now = rules_->facts().NowTicks();
  // A last shown time at or before now is kept, and nothing is saved.
  if (current_.IsDummy() || current_.lastShownTime <= now) return;
  // A cool-down never counts from a time in the future.
  current_.lastShownTime = now;
  SaveCurrent();
}

}  // namespace Tillbrook::Game
