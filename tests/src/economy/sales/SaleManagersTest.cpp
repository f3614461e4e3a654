// The sale categories and the sale module over one player's history on a hand-moved clock: the
// pick at a refresh, the run that starts at its first show and is counted once however many
// screens refresh it, the run that expires in the middle of a session, the last chance, the
// purchase, the triggers, the payer segment kept in the history, the booster discount, and the
// counters across a restart.
#include <gtest/gtest.h>

#include "SalesTestSupport.h"
#include "core/TimeManager.h"
#include "economy/CoinsManager.h"
#include "economy/sales/views/SaleViews.h"
#include "game/table/LevelRecords.h"

namespace {

using namespace SalesTest;

// SetUp already builds the module, and its categories work on their own copies of the sale list. A
// test that changes w.list afterwards has to build the module again, or announce the change
// through the update events, before the categories see it.
class SaleModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.list->activeSaleKinds = {"FarmersPack", "FirstTimeOffer2Price", "MiniOffer", "DiscountEvent"};
    BaseSale pack = Sale("FarmersPack", {"farmers_pack"});
    pack.totalTimeInMinutes = 60;
    pack.timeOutInMinutes = 120;
    pack.maxRepeatTimes = 2;
    pack.supportedTriggers = {EntryPoints::OpenLevelMap};
    w.list->personalPackOffers = {pack};
    BaseSale first = Sale("FirstTimeOffer2Price", {"first_time_offer"});
    first.supportLastChance = true;
    // Offered from a level the pack's tests stay below: while a personal offer is picked the pack
    // waits.
    first.availableFromLevel = 50;
    w.list->personalOffers = {first};
    module = w.Module();
  }
  BaseSaleManager& Packs() { return *module->Manager(SaleCategories::PersonalPackOffer); }
  BaseSaleManager& Personal() { return *module->Manager(SaleCategories::PersonalOffer); }
  // Gives 0 for a kind that has no record yet, so a sale that is picked but not started reads as
  // never shown.
  int32_t ShownCount(const std::string& kind) {
    for (const BaseSale& s : w.history->showedSales)
      if (s.kind == kind) return s.showedSameSaleTimes;
    return 0;
  }
  SaleWorld w;
  std::unique_ptr<CommonSaleManager> module;
};

// The facts lead to a list with a pack ready to be picked, and only InitNow() is left out. The
// dummy therefore shows that the refresh stopped at the missing start and not at an empty list.
TEST_F(SaleModuleTest, ARefreshBeforeInitChangesNothing) {
  CommonSaleManager fresh;
  fresh.SetFacts(w.Facts());
  fresh.Refresh();
  EXPECT_TRUE(fresh.Manager(SaleCategories::PersonalPackOffer)->CurrentSale().IsDummy());
}

TEST_F(SaleModuleTest, TheRunIsCountedAtItsStartNotAtEveryRefresh) {
  // The farmer's pack, and the main sale's discount event, whose last active run every refresh
  // picks again.
  BaseSale event = Sale("DiscountEvent", {"discount_event"});
  event.discountData = {DiscountType::BoosterDiscount, 30, BoosterDiscountType::WildCard, 0};
  event.totalTimeInMinutes = 60;
  // Picked beside a pack that is not running yet, the event would hold the pack back.
  event.availableFromLevel = 10;
  w.list->sales = {event};
  // The managers in the loop below belong to this new module; pointers taken before this line
  // would refer to the destroyed one.
  module = w.Module();
  for (BaseSaleManager* m : {&Packs(), &module->mainSaleManager()}) {
    // The pack's turn comes first, while the player is below the event's level of 10. Only when
    // the pack is already running is the level raised, which lets the event be picked.
    if (m == &module->mainSaleManager()) w.levels = 10;
    module->Refresh();
    const std::string kind = m == &Packs() ? "FarmersPack" : "DiscountEvent";
    SCOPED_TRACE(kind);
    ASSERT_EQ(m->CurrentSale().kind, kind);
    EXPECT_FALSE(m->CurrentSale().WasStarted()) << "picked, not yet shown";
    EXPECT_EQ(ShownCount(kind), 0);
    m->StartCurrentSale();
    // A new run gets a new EntityID, so an equal id after the refreshes shows that the same run
    // was kept and not replaced by a like one.
    const int64_t run = m->CurrentSale().EntityID;
    for (int screen = 0; screen < 5; ++screen) module->Refresh();
    EXPECT_EQ(m->CurrentSale().EntityID, run) << "the run goes on";
    EXPECT_EQ(ShownCount(kind), 1) << "five screens are not five shows";
    EXPECT_TRUE(m->IsAllowed());
  }
}

