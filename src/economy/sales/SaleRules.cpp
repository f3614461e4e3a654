/*
 * Decides whether a sale may be offered, is running or has ended, from its record, the player's
 * history and the clock. Nothing is cached: each question reads the injected facts again, so an
 * answer can change between two calls. CheckMainSaleAvailable weighs a candidate against the
 * history but does not test its window, so a caller settles that first with CheckTutorialStart or
 * CheckAvailable. Start then stamps the run's end, which IsExpiredSale, IsActiveSale and the
 * timers read. Times are stored in ticks, but a run's end is compared with the clock in whole Unix
 * seconds.
 */
#include "economy/sales/SaleRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/SaleList.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

namespace {
constexpr const char* kSaleRulesArea = "Sales:";

// The digits are checked first because from_chars alone would accept a minus sign, or stop early
// and read "1x" as 1.
bool ReadNumber(const std::string& text, size_t at, size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return std::from_chars(text.data() + at, text.data() + at + digits, out).ec == std::errc{};
}

std::string TwoDigits(int v) { return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10); }

int64_t UnixSecondsOfTicks(int64_t ticks) { return TimeTools::GetUnixSeconds(DateTime{ticks}); }
}  // namespace

// Without an injected clock the game's TimeManager answers, so the rules need no test for a
// missing clock.
int64_t SaleFacts::NowMs() const { return nowMs ? nowMs() : TimeManager::Now(); }
int64_t SaleFacts::NowTicks() const { return TimeTools::FromUnixMilliseconds(NowMs()).Ticks; }

// A missing list or history adds 0. A step of 500 with a moving part of -100 gives 400.
int32_t SaleRules::OfferCoinThreshold() const {
  const auto list = facts_.saleList ? facts_.saleList() : nullptr;
  const auto history = facts_.History();
  return (list ? list->offerThresholdCoinsStep : 0) + (history ? history->offerThresholdCoinsTrigger : 0);
}

DateTime SaleRules::ParseDateTime(const BaseSale& sale, const std::string& text) {
  // A sale without a window is ordinary, so an empty text returns before anything is logged.
  if (text.empty()) return {};
  // "dd.MM.yyyy HH:mm": the Russian culture's date separator is the full stop.
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  // The length is tested first, which keeps the fixed positions within the text. Both digits are
  // required: "1.02.2024 10:00" has 15 characters and is refused.
  const bool shape = text.size() == 16 && text[2] == '.' && text[5] == '.' && text[10] == ' ' && text[13] == ':';
  const bool read = shape && ReadNumber(text, 0, 2, day) && ReadNumber(text, 3, 2, month) && ReadNumber(text, 6, 4, year) &&
                    ReadNumber(text, 11, 2, hour) && ReadNumber(text, 14, 2, minute);
  // A refused hour or minute, such as 24:00, ends in the same zero date as a bad shape, so one
  // test below handles both.
  const DateTime date = read && hour < 24 && minute < 60 ? DateTime::FromParts(year, month, day, hour, minute) : DateTime{};
  if (date.IsZero()) {
    Platform::Log::Error(kSaleRulesArea, std::string("BaseSale :  sale = ") + sale.kind + ", wrong time format : " + text +
                                             " \n not a date of the pattern dd.MM.yyyy HH:mm ");
    return {};
  }
  return date;
}

std::string SaleRules::DateToString(DateTime date) {
  // The zero date gives the empty text, which ParseDateTime reads back as the zero date.
  if (date.IsZero()) return {};
  std::string year = std::to_string(date.Year());
  while (year.size() < 4) year.insert(year.begin(), '0');
  // Seconds are dropped: 10:15:40 is written as 10:15, so reading the text back can give a moment
  // up to a minute earlier.
  return TwoDigits(date.Day()) + "." + TwoDigits(date.Month()) + "." + year + " " + TwoDigits(date.Hour()) + ":" +
         TwoDigits(date.Minute());
}

