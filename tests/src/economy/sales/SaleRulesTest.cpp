// The rules of one sale, as tables on a hand-moved clock: date texts, windows at their edges, runs,
// the market gift's move by the install time, payer segments by history, and the pick of a
// candidate against the history (bought kinds, payers, levels, stacking, windows, repeat limits,
// cool-downs).
#include <gtest/gtest.h>

#include "SalesTestSupport.h"

namespace {

using namespace SalesTest;

// ---- date texts ----

struct DateTextCase {
  const char* text;
  // A text that cannot be read does not throw; it gives the zero date-time, which the window rules
  // below then work with.
  int64_t expectedMs;  // 0: the zero date-time
};
class DateTextTable : public ::testing::TestWithParam<DateTextCase> {};

TEST_P(DateTextTable, ReadsTheRussianPatternAsUtc) {
  const DateTextCase& c = GetParam();
  const DateTime d = SaleRules::ParseDateTime(Sale("FarmersPack"), c.text);
  if (c.expectedMs == 0) {
    EXPECT_TRUE(d.IsZero()) << c.text;
  } else {
    EXPECT_EQ(TimeTools::GetUnixMilliseconds(d), c.expectedMs) << c.text;
    // Writing the date back must give the very text that was read. This holds only for readable
    // texts, as the zero date-time has lost what stood there.
    EXPECT_EQ(SaleRules::DateToString(d), c.text) << "written with the same pattern";
  }
}

// Only full two-digit fields in the form 31.12.2024 09:00 are read. Day 32 and hour 24 are refused
// and not carried over into the next month or day. The last text has the right length of 16
// characters, so a check of the length alone would let it pass.
INSTANTIATE_TEST_SUITE_P(Sales, DateTextTable,
                         ::testing::Values(DateTextCase{"31.12.2024 09:00", Ms(2024, 12, 31, 9)},
                                           DateTextCase{"01.01.2025 23:59", Ms(2025, 1, 1, 23, 59)}, DateTextCase{"", 0},
                                           DateTextCase{"31/12/2024 09:00", 0}, DateTextCase{"1.1.2025 00:00", 0},
                                           DateTextCase{"32.01.2025 00:00", 0}, DateTextCase{"01.01.2025 24:00", 0},
                                           DateTextCase{"01.01.2025 9:00x", 0}));

// ---- windows ----

struct WindowCase {
  const char* name;
  const char* start;
  const char* end;
  int64_t date;
  bool available;
};
class WindowTable : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowTable, StartCountsEndDoesNot) {
  const WindowCase& c = GetParam();
  SaleWorld w;
  // The clock is set to the date asked for, because a window also closes by the clock. Were the
  // two different, a case could fail for the clock instead of its own date.
  w.now = c.date;
  BaseSale s = Sale("FarmersPack");
  s.startDateString = c.start;
  s.endDateString = c.end;
  EXPECT_EQ(w.Rules().IsDateAvailable(s, TimeTools::FromUnixMilliseconds(c.date)), c.available) << c.name;
}