TEST_F(SaleModuleTest, ARunExpiresInTheMiddleOfASessionAndReportsTimeIsUp) {
  module->Refresh();
  Packs().StartCurrentSale();
  std::vector<std::vector<EntryPoints>> reports;
  module->saleTriggerManager().OnActivatedTriggers.Add([&](const SaleEntryPoint& t) { reports.push_back(t.entryPoint); });
  int timeOuts = 0, stops = 0;
  Packs().OnTimeWasOut.Add([&] { ++timeOuts; });
  Packs().OnEventWasStopped.Add([&](const std::string&) { ++stops; });
  // A minute before the end of the 60-minute run: the tick may not report anything yet, and the
  // timer, which counts in seconds, reads 60.
  w.now += 59 * kMinuteMs;
  module->OnSecond();
  EXPECT_EQ(timeOuts, 0);
  EXPECT_EQ(Packs().GetCurrentMetaGameEventTimer(), 60);
  // Exactly at the end. The last moment no longer belongs to the run, so this tick already closes
  // it.
  w.now += kMinuteMs;
  module->OnSecond();
  module->OnSecond();
  EXPECT_EQ(timeOuts, 1) << "once, however many ticks follow";
  EXPECT_EQ(stops, 1) << "no last chance: stopped before the report";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], std::vector<EntryPoints>{EntryPoints::TimeIsUp});
  EXPECT_FALSE(Packs().IsAllowed());
  EXPECT_EQ(Packs().GetCurrentMetaGameEventTimer(), 0);
  ASSERT_TRUE(w.history->lastActivePersonalPackOffer);
  EXPECT_TRUE(w.history->lastActivePersonalPackOffer->stopped) << "kept stopped in the history";
  module->Refresh();
  EXPECT_TRUE(Packs().CurrentSale().IsDummy()) << "its cool-down runs";
  // The clock stands at 60 + 120 = 180 minutes from the start, which is the full run and the full
  // cool-down after it.
  w.now += 120 * kMinuteMs;
  module->Refresh();
  EXPECT_EQ(Packs().CurrentSale().kind, "FarmersPack") << "offered again after its cool-down";
  EXPECT_FALSE(Packs().CurrentSale().WasStarted());
}

TEST_F(SaleModuleTest, AnExpiredRunOwingItsLastChanceStaysActiveUntilTheLastChanceIsGiven) {
  // The personal offer opens only at level 50, so the level is raised before the first refresh.
  w.levels = 50;
  module->Refresh();
  Personal().StartCurrentSale();
  int timeUps = 0;
  module->saleTriggerManager().OnActivatedTriggers.Add([&](const SaleEntryPoint&) { ++timeUps; });
  w.now += 61 * kMinuteMs;
  module->OnSecond();
  EXPECT_EQ(timeUps, 1);
  // With a last chance owed, the end of the time is reported but the run is left unstopped. A stop
  // here would close the offer before its last chance could be shown.
  EXPECT_FALSE(Personal().CurrentSale().stopped);
  EXPECT_TRUE(Personal().IsAllowed()) << "the last chance is owed";
  // The refresh is what makes the next tick report again; without it the run's end is reported
  // once, however many ticks follow.
  module->Refresh();
  module->OnSecond();
  EXPECT_EQ(timeUps, 2) << "each refresh finds the run over and reports it again";
  int lastChances = 0;
  Personal().OnLastChanceWasShowed.Add([&] { ++lastChances; });
  Personal().LastChanceOfCurrentSaleWasGiven();
  EXPECT_EQ(lastChances, 1);
  EXPECT_EQ(ShownCount("FirstTimeOffer2Price"), 1) << "a last chance is not counted";
  // The same refresh and tick as before, now with the last chance given: the count of reports has
  // to stay at 2.
  module->Refresh();
  module->OnSecond();
  EXPECT_EQ(timeUps, 2);
  EXPECT_FALSE(Personal().IsAllowed());
}

