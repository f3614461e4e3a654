// Prices that grow inside a round: the plain counter's steps, restart, undo and discount; coins per
// unused card; helper prices that a free helper pays first and that undo steps back, priced by the
// price module as the game wires it; and the round's coin flow that charges them through the ledger.
#include <gtest/gtest.h>

#include "economy/CoinsManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "src/economy/EconomyTestSupport.h"

namespace {

using namespace EconomyTest;

// The arguments are start, growth, ceiling and then the listed steps. With no steps given,
// definedSteps stays empty and the price runs on start, growth and ceiling alone.
ProgressivePrice Price(int32_t started, int32_t additional, int32_t max, std::vector<int32_t> steps = {}) {
  ProgressivePrice p;
  p.startedPrice = started;
  p.additionalPrice = additional;
  p.maxPrice = max;
  p.definedSteps = std::move(steps);
  return p;
}

// The standing value is read before the first Add, so n values take n - 1 advances and the counter
// is left on the last one returned. Advance(counter, 4) adds three times and leaves the fourth
// price standing for an Undo to take back.
std::vector<int32_t> Advance(ProgressivePriceCounter& counter, int times) {
  std::vector<int32_t> values{counter.GetCurrentValue()};
  for (int i = 1; i < times; ++i) {
    counter.Add();
    values.push_back(counter.GetCurrentValue());
  }
  return values;
}

TEST(ProgressivePriceTest, DefinedStepsThenGrowthUpToTheCeiling) {
  // Listed steps replace the start price: the 0 never shows. After the last step, 20, growth adds
  // 5 at a time until the ceiling of 40, which then repeats.
  ProgressivePriceCounter counter(Price(0, 5, 40, {10, 20}));
  EXPECT_EQ(Advance(counter, 7), (std::vector<int32_t>{10, 20, 25, 30, 35, 40, 40}));
  // Sum takes in the price now standing and the repeated ceiling as well: seven values, 200 in
  // all, after six advances.
  EXPECT_EQ(counter.Sum, 10 + 20 + 25 + 30 + 35 + 40 + 40);
}

TEST(ProgressivePriceTest, UndoStepsBackAndARestartIsRecordedAsAnAdvance) {
  ProgressivePriceCounter counter(Price(0, 5, 40, {10, 20}));
  Advance(counter, 4);  // 10 20 25 30
  ASSERT_TRUE(counter.Undo());
  EXPECT_EQ(counter.GetCurrentValue(), 25);
  counter.Add();
  EXPECT_EQ(counter.GetCurrentValue(), 30) << "the undone step comes again";

  // Drop goes back to the first step but keeps the past: the run is now 10 20 25 30 and then 10,
  // so it can be undone like an Add.
  counter.Drop();
  EXPECT_EQ(counter.GetCurrentValue(), 10) << "a restart begins at the first step";
  counter.Add();
  EXPECT_EQ(counter.GetCurrentValue(), 20);
  // The first Undo takes back the 20, the second the restart's 10, which brings the 30 from before
  // Drop back as the standing price. Sum shrinks with them, to 85.
  ASSERT_TRUE(counter.Undo());
  ASSERT_TRUE(counter.Undo());
  EXPECT_EQ(counter.GetCurrentValue(), 30) << "undoing the restart brings the price from before it";
  EXPECT_EQ(counter.Sum, 10 + 20 + 25 + 30);

  // A ceiling of 0 does not cut the price: 7 stands. Undo reports false here and leaves the value
  // alone, so a caller can tell that nothing was taken back.
  ProgressivePriceCounter fresh(Price(7, 0, 0));
  EXPECT_FALSE(fresh.Undo()) << "the first value cannot be undone";
  EXPECT_EQ(fresh.GetCurrentValue(), 7);
}

TEST(ProgressivePriceTest, ADiscountIsTruncatedThenFlooredToItsRoundFactor) {
  ProgressivePriceCounter counter(Price(1234, 0, 0));
  counter.SetDiscountValue(30, 10);
  EXPECT_TRUE(counter.IsDiscounted());
  EXPECT_EQ(counter.GetCurrentValue(), 860);  // 1234 x 70 / 100 = 863, floored to 860
  // A discount of 0 also switches the rounding off; with the factor of 10 still at work the price
  // would read 1230.
  counter.SetDiscountValue(0, 10);
  EXPECT_EQ(counter.GetCurrentValue(), 1234);
}

TEST(ProgressivePriceTest, CoinsPerUnusedCardGrowPerCardRoundedHalvesToEven) {
  // The n-th card pays 15 x n, rounded to the second argument, 10. The rounding is done on the
  // product and not on the previous value, so the 40 shown for card three does not pull down card
  // four, which is 60.
  UnusedCardsProgressivePriceCounter counter(Price(15, 0, 0), 10);
  EXPECT_EQ(Advance(counter, 5), (std::vector<int32_t>{15, 30, 40, 60, 80}));  // 45 -> 40, 75 -> 80
}

// Helper counters with the game's price source: the price module's helper prices.
class HelperPriceTest : public ::testing::Test {
 protected:
  // The price source is static, shared by the helper counters and not tied to one fixture. It is
  // set before a test builds its counter and cleared in TearDown, or the next test would still be
  // priced from this world.
  void SetUp() override { HelperProgressivePriceCounter::SetPriceSource(CoinPricesRewardsManager::HelperPricesOf(world.prices)); }
  void TearDown() override { HelperProgressivePriceCounter::SetPriceSource({}); }

