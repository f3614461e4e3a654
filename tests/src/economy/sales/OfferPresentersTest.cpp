// The map's offer presenters over a small authored sale list: a table of the situations features
// report (each trigger, a sale's level, a kind's first specific launch, two reports in a row, a run
// already shown since the game started, a round played at the coin threshold, a run owing its last
// chance) and whether the offer shows, once for a presenter made after the report (the map's start)
// and once for a presenter already on the map when the report comes; and the order the offers show
// in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "SalesTestSupport.h"
#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "economy/market/MarketServices.h"
#include "economy/sales/views/OfferPresenters.h"
#include "economy/sales/views/TournamentOfferViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/views/FXAction.h"

namespace {

using namespace SalesTest;
using E = EntryPoints;

enum class Offer { Personal, PersonalPack, Mini, PersonalLastChance };

struct TriggerRow {
  const char* situation;
  Offer offer;
  std::vector<EntryPoints> supported;
  std::vector<SaleEntryPoint> reports;
  // Made after the reports, the presenter wants to show at the map's start.
  bool showsAtMapStart;
  // On the map when the reports come, it shows at once.
  bool showsAtOnce;
  int32_t fromLevel = 0;
  std::optional<EntryPoints> firstSpecificLaunch = std::nullopt;
  // A run of the kind was shown and ended before.
  bool kindShownBefore = false;
  // The run was shown by itself earlier in this game run (on an earlier visit of the map).
  bool shownSinceStart = false;
  bool inRound = false;
  int32_t coins = 5000;
  // The run was shown, has run out and still owes its last chance.
  bool owesLastChance = false;
};

const char* KindOf(Offer offer) {
  switch (offer) {
    case Offer::PersonalPack: return "FarmersPack";
    case Offer::Mini: return "MiniOffer";
    case Offer::Personal:
    case Offer::PersonalLastChance: break;
  }
  return "FirstTimeOffer2Price";
}

SaleCategories CategoryOf(Offer offer) {
  switch (offer) {
    case Offer::PersonalPack: return SaleCategories::PersonalPackOffer;
    case Offer::Mini: return SaleCategories::MiniOffer;
    case Offer::Personal:
    case Offer::PersonalLastChance: break;
  }
  return SaleCategories::PersonalOffer;
}

class OfferPresentersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BaseOfferPresenter::ForgetShownRuns();
    MarketServices::mainQueue = [this] { return queue.get(); };
  }
  void TearDown() override {
    MarketServices::Reset();
    BaseOfferPresenter::ForgetShownRuns();
  }

  // A fresh player and module whose list holds the row's one sale.
  void Build(const TriggerRow& row) {
    BaseOfferPresenter::ForgetShownRuns();
    w = SaleWorld{};
    w.coins = row.coins;
    inRound = row.inRound;
    // The steps of the queue before: a new queue's actions may take the addresses of the old ones.
    played.clear();
    steps.clear();
    queue = std::make_unique<ActionManager>();
    BaseSale sale = Sale(KindOf(row.offer), {"offer_product"});
    sale.supportedTriggers = row.supported;
    sale.availableFromLevel = row.fromLevel;
    sale.supportLastChance = row.owesLastChance;
    if (row.firstSpecificLaunch) {
      sale.hasFirstSpecificLaunch = true;
      sale.firstSpecificLaunchEntryPoint = *row.firstSpecificLaunch;
    }
    w.list->activeSaleKinds = {sale.kind};
    w.list->offerThresholdCoinsStep = 1000;
    switch (CategoryOf(row.offer)) {
      case SaleCategories::PersonalPackOffer: w.list->personalPackOffers = {sale}; break;
      case SaleCategories::MiniOffer: w.list->miniSales = {sale}; break;
      default: w.list->personalOffers = {sale}; break;
    }
    if (row.kindShownBefore) {
      // A run of the kind a week ago, shown once and over.
      BaseSale before = sale;
      before.showedSameSaleTimes = 1;
      before.wasShowed = before.stopped = true;
      before.startedTime = TimeTools::FromUnixMilliseconds(w.now - 7 * kDayMs).Ticks;
      before.lastShownTime = before.startedTime;
      w.history->showedSales.push_back(before);
    }
    SaleFacts facts = w.Facts();
    facts.roundActive = [this] { return inRound; };
    root = Platform::SceneObject::Create("App");
    module = root->AddComponent<CommonSaleManager>();
    module->SetFacts(facts);
    module->InitNow();
    module->Refresh();
    ASSERT_EQ(Manager(row).CurrentSale().kind, sale.kind) << "the authored sale is the category's current run";
    if (row.shownSinceStart) {
      // An earlier visit of the map: the run showed by itself there.
      auto earlier = Make(row);
      Report(row.reports.front());
      ASSERT_EQ(SaleSteps(), 1) << "the earlier showing";
      PlaySaleSteps();
      earlier->Destroy();
    }
    if (row.owesLastChance) {
      Manager(row).StartCurrentSale();
      Manager(row).MarkCurrentSaleShown();
      w.now += 2 * kHourMs;  // the run of an hour is over
      ASSERT_TRUE(Manager(row).IsExpiredSale(Manager(row).CurrentSale()));
    }
    shownBefore = SaleSteps();
  }
  BaseSaleManager& Manager(const TriggerRow& row) { return *module->Manager(CategoryOf(row.offer)); }
  Platform::Handle<CommonSaleManager> Module() { return Platform::SceneObject::HandleOf(module); }
  std::shared_ptr<BasePresenterWithAutoshow> Make(const TriggerRow& row) {
    switch (row.offer) {
      case Offer::Personal: return std::make_shared<PersonalOfferPresenter>(Module(), nullptr);
      case Offer::PersonalPack:
        return std::make_shared<PersonalPackOfferPresenter>(SaleAccess{Module(), SaleCategories::PersonalPackOffer}, nullptr);
      case Offer::Mini: return std::make_shared<MiniOfferPresenter>(Module(), nullptr);
      case Offer::PersonalLastChance: return std::make_shared<PersonalOfferLastChancePresenter>(Module());
    }
    return nullptr;
  }
  void Report(const SaleEntryPoint& report) { module->saleTriggerManager().TriggeredEntryPoint(report); }
  // The waiting offer steps played as a screen plays them, each dialog shown in its turn (there is
  // no dialog layer here: each closes as it is shown).
  void PlaySaleSteps() {
    queue->Update();
    for (const auto& action : queue->GetAllActions<FXAction>()) {
      if (action->Type() != ShowSale::SHOW_SALE || played.count(action.get())) continue;
      played.insert(action.get());
      steps.push_back(std::make_shared<ShowSale>(std::any_cast<ShowSale::Data>(action->data)));
      steps.back()->OnInitialStart();
    }
  }
  // The offer dialogs queued on the main queue (nothing else is queued here; no screen takes them).
  int SaleSteps() const { return static_cast<int>(queue->WaitingCount()); }

  Platform::Engine engine;
  SaleWorld w;
  bool inRound = false;
  std::unique_ptr<ActionManager> queue = std::make_unique<ActionManager>();
  std::shared_ptr<Platform::SceneObject> root;
  CommonSaleManager* module = nullptr;
  int shownBefore = 0;
  std::set<const BaseAction*> played;
  std::vector<std::shared_ptr<ShowSale>> steps;
};