TEST_F(SaleModuleTest, APurchaseOfTheRunsProductStopsItAndItsKindIsNotOfferedAgain) {
  w.levels = 50;
  module->Refresh();
  Personal().StartCurrentSale();
  // The product id carries the suffix "-1" while the sale names plain "first_time_offer". The
  // purchase still has to be matched with the running offer.
  Corvanta::Core::Payments::Transaction t("first_time_offer-1", "com.tillbrook.first_time_offer");
  module->OnPaymentSuccess(t);
  ASSERT_EQ(w.history->boughtSales.size(), 1u);
  EXPECT_EQ(w.history->boughtSales[0].kind, "FirstTimeOffer2Price");
  EXPECT_TRUE(Personal().CurrentSale().IsDummy());
  // Far beyond any cool-down counted in minutes, so that only the record of the purchase can hold
  // the offer back.
  w.now += 400 * kDayMs;
  module->Refresh();
  EXPECT_TRUE(Personal().CurrentSale().IsDummy()) << "a bought kind is never offered again";
}

TEST_F(SaleModuleTest, APurchaseOfAnotherProductRecordsNothingButStillRefreshes) {
  module->Refresh();
  Packs().StartCurrentSale();
  int refreshed = 0;
  // One payment leads to one refresh of the category, even when the product belongs to none of its
  // sales. The count guards against both a missing and a doubled refresh.
  Packs().OnRefreshedMetaGameEvent.Add([&](const std::string&) { ++refreshed; });
  module->OnPaymentSuccess(Corvanta::Core::Payments::Transaction("coin_pack_m", "com.tillbrook.coin_pack_m"));
  EXPECT_TRUE(w.history->boughtSales.empty());
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(Packs().IsAllowed());
}

TEST_F(SaleModuleTest, ThePayerSegmentIsKeptInTheHistoryWhenItChanges) {
  w.Purchase("coin_pack_m", 4.99f, w.now - kDayMs);
  module->UpdatePayerSegment();
  EXPECT_EQ(w.history->LastPayerSegment(), PayerSegments::SinglePurchase);
  EXPECT_EQ(w.history->DateOfChangingPayerSegment(), w.Facts().NowTicks());
  const int64_t changed = w.history->DateOfChangingPayerSegment();
  // Without this hour a date written again would equal the old one, and the last check could not
  // tell the two apart.
  w.now += kHourMs;
  module->UpdatePayerSegment();
  EXPECT_EQ(w.history->DateOfChangingPayerSegment(), changed) << "unchanged segment, unchanged date";
}

TEST_F(SaleModuleTest, WhileAMapConversionIsDueTheMapsOffersWait) {
  bool due = true;
  // The callback reads the local variable by reference, so changing due below takes effect without
  // setting it again.
  module->SetConversionDue([&] { return due; });
  int events = 0;
  Packs().OnRefreshedMetaGameEvent.Add([&](const std::string&) { ++events; });
  module->Refresh();
  EXPECT_TRUE(Packs().CurrentSale().IsDummy());
  // Waiting means more than an empty pick: the category does not report a refresh either, so its
  // listeners are not woken for nothing.
  EXPECT_EQ(events, 0);
  due = false;
  module->Refresh();
  EXPECT_EQ(Packs().CurrentSale().kind, "FarmersPack");
}