  // The glade table's undo steps are 100, 200, 300; the counter's own setting is not used.
  std::unique_ptr<HelperProgressivePriceCounter> UndoCounter(int32_t targetUsage = 1) {
    // The setting of 1, 1, 1 is far from the table's prices on purpose: a counter that fell back
    // to it would show 1 where the tests expect 100.
    return std::make_unique<HelperProgressivePriceCounter>(Price(1, 1, 1), RewardTypes::freeUndo, world.profile, targetUsage);
  }

  EconomyWorld world{10000};
};

TEST_F(HelperPriceTest, AFreeHelperPaysFirstAndLeavesThePriceWhereItIs) {
  // The gift is booked before the counter is built, so the counter starts out free without a
  // Refresh.
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, 2, "FirstGift");
  auto counter = UndoCounter();
  for (int use = 0; use < 2; ++use) {
    EXPECT_EQ(counter->GetCurrentValue(), 0) << "use " << use;
    EXPECT_EQ(counter->GetHelpersUsedAmount(), 1);
    // The counter only tells how many free helpers a use takes; the caller books them off the
    // ledger. Refresh then makes the counter look at the remaining stock. There is no Add here,
    // which is why the first paid price is still the first step.
    world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, -counter->GetHelpersUsedAmount(), "UseInGame");
    counter->Refresh();
  }
  EXPECT_EQ(counter->GetHelpersUsedAmount(), 0);
  EXPECT_EQ(counter->GetCurrentValue(), 100) << "the first step, once the free undos are gone";
  counter->Add();
  EXPECT_EQ(counter->GetCurrentValue(), 200);
  counter->Add();
  EXPECT_EQ(counter->GetCurrentValue(), 300);
  ASSERT_TRUE(counter->Undo());
  EXPECT_EQ(counter->GetCurrentValue(), 200) << "undo steps the price back";
  counter->Add();
  EXPECT_EQ(counter->GetCurrentValue(), 300);
}

TEST_F(HelperPriceTest, TheBetMultipliesTheStepAndOneFreeHelperPaysAWholeUse) {
  // The target usage multiplies the table's step: 3 x 100 = 300.
  auto atBet3 = UndoCounter(3);
  EXPECT_EQ(atBet3->GetCurrentValue(), 300);
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, 1, "FirstGift");
  // The gift came after the counter was built, so it still holds its price until Refresh. One free
  // helper then covers the whole use, not a third of it.
  atBet3->Refresh();
  EXPECT_EQ(atBet3->GetCurrentValue(), 0);
  EXPECT_EQ(atBet3->GetHelpersUsedAmount(), 1);
}

TEST_F(HelperPriceTest, AboveTheBaseTheHelperPricesAreMultiplesOfTheLevelPrice) {
  // The threshold is recorded by hand at level 0 and one completed level makes one step, so the
  // base of 3500 is raised once by 1500 to 5000.
  world.SetPrices(Glades(3500, 1));
  world.config->PriceRaise = 1500;
  world.config->StepsToRaisePrice = {1};
  world.profile->SetCompleteLevelsWhenHitPriceThreshold(0);
  world.profile->SetCompleteLevelsAmount(1);  // level price 5000
  auto counter = UndoCounter();
  EXPECT_EQ(counter->GetCurrentValue(), 3500);  // 0.7 x 5000
  counter->Add();
  EXPECT_EQ(counter->GetCurrentValue(), 4250);  // 0.85 x 5000
}

