// The tournament pack offer: a table over its pick (the tournament's screen, the map, the stored
// run, the last running tournament, a purchase made, a type that names no event), its run cut at the
// tournament's end, its start refused without a running tournament, its end at the first refresh
// after the tournament stopped, and its two presenters (shown again when a tournament's bet cannot
// be paid; the last chance only while the tournament has more than two minutes left).
#include <gtest/gtest.h>

#include <map>

#include "SalesTestSupport.h"
#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/TournamentOffers.h"
#include "economy/sales/views/TournamentOfferViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using namespace SalesTest;

constexpr const char* kDiceScreen = "DicesScene";

BaseSale TournamentPack(const std::string& kind, const std::string& type) {
  BaseSale s = Sale(kind, {kind == "DiceOffer" ? "dice_offer" : "slots_offer"});
  s.saleType = SaleRecordType::Tournament;
  s.tournamentType = type;
  s.maxRepeatTimes = -1;
  s.supportLastChance = true;
  s.lastShownTime = 77;
  s.hasFirstSpecificLaunch = true;
  s.firstSpecificLaunchEntryPoint = EntryPoints::OpenLevelMap;
  s.supportedTriggers = {EntryPoints::TournamentScreenSecondTime};
  return s;
}

class TournamentOffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.list->activeSaleKinds = {"DiceOffer", "SlotsOffer"};
    w.list->tournamentOffers = {TournamentPack("DiceOffer", "Dices"), TournamentPack("SlotsOffer", "Slots")};
    Run("Dices", kDiceScreen, 2 * kDayMs);
  }
  // A running tournament of the type, with its screen and the time left.
  void Run(const std::string& type, const std::string& screen, int64_t leftMs) {
    TournamentRunFacts t;
    t.eventType = type;
    t.active = true;
    t.targetScene = screen;
    t.endMs = w.now + leftMs;
    tournaments[type] = t;
    order.push_back(type);
  }
  void Build() {
    SaleFacts f = w.Facts();
    // The tournament managers the live-ops module runs; one whose model went inactive is still
    // among them until the module stops it.
    f.runningTournaments = [this] {
      std::vector<TournamentRunFacts> out;
      for (const auto& type : order)
        if (auto it = tournaments.find(type); it != tournaments.end()) {
          it->second.secondsLeft = (it->second.endMs - w.now) / 1000;
          out.push_back(it->second);
        }
      return out;
    };
    f.tournament = [this](const std::string& type) -> std::optional<TournamentRunFacts> {
      auto it = tournaments.find(type);
      if (it == tournaments.end()) return std::nullopt;
      it->second.secondsLeft = (it->second.endMs - w.now) / 1000;
      return it->second;
    };
    f.tournamentRecord = [this] { return record; };
    root = Platform::SceneObject::Create("App");
    module = root->AddComponent<CommonSaleManager>();
    module->SetFacts(f);
    module->InitNow();
  }
  BaseSaleManager& Offers() { return *module->Manager(SaleCategories::TournamentOffer); }
  SaleAccess Access() { return SaleAccess{Platform::SceneObject::HandleOf(module), SaleCategories::TournamentOffer}; }
  // On the dice screen: the offer is picked and its dialog shows (its run starts).
  void ShowOnTheDiceScreen() {
    w.scene = kDiceScreen;
    module->Refresh();
    ASSERT_EQ(Offers().CurrentSale().kind, "DiceOffer");
    Offers().StartCurrentSale();
    Offers().MarkCurrentSaleShown();
  }

  // The sale module is a component: it lives on a scene object of an engine.
  Platform::Engine engine;
  SaleWorld w;
  std::map<std::string, TournamentRunFacts> tournaments;
  std::vector<std::string> order;
  std::shared_ptr<UserTournamentData> record = std::make_shared<UserTournamentData>();
  std::shared_ptr<Platform::SceneObject> root;
  CommonSaleManager* module = nullptr;
};

TEST_F(TournamentOffersTest, TheCategoryIsTheSaleModulesTournamentOfferManager) {
  Build();
  EXPECT_NE(dynamic_cast<TournamentOfferManager*>(&Offers()), nullptr);
  ASSERT_EQ(Offers().SupportedSales().size(), 2u);
  for (const BaseSale& s : Offers().SupportedSales()) {
    EXPECT_EQ(s.lastShownTime, 0) << s.kind << ": the cool-down's start is not copied";
    EXPECT_FALSE(s.hasFirstSpecificLaunch) << s.kind;
    EXPECT_EQ(s.firstSpecificLaunchEntryPoint, EntryPoints::MarketWasClosedAndWithoutPurchase) << s.kind;
  }
}

struct TournamentOffersPickCase {
  const char* name;
  bool storedDiceRun;    // a dice offer's run was started on the dice screen before
  bool slotsRunsLast;    // a slot tournament runs too, checked after the dice tournament
  bool bought;           // a tournament sale was bought (or its last chance given)
  const char* diceType;  // the dice offer's tournament type
  const char* scene;     // the scene open at the refresh
  const char* expected;  // the pick's kind; empty: none
};