TEST_F(SaleModuleTest, TheCountersAndTheRunSurviveARestart) {
  module->Refresh();
  Packs().StartCurrentSale();
  Packs().MarkCurrentSaleShown();
  const int64_t run = Packs().CurrentSale().EntityID;
  w.now += 10 * kMinuteMs;
  // The old module goes before the world restarts, and the new one is built after it. What the
  // checks below find can thus come only from the stored history and not from a manager's memory.
  module.reset();
  w.Restart();
  module = w.Module();
  module->Refresh();
  EXPECT_EQ(Packs().CurrentSale().EntityID, run) << "the stored run goes on";
  EXPECT_TRUE(Packs().CurrentSale().wasShowed);
  // Ten of the 60 minutes have passed, so 50 x 60 = 3000 seconds are left. The run keeps its old
  // end over the restart and does not begin anew.
  EXPECT_EQ(Packs().GetCurrentMetaGameEventTimer(), 50 * 60);
  EXPECT_EQ(ShownCount("FarmersPack"), 1);
  // The next run after a restart, past the end and the cool-down, counts on from there.
  w.now += 50 * kMinuteMs;
  module->OnSecond();
  w.now += 120 * kMinuteMs;
  module.reset();
  w.Restart();
  module = w.Module();
  module->Refresh();
  Packs().StartCurrentSale();
  EXPECT_EQ(ShownCount("FarmersPack"), 2);
  // Two shows of a kind limited to two: no third run.
  w.now += 181 * kMinuteMs;
  module->OnSecond();
  module->Refresh();
  // The 181 minutes since the second start cover the 60-minute run and the 120-minute cool-down,
  // with one to spare. So only the limit of two shows is left to hold the pack back.
  EXPECT_TRUE(Packs().CurrentSale().IsDummy());
}

TEST_F(SaleModuleTest, TheTutorialStartOpensAKindsFirstRunAtItsLevelNow) {
  BaseSale mini = Sale("MiniOffer", {"mini_offer"});
  mini.segments = {PayerSegments::SinglePurchase};  // not the player's segment: only the tutorial start can open it
  mini.totalTimeInMinutes = 30;
  w.list->miniSales = {mini};
  // A level kept per kind: on reaching 6 the player gets this kind's first run, even though the
  // segment check would refuse it.
  w.list->SalesTutorialLevels.Set("MiniOffer", 6);
  module = w.Module();
  module->Refresh();
  BaseSaleManager& minis = *module->Manager(SaleCategories::MiniOffer);
  EXPECT_TRUE(minis.CurrentSale().IsDummy()) << "below the level";
  w.levels = 6;
  module->Refresh();
  ASSERT_EQ(minis.CurrentSale().kind, "MiniOffer");
  // The pick writes the present moment as the start text of the window. The date pattern ends at
  // the minutes, so the expected text is made with the same function instead of comparing ticks.
  EXPECT_EQ(minis.CurrentSale().startDateString, SaleRules::DateToString(w.Facts().Now()));
}

// The categories follow what changes under them after their start: the remote configuration's
// sale list (a new one, or the same one overwritten with a new version), the clock jumping, and the
// catalogue.
TEST_F(SaleModuleTest, TheCategoriesFollowTheRemoteSaleListTheSkippedClockAndTheCatalogue) {
  // Both events are locals, while the module is a member of the fixture and outlives them. That is
  // why the test takes them away from the module again before it ends.
  Platform::Event<> remoteUpdated, catalogueUpdated;
  module->SetUpdateSources(&remoteUpdated, &catalogueUpdated);
  // Looks at the categories' own copies and not at w.list, so a change in the list appears here
  // only after the module has taken it over.
  const auto packKinds = [&] {
    std::vector<std::string> kinds;
    for (const BaseSale& s : Packs().SupportedSales()) kinds.push_back(s.kind);
    return kinds;
  };
  ASSERT_EQ(packKinds(), std::vector<std::string>{"FarmersPack"});

  // The clock jumped: the categories pick at once, without waiting for a screen.
  ASSERT_TRUE(Packs().CurrentSale().IsDummy()) << "nothing picked before a refresh";
  TimeManager::TimeSkippedEvent().Invoke();
  EXPECT_EQ(Packs().CurrentSale().kind, "FarmersPack");

  // The remote configuration brings a list of another version: the copies are made anew.
  auto remote = std::make_shared<SaleList>(*w.list);
  // The version tells the module that the list has changed. Each change below that is meant to be
  // taken over raises it too.
  remote->Version = w.list->Version + 1;
  BaseSale slots = Sale("SlotsOffer", {"slots_offer"});
  remote->personalPackOffers = {slots};
  remote->activeSaleKinds.push_back("SlotsOffer");
  w.list = remote;
  remoteUpdated.Invoke();
  EXPECT_EQ(packKinds(), std::vector<std::string>{"SlotsOffer"});
  // The same list overwritten in place with a new version: taken too.
  w.list->personalPackOffers.front().maxRepeatTimes = 7;
  // The list object is the same as before, so comparing pointers would not notice the change; the
  // raised version does.
  w.list->Version += 1;
  remoteUpdated.Invoke();
  EXPECT_EQ(Packs().SupportedSales().front().maxRepeatTimes, 7);

  // The catalogue updated: a stored run that lost its store id stops.
  w.list = std::make_shared<SaleList>(*w.list);
  Packs().StartCurrentSale();
  ASSERT_TRUE(w.history->lastActivePersonalPackOffer.has_value());
  // Only the stored run in the history loses its product here. The catalogue update has to look at
  // that record, and not just at the list, to find that there is nothing left to sell.
  w.history->lastActivePersonalPackOffer->ProductIds = {""};
  catalogueUpdated.Invoke();
  EXPECT_TRUE(w.history->lastActivePersonalPackOffer->stopped);

  // Gone from the module: the events reach it no more.
  module->SetUpdateSources(nullptr, nullptr);
  // The list is emptied and its version raised, which a connected module would take over. Since
  // the sources are gone, the categories keep the kinds they had.
  w.list->Version += 1;
  w.list->personalPackOffers.clear();
  remoteUpdated.Invoke();
  EXPECT_FALSE(packKinds().empty());
}