BaseSale SaleRules::Clone(const BaseSale& configured) const {
  BaseSale copy = configured;
  copy.flashOffer = false;
  copy.showedSameSaleTimes = 0;
  // A negative offset means the window is not relative to the install, and the configured texts
  // stay. With an offset of 24 and a length of 48 hours, an install on 01.03.2024 10:00 gives a
  // window from 02.03.2024 10:00 to 04.03.2024 10:00.
  if (copy.windowFromInstallHours >= 0 && facts_.installTimeMs) {
    const DateTime start = TimeTools::FromUnixMilliseconds(facts_.installTimeMs()).AddHours(copy.windowFromInstallHours);
    copy.startDateString = DateToString(start);
    copy.endDateString = DateToString(start.AddHours(copy.windowLengthHours));
  }
  return copy;
}

double SaleRules::MarketGiftOffsetDays(const BaseSale& sale) const {
  const DateTime start = ParseDateTime(sale, sale.startDateString);
  const DateTime end = ParseDateTime(sale, sale.endDateString);
  const int64_t install = facts_.installTimeMs ? facts_.installTimeMs() : 0;
  const double perDay = static_cast<double>(DateTime::kTicksPerDay);
  const double d = static_cast<double>(TimeTools::FromUnixMilliseconds(install).Ticks - start.Ticks) / perDay;
  const double l = static_cast<double>(end.Ticks - start.Ticks) / perDay;
  // For a five-day window the divisor is 7: an install 17 days after the start moves the end by 3
  // days, one 3 days before it by -3. The added 2 also keeps the divisor from being zero when both
  // dates are equal.
  return std::fmod(d, l + 2);
}

void SaleRules::Start(BaseSale& sale) const {
  if (sale.IsDummy()) return;
  const int64_t now = facts_.NowTicks();
  sale.EntityID = now;
  sale.startedTime = now;
  // The last shown time is set to the run's end, not its start, so the cool-down in
  // IsAvailableTobeShowedAgain begins only when the run is over.
  sale.expiredTime = sale.lastShownTime = RunEnd(sale, now);
}

// A configured end date wins over the length, and startTicks then has no effect. Only a sale
// without a readable end runs its whole length: 90 minutes from 10:00 end at 11:30.
int64_t SaleRules::RunEnd(const BaseSale& sale, int64_t startTicks) const {
  DateTime end = ParseDateTime(sale, sale.endDateString);
  if (sale.kind == OfferKind::MarketGift) {
    end = DateTime{end.Ticks + static_cast<int64_t>(MarketGiftOffsetDays(sale) * double(DateTime::kTicksPerDay))};
  } else if (end.IsZero()) {
    end = DateTime{startTicks + sale.totalTimeInMinutes * kTicksPerMinute};
  }
  return end.Ticks;
}

int64_t SaleRules::ExpiredTime(BaseSale& sale) const {
  // The cast selects the const overload; without it this method would call itself without end. The
  // recomputed end is also written back into the record.
  if (sale.kind == OfferKind::MarketGift) sale.expiredTime = ExpiredTime(static_cast<const BaseSale&>(sale));
  return sale.expiredTime;
}

// A market gift's end is worked out anew from its dates and the install time, so its stored
// expiredTime is ignored here. Other sales keep the end stamped at their start.
int64_t SaleRules::ExpiredTime(const BaseSale& sale) const {
  if (sale.kind != OfferKind::MarketGift) return sale.expiredTime;
  const DateTime end = ParseDateTime(sale, sale.endDateString);
  return end.Ticks + static_cast<int64_t>(MarketGiftOffsetDays(sale) * double(DateTime::kTicksPerDay));
}

bool SaleRules::IsDateAvailable(const BaseSale& sale, DateTime date) const {
  if (sale.kind == OfferKind::MarketGift) return facts_.marketGiftEventRuns && facts_.marketGiftEventRuns();
  // One missing text is enough to make the sale unbounded on both sides.
  if (sale.startDateString.empty() || sale.endDateString.empty()) return true;
  const DateTime start = ParseDateTime(sale, sale.startDateString);
  const DateTime end = ParseDateTime(sale, sale.endDateString);
  // The end is exclusive. The clock is tested besides the given date, so asking about an earlier
  // date does not reopen a window that has passed. An unreadable end reads as zero and keeps the
  // sale closed.
  return start <= date && date < end && facts_.NowMs() < TimeTools::GetUnixMilliseconds(end);
}