// The round's coin flow over the ledger, the game's helper prices wired.
class RoundCoinFlowTest : public HelperPriceTest {
 protected:
  void SetUp() override {
    // The base set-up comes first so that the price source is in place when CoinsManager is built.
    // The settings of 1 below are again prices that must not show up in a charge.
    HelperPriceTest::SetUp();
    auto prices = std::make_shared<Prices>();
    prices->undo = Price(1, 0, 0);
    prices->wildCard = Price(1, 0, 0);
    prices->addCards = Price(1, 0, 0);
    coins = std::make_unique<CoinsManager>(nullptr, prices, nullptr, world.accountant, world.profile, world.queue.get());
  }
  void TearDown() override {
    // The manager goes before the base clears the price source, so it does not outlive the prices
    // it was set up with.
    coins.reset();
    HelperPriceTest::TearDown();
  }
  // Actions are posted to the queue and not handed to the manager. The tests read the balance
  // right after, so the charge has to happen within AddAction.
  void Play(const char* type) { world.queue->AddAction(std::make_shared<CardAction>(type, Priority::MAJOR)); }
  std::unique_ptr<CoinsManager> coins;
};

TEST_F(RoundCoinFlowTest, WildCardsAreTakenFromTheFreeOnesFirstThenCharged) {
  world.accountant->ChangeFreeHelper(RewardTypes::freeWildCard, 2, "FirstGift");
  // The counters were built in SetUp, before the gift, and need a Refresh to see the free cards.
  coins->counterOfWildCard->Refresh();
  for (int i = 0; i < 2; ++i) Play(CardActionTypes::GET_WILD_CARD);
  EXPECT_EQ(world.FreeCount(RewardTypes::freeWildCard), 0);
  EXPECT_EQ(world.profile->coins, 10000);
  // Asking whether a card is affordable charges nothing: the full 10000 is still there for the
  // next action.
  EXPECT_TRUE(coins->CheckActionAffordable(CardActionTypes::GET_WILD_CARD));
  Play(CardActionTypes::GET_WILD_CARD);
  EXPECT_EQ(world.profile->coins, 10000 - 400) << "the table's wild-card price";
  Play(CardActionTypes::ADD_CARDS_TO_DECK);
  Play(CardActionTypes::ADD_CARDS_TO_DECK);
  // The second purchase of extra cards moves to the next step, 500 and then 700, leaving 8400.
  EXPECT_EQ(world.profile->coins, 10000 - 400 - 500 - 700);
  // Spending is totalled as a negative number, and the two free wild cards add nothing to it.
  EXPECT_DOUBLE_EQ(world.profile->spentCoinsInTotal, -(400 + 500 + 700));
}

TEST_F(RoundCoinFlowTest, UndoOfADropTakesAFreeUndoBooksNothingAndKeepsThePrice) {
  world.accountant->ChangeFreeHelper(RewardTypes::freeUndo, 1, "FirstGift");
  coins->counterOfUndoAction->Refresh();
  int zeroBookings = 0;
  // A free undo is still announced as a coin change, of amount 0, under its own source. Listeners
  // must therefore expect zero amounts.
  world.accountant->OnCoinsWereChanged.Add([&](int32_t amount, const std::string& from) {
    if (amount == 0 && from == "UndoDropCard") ++zeroBookings;
  });
  auto drop = std::make_shared<CardAction>(CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MAJOR);
  coins->OnUndoAction(drop);
  EXPECT_EQ(world.FreeCount(RewardTypes::freeUndo), 0);
  EXPECT_EQ(zeroBookings, 1);
  EXPECT_EQ(world.profile->coins, 10000);
  coins->OnUndoAction(drop);
  coins->OnUndoAction(drop);
  // The free undo did not advance the price, so the two paid ones cost steps one and two and leave
  // 9700.
  EXPECT_EQ(world.profile->coins, 10000 - 100 - 200) << "the paid undos start at the first step";
}

TEST_F(RoundCoinFlowTest, AHelperTheBalanceCannotCoverIsNotAffordable) {
  // One coin short of the wild card's 400, but enough for an undo at 100.
  world.profile->coins = 399;
  EXPECT_FALSE(coins->CheckActionAffordable(CardActionTypes::GET_WILD_CARD));
  EXPECT_TRUE(coins->CheckUndoAffordable());
  EXPECT_TRUE(coins->CheckActionAffordable(CardActionTypes::DROP_CARD_FROM_FIELD));
}

}  // namespace