// The second report replaces the first whole, so OpenLevelMap is not in the result. The entry
// points are kept as their names, in the order given, together with the player's level at the
// report.
TEST_F(SaleModuleTest, TriggersKeepOnlyTheLastReport) {
  module->Trigger({EntryPoints::OpenLevelMap});
  module->Trigger({EntryPoints::NotEnoughCoinsForBet, EntryPoints::NotEnoughCoinsToPlayNextGame});
  EXPECT_EQ(module->saleTriggerManager().GetLastTriggers(),
            (std::vector<std::string>{"NotEnoughCoinsForBet", "NotEnoughCoinsToPlayNextGame"}));
  EXPECT_EQ(module->saleTriggerManager().lastTriggers().level, w.levels);
}

TEST_F(SaleModuleTest, ADiscountRecordOfNoTypeLeavesTheDiscountInForce) {
  BaseSale discount = Sale("DiscountEvent", {"discount_event"});
  discount.discountData = {DiscountType::BoosterDiscount, 30, BoosterDiscountType::WildCard, 0};
  module->discountsManager().Refresh(&discount);
  // This sale has no discount data. Refreshing with it is not the same as refreshing with null:
  // the record without a type leaves the 30 percent for the wild card in force, and only null
  // below clears it.
  BaseSale plain = Sale("DiscountEvent");
  module->discountsManager().Refresh(&plain);
  EXPECT_EQ(module->discountsManager().GetDiscountType(), BoosterDiscountType::WildCard);
  EXPECT_EQ(module->discountsManager().discountData().discountPercent, 30u);
  module->discountsManager().Refresh(nullptr);
  EXPECT_EQ(module->discountsManager().GetDiscountType(), BoosterDiscountType::None);
}