// Uses the segment last stored in the history and does not compute it anew. A sale that lists no
// segments is offered to nobody; None in its list stands for everybody.
bool SaleRules::CheckAvailable(const BaseSale& sale, DateTime date) const {
  const auto history = facts_.History();
  const PayerSegments segment = history ? history->LastPayerSegment() : PayerSegments::NoOnePurchase;
  const bool offered = std::any_of(sale.segments.begin(), sale.segments.end(),
                                   [&](PayerSegments s) { return s == segment || s == PayerSegments::None; });
  return offered && IsDateAvailable(sale, date);
}

bool SaleRules::IsValidStoreId(const BaseSale& sale) {
  return sale.kind == OfferKind::MarketGift || (!sale.ProductIds.empty() && !sale.ProductIds.front().empty());
}

std::string SaleRules::SaleProductId(const BaseSale& sale) {
  if (sale.ProductIds.empty()) return {};
  if (sale.saleType != SaleRecordType::Dynamic) return sale.ProductIds.front();
  // A first id "pack" with bonus index 2 gives "pack-3", which BaseProductId turns back into
  // "pack".
  return sale.ProductIds.front() + "-" + std::to_string(sale.discountData.BonusMultiplierIndex + 1);
}

bool SaleRules::IsActiveSale(const BaseSale* sale, bool checkIfStarted) const {
  if (!sale || sale->IsDummy() || sale->stopped) return false;
  const auto list = facts_.saleList ? facts_.saleList() : nullptr;
  if (!list || !list->IsKindActive(sale->kind)) return false;
  if (!IsValidStoreId(*sale)) return false;
  if (checkIfStarted && !sale->WasStarted()) return false;
  if (!facts_.DialogAvailable(sale->kind + "Dialog")) return false;
  // An expired run that still owes its last chance counts as active, so this and IsExpiredSale can
  // both be true. A caller that wants only unexpired runs must ask both.
  return !IsExpiredSale(sale) || (sale->supportLastChance && !sale->wasShowedForLastChance);
}

// A sale that was never started has no end yet and does not count as expired. The run is over in
// the very second in which GetSaleTimer reaches 0.
bool SaleRules::IsExpiredSale(const BaseSale* sale) const {
  if (!sale || !sale->WasStarted()) return false;
  return facts_.NowMs() / 1000 >= UnixSecondsOfTicks(ExpiredTime(*sale));
}

bool SaleRules::IsAvailableTobeShowedAgain(const BaseSale& sale) const {
  // A record without a last shown time counts its cool-down from the run's end: an end at 12:00
  // with a time-out of 30 minutes allows the next offer from 12:30.
  const int64_t base = sale.lastShownTime >= 1 ? sale.lastShownTime : ExpiredTime(sale);
  return facts_.NowMs() / 1000 >= UnixSecondsOfTicks(base + sale.timeOutInMinutes * kTicksPerMinute);
}

int64_t SaleRules::GetSaleTimer(const BaseSale& sale) const {
  return UnixSecondsOfTicks(ExpiredTime(sale)) - facts_.NowMs() / 1000;
}

int64_t SaleRules::SecondsLeftIfShownNow(const BaseSale& sale) const {
  if (sale.WasStarted()) return GetSaleTimer(sale);
  return UnixSecondsOfTicks(RunEnd(sale, facts_.NowTicks())) - facts_.NowMs() / 1000;
}

// Every refusal comes before the first write, so a candidate that fails keeps its configured
// window.
bool SaleRules::CheckTutorialStart(BaseSale& candidate) const {
  const auto history = facts_.History();
  if (history && std::any_of(history->showedSales.begin(), history->showedSales.end(),
                             [&](const BaseSale& s) { return s.kind == candidate.kind; }))
    return false;
  const auto list = facts_.saleList ? facts_.saleList() : nullptr;
  if (!list || !list->CheckTutorialStart(candidate.kind, facts_.CompletedLevels())) return false;
  const DateTime now = facts_.Now();
  candidate.startDateString = DateToString(now);
  // RunEnd later reads this text, so the run ends on a full minute: 60 minutes from 10:15:40 end
  // at 11:15:00.
  candidate.endDateString = DateToString(DateTime{now.Ticks + candidate.totalTimeInMinutes * kTicksPerMinute});
  return true;
}

