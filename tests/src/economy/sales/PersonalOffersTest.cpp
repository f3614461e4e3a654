// The personal pack, the personal offer and the mini offer pick their current sale by their own
// rules: tables over the pack's pick (segment, cool-down, repeat limit, payers), the coin threshold
// moved by a step, the last chance of an expired personal offer, and the mini offer's player test,
// cool-down and its count of shows (once per show, not per refresh).
#include <gtest/gtest.h>

#include "SalesTestSupport.h"
#include "economy/sales/PersonalOffers.h"

namespace {

using namespace SalesTest;

// SetUp fills only the sale list and leaves the module empty, so a test first arranges its offers
// and history in w and then calls Build(). Packs(), Personal() and Mini() go through the module
// and may be used only after that. w is declared before module, so the module is destroyed first.
class PersonalOffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.list->activeSaleKinds = {"FarmersPack", "FirstTimeOffer2Price", "MiniOffer", "DiscountEvent", "BasedOnFarmersPack"};
    w.list->offerThresholdCoinsStep = 1000;
  }
  void Build() { module = w.Module(); }
  BaseSaleManager& Packs() { return *module->Manager(SaleCategories::PersonalPackOffer); }
  BaseSaleManager& Personal() { return *module->Manager(SaleCategories::PersonalOffer); }
  BaseSaleManager& Mini() { return *module->Manager(SaleCategories::MiniOffer); }
  // Reads the count from the first history record of the kind; a kind without a record gives 0.
  int32_t Shown(const std::string& kind) {
    for (const BaseSale& s : w.history->showedSales)
      if (s.kind == kind) return s.showedSameSaleTimes;
    return 0;
  }
  // The pack shows (its run starts) and runs out unbought.
  void ShowAndExpirePack() {
    module->Refresh();
    Packs().StartCurrentSale();
    // One minute past the pack's 60-minute run, so that the tick below finds the run over.
    w.now += 61 * kMinuteMs;
    module->OnSecond();
  }
  SaleWorld w;
  std::unique_ptr<CommonSaleManager> module;
};

// The clock moves in the tests are worked out from these limits: a run of 60 minutes, a cool-down
// of 120 and two shows. If one changes, the minutes in the tests must follow.
BaseSale Pack(const std::string& kind = "FarmersPack") {
  BaseSale pack = Sale(kind, {"farmers_pack"});
  pack.totalTimeInMinutes = 60;
  pack.timeOutInMinutes = 120;
  pack.maxRepeatTimes = 2;
  return pack;
}

struct PackCase {
  const char* name;
  std::vector<PayerSegments> segments;
  bool onlyForNonPayment;
  bool paid;                    // the player has a completed purchase
  int32_t earlierShows;         // runs of the kind shown and run out before
  // The table expects 121 minutes from the start to be enough for the cool-down of 120, although
  // the 60-minute run ended only 61 minutes before. So the pack's cool-down is measured here from
  // the start of the run, not from its end.
  int64_t sinceLastRunMinutes;  // from the last run's start
  bool offered;
};

TEST_F(PersonalOffersTest, ThePacksPickFollowsSegmentCoolDownRepeatsAndPayers) {
  const PackCase cases[] = {
      {"fresh, every segment", {PayerSegments::None}, false, false, 0, 0, true},
      {"another segment", {PayerSegments::SinglePurchase}, false, false, 0, 0, false},
      {"non-payers only, never paid", {PayerSegments::None}, true, false, 0, 0, true},
      {"non-payers only, paid once", {PayerSegments::None}, true, true, 0, 0, false},
      {"shown once of two, cool-down over", {PayerSegments::None}, false, false, 1, 121, true},
      {"shown once of two, in the cool-down", {PayerSegments::None}, false, false, 1, 90, false},
      {"shown twice of two", {PayerSegments::None}, false, false, 2, 500, false},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    w = SaleWorld{};
    // The assignment above also drops the kinds and the threshold step that the fixture put into
    // the list, so they have to be set again for each case.
    SetUp();
    BaseSale pack = Pack();
    pack.segments = c.segments;
    pack.onlyForNonPayment = c.onlyForNonPayment;
    w.list->personalPackOffers = {pack};
    if (c.paid) w.Purchase("coin_pack_s", 1.99f, w.now - kDayMs);
    Build();
    for (int32_t i = 0; i < c.earlierShows; ++i) {
      ShowAndExpirePack();
      // ShowAndExpirePack has already moved the clock by 61 minutes, so only the rest is added:
      // for the case of 90 minutes that is 90 - 61 = 29. Between two earlier runs the distance
      // from start to start is 121 minutes, just past the cool-down, so that the second run can
      // begin.
      w.now += ((i + 1 < c.earlierShows) ? 121 : c.sinceLastRunMinutes) * kMinuteMs - 61 * kMinuteMs;
    }
    module->Refresh();
    EXPECT_EQ(Packs().CurrentSale().kind == "FarmersPack", c.offered) << Packs().CurrentSale().kind;
  }
}