TEST_F(OfferPresentersTest, EachReportedSituationShowsTheOfferWhenItIsOneOfTheSalesTriggers) {
  const int32_t L = 5;  // the player's completed levels, as the reports carry them
  const TriggerRow rows[] = {
      {"the market closed without a purchase",
       Offer::Personal,
       {E::MarketWasClosedAndWithoutPurchase},
       {{{E::MarketWasClosedAndWithoutPurchase}, L}},
       true,
       true},
      {"the start dialog closed with too few coins for the level",
       Offer::Personal,
       {E::StartGameDialogWasClosedAndNotEnoughMoney},
       {{{E::StartGameDialogWasClosedAndNotEnoughMoney}, L}},
       true,
       true},
      {"a run's time is up", Offer::Personal, {E::TimeIsUp}, {{{E::TimeIsUp}, L}}, true, true},
      {"the map opens", Offer::Personal, {E::OpenLevelMap}, {{{E::OpenLevelMap}, L}}, true, true},
      {"too few coins for the bet and the next round, in one report",
       Offer::Personal,
       {E::NotEnoughCoinsToPlayNextGame},
       {{{E::NotEnoughCoinsForBet, E::NotEnoughCoinsToPlayNextGame}, L}},
       true,
       true},
      {"too few coins for the bet", Offer::Personal, {E::NotEnoughCoinsForBet}, {{{E::NotEnoughCoinsForBet}, L}}, true, true},
      {"a tournament's screen a second time",
       Offer::Personal,
       {E::TournamentScreenSecondTime},
       {{{E::TournamentScreenSecondTime}, L}},
       true,
       true},
      {"too few coins for a tournament's bet",
       Offer::Personal,
       {E::NotEnoughCoinsForTournamentBet},
       {{{E::NotEnoughCoinsForTournamentBet}, L}},
       true,
       true},
      {"a situation the sale does not answer",
       Offer::Personal,
       {E::OpenLevelMap},
       {{{E::MarketWasClosedAndWithoutPurchase}, L}},
       false,
       false},
      {"a sale without triggers", Offer::Personal, {}, {{{E::OpenLevelMap}, L}}, false, false},
      {"reported below the sale's level", Offer::Personal, {E::OpenLevelMap}, {{{E::OpenLevelMap}, 2}}, false, false, 3},
      {"reported at the sale's level", Offer::Personal, {E::OpenLevelMap}, {{{E::OpenLevelMap}, 3}}, true, true, 3},
      // Only the last report is kept; a presenter on the map saw the first one come.
      {"two reports, the sale's one first",
       Offer::Personal,
       {E::MarketWasClosedAndWithoutPurchase},
       {{{E::MarketWasClosedAndWithoutPurchase}, L}, {{E::OpenLevelMap}, L}},
       false,
       true},
      {"the first specific launch of a kind never shown",
       Offer::Personal,
       {E::OpenLevelMap},
       {{{E::OpenLevelMap}, L}},
       true,
       true,
       0,
       E::OpenLevelMap},
      {"the first specific launch of a kind shown before",
       Offer::Personal,
       {E::OpenLevelMap},
       {{{E::OpenLevelMap}, L}},
       false,
       false,
       0,
       E::OpenLevelMap,
       true},
      {"another trigger of a kind shown before",
       Offer::Personal,
       {E::OpenLevelMap, E::MarketWasClosedAndWithoutPurchase},
       {{{E::MarketWasClosedAndWithoutPurchase}, L}},
       true,
       true,
       0,
       E::OpenLevelMap,
       true},
      {"a run already shown by itself in this game run",
       Offer::Personal,
       {E::OpenLevelMap},
       {{{E::OpenLevelMap}, L}},
       false,
       false,
       0,
       std::nullopt,
       false,
       true},
      {"the mini offer when the market closed without a purchase",
       Offer::Mini,
       {E::MarketWasClosedAndWithoutPurchase},
       {{{E::MarketWasClosedAndWithoutPurchase}, L}},
       true,
       true},
      {"the pack when the map opens", Offer::PersonalPack, {E::OpenLevelMap}, {{{E::OpenLevelMap}, L}}, true, true},
      {"the pack shown in this game run, again in a round at the coin threshold",
       Offer::PersonalPack,
       {E::NotEnoughCoinsToPlayNextGame},
       {{{E::NotEnoughCoinsToPlayNextGame}, L}},
       true,
       true,
       0,
       std::nullopt,
       false,
       true,
       true,
       1000},
      {"the pack shown in this game run, in a round above the coin threshold",
       Offer::PersonalPack,
       {E::NotEnoughCoinsToPlayNextGame},
       {{{E::NotEnoughCoinsToPlayNextGame}, L}},
       false,
       false,
       0,
       std::nullopt,
       false,
       true,
       true,
       1001},
      {"the pack shown in this game run, at the coin threshold out of a round",
       Offer::PersonalPack,
       {E::NotEnoughCoinsToPlayNextGame},
       {{{E::NotEnoughCoinsToPlayNextGame}, L}},
       false,
       false,
       0,
       std::nullopt,
       false,
       true,
       false,
       1000},
      // The last chance is due at the map's start whatever was reported; on the map only a run's
      // time being up shows it.
      {"a last chance owed when a run's time is up",
       Offer::PersonalLastChance,
       {E::OpenLevelMap},
       {{{E::TimeIsUp}, L}},
       true,
       true,
       0,
       std::nullopt,
       false,
       false,
       false,
       5000,
       true},
      {"a last chance owed when the map opens",
       Offer::PersonalLastChance,
       {E::OpenLevelMap},
       {{{E::OpenLevelMap}, L}},
       true,
       false,
       0,
       std::nullopt,
       false,
       false,
       false,
       5000,
       true},
      {"no last chance owed when a run's time is up",
       Offer::PersonalLastChance,
       {E::OpenLevelMap},
       {{{E::TimeIsUp}, L}},
       false,
       false},
  };
  for (const TriggerRow& row : rows) {
    SCOPED_TRACE(row.situation);
    {
      SCOPED_TRACE("made after the reports");
      Build(row);
      if (HasFatalFailure()) return;
      for (const SaleEntryPoint& r : row.reports) Report(r);
      auto presenter = Make(row);
      EXPECT_EQ(presenter->NeedToAutoshow(), row.showsAtMapStart);
      EXPECT_EQ(SaleSteps(), shownBefore) << "nothing shows before the queue's turn";
    }
    {
      SCOPED_TRACE("on the map when the reports come");
      Build(row);
      if (HasFatalFailure()) return;
      auto presenter = Make(row);
      for (const SaleEntryPoint& r : row.reports) Report(r);
      EXPECT_EQ(SaleSteps() - shownBefore, row.showsAtOnce ? 1 : 0);
    }
  }
}