// A missing text and an unreadable one differ. If either text is empty the window is open at any
// time, even outside the other text. An unreadable one counts as the zero date-time: as a start it
// lies before everything and leaves the window open, as an end it has long passed and closes it.
INSTANTIATE_TEST_SUITE_P(
    Sales, WindowTable,
    ::testing::Values(WindowCase{"at the start", "01.01.2025 00:00", "08.01.2025 00:00", Ms(2025, 1, 1), true},
                      WindowCase{"a minute before the end", "01.01.2025 00:00", "08.01.2025 00:00", Ms(2025, 1, 7, 23, 59), true},
                      WindowCase{"at the end", "01.01.2025 00:00", "08.01.2025 00:00", Ms(2025, 1, 8), false},
                      WindowCase{"before the start", "01.01.2025 00:00", "08.01.2025 00:00", Ms(2024, 12, 31, 23, 59), false},
                      WindowCase{"no start text: any time", "", "08.01.2025 00:00", Ms(2030, 1, 1), true},
                      WindowCase{"no end text: any time", "01.01.2025 00:00", "", Ms(2020, 1, 1), true},
                      WindowCase{"unreadable start: open from the beginning", "soon", "08.01.2025 00:00", Ms(2020, 1, 1), true},
                      WindowCase{"unreadable end: closed", "01.01.2025 00:00", "later", Ms(2025, 1, 2), false}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in the name of a parameter, and the
      // names within a suite must differ. Two cases whose names differ only in punctuation would
      // therefore collide.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SaleWindow, ClosesWhenTheClockPassesTheEndWhateverDateIsAsked) {
  SaleWorld w;
  BaseSale s = Sale("FarmersPack");
  s.startDateString = "01.01.2025 00:00";
  s.endDateString = "08.01.2025 00:00";
  // The clock stands at the end of the window while the date asked for, 2 January, lies inside it.
  // Both have to be before the end for the sale to be available.
  w.now = Ms(2025, 1, 8);
  EXPECT_FALSE(w.Rules().IsDateAvailable(s, TimeTools::FromUnixMilliseconds(Ms(2025, 1, 2))));
}

TEST(SaleWindow, AMarketGiftFollowsItsCalendarEventOnly) {
  SaleWorld w;
  bool runs = false;
  SaleFacts f = w.Facts();
  f.marketGiftEventRuns = [&] { return runs; };
  SaleRules rules(f);
  BaseSale gift = Sale(OfferKind::MarketGift, {});
  // For another kind empty texts mean that it is open at any time. For the market gift they open
  // nothing, since the calendar event alone decides.
  gift.startDateString = gift.endDateString = "";
  EXPECT_FALSE(rules.IsDateAvailable(gift, f.Now())) << "no event: closed even without date texts";
  runs = true;
  EXPECT_TRUE(rules.IsDateAvailable(gift, f.Now()));
  EXPECT_TRUE(SaleRules::IsValidStoreId(gift)) << "a market gift sells no product of its own";
}

// ---- segments of a sale ----

struct SegmentOfferCase {
  std::vector<PayerSegments> segments;
  PayerSegments player;
  bool offered;
};
class SegmentOfferTable : public ::testing::TestWithParam<SegmentOfferCase> {};

TEST_P(SegmentOfferTable, OfferedToItsSegmentsOrToEveryone) {
  const auto& c = GetParam();
  SaleWorld w;
  // The check reads the segment stored in the history and does not work it out from the purchases,
  // so it is enough to set it here.
  w.history->lastPayerSegment = c.player;
  BaseSale s = Sale("FarmersPack");
  s.segments = c.segments;
  EXPECT_EQ(w.Rules().CheckAvailable(s, w.Facts().Now()), c.offered);
}

// The segment None in a sale's list stands for every player. An empty list is not the same: it
// names nobody, so the sale is offered to no one.
INSTANTIATE_TEST_SUITE_P(Sales, SegmentOfferTable,
                         ::testing::Values(SegmentOfferCase{{PayerSegments::None}, PayerSegments::Spent50AndMoreDollars, true},
                                           SegmentOfferCase{{PayerSegments::SinglePurchase}, PayerSegments::SinglePurchase, true},
                                           SegmentOfferCase{{PayerSegments::SinglePurchase}, PayerSegments::NoOnePurchase, false},
                                           SegmentOfferCase{{}, PayerSegments::NoOnePurchase, false}));

// ---- runs ----

TEST(SaleRun, WithoutAnEndTextLastsItsMinutesAndItsCoolDownCountsFromItsEnd) {
  SaleWorld w;
  BaseSale s = Sale("FarmersPack");
  // The length of 90 minutes fixes the end at the start: the timer begins at 90 x 60 = 5400
  // seconds, and the clock has to reach that mark for the run to be over.
  s.totalTimeInMinutes = 90;
  w.Rules().Start(s);
  EXPECT_EQ(s.startedTime, w.Facts().NowTicks());
  EXPECT_EQ(s.expiredTime, s.startedTime + 90 * SaleRules::kTicksPerMinute);
  // lastShownTime is set to the end already when the run begins, so a cool-down counted from it
  // starts after the run and not during it.
  EXPECT_EQ(s.lastShownTime, s.expiredTime);
  EXPECT_EQ(w.Rules().GetSaleTimer(s), 90 * 60);
  // One second before the end the run still goes on; at the exact end it is over.
  w.now += 90 * kMinuteMs - 1000;
  EXPECT_FALSE(w.Rules().IsExpiredSale(&s));
  w.now += 1000;
  EXPECT_TRUE(w.Rules().IsExpiredSale(&s));
}

TEST(SaleRun, WithAnEndTextEndsThere) {
  SaleWorld w;
  BaseSale s = Sale("FarmersPack");
  s.startDateString = "01.01.2025 00:00";
  s.endDateString = "03.01.2025 00:00";
  w.Rules().Start(s);
  // The end text decides here. The length in minutes, which rules when there is no end text, has
  // no say in it.
  EXPECT_EQ(TimeTools::GetUnixMilliseconds(DateTime{s.expiredTime}), Ms(2025, 1, 3));
}

TEST(SaleRun, ADummyNeverStartsNorExpires) {
  SaleWorld w;
  // The dummy stands for "no sale", so Start must leave it untouched. With a start time it would
  // later count as expired and be reported as a run whose time is up.
  BaseSale d = BaseSale::Dummy();
  w.Rules().Start(d);
  EXPECT_EQ(d.startedTime, 0);
  w.now += 400 * kDayMs;
  EXPECT_FALSE(w.Rules().IsExpiredSale(&d));
  EXPECT_FALSE(w.Rules().IsActiveSale(&d, false));
}

TEST(SaleRun, AMarketGiftWindowMovesByTheInstallDaysModuloItsLengthPlusTwo) {
  SaleWorld w;
  BaseSale gift = Sale(OfferKind::MarketGift, {});
  gift.startDateString = "01.01.2025 00:00";
  // The window is 7 days long, so the offset is taken modulo 7 + 2 = 9 days.
  gift.endDateString = "08.01.2025 00:00";
  w.install = Ms(2025, 1, 11);  // ten days after the start: 10 mod 9 = 1
  EXPECT_DOUBLE_EQ(w.Rules().MarketGiftOffsetDays(gift), 1.0);
  w.Rules().Start(gift);
  // The end text says 8 January; moved by the one day of offset, the run ends on 9 January.
  EXPECT_EQ(TimeTools::GetUnixMilliseconds(DateTime{gift.expiredTime}), Ms(2025, 1, 9));
}

TEST(SaleRun, AWindowAuthoredFromTheInstallIsWrittenForThePlayer) {
  SaleWorld w;
  w.install = Ms(2025, 3, 4, 10, 30);
  BaseSale s = Sale("FarmersPack");
  s.windowFromInstallHours = 24;
  s.windowLengthHours = 48;
  // The texts are written into the copy: 4 March 10:30 plus 24 hours is the start, and 48 hours
  // after that is the end. They hold for one player only, as they come from that player's install
  // time.
  const BaseSale copy = w.Rules().Clone(s);
  EXPECT_EQ(copy.startDateString, "05.03.2025 10:30");
  EXPECT_EQ(copy.endDateString, "07.03.2025 10:30");
}

struct ActiveCase {
  const char* name;
  // Applied to a run that has already started and is active as it stands, so each case shows the
  // effect of its own change alone.
  std::function<void(BaseSale&, SaleWorld&)> change;
  bool active;
};
class ActiveTable : public ::testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveTable, ActiveOnlyWhileEveryConditionHolds) {
  const auto& c = GetParam();
  SaleWorld w;
  w.list->activeSaleKinds = {"FarmersPack", OfferKind::MarketGift};
  BaseSale s = Sale("FarmersPack");
  w.Rules().Start(s);
  c.change(s, w);
  SaleFacts f = w.Facts();
  // The name asked for is the kind followed by "Dialog", so the kind NoDialogPack is the only one
  // here without a dialog.
  f.dialogAvailable = [](const std::string& name) { return name != "NoDialogPackDialog"; };
  EXPECT_EQ(SaleRules(f).IsActiveSale(&s, true), c.active) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sales, ActiveTable,
    ::testing::Values(ActiveCase{"running", [](BaseSale&, SaleWorld&) {}, true},
                      ActiveCase{"stopped", [](BaseSale& s, SaleWorld&) { s.stopped = true; }, false},
                      ActiveCase{"kind not active", [](BaseSale& s, SaleWorld& w) { w.list->activeSaleKinds = {}; }, false},
                      ActiveCase{"no products", [](BaseSale& s, SaleWorld&) { s.ProductIds.clear(); }, false},
                      ActiveCase{"empty first product", [](BaseSale& s, SaleWorld&) { s.ProductIds = {""}; }, false},
                      ActiveCase{"never started", [](BaseSale& s, SaleWorld&) { s.startedTime = 0; }, false},
                      ActiveCase{"no dialog",
                                 [](BaseSale& s, SaleWorld& w) {
                                   s.kind = "NoDialogPack";
                                   // The new kind has to be made active as well; otherwise the
                                   // case would fail for the inactive kind and tell nothing about
                                   // the dialog.
                                   w.list->activeSaleKinds.push_back("NoDialogPack");
                                 },
                                 false},
                      ActiveCase{"expired", [](BaseSale&, SaleWorld& w) { w.now += 61 * kMinuteMs; }, false},
                      ActiveCase{"expired owing its last chance",
                                 [](BaseSale& s, SaleWorld& w) {
                                   // The time is as far past the end as in the case before. Only
                                   // the owed last chance keeps the run active, and the next case
                                   // shows that giving it ends this.
                                   s.supportLastChance = true;
                                   w.now += 61 * kMinuteMs;
                                 },
                                 true},
                      ActiveCase{"expired, last chance given",
                                 [](BaseSale& s, SaleWorld& w) {
                                   s.supportLastChance = s.wasShowedForLastChance = true;
                                   w.now += 61 * kMinuteMs;
                                 },
                                 false}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// ---- payer segments ----

struct PayerCase {
  const char* name;
  int32_t coins;
  // The age is taken off the present time, so a negative one dates the purchase ahead of the
  // clock.
  std::vector<std::pair<float, int64_t>> purchases;  // USD price, age in ms
  PayerSegments expected;
};
class PayerTable : public ::testing::TestWithParam<PayerCase> {};

TEST_P(PayerTable, ByThePurchasesOfTheLastThirtyDaysAndTheCoins) {
  const auto& c = GetParam();
  SaleWorld w;
  w.coins = c.coins;
  for (const auto& [usd, age] : c.purchases) w.Purchase("coin_pack_m", usd, w.now - age);
  EXPECT_EQ(w.Rules().GetPayerSegment(), c.expected) << c.name;
}

// Purchases go before coins: 60000 coins count only when no purchase falls within the time. The
// age is taken in whole days, so 30 days and 23 hours is still 30 and counts, while 31 days does
// not. Among the purchases the sum goes before the number: 30 + 25 = 55 dollars gives the
// fifty-dollar segment and not the one for two purchases.
INSTANTIATE_TEST_SUITE_P(
    Sales, PayerTable,
    ::testing::Values(
        PayerCase{"nothing bought", 1000, {}, PayerSegments::NoOnePurchase},
        PayerCase{"rich without purchases", 60000, {}, PayerSegments::Have50000Coins},
        PayerCase{"rich with one purchase", 60000, {{4.99f, 10 * kDayMs}}, PayerSegments::SinglePurchase},
        PayerCase{"rich, the purchase 31 days old", 60000, {{4.99f, 31 * kDayMs}}, PayerSegments::Have50000Coins},
        PayerCase{"30 days 23 hours still counts", 100, {{4.99f, 30 * kDayMs + 23 * kHourMs}}, PayerSegments::SinglePurchase},
        PayerCase{"31 days does not", 100, {{4.99f, 31 * kDayMs}}, PayerSegments::NoOnePurchase},
        PayerCase{"two purchases", 100, {{1.99f, kDayMs}, {0.99f, 2 * kDayMs}}, PayerSegments::TwoAndMorePurchases},
        PayerCase{
            "two purchases worth 55 dollars", 100, {{30.0f, kDayMs}, {25.0f, 2 * kDayMs}}, PayerSegments::Spent50AndMoreDollars},
        PayerCase{"a purchase dated ahead counts", 100, {{4.99f, -kDayMs}}, PayerSegments::SinglePurchase}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// ---- the pick of a candidate ----

struct PickCase {
  const char* name;
  // Sets up the candidate, the world and the flag that says whether a sale earlier in the list
  // still has repeats left. It runs before the pick, on a candidate that would be picked without
  // any change.
  std::function<void(BaseSale& candidate, SaleWorld&, bool& anyMoreRepeat)> arrange;
  bool picked;
  // True when the pick has to hand back the run stored in the history, which is already started,
  // instead of a new copy that waits for its first show.
  bool resumesTheStoredRun = false;
};
class PickTable : public ::testing::TestWithParam<PickCase> {};

// A run of the kind that started an hour before now and ended a minute before now.
BaseSale EndedRun(SaleWorld& w, const BaseSale& candidate, int32_t shown) {
  // The run copies the candidate as it is now, so a case has to set the limits and the window
  // texts before calling this. It is left unstopped: its time is over, but nothing has closed it.
  BaseSale run = candidate;
  run.EntityID = run.startedTime = TimeTools::FromUnixMilliseconds(w.now - 61 * kMinuteMs).Ticks;
  run.expiredTime = run.lastShownTime = TimeTools::FromUnixMilliseconds(w.now - kMinuteMs).Ticks;
  run.wasShowed = true;
  run.showedSameSaleTimes = shown;
  return run;
}

// A dynamic offer that started now and hides the kinds given while it runs.
BaseSale DynamicOfferHiding(SaleWorld& w, std::vector<std::string> kinds) {
  BaseSale offer = Sale("BasedOnFirstTimeOffer", {"f4.99"});
  offer.saleType = SaleRecordType::Dynamic;
  offer.OfferKindsToHide = std::move(kinds);
  // The offer hides other kinds only while it counts as active, and for that its own kind has to
  // be among the active ones.
  w.list->activeSaleKinds.push_back(offer.kind);
  w.Rules().Start(offer);
  return offer;
}

TEST_P(PickTable, AgainstTheHistory) {
  const auto& c = GetParam();
  SaleWorld w;
  w.list->activeSaleKinds = {"FarmersPack"};
  BaseSale candidate = Sale("FarmersPack");
  bool anyMoreRepeat = false;
  c.arrange(candidate, w, anyMoreRepeat);
  std::optional<BaseSale> result;
  EXPECT_EQ(w.Rules().CheckMainSaleAvailable(candidate, anyMoreRepeat, result), c.picked) << c.name;
  // The result is filled exactly when the answer is yes, so a caller may read it after a yes
  // without a further check.
  EXPECT_EQ(result.has_value(), c.picked);
  if (c.picked) {
    EXPECT_EQ(result->WasStarted(), c.resumesTheStoredRun) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sales, PickTable,
    ::testing::Values(
        PickCase{"never shown", [](BaseSale&, SaleWorld&, bool&) {}, true},
        PickCase{"its kind was bought", [](BaseSale& c, SaleWorld& w, bool&) { w.history->boughtSales.push_back(c); }, false},
        PickCase{
            "a running dynamic offer hides its kind",
            [](BaseSale&, SaleWorld& w, bool&) { w.history->lastActiveDynamicOffer = DynamicOfferHiding(w, {"FarmersPack"}); },
            false},
        PickCase{"a running dynamic offer hides other kinds",
                 [](BaseSale&, SaleWorld& w, bool&) { w.history->lastActiveDynamicOffer = DynamicOfferHiding(w, {"MiniOffer"}); },
                 true},
        PickCase{"the dynamic offer that hid its kind is over",
                 [](BaseSale&, SaleWorld& w, bool&) {
                   BaseSale offer = DynamicOfferHiding(w, {"FarmersPack"});
                   // The same offer with the same kinds to hide; only the stop differs, and with
                   // it the hiding ends.
                   offer.stopped = true;
                   w.history->lastActiveDynamicOffer = offer;
                 },
                 true},
        PickCase{"for non-payers, to a payer",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   c.onlyForNonPayment = true;
                   w.Purchase("coin_pack_m", 4.99f, w.now);
                 },
                 false},
        PickCase{"below its level", [](BaseSale& c, SaleWorld& w, bool&) { c.availableFromLevel = w.levels + 1; }, false},
        PickCase{"at its level", [](BaseSale& c, SaleWorld& w, bool&) { c.availableFromLevel = w.levels; }, true},
        PickCase{"stackable behind a sale with repeats left",
                 [](BaseSale& c, SaleWorld&, bool& any) {
                   // A stackable sale gives way while the flag is set, although nothing in its own
                   // history speaks against it.
                   c.stackable = true;
                   any = true;
                 },
                 false},
        PickCase{"its run goes on",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   // The run is started now and stored as shown. The pick has to go on with it and
                   // not count it as a repeat that needs a cool-down.
                   BaseSale run = c;
                   w.Rules().Start(run);
                   w.history->showedSales.push_back(run);
                 },
                 true, true},
        PickCase{"the same window was shown",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   c.startDateString = "01.01.2025 00:00";
                   c.endDateString = "08.01.2025 00:00";
                   // With no cool-down left, what refuses the sale is that its stored run has the
                   // same window texts.
                   c.timeOutInMinutes = 0;
                   w.history->showedSales.push_back(EndedRun(w, c, 1));
                 },
                 false},
        PickCase{"cool-down running",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   // The run ended one minute ago, so 29 of the 30 minutes are still to go.
                   c.timeOutInMinutes = 30;
                   w.history->showedSales.push_back(EndedRun(w, c, 1));
                 },
                 false},
        PickCase{"cool-down over",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   // The run ended exactly one minute ago: a cool-down that has just been reached
                   // counts as over.
                   c.timeOutInMinutes = 1;
                   w.history->showedSales.push_back(EndedRun(w, c, 1));
                 },
                 true},
        PickCase{"repeats used up",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   // The cool-down is taken out of the way, so that the three shows already
                   // counted are what refuses the sale.
                   c.timeOutInMinutes = 0;
                   w.history->showedSales.push_back(EndedRun(w, c, 3));
                 },
                 false},
        PickCase{"no repeats, shown once",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   // A limit of 0 does not mean without limit: the sale may be shown once and has
                   // no repeats after that.
                   c.maxRepeatTimes = 0;
                   c.timeOutInMinutes = 0;
                   w.history->showedSales.push_back(EndedRun(w, c, 1));
                 },
                 false},
        PickCase{"no limit: again at once",
                 [](BaseSale& c, SaleWorld& w, bool&) {
                   // A limit of -1 also lifts the cool-down: after 40 shows, and one minute into a
                   // cool-down of 600, the sale is offered again.
                   c.maxRepeatTimes = -1;
                   c.timeOutInMinutes = 600;
                   BaseSale run = EndedRun(w, c, 40);
                   w.history->showedSales.push_back(run);
                 },
                 true}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(SalePick, AnUnstoppedRunWithRepeatsLeftHoldsBackTheStackableOnesBehindIt) {
  SaleWorld w;
  w.list->activeSaleKinds = {"FarmersPack"};
  BaseSale first = Sale("FarmersPack");
  // Longer than the minute since the run ended, so the sale itself has to be refused.
  first.timeOutInMinutes = 600;
  w.history->showedSales.push_back(EndedRun(w, first, 1));
  // The flag is handed on from one candidate to the next. A refused sale with repeats left sets
  // it, and a stackable sale further down the list is then refused as well.
  bool any = false;
  std::optional<BaseSale> result;
  EXPECT_FALSE(w.Rules().CheckMainSaleAvailable(first, any, result)) << "its cool-down runs";
  EXPECT_TRUE(any) << "but it has repeats left";
}

}  // namespace
