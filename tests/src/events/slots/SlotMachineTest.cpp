// The slot machine's rules: the bet's steps and fall-backs with their not-enough reactions, a spin's
// payment, points and pending reward in one write, the very first spin's tutorial outcome, and the
// reward paid once: at the show, or at the next opening after a quit, never twice.
#include <gtest/gtest.h>

#include "SlotsWorld.h"

namespace Tillbrook::Game {
namespace {

using SlotsTest::World;

// Plays the slot machine against a world that supplies its rules and services and keeps the saved
// record, where most results are read back. A test starts the event, gives it currency, opens the
// machine and only then presses the bet or spins. The record belongs to the world and outlives a
// machine, so building another machine over the same world plays a restart. A new player's first
// spin gives the taught outcome, so tests of ordinary spins mark it as already learned.
TEST(SlotMachine, TheBetStepsUpWhileItCanBePaidAndFallsBackToTheFirst) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  event->ChangeCurrency(25);
  SlotMachineSession session;
  SlotMachine machine(event, w.Machine(&session));
  machine.Open();
  EXPECT_EQ(machine.CurrentBet(), 1);
  EXPECT_EQ(machine.BetCurrencyValue(), 10);
  struct Press {
    int32_t bet;
    bool changed;
  };
  // X2 costs 20 (within 25); X3 costs 30, out of reach: back to X1; then X2 and X1 in turn.
  for (const Press& p : std::vector<Press>{{2, true}, {1, true}, {2, true}, {1, true}}) {
    // Changing the bet spends nothing: the balance stays 25 through all presses, so X2 is in reach
    // again on the third. Going back to X1 this way counts as a change and brings no reaction.
    const SlotBetChange change = machine.OnBetButtonClick();
    EXPECT_EQ(change.bet, p.bet);
    EXPECT_EQ(change.changed, p.changed);
    EXPECT_EQ(change.reaction, SlotNotEnoughReaction::None);
  }
}

TEST(SlotMachine, ABetLoweredForLackOfCurrencyAnswersTheNextPressWithTheSaleThenTheInformation) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  // Without this the first spin would give the taught outcome and not the table's entry.
  w.profile->learningProgressData->KnowledgeWasGot(Knowledge::SLOTS_TUTORIAL_REWARD);
  // With a single entry each draw gives the same result, whatever the random number.
  w.rules->slotsRewardItems = {{.weight = 1, .points = 20, .rewards = {}}};
  // Enough for one spin at X2 and no second: 35 - 20 leaves 15, which pays X1 but not X2.
  event->ChangeCurrency(35);
  SlotMachineSession session;
  std::vector<EntryPoints> sales;
  SlotMachineServices services = w.Machine(&session);
  services.sale = [&sales](EntryPoints p) { sales.push_back(p); };
  SlotMachine machine(event, services);
  machine.Open();
  ASSERT_EQ(machine.OnBetButtonClick().bet, 2);
  ASSERT_TRUE(machine.Spin().paid);
  EXPECT_EQ(w.Record().currentCollectedCurrency, 15);
  EXPECT_TRUE(machine.OnReelsStopped()) << "15 no longer pays X2";
  EXPECT_EQ(machine.CurrentBet(), 1);
  // The bet was lowered by the machine when the reels stopped, not by a press. That is why this
  // press offers the sale, while the plain fall-back in the test above brings no reaction.
  const SlotBetChange first = machine.OnBetButtonClick();
  EXPECT_EQ(first.bet, 1);
  EXPECT_FALSE(first.changed);
  EXPECT_EQ(first.reaction, SlotNotEnoughReaction::SaleOffered);
  EXPECT_EQ(sales, std::vector<EntryPoints>{EntryPoints::NotEnoughCoinsForTournamentBet});
  // A spin that cannot be paid after that: the information and the way back to the map.
  event->ChangeCurrency(-15);
  const SlotSpinResult refused = machine.Spin();
  EXPECT_FALSE(refused.paid);
  EXPECT_EQ(refused.reaction, SlotNotEnoughReaction::InfoAndBackToMap);
  EXPECT_EQ(w.Sent("noCurrencyToSpinEvent"), 1);
  EXPECT_EQ(sales.size(), 1u) << "the sale is offered once per process";
}