bool SaleRules::CheckMainSaleAvailable(const BaseSale& candidate, bool& anySaleHasMoreRepeat,
                                       std::optional<BaseSale>& result) const {
  // Cleared first, so a refusal leaves no result from an earlier candidate.
  result.reset();
  const auto history = facts_.History();
  if (history) {
    // A running dynamic offer hides the kinds it names.
    if (const auto& dynamic = history->lastActiveDynamicOffer;
        dynamic && IsActiveSale(&*dynamic, true) &&
        std::find(dynamic->OfferKindsToHide.begin(), dynamic->OfferKindsToHide.end(), candidate.kind) !=
            dynamic->OfferKindsToHide.end())
      return false;
    if (std::any_of(history->boughtSales.begin(), history->boughtSales.end(),
                    [&](const BaseSale& s) { return s.kind == candidate.kind; }))
      return false;
    if (candidate.onlyForNonPayment && history->HasPayments()) return false;
  }
  if (facts_.CompletedLevels() < candidate.availableFromLevel) return false;
  // The flag carries over from candidates checked earlier with the same variable. It is tested
  // before this candidate can set it, so a stackable sale is not held back by its own remaining
  // repeats.
  if (anySaleHasMoreRepeat && candidate.stackable) return false;
  if (history) {
    const BaseSale* last = nullptr;
    int32_t maxShown = 0;
    // The last matching record is the one judged, while the shown count is the highest among all
    // records of the kind.
    for (const BaseSale& s : history->showedSales)
      if (s.kind == candidate.kind) {
        maxShown = std::max(maxShown, s.showedSameSaleTimes);
        last = &s;
      }
    if (last) {
      // Set even if this candidate is then refused for its cool-down, so stackable candidates
      // checked later still wait.
      if (!last->stopped && maxShown < last->maxRepeatTimes) anySaleHasMoreRepeat = true;
      if (IsActiveSale(last, true)) {
        // The stored run is returned with its times and counts, not as a fresh copy, so its timer
        // goes on.
        result = *last;
        return true;
      }
      // The same calendar window is offered once.
      if (!last->startDateString.empty() && last->wasShowed && last->startDateString == candidate.startDateString) return false;
      // A negative repeat limit switches off both the limit and the cool-down. With a limit of 3,
      // a kind shown twice waits for its cool-down, and one shown three times is refused.
      if ((!IsAvailableTobeShowedAgain(*last) || maxShown >= candidate.maxRepeatTimes) && candidate.maxRepeatTimes >= 0)
        return false;
    }
  }
  result = Clone(candidate);
  return true;
}

PayerSegments SaleRules::GetPayerSegment() const {
  int32_t n = 0;
  float sum = 0;
  const auto history = facts_.History();
  const int64_t now = facts_.NowMs();
  if (history)
    for (const Json& stored : history->completedTransactions) {
      const auto t = Corvanta::Core::Payments::Transaction::FromJson(stored);
      // Whole days, the fraction cut: 30 days and some hours still count.
      const int64_t age = (now - static_cast<int64_t>(t.timestamp)) / TimeTools::kMsPerDay;
      if (age <= PAYER_STATUS_DAY_LIMIT) {
        ++n;
        sum += t.floatedUsdPrice;
      }
    }
  // The order decides: spending comes first, so a single recent purchase of 50 is already the top
  // segment. Coins count only without a recent purchase: 60000 coins and one purchase of 10 give
  // SinglePurchase.
  if (sum >= FIFTY_DOLLARS) return PayerSegments::Spent50AndMoreDollars;
  if (facts_.coins && facts_.coins() >= FIFTY_THOUSAND_COINS && n == 0) return PayerSegments::Have50000Coins;
  if (n > 1) return PayerSegments::TwoAndMorePurchases;
  if (n == 1) return PayerSegments::SinglePurchase;
  return PayerSegments::NoOnePurchase;
}

}  // namespace Tillbrook::Game