TEST_F(PersonalOffersTest, ThePacksCoinThresholdRisesWithAPurchaseAndFallsWithAnUnboughtRunNeverBelowZero) {
  w.list->personalPackOffers = {Pack()};
  Build();
  // The threshold starts at 0, and an unbought run takes one step of 1000 off. Without the lower
  // bound it would now be -1000.
  ShowAndExpirePack();
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 0) << "never below 0";
  w.now += 3 * kHourMs;
  module->Refresh();
  Packs().StartCurrentSale();
  Corvanta::Core::Payments::Transaction t("farmers_pack", "com.tillbrook.farmers_pack");
  module->OnPaymentSuccess(t);
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 1000);
  Corvanta::Core::Payments::Transaction other("coin_pack_s", "com.tillbrook.coin_pack_s");
  module->OnPaymentSuccess(other);
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 1000) << "a product of no pack";
  // A bought run ended by its purchase lowers nothing; a later run running out unbought does.
  w.history->showedSales.clear();
  // Both lists have to be emptied for a third run: a bought kind is not offered again, and the two
  // runs so far have used up the limit of two shows.
  w.history->boughtSales.clear();
  w.now += 3 * kHourMs;
  ShowAndExpirePack();
  EXPECT_EQ(w.history->offerThresholdCoinsTrigger, 0);
}

TEST_F(PersonalOffersTest, WhileAnotherOfferRunsThePackWaitsButNotForAMarketGift) {
  w.list->activeSaleKinds.push_back("MarketGift");
  w.list->personalPackOffers = {Pack()};
  BaseSale first = Sale("FirstTimeOffer2Price");
  // With a single show the offer cannot be picked again after its run. A second pick would hold
  // the pack back and hide what the last step checks.
  first.maxRepeatTimes = 1;
  w.list->personalOffers = {first};
  BaseSale gift = Sale("MarketGift", {});
  gift.startDateString = "01.01.2025 00:00";
  gift.endDateString = "10.01.2025 00:00";
  w.list->sales = {gift};
  SaleFacts facts = w.Facts();
  // The calendar event is switched on by hand, so the module is put together here instead of in
  // Build(). The facts go in before InitNow(), and InitNow() before the first refresh, because a
  // refresh before it does nothing.
  facts.marketGiftEventRuns = [] { return true; };
  module = std::make_unique<CommonSaleManager>();
  module->SetFacts(facts);
  module->InitNow();
  module->Refresh();
  module->mainSaleManager().StartCurrentSale();
  ASSERT_TRUE(module->mainSaleManager().IsAllowed());
  Personal().StartCurrentSale();
  module->Refresh();
  EXPECT_TRUE(Packs().CurrentSale().IsDummy()) << "the personal offer runs";
  w.now += 2 * kHourMs;
  module->Refresh();
  EXPECT_EQ(Packs().CurrentSale().kind, "FarmersPack") << "the personal offer is over; the market gift runs on";
  EXPECT_TRUE(module->mainSaleManager().IsAllowed());
}

TEST_F(PersonalOffersTest, AStoredFarmersPackNeverStaysThePersonalOfferAndAnExpiredOfferKeepsItsLastChance) {
  BaseSale first = Sale("FirstTimeOffer2Price");
  first.supportLastChance = true;
  w.list->personalOffers = {first};
  BaseSale stale = Pack();
  SaleRules rules = w.Rules();
  // The stored pack is a run in progress, so it cannot be dropped merely for being unstarted or
  // over. What must rule it out is its kind, which has no place in the personal offer's slot.
  rules.Start(stale);
  w.history->lastActivePersonalOffer = stale;
  Build();
  module->Refresh();
  EXPECT_EQ(Personal().CurrentSale().kind, "FirstTimeOffer2Price");
  Personal().StartCurrentSale();
  w.now += 2 * kHourMs;
  module->Refresh();
  EXPECT_TRUE(Personal().IsAllowed()) << "expired, its last chance still owed";
  Personal().LastChanceOfCurrentSaleWasGiven();
  module->Refresh();
  EXPECT_FALSE(Personal().IsAllowed());
}