TEST_F(OfferPresentersTest, ASaleWithoutTriggersShowsOnlyWhenItsBadgeIsTapped) {
  const TriggerRow row{"no triggers", Offer::Personal, {}, {}, false, false};
  Build(row);
  PersonalOfferPresenter presenter(Module(), nullptr);
  Report({{E::OpenLevelMap, E::MarketWasClosedAndWithoutPurchase}, 5});
  EXPECT_EQ(SaleSteps(), 0);
  presenter.OnBaseBadgeClick();
  EXPECT_EQ(SaleSteps(), 1);
  PlaySaleSteps();
  EXPECT_TRUE(Manager(row).CurrentSale().WasStarted()) << "the run starts at its first show";
}

// A run begins, is counted as shown and gives its last chance only when its dialog's turn comes: a
// step cut short (the screen's touch locked, as under a purchase) leaves it as it was, to be shown
// on a later visit, where it is counted once.
TEST_F(OfferPresentersTest, ARunCountsAsShownOnlyOnceItsDialogShowsAndAStepCutShortLeavesItUnseen) {
  struct Row {
    const char* name;
    TriggerRow row;
  };
  const Row rows[] = {
      {"a new run", {"the map opens", Offer::Personal, {E::OpenLevelMap}, {{{E::OpenLevelMap}, 5}}, true, true}},
      {"a run owing its last chance",
       {"a last chance owed",
        Offer::PersonalLastChance,
        {E::OpenLevelMap},
        {{{E::TimeIsUp}, 5}},
        true,
        true,
        0,
        std::nullopt,
        false,
        false,
        false,
        5000,
        true}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Build(r.row);
    if (HasFatalFailure()) return;
    auto* lock = root->AddComponent<SceneLockManager>();
    MarketServices::locks = [lock] { return lock; };
    const auto shownTimes = [&] {
      int32_t times = 0;
      for (const BaseSale& s : w.history->showedSales)
        if (s.kind == KindOf(r.row.offer)) times = std::max(times, s.showedSameSaleTimes);
      return times;
    };
    const int32_t timesBefore = shownTimes();
    const bool startedBefore = Manager(r.row).CurrentSale().WasStarted();

    // The step's turn comes while the touch is locked: nothing shows, nothing is counted.
    lock->LockTouch();
    auto first = Make(r.row);
    for (const SaleEntryPoint& report : r.row.reports) Report(report);
    ASSERT_EQ(SaleSteps(), 1);
    PlaySaleSteps();
    EXPECT_EQ(Manager(r.row).CurrentSale().WasStarted(), startedBefore) << "a run unseen is not begun";
    EXPECT_EQ(shownTimes(), timesBefore) << "nor counted";
    EXPECT_FALSE(Manager(r.row).CurrentSale().wasShowedForLastChance) << "the last chance is still owed";
    first->Destroy();

    // A later visit: the dialog shows, and the run is begun and counted once.
    lock->UnlockTouch();
    BaseOfferPresenter::ForgetShownRuns();
    auto later = Make(r.row);
    for (const SaleEntryPoint& report : r.row.reports) Report(report);
    ASSERT_EQ(SaleSteps(), 1) << "shown again";
    PlaySaleSteps();
    EXPECT_TRUE(Manager(r.row).CurrentSale().WasStarted());
    EXPECT_EQ(shownTimes(), startedBefore ? timesBefore : timesBefore + 1);
    if (r.row.owesLastChance) {
      EXPECT_TRUE(Manager(r.row).CurrentSale().wasShowedForLastChance) << "given as its dialog showed";
    }
    later->Destroy();
    MarketServices::locks = nullptr;
  }
}

// The cascade offer as another feature makes it.
class CascadeOfferStandIn : public EmptyPresenter {
 public:
  CascadeOfferStandIn() : EmptyPresenter(0.0f) {}
  std::string ClassName() const override { return "Tillbrook.Game.CascadeOfferPresenter"; }
  void Destroy() override { destroyed = true; }
  bool destroyed = false;
};

TEST_F(OfferPresentersTest, TheLastChancesShowFirstTheCascadeOfferAfterTheTournamentsAndTheMiniOfferLast) {
  const TriggerRow row{"any", Offer::Personal, {}, {}, false, false};
  Build(row);
  const std::vector<std::string> sales{"Tillbrook.Game.PersonalOfferLastChancePresenter",
                                       "Tillbrook.Game.PersonalPackOfferLastChancePresenter",
                                       "Tillbrook.Game.TournamentPackOfferLastChancePresenter",
                                       "Tillbrook.Game.PersonalPackOfferPresenter",
                                       "Tillbrook.Game.PersonalOfferPresenter",
                                       "Tillbrook.Game.PersonalPackOfferPresenter",
                                       "Tillbrook.Game.MainSaleOfferPresenter",
                                       "Tillbrook.Game.TournamentPackOfferPresenter"};
  const auto namesOf = [](const OffersOrderManager& offers) {
    std::vector<std::string> names;
    for (const auto& p : offers.GetPresentersInOrder()) names.push_back(p->ClassName());
    return names;
  };
  {
    SCOPED_TRACE("no cascade offer runs");
    OffersOrderManager offers(Module(), nullptr);
    auto expected = sales;
    expected.push_back("Tillbrook.Game.MiniOfferPresenter");
    EXPECT_EQ(namesOf(offers), expected);
  }
  {
    SCOPED_TRACE("a cascade offer runs");
    auto cascade = std::make_shared<CascadeOfferStandIn>();
    // Made at its place: after every sale presenter but the mini offer's.
    size_t madeBefore = 0;
    OffersOrderManager offers(Module(), nullptr, [&]() -> std::shared_ptr<IStartViewPresenter> {
      madeBefore = module->saleTriggerManager().OnActivatedTriggers.Count();
      return cascade;
    });
    auto expected = sales;
    expected.push_back("Tillbrook.Game.CascadeOfferPresenter");
    expected.push_back("Tillbrook.Game.MiniOfferPresenter");
    EXPECT_EQ(namesOf(offers), expected);
    EXPECT_EQ(madeBefore + 1, module->saleTriggerManager().OnActivatedTriggers.Count()) << "only the mini offer after it";
    offers.Destroy();
    EXPECT_FALSE(cascade->destroyed) << "the cascade offer is its feature's to destroy";
  }
}

// The main sale with less than a second left does not show by itself: a run not started yet would
// start now, so what counts is the time it would have (to its end, or its length). Its badge's tap
// still shows it.
TEST_F(OfferPresentersTest, TheMainSaleWithLessThanASecondLeftDoesNotShowByItselfButItsBadgeTapShowsIt) {
  struct Row {
    const char* run;
    // Shapes the sale and the clock.
    std::function<void(BaseSale&, SaleWorld&)> shape;
    // Started, then the clock moved on by this much of its run of a minute (none: not started).
    std::optional<int64_t> startedAgoMs;
    bool showsByItself;
  };
  const auto window = [](BaseSale& s, SaleWorld&) {
    s.startDateString = "01.01.2025 00:00";
    s.endDateString = "02.01.2025 12:00";
  };
  const auto minutes = [](int64_t m) { return [m](BaseSale& s, SaleWorld&) { s.totalTimeInMinutes = m; }; };
  // The gift's window as the sale list has it, and an install eight days before its start: the
  // run's end moves eight days back, before now, while the calendar still runs the gift.
  const auto giftMovedBack = [](BaseSale& s, SaleWorld& world) {
    s.kind = OfferKind::MarketGift;
    s.ProductIds.clear();
    s.startDateString = "10.01.2025 00:00";
    s.endDateString = "17.01.2025 00:00";
    world.install = Ms(2025, 1, 2);
    world.now = Ms(2025, 1, 12);
  };
  const auto giftInPlace = [](BaseSale& s, SaleWorld& world) {
    s.kind = OfferKind::MarketGift;
    s.ProductIds.clear();
    s.startDateString = "10.01.2025 00:00";
    s.endDateString = "17.01.2025 00:00";
    world.install = Ms(2025, 1, 10);
    world.now = Ms(2025, 1, 12);
  };
  const Row rows[] = {
      {"not started, its window ending tomorrow", window, std::nullopt, true},
      {"not started, a run of an hour", minutes(60), std::nullopt, true},
      {"not started, a run of no length", minutes(0), std::nullopt, false},
      {"started, two seconds left", minutes(1), kMinuteMs - 2000, true},
      {"started, at its end", minutes(1), kMinuteMs, false},
      {"a market gift in its window", giftInPlace, std::nullopt, true},
      {"a market gift whose run would have ended, moved back by the install day", giftMovedBack, std::nullopt, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.run);
    BaseOfferPresenter::ForgetShownRuns();
    w = SaleWorld{};
    queue = std::make_unique<ActionManager>();
    BaseSale sale = Sale(OfferKind::DiscountEvent, {"discount_event"});
    sale.supportedTriggers = {E::OpenLevelMap};
    sale.discountData.discountType = DiscountType::BoosterDiscount;
    sale.discountData.boostersDiscountType = BoosterDiscountType::WildCard;
    sale.discountData.discountPercent = 30;
    row.shape(sale, w);
    w.list->activeSaleKinds = {sale.kind};
    w.list->sales = {sale};
    SaleFacts facts = w.Facts();
    facts.marketGiftEventRuns = [] { return true; };
    root = Platform::SceneObject::Create("App");
    module = root->AddComponent<CommonSaleManager>();
    module->SetFacts(facts);
    module->InitNow();
    module->Refresh();
    BaseSaleManager& main = module->mainSaleManager();
    ASSERT_EQ(main.CurrentSale().kind, sale.kind);
    if (row.startedAgoMs) {
      main.StartCurrentSale();
      main.MarkCurrentSaleShown();
      w.now += *row.startedAgoMs;
    }
    Report({{E::OpenLevelMap}, 5});
    MainSaleOfferPresenter presenter(SaleAccess{Module(), SaleCategories::MainSale}, nullptr);
    EXPECT_EQ(presenter.NeedToAutoshow(), row.showsByItself) << "made after the map's report";
    Report({{E::OpenLevelMap}, 5});
    EXPECT_EQ(SaleSteps(), row.showsByItself ? 1 : 0) << "on the map when the map's report comes";
    if (!row.showsByItself && !row.startedAgoMs) {
      presenter.OnBaseBadgeClick();
      EXPECT_EQ(SaleSteps(), 1) << "the badge's tap shows it";
    }
  }
}

}  // namespace
