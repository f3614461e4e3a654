// The coin slots' spin: the reward choice (the jackpot, the card's chance, the tables with their
// guarantee), the reel patterns and the combinations that show a reward, the payment split between
// free spins and coins, the bet's steps, a run's start, and the grants.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SlotsForGoldWorld.h"
#include "events/slotsforgold/SlotsForGoldRewardManager.h"

namespace Tillbrook::Game {
namespace {

using namespace SlotsTesting;
using T = SlotRewardType;

// Each case is judged as shown.Match(pattern). The order matters, because only the pattern may
// hold the wildcards S, A and C.
struct MatchCase {
  Combination shown;
  Combination pattern;
  bool matches;
};

TEST(SlotsForGoldCombination, PatternsAcceptTheirShownSymbols) {
  // S asks for a partner: {S, S, A} takes two sevens and a heart but refuses them with the heart
  // in the middle, and a lone S in {S, A, A} refuses undo, heart, seven. C takes a coin of
  // whatever size, so coin, triple and double fit {C, C, C} although no two are equal. Three
  // sevens do not fit {S, S, S}; a triple has to be named symbol by symbol.
  const std::vector<MatchCase> cases = {
      {{T::Seven, T::Seven, T::Heart}, {S, S, A}, true},
      {{T::Seven, T::Heart, T::Seven}, {S, S, A}, false},
      {{T::Seven, T::Heart, T::Seven}, {S, A, S}, true},
      {{T::Heart, T::Undo, T::Undo}, {A, S, S}, true},
      {{T::Coin, T::TripleCoin, T::DoubleCoin}, {C, C, C}, true},
      {{T::Coin, T::Seven, T::DoubleCoin}, {C, C, C}, false},
      {{T::Seven, T::Seven, T::Seven}, {S, S, S}, false},
      {{T::Seven, T::Seven, T::Seven}, {T::Seven, T::Seven, T::Seven}, true},
      {{T::Seven, T::Seven, T::Undo}, {T::Seven, T::Seven, T::Seven}, false},
      {{T::Coin, T::Coin, T::Seven}, {S, S, C}, false},
      {{T::Coin, T::Coin, T::TripleCoin}, {S, S, C}, true},
      {{T::Undo, T::Heart, T::Seven}, {A, A, A}, true},
      {{T::Undo, T::Heart, T::Seven}, {S, A, A}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.shown.Match(c.pattern), c.matches)
        << static_cast<int>(c.shown.s1) << static_cast<int>(c.shown.s2) << static_cast<int>(c.shown.s3) << " against "
        << static_cast<int>(c.pattern.s1) << static_cast<int>(c.pattern.s2) << static_cast<int>(c.pattern.s3);
}

TEST(SlotsForGoldCombination, AMadeCombinationShowsItsPatternAndNoEarlierRow) {
  const auto rules = Rules();
  Platform::RandomGenerator random(5);
  // Every reward of the table, many times: the shown symbols fit the reward's own row and no
  // winning row before it (the loss shows no pair and no three coins).
  for (const auto& row : rules->weightedRewards)
    for (int i = 0; i < 300; ++i) {
      std::array<bool, 3> important{};
      // The row is found from its reward alone, and the symbols left open are drawn, which is why
      // each row is tried 300 times.
      const Combination shown = GetCombinationForReward(rules->weightedRewards, row.Reward, random, &important);
      for (int p = 0; p < 3; ++p) EXPECT_GE(static_cast<int>(shown.At(p)), 0) << "a shown symbol, not a pattern";
      EXPECT_TRUE(shown.Match(row.Combination));
      for (const auto& earlier : rules->weightedRewards) {
        // Compared by address, so the loop stops at the row itself and only the rows above it are
        // checked. For the 1,500 coins row, {C, C, C}, this rules out three triple coins, which
        // belong to the 5,000 row above.
        if (&earlier == &row) break;
        EXPECT_FALSE(shown.Match(earlier.Combination))
            << "the reward of count " << row.Reward.Count << " looks like an earlier row";
      }
      // The flags mark the positions that make the win: the pair row {S, S, A} gives true, true,
      // false, and the loss {A, A, A} gives three times false.
      for (int p = 0; p < 3; ++p) EXPECT_EQ(important[static_cast<size_t>(p)], row.Combination.At(p) != A);
    }
}

// The chosen rewards of a run of paid spins from a seed: the same seed gives the same rewards, and
// the guaranteed spin after `guaranteeWin` losses never loses.
TEST(SlotsForGoldReward, TheTableWithItsGuaranteeIsDrawnAsSeeded) {
  struct Case {
    int32_t spinsWithoutWin;
    int32_t guarantee;
    bool canLose;
    int32_t afterAWin;
  };
  // The guarantee comes due when the losing run equals it, not from there on: with a guarantee of
  // 10, a run of 10 cannot lose, while runs of 9 and 11 draw from the whole table.
  const std::vector<Case> cases = {{0, 10, true, 0}, {9, 10, true, 0}, {10, 10, false, 0}, {11, 10, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("losses " + std::to_string(c.spinsWithoutWin));
    std::map<int32_t, int> counts;
    // One draw from a fresh world per seed, so the counter starts at the case's value each time.
    // The seeds are fixed, so the counts come out the same on every run, and 400 draws are plenty
    // to meet rows of weight 10 in 100.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      World w;
      w.random = Platform::RandomGenerator(seed);
      w.config->guaranteeWin = c.guarantee;
      w.Start();
      w.Record().spinsWithoutWin = c.spinsWithoutWin;
      w.Record().freeSpinsWithoutWin = 3;
      const auto reward = w.manager->RewardManager()->GetReward(0, 0, false);
      ASSERT_TRUE(reward);
      ++counts[reward->Count];
      if (reward->Count == 0) {
        EXPECT_TRUE(c.canLose);
        // A loss lengthens the run by one: from 9 it becomes 10, which makes the next paid spin
        // the guaranteed one.
        EXPECT_EQ(w.Record().spinsWithoutWin, (c.spinsWithoutWin == c.guarantee ? 0 : c.spinsWithoutWin) + 1);
      } else {
        EXPECT_EQ(w.Record().spinsWithoutWin, c.afterAWin);
      }
      EXPECT_EQ(w.Record().freeSpinsWithoutWin, 3) << "a paid spin leaves the free spins' run alone";
    }
    EXPECT_EQ(counts[0] > 0, c.canLose);
    EXPECT_GT(counts[5000], 0);
    EXPECT_GT(counts[500], 0);
    // The jackpot and the card are the two rows with a count of 1, so this one key covers both.
    EXPECT_EQ(counts[1], 0) << "rows of weight 0 (the jackpot, the card) never come from the table";
  }
  // The same seed, the same rewards.
  auto draw = [](uint32_t seed) {
    World w;
    w.random = Platform::RandomGenerator(seed);
    w.Start();
    std::vector<int32_t> out;
    // Every third draw is a free one, 10 of the 30, so the comparison covers both tables and both
    // losing runs.
    for (int i = 0; i < 30; ++i) out.push_back(w.manager->RewardManager()->GetReward(0, 0, i % 3 == 0)->Count);
    return out;
  };
  EXPECT_EQ(draw(99), draw(99));
}

TEST(SlotsForGoldReward, FreeSpinsDrawTheirOwnTableAndTheJackpotAndTheCardComeFirst) {
  World w;
  // Equal to the losing run set below, so the very next free spin is the guaranteed one.
  w.config->guaranteeFreeWin = 2;
  w.Start();
  w.Record().freeSpinsWithoutWin = 2;
  w.Record().spinsWithoutWin = 4;
  const auto free = w.manager->RewardManager()->GetReward(0, 0, true);
  ASSERT_TRUE(free);
  EXPECT_EQ(free->Count, 1500) << "the free table's guaranteed spin takes its only win";
  EXPECT_EQ(w.Record().freeSpinsWithoutWin, 0);
  EXPECT_EQ(w.Record().spinsWithoutWin, 4);

  // 70,000 lies far above maxJackpotSpin (5,000), so the jackpot is due whatever spin was drawn
  // for it at the start of the run.
  const auto jackpot = w.manager->RewardManager()->GetReward(70'000, 0, false);
  ASSERT_TRUE(jackpot);
  EXPECT_EQ(jackpot->RewardType, RewardTypes::VIPPoints);
  EXPECT_EQ(w.Record().spinsWithoutWin, 4) << "a jackpot moves no losing run";

  // The list is indexed by the cards already held: 100 makes the first card certain, and the 0
  // after it rules out a second. The manager reads the shared configuration at each draw, so the
  // change works after the start.
  w.config->collectionCardsChancesList = {100, 0, 0, 0, 0};
  const auto card = w.manager->RewardManager()->GetReward(0, 0, false);
  EXPECT_EQ(card->RewardType, RewardTypes::tournamentPoints);
  const auto noCard = w.manager->RewardManager()->GetReward(0, 1, false);
  EXPECT_NE(noCard->RewardType, RewardTypes::tournamentPoints) << "a chance of 0 for the second card";
}

TEST(SlotsForGoldReward, ATableWithoutWeightYieldsNothing) {
  World w;
  w.config->weightedRewards = {Row(0, {A, A, A}, RewardTypes::coins, 0)};
  w.Start();
  // With a total weight of 0 there is no row to pick, and the result is an empty optional rather
  // than the loss. Callers have to check it before reading the reward.
  EXPECT_FALSE(w.manager->RewardManager()->GetReward(0, 0, false));
}

TEST(SlotsForGoldPayment, FreeSpinsPayFirstAndCoinsTheRest) {
  struct Case {
    int32_t coins, freeSpins, bet;
    bool canPay;
    int32_t coinsTaken, freeTaken;
  };
  // The bet is a number of units. Free spins cover as many as they can and each remaining unit
  // costs 1,000 coins: a bet of 5 with 3 free spins takes 3 and 2 x 1,000 coins. With 1,999 coins
  // the same bet is refused whole, so the free spins are not taken either.
  const std::vector<Case> cases = {
      {0, 5, 5, true, 0, 5},       {10'000, 3, 5, true, 2000, 3}, {1999, 3, 5, false, 0, 0},        {0, 9, 3, true, 0, 3},
      {1000, 0, 1, true, 1000, 0}, {999, 0, 1, false, 0, 0},      {50'000, 0, 10, true, 10'000, 0},
  };
  for (const auto& c : cases) {
    const SpinPayment p = SlotsForGoldManager::CanSpin(c.coins, c.freeSpins, c.bet, 1000);
    EXPECT_EQ(p.canPay, c.canPay) << c.coins << " coins, " << c.freeSpins << " free, bet " << c.bet;
    EXPECT_EQ(p.withdrawCoins, c.coinsTaken);
    EXPECT_EQ(p.withdrawFreespins, c.freeTaken);
  }
}

TEST(SlotsForGoldSpin, AMixedSpinCountsOnlyItsCoinUnitsTowardsTheJackpotAndDrawsTheFreeTable) {
  World w;
  w.profile->coins = 10'000;
  w.Start();
  w.Record().freeSpins = 3;
  w.Record().betIndex = 3;  // bet 5
  // Set far above the 102 reached below, so the jackpot cannot replace the draw from the table.
  w.Record().currentJackpotSpin = 4000;
  w.Record().currentSpin = 100;
  const SpinResult spin = w.manager->Spin();
  ASSERT_TRUE(spin.started);
  EXPECT_EQ(spin.payment.withdrawFreespins, 3);
  EXPECT_EQ(spin.payment.withdrawCoins, 2000);
  EXPECT_EQ(w.profile->coins, 8000);
  EXPECT_EQ(w.Record().freeSpins, 0);
  EXPECT_EQ(w.Record().currentSpin, 102) << "two units were paid in coins";
  EXPECT_EQ(w.Record().coinsSpent, 2000);
  EXPECT_EQ(w.Record().totalSpins, 1);
  // One free spin in the payment is enough to choose the free table, even though two of the five
  // units were paid in coins.
  EXPECT_TRUE(spin.reward.Count == 1500 || spin.reward.Count == 0) << "the free spins' table: " << spin.reward.Count;

  // Five free spins pay a bet of five: no coins, no count towards the jackpot.
  w.Record().freeSpins = 5;
  const SpinResult free = w.manager->Spin();
  ASSERT_TRUE(free.started);
  EXPECT_EQ(free.payment.withdrawCoins, 0);
  EXPECT_EQ(w.Record().currentSpin, 102);
  EXPECT_EQ(w.profile->coins, 8000);
}

TEST(SlotsForGoldSpin, ThePendingRewardIsStoredAsItWillBePaidAndPaidOnce) {
  World w;
  w.profile->coins = 10'000;
  // The win is the only row with weight, so the draw is certain. The loss stays in the table with
  // weight 0.
  w.config->weightedRewards = {Row(1, {C, C, C}, RewardTypes::coins, 200), Row(0, {A, A, A}, RewardTypes::coins, 0)};
  w.Start();
  w.Record().freeSpins = 0;
  w.Record().betIndex = 2;  // bet 3
  const SpinResult spin = w.manager->Spin();
  ASSERT_TRUE(spin.started);
  EXPECT_EQ(spin.reward.Count, 200) << "the drawn reward, as reported";
  ASSERT_TRUE(w.Record().notCollectedReward);
  // 200 x 3 = 600. The bet is applied when the reward is stored, so a grant must pay the stored
  // count as it stands; multiplying again would give 1,800.
  EXPECT_EQ(w.Record().notCollectedReward->Count, 600) << "the pending reward is multiplied by the bet already";
  EXPECT_EQ(w.profile->coins, 7000);
  w.manager->GrantPending(nullptr, nullptr);
  EXPECT_EQ(w.profile->coins, 7600);
  EXPECT_FALSE(w.Record().notCollectedReward);
  EXPECT_EQ(w.Record().rewardsGot, 1);
  // Granting clears the pending reward, so both ways of paying it find nothing left to pay.
  w.manager->GrantPending(nullptr, nullptr);
  w.manager->RewardManager()->TryGiveNotCollectedReward();
  EXPECT_EQ(w.profile->coins, 7600) << "paid once";
}

TEST(SlotsForGoldSpin, AnInterruptedSpinIsPaidAtTheNextStartOfTheRun) {
  World w;
  w.profile->coins = 10'000;
  // This reward type is paid in free spins, not coins, and is multiplied by the bet like the
  // others.
  w.config->weightedRewards = {Row(1, {T::FreeRounds, T::FreeRounds, T::FreeRounds}, RewardTypes::tournamentCurrency, 3),
                               Row(0, {A, A, A}, RewardTypes::coins, 0)};
  w.Start();
  w.Record().freeSpins = 0;
  w.Record().betIndex = 1;  // bet 2
  ASSERT_TRUE(w.manager->Spin().started);
  // The game closes with the reels rolling; the next start refreshes the run.
  World again(w.profile);
  again.config = w.config;
  // Has to be a refresh: opening a new run would set the free spins to five and hide what the
  // pending reward paid.
  again.Start(false);
  EXPECT_EQ(again.Record().freeSpins, 6) << "three free spins times the bet of two";
  EXPECT_FALSE(again.Record().notCollectedReward);
}

TEST(SlotsForGoldSpin, TheFifthCardPaysTheCollectionOnceAndStartsItAgain) {
  World w;
  w.profile->coins = 10'000;
  w.config->collectionCardsChancesList = {100, 100, 100, 100, 100};
  w.Start();
  w.Record().freeSpins = 0;
  // Four of five cards are held, so the next one completes the collection. The chance list above
  // makes that card certain.
  w.Record().currentCollectedCurrency = 4;
  const SpinResult spin = w.manager->Spin();
  ASSERT_EQ(spin.reward.RewardType, RewardTypes::tournamentPoints);
  // Killed before the collect: the silent grant pays the card and the collection.
  World again(w.profile);
  again.config = w.config;
  again.Start(false);
  EXPECT_EQ(again.Record().currentCollectedCurrency, 0);
  // 10,000 less one spin of 1,000, plus the collection's reward of 20,000, which the bet does not
  // multiply.
  EXPECT_EQ(again.profile->coins, 9000 + 20'000);
  // In the dialog: the fifth card makes the collection's reward the pending one, then it is collected.
  again.Record().currentCollectedCurrency = 4;
  ASSERT_TRUE(again.manager->Spin().started);
  // Completing the collection sets the card count back to 0 and puts the collection's reward in
  // place of the pending card, so the grant below pays the 20,000.
  const RewardData reward = again.manager->CompleteCollection();
  EXPECT_EQ(reward.Count, 20'000);
  EXPECT_EQ(again.Record().currentCollectedCurrency, 0);
  ASSERT_TRUE(again.Record().notCollectedReward);
  again.manager->GrantPending(nullptr, nullptr);
  again.manager->RewardManager()->TryGiveNotCollectedReward();
  // From 29,000 the second spin takes 1,000 and the second collection adds 20,000, giving 48,000.
  // The extra attempt to pay adds nothing.
  EXPECT_EQ(again.profile->coins, 8000 + 40'000);
}

TEST(SlotsForGoldEvent, ANewRunGivesFiveFreeSpinsAndKeepsTheTotalsAndTheBet) {
  World w;
  w.Start();
  w.Record().freeSpins = 17;
  w.Record().totalSpins = 12;
  w.Record().betIndex = 2;
  w.Record().jackPotWinners = {{"Tom", 1, 1}};
  w.Record().coinsSpent = 9;
  w.manager->InitEvent("slotsforgold_8");
  // The five free spins replace the 17 left over from the last run; they are not added to them.
  EXPECT_EQ(w.Record().freeSpins, 5);
  EXPECT_EQ(w.Record().totalSpins, 12);
  EXPECT_EQ(w.Record().betIndex, 2);
  EXPECT_TRUE(w.Record().jackPotWinners.empty());
  EXPECT_EQ(w.Record().coinsSpent, 0);
  EXPECT_GE(w.Record().currentJackpotSpin, 3000);
}

TEST(SlotsForGoldEvent, TheEndNotificationNeedsTenSpins) {
  World w;
  w.Start();
  w.Record().totalSpins = 9;
  // The one push here does not depend on the number of spins; the tenth spin adds the end
  // notification after it.
  EXPECT_EQ(w.manager->GetPushesForTimeInterval(1000, 100'000'000).size(), 1u);
  w.Record().totalSpins = 10;
  const auto pushes = w.manager->GetPushesForTimeInterval(1000, 100'000'000);
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(pushes[1].key, "SlotsForGoldEnd");
  // Two hours before the end of the interval: 7,200,000 ms.
  EXPECT_EQ(pushes[1].startTimestamp, 100'000'000 - 7'200'000);
}

TEST(SlotsForGoldEvent, TheBetStepsThroughAffordableBetsAndWraps) {
  World w;
  // At 1,000 coins a unit this pays for bets 1, 2 and 3, the indexes 0 to 2. NextBet and
  // DropBetDown return indexes, not bets.
  w.profile->coins = 3000;
  w.Start();
  w.Record().freeSpins = 0;
  EXPECT_EQ(w.manager->NextBet(), 1);
  EXPECT_EQ(w.manager->NextBet(), 2);
  EXPECT_EQ(w.manager->NextBet(), 0) << "a bet of five is not affordable with 3,000 coins";
  w.Record().betIndex = 4;
  // Index 4 is a bet of 10, or 10,000 coins. The drop goes to the highest bet that can still be
  // paid, index 2, not to the lowest one.
  EXPECT_EQ(w.manager->DropBetDown(), 2);
}

TEST(SlotsForGoldEvent, TheProgressFlowOpensForARichPlayer) {
  World w;
  w.Start();
  w.profile->learningProgressData->KnowledgeWasGot(Knowledge::SLOTS_FOR_GOLD_OPEN);
  w.profile->coins = 49'999;
  EXPECT_FALSE(w.manager->NeedToShowProgressFlow());
  w.profile->coins = 50'000;
  EXPECT_TRUE(w.manager->NeedToShowProgressFlow());
  // An active free-spin buff opens the flow by itself, even without a single coin.
  w.profile->coins = 0;
  w.SetBuff(true);
  EXPECT_TRUE(w.manager->NeedToShowProgressFlow());
}

}  // namespace
}  // namespace Tillbrook::Game