struct MiniCase {
  const char* name;
  float paidUsd;  // 0: no purchase
  bool boughtMiniBefore;
  bool offered;
};

TEST_F(PersonalOffersTest, TheMiniOfferIsForPlayersWhoPaidLessThanTwentyDollarsOrBoughtItBefore) {
  // The limit itself is excluded: 19.99 is still below twenty dollars, 20 is not. A player without
  // purchases has paid 0 and falls under the same rule.
  const MiniCase cases[] = {{"never paid", 0, false, true},
                            {"19.99 paid", 19.99f, false, true},
                            {"20 paid", 20.0f, false, false},
                            {"20 paid, a mini offer bought before", 20.0f, true, true}};
  for (const MiniCase& c : cases) {
    SCOPED_TRACE(c.name);
    w = SaleWorld{};
    SetUp();
    w.list->miniSales = {Sale("MiniOffer", {"mini_offer"})};
    if (c.paidUsd > 0) w.Purchase("coin_pack_l", c.paidUsd, w.now - kDayMs);
    // In the other categories a bought kind is barred from then on. For the mini offer the same
    // record works the other way round and lets in a player who has paid too much.
    if (c.boughtMiniBefore) w.history->boughtSales.push_back(Sale("MiniOffer", {"mini_offer"}));
    Build();
    module->Refresh();
    EXPECT_EQ(Mini().CurrentSale().kind == "MiniOffer", c.offered);
  }
}

TEST_F(PersonalOffersTest, TheMiniOfferIsCountedOncePerShowItsCoolDownHoldsAndWaitsForItsLevel) {
  BaseSale mini = Sale("MiniOffer", {"mini_offer"});
  mini.timeOutInMinutes = 120;
  mini.availableFromLevel = 12;
  w.list->miniSales = {mini};
  w.levels = 3;
  Build();
  module->Refresh();
  EXPECT_TRUE(Mini().CurrentSale().IsDummy()) << "a new player's first rounds stay free of it";
  w.levels = 12;
  module->Refresh();
  ASSERT_EQ(Mini().CurrentSale().kind, "MiniOffer");
  Mini().StartCurrentSale();
  for (int i = 0; i < 5; ++i) module->Refresh();
  EXPECT_EQ(Shown("MiniOffer"), 1) << "refreshes are no shows";
  EXPECT_TRUE(Mini().IsAllowed());
  w.now += 61 * kMinuteMs;
  module->OnSecond();
  module->Refresh();
  EXPECT_TRUE(Mini().CurrentSale().IsDummy()) << "in the cool-down";
  // The clock is now 61 + 121 = 182 minutes past the start of the run, beyond the cool-down of 120
  // minutes.
  w.now += 121 * kMinuteMs;
  module->Refresh();
  EXPECT_EQ(Mini().CurrentSale().kind, "MiniOffer");
  Mini().StartCurrentSale();
  EXPECT_EQ(Shown("MiniOffer"), 2);
}

TEST_F(PersonalOffersTest, AMiniOfferStoppedWithALastShownTimeAheadIsPulledBackToNow) {
  w.list->miniSales = {Sale("MiniOffer", {"mini_offer"})};
  Build();
  module->Refresh();
  Mini().StartCurrentSale();
  // SaleRules::Start sets lastShownTime to the end of the run, so a run stopped early carries a
  // time that lies ahead. Here it is pushed 1000 minutes ahead to make the correction visible.
  Mini().CurrentSale().lastShownTime = w.Rules().facts().NowTicks() + 1000 * SaleRules::kTicksPerMinute;
  Mini().StopCurrentSale();
  EXPECT_EQ(Mini().CurrentSale().lastShownTime, w.Rules().facts().NowTicks());
  // The stop has to correct the copy in the history as well, since that is the one a later session
  // reads.
  ASSERT_TRUE(w.history->lastActiveMiniSale);
  EXPECT_EQ(w.history->lastActiveMiniSale->lastShownTime, w.Rules().facts().NowTicks());
}

}  // namespace