// A round's coin flow whose wild card and extra cards both cost 1,150 coins for their first use.
std::unique_ptr<CoinsManager> RoundCoins() {
  auto prices = std::make_shared<Prices>();
  prices->wildCard.startedPrice = 1150;
  prices->addCards.startedPrice = 1150;
  // Only the prices are given and everything else is null, so these coins serve for reading and
  // discounting the two helper prices and not for playing a round.
  return std::make_unique<CoinsManager>(nullptr, prices, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(SaleModuleTest, TheBoosterDiscountReducesTheHelpersItNamesToTheHundredBelow) {
  struct Case {
    BoosterDiscountType helpers;
    bool stopped;
    // The prices expected after the discount; 1150 means that the helper keeps its full price.
    int32_t wildCard, extraCards;
  };
  const Case cases[] = {
      {BoosterDiscountType::WildCard, false, 800, 1150},  // 1150 x 70 / 100 = 805, to the hundred below
      {BoosterDiscountType::ExtraCards, false, 1150, 800},
      {BoosterDiscountType::WildCardAndExtraCard, false, 800, 800},
      {BoosterDiscountType::None, false, 1150, 1150},
      {BoosterDiscountType::WildCardAndExtraCard, true, 1150, 1150},  // a stopped sale discounts nothing
  };
  for (const Case& c : cases) {
    BaseSale sale = Sale("DiscountEvent", {"discount_event"});
    sale.discountData = {DiscountType::BoosterDiscount, 30, c.helpers, 0};
    sale.stopped = c.stopped;
    DiscountsManager discounts;
    discounts.Refresh(&sale);
    auto coins = RoundCoins();
    // A discount the flow carried before is dropped first.
    coins->counterOfWildCard->SetDiscountValue(50, 10);
    // A discount left over from before would show in the rows that expect the full 1150, namely
    // for a helper that is not named, for no helper at all and for the stopped sale.
    coins->counterOfAddCards->SetDiscountValue(50, 10);
    // The sale is passed again beside the manager's own discount data, and its stopped flag
    // decides whether that data may reach the prices.
    discounts.Apply(&sale, coins.get());
    EXPECT_EQ(coins->counterOfWildCard->GetCurrentValue(), c.wildCard) << static_cast<int>(c.helpers) << " " << c.stopped;
    EXPECT_EQ(coins->counterOfAddCards->GetCurrentValue(), c.extraCards) << static_cast<int>(c.helpers) << " " << c.stopped;
  }
}

TEST_F(SaleModuleTest, OnlyAStartedMainSaleDiscountsTheRound) {
  BaseSale sale = Sale("DiscountEvent", {"discount_event"});
  sale.discountData = {DiscountType::BoosterDiscount, 30, BoosterDiscountType::WildCard, 0};
  w.list->sales = {sale};
  module = w.Module();
  module->Refresh();
  ASSERT_EQ(module->mainSaleManager().CurrentSale().kind, "DiscountEvent");
  auto coins = RoundCoins();
  module->ApplyDiscounts(coins.get());
  EXPECT_FALSE(coins->counterOfWildCard->IsDiscounted()) << "picked, not yet shown";
  module->mainSaleManager().StartCurrentSale();
  module->ApplyDiscounts(coins.get());
  // 30 percent off 1150 gives 805, which is cut to 800. Only the start of the sale separates this
  // call from the one before, since the pick is the same.
  EXPECT_EQ(coins->counterOfWildCard->GetCurrentValue(), 800);
  EXPECT_FALSE(coins->counterOfAddCards->IsDiscounted());
}

TEST(SaleList, AllSalesAreGatheredOnceAndTheTypedListsTakeOnlyTheirOwnRecords) {
  SaleList list;
  list.sales = {Sale("DiscountEvent")};
  BaseSale dice = Sale("DiceOffer");
  dice.saleType = SaleRecordType::Tournament;
  // Of the two records only the dice offer has the Tournament type; the plain one is passed over
  // without an error.
  list.AddRange({dice, Sale("SlotsOffer")}, SaleCategories::TournamentOffer);
  EXPECT_EQ(list.tournamentOffers.size(), 1u);
  // A record without the Dynamic type does not get into the list behind the flash offers, so the
  // total below stays at the main sale and the dice offer, which makes 2.
  list.AddRange({Sale("Nothing")}, SaleCategories::FlashOffer);
  EXPECT_EQ(list.GetAllSales().size(), 2u);
  // Put straight into its typed list after the first GetAllSales(). The gathered list is not built
  // again, so all lists have to be filled before the first call.
  list.miniSales.push_back(Sale("MiniOffer"));
  EXPECT_EQ(list.GetAllSales().size(), 2u) << "kept from the first call";
  EXPECT_EQ(list.GetSales(SaleCategories::FlashOffer).size(), list.dynamicOffers.size());
  EXPECT_TRUE(list.GetSales(SaleCategories::None).empty());
  // The callback answers for each dialog that it is not there, so the main sale in the list must
  // be left out.
  const auto supported = list.GetSupportedSaleList(SaleCategories::MainSale, [](const std::string&) { return false; });
  EXPECT_TRUE(supported.empty()) << "a kind whose dialog is not loaded is not supported";
}

TEST(SaleTimer, ShowsWholeHoursBeyondADay) {
  // 25 x 3600 + 180 = 90180 seconds. The hours are not turned into days, and a time already past
  // gives zeros instead of a minus sign.
  EXPECT_EQ(SaleTimerText(25 * 3600 + 3 * 60), "25:03:00");
  EXPECT_EQ(SaleTimerText(59), "00:00:59");
  EXPECT_EQ(SaleTimerText(-5), "00:00:00");
}

}  // namespace

namespace {
TEST(OfferViews, TheDiscountReadsTheBonusBeyondTheFullProductElseThirtyPercent) {
  // A value above 100 counts the whole product plus the bonus, so 130 shows 130 - 100 = 30. At 100
  // or below there is no bonus to read, and 30 is shown instead.
  const std::pair<uint32_t, uint32_t> cases[] = {{130, 30}, {170, 70}, {150, 50}, {100, 30}, {0, 30}};
  for (const auto& [percent, shown] : cases) {
    BaseSale sale = Sale("BasedOnFirstTimeOffer", {"f4.99"});
    sale.discountData.discountPercent = percent;
    EXPECT_EQ(OfferDiscountPercent(sale), shown) << percent;
  }
  // The price before a discount of 30 percent: 2.99 stands for 4.27.
  EXPECT_DOUBLE_EQ(FirstTimeOfferDialog::OldPrice(2.99, 30), 4.27);
  // The old price is the present one divided by the share left after the discount: 4.99 / 0.5 =
  // 9.98. With 100 percent that share would be 0, so the price is given back unchanged instead of
  // being divided by it.
  EXPECT_DOUBLE_EQ(FirstTimeOfferDialog::OldPrice(4.99, 50), 9.98);
  EXPECT_DOUBLE_EQ(FirstTimeOfferDialog::OldPrice(4.99, 100), 4.99) << "no price before a discount of everything";
}

TEST(OfferViews, ATwoProductOfferSellsItsSecondProductInTheMarketAOneProductOfferItsOnly) {
  EXPECT_EQ(TwoPriceOfferMarketProductView::GetMainProduct(Sale("FirstTimeOffer2Price", {"small", "big"})), "big");
  EXPECT_EQ(TwoPriceOfferMarketProductView::GetMainProduct(Sale("FirstTimeOffer2Price", {"small"})), "small");
  EXPECT_EQ(TwoPriceOfferMarketProductView::GetMainProduct(Sale("FirstTimeOffer2Price", {})), "");
  BaseSale dynamic = Sale("BasedOnFirstTimeOffer", {"f4.99", "f9.99"});
  dynamic.saleType = SaleRecordType::Dynamic;
  // The index counts from 0 and the suffix from 1, so index 2 gives "-3". Of the two products it
  // is the first that gets the suffix, unlike the fixed offer above, which sells its second.
  dynamic.discountData.BonusMultiplierIndex = 2;
  EXPECT_EQ(TwoPriceOfferMarketProductView::GetMainProduct(dynamic), "f4.99-3") << "a dynamic offer sells its bonus variant";
}

TEST(OfferViews, OnlyTheBuyButtonsActionsBuy) {
  // The action has to match exactly: neither other case, nor a longer text that begins alike, nor
  // a product id, nor an empty action may start a purchase.
  for (const char* stray : {"", "YES", "OK", "CLOSE", "CANCEL", "CONTINUE", "buy", "BUY_ALL", "first_time_offer"})
    EXPECT_FALSE(OfferDialogMediator::IsBuyAction(stray)) << stray;
  EXPECT_TRUE(OfferDialogMediator::IsBuyAction(OfferDialog::kBuy));
  EXPECT_TRUE(OfferDialogMediator::IsBuyAction(OfferDialog::kBuySecond));
}
}  // namespace