TEST_F(TournamentOffersTest, ThePickFollowsTheScreenTheStoredRunTheLastTournamentAndPurchases) {
  const TournamentOffersPickCase cases[] = {
      {"on the dice screen, fresh", false, false, false, "Dices", kDiceScreen, "DiceOffer"},
      {"on the map, fresh: nothing new", false, false, false, "Dices", "RadevoLevelMap", ""},
      {"on the map, the dice run goes on", true, false, false, "Dices", "RadevoLevelMap", "DiceOffer"},
      {"on the map, the slot tournament checked last", true, true, false, "Dices", "RadevoLevelMap", ""},
      {"on the dice screen, after a purchase", false, false, true, "Dices", kDiceScreen, ""},
      {"a type that names no event", false, false, false, "Dice", kDiceScreen, ""},
  };
  for (const TournamentOffersPickCase& c : cases) {
    SCOPED_TRACE(c.name);
    w = SaleWorld{};
    tournaments.clear();
    order.clear();
    record = std::make_shared<UserTournamentData>();
    SetUp();
    w.list->tournamentOffers.front().tournamentType = c.diceType;
    Build();
    if (c.storedDiceRun) ShowOnTheDiceScreen();
    if (c.slotsRunsLast) Run("Slots", "SlotsScene", kDayMs);
    record->isTournamentSaleAlreadyBought = c.bought;
    w.scene = c.scene;
    w.now += kMinuteMs;
    module->Refresh();
    EXPECT_EQ(Offers().CurrentSale().kind, c.expected);
  }
}

TEST_F(TournamentOffersTest, ARunNeverOutlastsItsTournament) {
  tournaments.clear();
  order.clear();
  Run("Dices", kDiceScreen, 10 * kMinuteMs);
  Build();
  ShowOnTheDiceScreen();
  EXPECT_EQ(Offers().GetCurrentMetaGameEventTimer(), 10 * 60) << "configured for an hour, the tournament ends in ten minutes";
  EXPECT_EQ(Offers().CurrentSale().lastShownTime, 0) << "a start sets no cool-down";
}

TEST_F(TournamentOffersTest, AStartWithoutItsTournamentRunningDoesNothing) {
  Build();
  w.scene = kDiceScreen;
  module->Refresh();
  ASSERT_EQ(Offers().CurrentSale().kind, "DiceOffer");
  tournaments["Dices"].active = false;
  Offers().StartCurrentSale();
  EXPECT_FALSE(Offers().CurrentSale().WasStarted());
  EXPECT_TRUE(w.history->showedSales.empty());
}

TEST_F(TournamentOffersTest, AnyPurchaseEndsTheOffersUntilTheNextTournament) {
  Build();
  ShowOnTheDiceScreen();
  const Corvanta::Core::Payments::Transaction coins("coin_pack_s", "com.tillbrook.coin_pack_s");
  module->OnPaymentSuccess(coins);
  EXPECT_TRUE(record->isTournamentSaleAlreadyBought);
  w.scene = kDiceScreen;
  w.now += kMinuteMs;
  module->Refresh();
  EXPECT_EQ(Offers().CurrentSale().kind, "DiceOffer") << "the running run goes on";
  w.now += kHourMs;
  module->Refresh();
  EXPECT_TRUE(Offers().CurrentSale().IsDummy()) << "bought coins: no new tournament offer";
  // The next tournament clears the flag: the offer comes again on its screen.
  record->isTournamentSaleAlreadyBought = false;
  module->Refresh();
  EXPECT_EQ(Offers().CurrentSale().kind, "DiceOffer");
}

TEST_F(TournamentOffersTest, TheFirstRefreshAfterTheTournamentStoppedGivesTheLastChanceAndEndsTheRun) {
  Build();
  ShowOnTheDiceScreen();
  w.scene = "RadevoLevelMap";
  Offers().Refresh();
  EXPECT_EQ(Offers().CurrentSale().kind, "DiceOffer") << "the run goes on while its tournament runs";
  EXPECT_FALSE(record->isTournamentSaleAlreadyBought);
  tournaments["Dices"].active = false;
  Offers().Refresh();
  EXPECT_TRUE(record->isTournamentSaleAlreadyBought) << "the last chance counts as given";
  EXPECT_TRUE(Offers().CurrentSale().stopped);
  ASSERT_NE(w.history->lastActiveTournamentOffer, std::nullopt);
  EXPECT_TRUE(w.history->lastActiveTournamentOffer->stopped);
  EXPECT_TRUE(w.history->lastActiveTournamentOffer->wasShowedForLastChance);
}

TEST_F(TournamentOffersTest, AShownOfferShowsAgainWhenATournamentsBetCannotBePaid) {
  Build();
  ShowOnTheDiceScreen();
  TournamentPackOfferPresenter presenter(Access(), nullptr);
  EXPECT_FALSE(presenter.NeedToAutoshow()) << "nothing reported yet";
  module->Trigger({EntryPoints::NotEnoughCoinsToPlayNextGame});
  presenter.CheckTriggers();
  EXPECT_FALSE(presenter.NeedToAutoshow()) << "not one of its triggers";
  module->saleTriggerManager().TriggeredEntryPoint({{EntryPoints::NotEnoughCoinsForTournamentBet}, 5});
  presenter.CheckTriggers();
  EXPECT_TRUE(presenter.NeedToAutoshow());
}

struct LastChanceCase {
  const char* name;
  int64_t tournamentLeftMs;  // at the check, after the run has run out
  bool due;
};

TEST_F(TournamentOffersTest, TheLastChanceComesOnlyWhileTheTournamentHasMoreThanTwoMinutesLeft) {
  const LastChanceCase cases[] = {
      {"121 seconds left", 121'000, true},
      {"120 seconds left", 120'000, false},
      {"an hour left", kHourMs, true},
  };
  for (const LastChanceCase& c : cases) {
    SCOPED_TRACE(c.name);
    w = SaleWorld{};
    tournaments.clear();
    order.clear();
    record = std::make_shared<UserTournamentData>();
    SetUp();
    Build();
    ShowOnTheDiceScreen();
    w.now += 61 * kMinuteMs;  // the run of an hour is over
    tournaments["Dices"].endMs = w.now + c.tournamentLeftMs;
    TournamentPackOfferLastChancePresenter presenter(Access());
    EXPECT_EQ(presenter.NeedToAutoshow(), c.due);
  }
}

}  // namespace