TEST(SlotMachine, TheFirstSpinPaysTheTutorialOutcomeWhichIsNeverPending) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  event->ChangeCurrency(20);
  // The level price of 2750 is what the coin reward is reckoned from: down to full thousands,
  // 2000.
  SlotMachine machine(event, w.Machine(nullptr, 2750));
  machine.Open();
  const SlotSpinResult spin = machine.Spin();
  ASSERT_TRUE(spin.paid);
  EXPECT_TRUE(spin.outcome.tutorial);
  EXPECT_EQ(spin.outcome.points, 50);
  ASSERT_TRUE(spin.outcome.reward.has_value());
  EXPECT_EQ(spin.outcome.reward->Count, 2000) << "the coin base of a 2,750 level price, not times the bet";
  // Nothing is stored as pending, yet GrantReward below still pays, so the machine itself holds
  // this reward until it is granted.
  EXPECT_EQ(w.Record().pendingRewardItem.Count, 0);
  EXPECT_EQ(w.Record().currentCollectedPoints, 50);
  EXPECT_EQ(w.Record().spinAmount, 1);
  EXPECT_TRUE(event->IsLearned(Knowledge::SLOTS_TUTORIAL_REWARD));
  EXPECT_TRUE(machine.GrantReward());
  EXPECT_FALSE(machine.GrantReward()) << "paid once";
}

TEST(SlotMachine, ASpinsRewardIsPaidOnceAcrossAQuitAndAnnouncedForTheCreditedCurrency) {
  World w;
  auto event = w.Start();
  ASSERT_NE(event, nullptr);
  w.profile->learningProgressData->KnowledgeWasGot(Knowledge::SLOTS_TUTORIAL_REWARD);
  w.rules->slotsRewardItems = {{.weight = 1, .points = 30, .rewards = {RewardData{RewardTypes::SlotsBucks, 10, ""}}}};
  // Exactly the balance for the trace below: X2 costs 20 and leaves 10, and the pending reward of
  // 10 x 2 brings it back to 30.
  event->ChangeCurrency(30);
  {
    SlotMachineSession session;
    SlotMachine machine(event, w.Machine(&session));
    machine.Open();
    ASSERT_EQ(machine.OnBetButtonClick().bet, 2);
    // Counted from here, so that writes made by opening or by the bet press do not mix with those
    // of the spin.
    const int writes = w.writes;
    const SlotSpinResult spin = machine.Spin();
    ASSERT_TRUE(spin.paid);
    EXPECT_EQ(w.writes - writes, 1) << "price, points, pending reward and count in one write";
    EXPECT_EQ(spin.outcome.points, 60);
    EXPECT_EQ(spin.outcome.stops, (std::array<std::string, 3>{"SlotsBucks", "SlotsBucks", "SlotsBucks"}));
    EXPECT_EQ(w.Record().currentCollectedCurrency, 10);
    EXPECT_EQ(w.Record().totalCollectedCurrency, 30) << "spending is no gain of the run";
    EXPECT_EQ(w.Record().pendingRewardItem.Count, 20) << "the reward times the bet is pending";
    const auto* spinEvent = w.Last("spin");
    ASSERT_NE(spinEvent, nullptr);
    EXPECT_EQ(std::get<int64_t>(*spinEvent->Find("SlotsBucks")), 20);
    EXPECT_EQ(std::get<int64_t>(*spinEvent->Find("availableAmountCurrency")), 30);
    // The game quits before the reward has shown.
  }
  // The old event is let go before the new start, so the second run has to work from the stored
  // record and not from this object's state.
  event.reset();
  event = w.Start();
  ASSERT_NE(event, nullptr);
  SlotMachine again(event, w.Machine(nullptr));
  const auto replay = again.Open();
  ASSERT_TRUE(replay.has_value()) << "the unpaid reward shows at the next opening";
  EXPECT_TRUE(replay->replay);
  EXPECT_EQ(w.Record().currentCollectedPoints, 60) << "the points were booked at the spin, and only once";
  // Read after Open, so the difference below is the grant's alone.
  const int before = w.SlotGameEvents();
  EXPECT_TRUE(again.GrantReward());
  EXPECT_EQ(w.Record().currentCollectedCurrency, 30);
  EXPECT_EQ(w.Record().pendingRewardItem.Count, 0);
  EXPECT_EQ(w.SlotGameEvents() - before, 1) << "one game event for the slot currency the spin credited";
  EXPECT_FALSE(again.GrantReward());
  // The balance must still be 30 after this opening: the grant cleared the pending reward, so
  // there is nothing left to replay.
  SlotMachine third(event, w.Machine(nullptr));
  EXPECT_FALSE(third.Open().has_value()) << "nothing is shown or paid a second time";
  EXPECT_EQ(w.Record().currentCollectedCurrency, 30);
}

}  // namespace
}  // namespace Tillbrook::Game
