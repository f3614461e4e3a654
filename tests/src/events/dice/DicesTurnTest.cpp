// The dice board's turn on a recording action queue: the payment, the move and its laps and points,
// the step actions, the cell's reward (times the bet, granted once), the bets and their restriction,
// the refusal, the tutorial's throw, the dice shown and the throw's report.
#include <gtest/gtest.h>

#include "DicesBoardTestSupport.h"

namespace Tillbrook::Game {
namespace {

using namespace DicesTesting;

// Drives the board through Board, a fixture that holds the record, the profile and lists of what
// was queued, sent and shown. A test sets the record and configuration first, since Open builds
// the field over them, then throws and checks the record before calling Play. That order matters:
// DiceThrow settles the payment, position and points at once, while Play runs the queued walk and
// cell rewards and unlocks the buttons. Jackpots need one more step, because their dialog holds
// the turn until it is collected and has disappeared.
RewardData Coins(int32_t n) { return RewardData{RewardTypes::coins, n, ""}; }
RewardData Tickets(int32_t n) { return RewardData{RewardTypes::tournamentCurrency, n, ""}; }

TEST(DicesTurn, AThrowPaysMovesCountsLapsAndPointsInOneWriteThenWalksStepByStep) {
  struct Case {
    int32_t start, bet, total, end, laps;
  };
  // The board is a ring of 24 cells counted from 1. From 20 a total of 7 gives 27, which wraps to
  // cell 3 with one lap; from 17 it gives exactly 24, the last cell, and no lap yet. From 24 a
  // total of 12 gives 36, so cell 12 and one lap.
  for (const Case& c : std::vector<Case>{{20, 1, 7, 3, 1}, {17, 1, 7, 24, 0}, {5, 3, 8, 13, 0}, {24, 2, 12, 12, 1}}) {
    SCOPED_TRACE("from " + std::to_string(c.start) + " total " + std::to_string(c.total));
    Board b;
    b.config = Fixed(c.total);
    b.Record().currentCellIndex = c.start;
    b.Record().currentRound = 4;
    b.Record().currentCollectedCurrency = 100;
    auto& field = b.Open();
    while (field.CurrentBet() != c.bet) field.OnBetButtonClick();
    // Taken after the bet is chosen, so that writes made by opening the board or changing the bet
    // don't count against the throw.
    const int writes = b.writes;
    ASSERT_TRUE(field.DiceThrow());
    EXPECT_EQ(b.writes - writes, 1) << "the payment and the move are one write";
    EXPECT_EQ(b.Record().currentCollectedCurrency, 100 - 20 * c.bet);
    EXPECT_EQ(b.Record().totalCollectedCurrency, 0) << "spending is no gain";
    EXPECT_EQ(b.Record().currentCellIndex, c.end);
    EXPECT_EQ(b.Record().currentRound, 4 + c.laps);
    EXPECT_EQ(b.Record().currentCollectedPoints, c.total * c.bet * 10);
    EXPECT_EQ(b.Record().throwAmount, 1);
    EXPECT_TRUE(field.ButtonsLocked());
    // Checked before Play: the throw queues the whole walk at once, one action per cell, while the
    // record already holds the end cell. The steps' points add up to what the record gained, for
    // example 8 steps of 30 for a total of 8 at bet 3, which is 240.
    ASSERT_EQ(b.Count(DicesActionTypes::DICES_POINTER_STEP), c.total);
    ASSERT_EQ(b.steps.size(), static_cast<size_t>(c.total));
    for (const DicesStepData& step : b.steps) EXPECT_EQ(step.points, c.bet * 10);
    EXPECT_EQ(b.steps.back().cellIndex, c.end);
    b.Play();
    EXPECT_FALSE(field.ButtonsLocked()) << "the turn completes";
    EXPECT_EQ(field.AnimatedCell(), c.end);
  }
}

// The throw goes from cell 1 to cell 5 at bet 2, so it costs 40 and doubles the template's 50
// coins and 20 tickets to 100 and 40. The doubled copy waits in the record until the jackpot is
// collected.
TEST(DicesTurn, TheCellsRewardIsTheTemplateTimesTheBetGrantedOnceAndCleared) {
  Board b;
  b.config = Fixed(4);
  b.config->_cellRewards = {Cell(5, DiceCellRewardType::Jackpot, {Coins(50), Tickets(20)})};
  b.Record().currentCellIndex = 1;
  b.Record().currentCollectedCurrency = 100;
  b.profile->coins = 10;
  auto& field = b.Open();
  field.OnBetButtonClick();
  ASSERT_EQ(field.CurrentBet(), 2);
  ASSERT_TRUE(field.DiceThrow());
  // A reference into the record, to be read before the collection below empties the pending
  // reward.
  const DiceCellReward& pending = b.Record().pendingCellReward;
  ASSERT_EQ(pending.rewards.size(), 2u);
  EXPECT_EQ(pending.cellIndex, 5);
  EXPECT_EQ(pending.cellRewardType, DiceCellRewardType::Jackpot);
  EXPECT_EQ(pending.rewards[0].Count, 100);
  EXPECT_EQ(pending.rewards[1].Count, 40);
  EXPECT_EQ(b.config->_cellRewards[0].rewards[0].Count, 50) << "the configuration stays";
  const Sent* thrown = b.Last("throw");
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown->Of("coins"), 100);
  EXPECT_EQ(thrown->Of("tournamentCurrency"), 40);
  EXPECT_EQ(thrown->Of("price"), 40);
  // The balance is reported as it was before the payment: 100, not the 60 left after it.
  EXPECT_EQ(thrown->Of("availableAmountCurrency"), 100);
  // Drops the throw's own events, so that the count of reports below covers the payout alone.
  b.sent.clear();
  b.Play();
  EXPECT_TRUE(field.ButtonsLocked()) << "the jackpot's dialog holds the turn";
  EXPECT_EQ(b.profile->coins, 10) << "nothing is paid before the jackpot is collected";
  ASSERT_EQ(b.dialogs.size(), 1u);
  b.CollectJackpots();
  EXPECT_FALSE(field.ButtonsLocked()) << "the turn goes on once the dialog has gone";
  EXPECT_EQ(b.profile->coins, 110);
  EXPECT_EQ(b.Record().currentCollectedCurrency, 100 - 40 + 40);
  // The total counts gains without subtracting spending: the 40 tickets won are in it, the 40 paid
  // for the throw are not.
  EXPECT_EQ(b.Record().totalCollectedCurrency, 40);
  EXPECT_TRUE(b.Record().pendingCellReward.rewards.empty());
  int reports = 0;
  for (const Sent& s : b.sent) reports += s.name == "getTournamentCurrency" && s.Of("amount") == 40;
  EXPECT_EQ(reports, 2) << "the balance's change and the ticket reward each report";
  EXPECT_EQ(b.gameEvents, std::vector<int32_t>{40});
  b.Play();
  EXPECT_EQ(b.profile->coins, 110) << "granted once";
}

TEST(DicesTurn, TheJackpotIsPaidWhenCollectedOnceWithItsMarkInOneWriteAndStaysPendingOtherwise) {
  // At bet 1 the throw spends the whole balance of 20, and the jackpot's 20 tickets bring it back
  // to 20. The entry of 0 coins stays in the list, which is why three rewards are expected in the
  // dialog and in the record.
  auto make = [](Board& b) {
    b.config = Fixed(4);
    b.config->_cellRewards = {Cell(5, DiceCellRewardType::Jackpot, {Coins(50), Coins(0), Tickets(20)})};
    b.Record().currentCellIndex = 1;
    b.Record().currentCollectedCurrency = 20;
    b.profile->coins = 0;
  };
  {
    Board b;
    make(b);
    auto& field = b.Open();
    ASSERT_TRUE(field.DiceThrow());
    b.Play();
    ASSERT_EQ(b.dialogs.size(), 1u);
    EXPECT_EQ(b.Count(DicesActionTypes::DICES_CELL_REWARD), 0) << "the jackpot's rewards show in its dialog, not from the cell";
    EXPECT_TRUE(b.dialogs[0].forced) << "over the open board";
    auto mediator = std::dynamic_pointer_cast<DicesJackpotRewardDialogMediator>(b.dialogs[0].mediator);
    ASSERT_NE(mediator, nullptr);
    EXPECT_EQ(mediator->rewards().size(), 3u);
    mediator->ActionHandler(DicesJackpotRewardDialog::kOpenAction);
    EXPECT_EQ(b.profile->coins, 0) << "opening shows, it does not pay";
    const int writes = b.writes;
    mediator->ActionHandler(DicesJackpotRewardDialog::kCollectAction);
    EXPECT_EQ(b.writes - writes, 1) << "the payment and the cleared mark: one write";
    EXPECT_EQ(b.profile->coins, 50);
    EXPECT_EQ(b.Record().currentCollectedCurrency, 20);
    EXPECT_TRUE(b.Record().pendingCellReward.rewards.empty());
    mediator->ActionHandler(DicesJackpotRewardDialog::kCollectAction);
    EXPECT_EQ(b.profile->coins, 50) << "a second collect pays nothing";
    EXPECT_TRUE(field.ButtonsLocked());
    // The payment alone doesn't release the turn. The dialog has to report that it has gone, and
    // the queue has to run on after that, before the buttons unlock.
    b.dialogs[0].onDisappearCallback();
    b.Play();
    EXPECT_FALSE(field.ButtonsLocked());
  }
  {
    // The board closed (or the game killed) over the jackpot: nothing paid, the reward waits and
    // the next visit shows it again.
    Board b;
    make(b);
    auto& field = b.Open();
    ASSERT_TRUE(field.DiceThrow());
    b.Play();
    ASSERT_EQ(b.dialogs.size(), 1u);
    // This shared pointer keeps the mediator alive past its board, so a late collect can be tried
    // after the field is gone. It must pay nothing and leave the pending reward in place, or the
    // next visit would pay it a second time.
    auto stale = std::dynamic_pointer_cast<DicesJackpotRewardDialogMediator>(b.dialogs[0].mediator);
    ASSERT_NE(stale, nullptr);
    field.Destroy();
    b.field.reset();
    stale->ActionHandler(DicesJackpotRewardDialog::kCollectAction);
    EXPECT_EQ(b.profile->coins, 0);
    EXPECT_EQ(b.Record().pendingCellReward.rewards.size(), 3u);
    // Forgets the first dialog, so that the one counted after opening again is a new one.
    b.dialogs.clear();
    b.Open();
    ASSERT_EQ(b.dialogs.size(), 1u) << "the pending jackpot is shown on opening";
    b.CollectJackpots();
    EXPECT_EQ(b.profile->coins, 50);
    EXPECT_TRUE(b.Record().pendingCellReward.rewards.empty());
  }
}

// A throw of 3 from cell 1 lands on cell 4. Whatever that cell holds, the turn has to end with
// unlocked buttons and a cleared pending reward, its cell index back at 0; a path that missed this
// would leave the board locked.
TEST(DicesTurn, ACellOfNoneOneOrSeveralRewardsCompletesTheTurn) {
  struct Case {
    const char* name;
    std::vector<RewardData> rewards;
    DiceCellRewardType type;
    int32_t coins;
  };
  const std::vector<Case> cases{
      {"plain", {}, DiceCellRewardType::None, 0},
      {"empty coins cell", {}, DiceCellRewardType::Coins, 0},
      {"one", {Coins(30)}, DiceCellRewardType::Coins, 30},
      {"several", {Coins(30), Coins(5)}, DiceCellRewardType::Coins, 35},
      {"jackpot of one", {Coins(7)}, DiceCellRewardType::Jackpot, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    b.config = Fixed(3);
    // The plain case leaves cell 4 out of the configuration altogether, while the empty coins cell
    // is configured but has no rewards. Both must complete the turn.
    if (std::string(c.name) != "plain") b.config->_cellRewards = {Cell(4, c.type, c.rewards)};
    b.Record().currentCellIndex = 1;
    b.Record().currentCollectedCurrency = 20;
    b.profile->coins = 0;
    auto& field = b.Open();
    ASSERT_TRUE(field.DiceThrow());
    b.Play();
    b.CollectJackpots();
    EXPECT_FALSE(field.ButtonsLocked());
    EXPECT_EQ(b.profile->coins, c.coins);
    EXPECT_TRUE(b.Record().pendingCellReward.rewards.empty());
    EXPECT_EQ(b.Record().pendingCellReward.cellIndex, 0);
  }
}

// A bet costs 20 times its number, so a balance of 50 covers bets 1 and 2 (20 and 40) but not bet
// 3 (60). Each click shows the bets hint, also the one that falls back to bet 1.
TEST(DicesTurn, BetsCycleWithinTheBalanceAndARefusedThrowChargesNothing) {
  Board b;
  b.config = Fixed(2);
  b.Record().currentCollectedCurrency = 50;
  auto& field = b.Open();
  field.OnBetButtonClick();
  field.OnBetButtonClick();
  EXPECT_EQ(field.CurrentBet(), 1) << "bet 3 costs 60: it falls back to the first bet";
  field.OnBetButtonClick();
  EXPECT_EQ(field.CurrentBet(), 2);
  EXPECT_EQ(b.Count(DicesActionTypes::DICES_BETS_HINT_POPUP), 3);

  // The balance is raised to reach bet 3 and then lowered behind the field's back. The selected
  // bet stays at 3, so the throw itself has to check the price.
  b.Record().currentCollectedCurrency = 1000;
  field.OnBetButtonClick();
  ASSERT_EQ(field.CurrentBet(), 3);
  b.Record().currentCollectedCurrency = 50;
  EXPECT_FALSE(field.DiceThrow());
  EXPECT_EQ(b.Record().currentCollectedCurrency, 50);
  EXPECT_EQ(b.Record().throwAmount, 0);
  const Sent* refused = b.Last("noCurrencyToSpinEvent");
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->Of("price"), 60);
  EXPECT_EQ(refused->Of("availableAmountCurrency"), 50);
  EXPECT_EQ(refused->Of("place"), 3);
  EXPECT_EQ(b.refusals, std::vector<bool>{true});
  EXPECT_FALSE(field.ButtonsLocked());

  // A balance equal to the price is enough. It leaves 0, and the bet falls back to 1 although 0
  // doesn't cover that either: 1 is the lowest bet.
  b.Record().currentCollectedCurrency = 60;
  ASSERT_TRUE(field.DiceThrow());
  b.Play();
  EXPECT_EQ(b.Record().currentCollectedCurrency, 0);
  EXPECT_EQ(field.CurrentBet(), 1) << "the balance no longer covers the bet";
  EXPECT_TRUE(field.BetWasRestricted());
  field.OnBetButtonClick();
  EXPECT_EQ(b.refusals, (std::vector<bool>{true, false})) << "the sale is offered the first time of the process only";
  EXPECT_FALSE(field.BetWasRestricted());
}

// Clearing what the player has learned makes this the tutorial's throw, which ignores the fixed
// total of 4 and uses TutorialRollResult. The lesson is marked by the throw itself, before the
// walk is played, so the second throw uses the 4. The expected cells are plain sums, so both
// throws have to end by cell 24.
TEST(DicesTurn, TheFirstThrowIsTheTutorialsAndLaterOnesAreDrawn) {
  Board b;
  b.learned.clear();
  b.config = Fixed(4);
  b.Record().currentCellIndex = 1;
  b.Record().currentCollectedCurrency = 100;
  auto& field = b.Open();
  ASSERT_TRUE(field.DiceThrow());
  EXPECT_EQ(b.Record().currentCellIndex, 1 + b.config->TutorialRollResult);
  EXPECT_TRUE(b.learned.count(Knowledge::DICES_TUTORIAL_REWARD));
  b.Play();
  ASSERT_TRUE(field.DiceThrow());
  EXPECT_EQ(b.Record().currentCellIndex, 1 + b.config->TutorialRollResult + 4);
}

TEST(DicesTurn, TheDiceShowTheTotalWithFacesOneToSix) {
  Platform::RandomGenerator random(8);
  for (int32_t total = 2; total <= 12; ++total) {
    std::set<int32_t> firsts;
    // The generator has a fixed seed, so the run repeats. 300 draws per total are plenty for each
    // possible first die to turn up in the sets compared below.
    for (int i = 0; i < 300; ++i) {
      const auto [a, d] = DicesFieldManager::SplitDice(total, random);
      ASSERT_GE(a, 1);
      ASSERT_LE(a, 6);
      ASSERT_GE(d, 1);
      ASSERT_LE(d, 6);
      ASSERT_EQ(a + d, total);
      firsts.insert(a);
    }
    if (total == 7) {
      // With a total of 7 the first die shows 1 to 5 and no 6. Totals of 12 and 2 have a single
      // split each, 6 and 6 or 1 and 1.
      EXPECT_EQ(firsts, (std::set<int32_t>{1, 2, 3, 4, 5}));
    }
    if (total == 12) {
      EXPECT_EQ(firsts, std::set<int32_t>{6});
    }
    if (total == 2) {
      EXPECT_EQ(firsts, std::set<int32_t>{1});
    }
  }
}

TEST(DicesTurn, APlainCellsThrowReportsNoRewardAndAVisitIsCountedOnce) {
  Board b;
  b.config = Fixed(2);
  b.Record().currentCollectedCurrency = 100;
  auto& field = b.Open();
  ASSERT_TRUE(field.DiceThrow());
  b.Play();
  ASSERT_TRUE(field.DiceThrow());
  b.Play();
  const Sent* thrown = b.Last("throw");
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown->numbers.size(), 4u) << "place, points, price and balance, no reward";
  EXPECT_EQ(thrown->Of("pointsForThrow"), 20);
  EXPECT_FALSE(thrown->Has("stage"));
  // Two throws within one opening count as one visit. Opening the board again and throwing once
  // makes it two.
  EXPECT_EQ(b.session.screenEnters["dices_1"], 1);
  b.Open();
  ASSERT_TRUE(b.field->DiceThrow());
  EXPECT_EQ(b.session.screenEnters["dices_1"], 2);
}

TEST(DicesTurn, ARewardLeftPendingByAClosedBoardIsGrantedWhenItOpensAgain) {
  Board b;
  b.config = Fixed(3);
  b.config->_cellRewards = {Cell(4, DiceCellRewardType::Coins, {Coins(25)})};
  b.Record().currentCellIndex = 1;
  b.Record().currentCollectedCurrency = 20;
  b.profile->coins = 0;
  b.Open().DiceThrow();
  b.field.reset();  // the screen closes mid-walk
  // The queue still holds the walk of a field that no longer exists. Its actions must run out
  // without paying, so the reward stays in the record for the next opening.
  b.Play();
  EXPECT_EQ(b.profile->coins, 0);
  EXPECT_EQ(b.Record().pendingCellReward.rewards.size(), 1u);
  b.Open();
  b.Play();
  EXPECT_EQ(b.profile->coins, 25);
  EXPECT_TRUE(b.Record().pendingCellReward.rewards.empty());
}

TEST(DicesTurn, PendingLapRewardsOfAnOldSaveAreGrantedOnceAtTheOpening) {
  Board b;
  // Written into the record by hand, in place of a throw. Opening queues one action for both
  // entries, and the second opening below must find the list empty and pay nothing more.
  b.Record().pendingRoundRewards = {Tickets(15), Coins(40)};
  b.profile->coins = 0;
  b.Open();
  EXPECT_EQ(b.Count(DicesActionTypes::DICES_ROUND_REWARD), 1);
  b.Play();
  EXPECT_EQ(b.Record().currentCollectedCurrency, 15);
  EXPECT_EQ(b.profile->coins, 40);
  EXPECT_TRUE(b.Record().pendingRoundRewards.empty());
  b.Open();
  b.Play();
  EXPECT_EQ(b.Record().currentCollectedCurrency, 15);
}

}  // namespace
}  // namespace Tillbrook::Game
