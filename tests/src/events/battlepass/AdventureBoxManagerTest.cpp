// The battle pass's runs over the live-ops module: a run starts from a new record, a stop waits
// while reached rewards are unclaimed and the claim that empties them completes it (and is stored
// with the claim, also after the stop), a run stopped early at its last stage never starts again in
// its window, a new run waits for the previous run's rewards, the pushes by missions completed, the
// progress flow's rule, the golden ticket where the market confirms it, and the main dialog's
// record with its tier boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BattlePassTestSupport.h"
#include "economy/purchases/Transaction.h"
#include "events/battlepass/GoldenTicketMediator.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

using namespace BattlePassTesting;
// Times here are in milliseconds. One minute past a run's end is enough for the next Tick to find
// the run over, and stays well short of the next run's window.
constexpr int64_t kMinute = 60'000;
using Corvanta::Core::Payments::Transaction;

// Claims missions until the run's points reach `points` (slot 2's missions pay 30, slot 1's 20).
void EarnAtLeast(World& w, AdventureBoxManager& box, int32_t points) {
  // The loop can overshoot, since each pass adds slot 2's 30 points: asking for 40 from zero gives
  // 60, and asking for 200 gives 210. That is why callers read the stage back or compare it with
  // GE instead of assuming it.
  while (w.Missions().points < points) {
    w.Complete(2);
    // A fatal assertion returns from this helper only. That ends the loop when a claim pays
    // nothing, which would otherwise spin forever, but the calling test goes on with its next
    // line.
    ASSERT_TRUE(box.Missions().TryClaimRewards());
  }
}

// The first argument is the purchase name OnPaymentSuccessCallback tells products apart by: the
// coin pack in the ticket test goes through the same callback and opens nothing.
const Transaction kTicket(AdventureBoxManager::GOLDEN_TICKET_PURCHASE, "com.tillbrook.golden_ticket_battle_pass");

// Every field of the old record gets a value unlike a new one's, so a field carried over by
// mistake shows up. Only the developer's end, 123, may survive. The record is replaced and
// injected into the profile before w.Start(), because the start is what reads it.
TEST(BattlePassRun, ARunStartsFromANewRecordKeepingOnlyTheModelTheDeveloperEndAndTheCount) {
  World w;
  w.profile->AdventureBoxUserData = std::make_shared<AdventureBoxUserData>();
  w.profile->InjectChildData();
  // This reference serves only to fill the old record. After w.Start() the test goes through
  // w.Record(), because the run then has a new record.
  AdventureBoxUserData& old = *w.profile->AdventureBoxUserData;
  old.adminEventEndTimestamp = 123;
  old.battlePassData.hasPremium = true;
  old.battlePassData.claimedRewardsFree = {0, 1};
  old.battlePassData.lastShownTier = 2;
  old.missionsData.points = 500;
  old.lastShownTicketBaitTimestamp = 99;
  w.profile->playedLevelsAmount = 17;
  const auto box = w.Start();
  ASSERT_TRUE(box->IsCurrentMetaGameEventActive());
  const AdventureBoxUserData& r = w.Record();
  EXPECT_EQ(r.model.currentEventId, "adventurebox_1");
  EXPECT_EQ(r.adminEventEndTimestamp, 123);
  EXPECT_EQ(r.eventCount, 1);
  EXPECT_FALSE(r.battlePassData.hasPremium);
  EXPECT_TRUE(r.battlePassData.claimedRewardsFree.empty());
  EXPECT_EQ(r.battlePassData.lastShownTier, 0);
  // Tiers count from 0, so -1 stands for no tier completed yet, while 0 would say that the first
  // one is done.
  EXPECT_EQ(r.battlePassData.lastCompletedTier, -1);
  EXPECT_EQ(r.battlePassData.levelsCompletedOnEventStarted, 17) << "the end's level count starts here";
  EXPECT_EQ(r.missionsData.points, 0);
  EXPECT_EQ(r.lastShownTicketBaitTimestamp, 0);
  for (const auto& m : r.missionsData.missionDatas) EXPECT_FALSE(m.IsEmpty()) << "three tasks";
  EXPECT_EQ(w.Stored()["model"]["currentEventId"], "adventurebox_1") << "stored";
}

// With ten points a stage, 60 points reach stage 5. Stage n pays 10 * (n + 1) coins, so the
// reached stages owe 10 + 20 + ... + 60 = 210, which is what 10 * 6 * 7 / 2 gives. The steps are
// the stop, the claim that completes it, and a restart that must find nothing left to pay or
// report.
TEST(BattlePassRun, TheStopWaitsForTheReachedRewardsAndTheClaimAfterItIsStoredAndCompletesItOnce) {
  World w;
  auto box = w.Start();
  // Set after the start, which has already noted its own level count. The end event reports the
  // difference, so the nine levels count as played in this run.
  w.profile->playedLevelsAmount = 9;
  EarnAtLeast(w, *box, 40);  // stage 3: four stages of coins
  const int32_t stage = box->RewardsController().GetCurrentStage();
  ASSERT_GE(stage, 3);
  w.MoveTo(box->EndTimestamp() + kMinute);
  // Moving the clock alone changes nothing in the run; the tick compares it with the end and makes
  // the stop.
  w.liveOps->Tick();
  EXPECT_FALSE(box->Model().isActive);
  EXPECT_TRUE(box->HasPendingRewards());
  EXPECT_TRUE(box->NeedToShowEndingFlow());
  EXPECT_EQ(w.Sent("battlePassEnds"), 0) << "not over while its rewards wait";
  EXPECT_EQ(w.Sent("tournamentResults"), 1);

  // The ending flow's claim.
  const int32_t coins = w.profile->Coins();
  // Init gathers the rewards that GetRewards lists and Claim pays, so it has to come before both.
  // The total is read before the claim and then compared with the coins really added.
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  int32_t due = 0;
  for (const auto& r : box->RewardManager().GetRewards()) due += r.Count;
  EXPECT_EQ(due, 10 * (stage + 1) * (stage + 2) / 2) << "every reached stage's coins, summed";
  box->RewardManager().Claim();
  EXPECT_EQ(w.profile->Coins(), coins + due);
  EXPECT_FALSE(box->HasPendingRewards());
  EXPECT_EQ(w.Sent("battlePassEnds"), 1);
  const HACustomEvent* ends = w.Last("battlePassEnds");
  ASSERT_NE(ends, nullptr);
  EXPECT_EQ(IntParam(*ends, "levelAmount"), 9) << "levels played in the run";
  EXPECT_EQ(IntParam(*ends, "levelId"), stage);
  EXPECT_EQ(w.Stored()["battlePassData"]["claimedRewardsFree"].size(), static_cast<size_t>(stage + 1))
      << "the claim after the stop is stored with it";
  // The stored JSON is compared with the record in memory as well, so a claim that reached only
  // one of the two would fail here.
  EXPECT_EQ(w.Stored()["battlePassData"]["claimedRewardsFree"].size(), w.Record().battlePassData.claimedRewardsFree.size());

  // A restart offers nothing again.
  box = w.Restart();
  EXPECT_FALSE(box->HasPendingRewards());
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  EXPECT_TRUE(box->RewardManager().GetRewards().empty());
  EXPECT_EQ(w.profile->Coins(), coins + due);
  // A claim with an empty reward list must not complete the stop a second time, so the count of
  // end events stays at one.
  box->RewardManager().Claim();
  EXPECT_EQ(w.Sent("battlePassEnds"), 1) << "sent once";
}

TEST(BattlePassRun, TheRunsHintsAreForgottenWhenItsStopCompletesAndTheIntroductionStays) {
  using K = Knowledge;
  // The hints that belong to a single run. ADVENTURE_BOX_INTRODUCED is left out on purpose,
  // because it has to outlive the run and is checked separately through IsIntroducingWasPassed.
  const std::vector<K> run{K::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET,      K::ADVENTURE_BOX_DIALOG_SHOWH,
                           K::ADVENTURE_BOX_SPOTLIGHT_ON_CLAIM,       K::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION,
                           K::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB, K::ADVENTURE_BOX_FTUE_PASSED};
  World w;
  auto box = w.Start();
  box->AdventureBoxIntroduced(K::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET);
  for (K k : run) box->TrackLearningProgress(k);
  // These points only leave a reward unclaimed. Without one the tick below would complete the stop
  // at once, and the state in which the hints are still kept could not be observed.
  EarnAtLeast(w, *box, 20);
  w.MoveTo(box->EndTimestamp() + kMinute);
  w.liveOps->Tick();
  ASSERT_TRUE(box->HasPendingRewards());
  for (K k : run) EXPECT_TRUE(box->Knows(k)) << "kept while the run's rewards wait";
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  box->RewardManager().Claim();
  ASSERT_FALSE(box->HasPendingRewards());
  for (K k : run) EXPECT_FALSE(box->Knows(k)) << "the next run shows its hints again";
  EXPECT_TRUE(box->IsIntroducingWasPassed()) << "the battle pass stays introduced";

  // The developer's reset forgets the introduction too, and offers the ticket again.
  box->ShowForcedGoldenTicketDialog(false);
  // The forced dialog uses up the offer on close even though nothing was bought, and ResetFTUE
  // gives it back. The run is already over at this point, so the answer does not depend on a
  // running one.
  EXPECT_FALSE(box->NeedToShowGTDialogOnClose());
  box->ResetFTUE();
  EXPECT_FALSE(box->IsIntroducingWasPassed());
  EXPECT_TRUE(box->NeedToShowGTDialogOnClose());
}

// A lesson is written with the profile as soon as it is learned (a process killed before the next
// save keeps it); one known already writes nothing.
TEST(BattlePassRun, TheHintsLessonIsAnnouncedWithTheProfileAtOnce) {
  World w;
  auto box = w.Start();
  int announced = 0;
  const auto id = w.profile->OnUpdated.Add([&announced](DataItem&) { ++announced; });
  box->AdventureBoxIntroduced(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET);
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_INTRODUCED));
  // At least one, not exactly one, since the introduction may record more than one lesson. The
  // exact check comes next, against the count taken after it.
  EXPECT_GE(announced, 1);
  const int after = announced;
  box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_INTRODUCED);
  EXPECT_EQ(announced, after);
  // The listener holds a reference to the local counter, which is destroyed before the world and
  // its profile, so it is removed while the counter still exists.
  w.profile->OnUpdated.Remove(id);
}

// The stop comes from the last stage and not from the clock, so the calendar still offers the same
// run. Each path that could start it is tried in turn, and a new record would show as lost points,
// a lost premium and no pending rewards.
TEST(BattlePassRun, ARunEndedAtItsLastStageNeverStartsAgainInItsWindow) {
  World w;
  w.stages = Track(1);  // 20 stages: the last at 200 points
  auto box = w.Start();
  // The premium serves as a marker: a run started over would begin without it, so finding it after
  // the restart shows that the old record is still in place.
  box->SetGoldenTicket(true);
  EarnAtLeast(w, *box, 200);
  box->TryStopByLastStage();
  EXPECT_FALSE(box->Model().isActive) << "the last stage ends the run early";
  EXPECT_TRUE(box->HasPendingRewards());
  const int32_t points = w.Missions().points;
  // The calendar's window still covers the clock: the checks, a second, the map, a restart.
  w.liveOps->CheckEvents();
  w.liveOps->Tick();
  w.liveOps->OnMapOpened();
  EXPECT_FALSE(box->Model().isActive);
  box = w.Restart();
  EXPECT_FALSE(box->Model().isActive) << "the stopped run is not started over";
  EXPECT_EQ(w.Missions().points, points) << "its record is kept";
  EXPECT_TRUE(w.Record().battlePassData.hasPremium);
  EXPECT_TRUE(box->HasPendingRewards());
}

TEST(BattlePassRun, ANewRunWaitsWhileThePreviousRunsRewardsAreUnclaimed) {
  World w;
  auto box = w.Start();
  EarnAtLeast(w, *box, 10);
  // Into the next run's window: the first run stops with its reward unclaimed.
  w.MoveTo(w.SecondRunStart() + kHour);
  // The order matters: the tick stops the first run, and CheckEvents then tries to start the
  // second. The unclaimed reward holds that start back, so the record still names the first run.
  w.liveOps->Tick();
  w.liveOps->CheckEvents();
  EXPECT_FALSE(box->Model().isActive);
  EXPECT_EQ(w.Record().model.currentEventId, "adventurebox_1") << "the new run waits";
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  box->RewardManager().Claim();
  // The same check as before the claim. The claim is all that changed in between, so it is what
  // lets the second run start.
  w.liveOps->CheckEvents();
  EXPECT_TRUE(box->Model().isActive);
  EXPECT_EQ(w.Record().model.currentEventId, "adventurebox_2");
}

// The 20 points claimed on the way out reach stage 1, whose rewards are now unclaimed. The stopped
// run therefore keeps its record, and the requested id does not replace it.
TEST(BattlePassRun, AnotherRunsStartClaimsTheCompletedMissionsAndStopsTheRunningOne) {
  World w;
  auto box = w.Start();
  w.Complete(1);
  box->ActivateEvent("adventurebox_2");
  EXPECT_FALSE(box->Model().isActive) << "stopped, and no new run in the same call";
  EXPECT_EQ(w.Record().model.currentEventId, "adventurebox_1");
  EXPECT_EQ(w.Missions().points, 20) << "the completed mission was claimed";
}

// A completed mission holds its points until it is claimed. The stop has to claim it first, or the
// 20 points that reach stages 0 and 1 would be lost with the run.
TEST(BattlePassRun, TheTasksCompletedByTheRunsEndCountTowardWhatItsEndPays) {
  World w;
  auto box = w.Start();
  w.Complete(1);
  ASSERT_EQ(w.Missions().points, 0) << "not claimed yet";
  w.MoveTo(box->EndTimestamp() + kMinute);
  w.liveOps->Tick();
  EXPECT_FALSE(box->Model().isActive);
  EXPECT_EQ(w.Missions().points, 20);
  EXPECT_TRUE(box->HasPendingRewards()) << "stage 1's rewards wait for the ending flow";
}

TEST(BattlePassRun, ThePushesFollowTheMissionsCompletedAndStayWithinTheRun) {
  World w;
  auto box = w.Start();
  const int64_t start = kInstallDay + w.kStart;
  // One row: the missions completed so far, the length of the interval asked about, and the push
  // keys expected in order.
  struct Case {
    int32_t completed;
    int64_t length;
    std::vector<std::string> keys;
  };
  // The start and middle pushes come in every row. Four missions add no ending push, seven add
  // End1, and twelve add End2 and End3. The last row keeps the twelve but shortens the interval,
  // so only the length can account for the dropped End2.
  for (const Case& c : std::vector<Case>{
           {4, 7 * kDay, {"AdventureBoxStart", "AdventureBoxMiddle"}},
           {7, 7 * kDay, {"AdventureBoxStart", "AdventureBoxMiddle", "AdventureBoxEnd1"}},
           {12, 7 * kDay, {"AdventureBoxStart", "AdventureBoxMiddle", "AdventureBoxEnd2", "AdventureBoxEnd3"}},
           // A run of five days has no sixth day: the reminders after its end are not scheduled.
           {12, 5 * kDay, {"AdventureBoxStart", "AdventureBoxMiddle", "AdventureBoxEnd3"}},
       }) {
    // The counter is set directly on the live record, so one run serves all the rows without
    // playing missions. The interval's length is passed in too and leaves the run's own end alone.
    w.Missions().totalMissionsCompleted = c.completed;
    std::vector<std::string> keys;
    for (const auto& p : box->GetPushesForTimeInterval(start, start + c.length)) {
      keys.push_back(p.key);
      EXPECT_LT(p.startTimestamp, start + c.length) << p.key;
    }
    // Comparing whole vectors checks the order of the pushes as well as which ones are there.
    EXPECT_EQ(keys, c.keys) << c.completed << " missions, " << c.length / kDay << " days";
  }
}

TEST(BattlePassRun, TheProgressFlowIsDueWhenTheWaitingPointsReachTheNextStageOrSeveralMissionsWait) {
  World w;
  // Five points keep a single mission below the 10 that stage 0 needs, so one waiting mission can
  // be tested without reaching a stage. The configuration has to change before the start, which
  // hands out the missions.
  w.slots->_rewardConfigs.Set(0, Points(5));
  auto box = w.Start();
  // Cleared so that the answers below depend on the waiting points and missions alone.
  box->Missions().Model().IsAvailableMissionsToIntroduce = false;
  EXPECT_FALSE(box->NeedToShowProgressFlow());
  w.Complete(0);
  EXPECT_FALSE(box->NeedToShowProgressFlow()) << "one mission of 5 points: stage 0 needs 10";
  w.Complete(1);
  // The waiting points are now 5 + 20 = 25, which is past stage 0's 10 as well.
  EXPECT_TRUE(box->NeedToShowProgressFlow()) << "two missions wait";
}

// Thirty points reach stage 2. Until the ticket is confirmed no premium reward is claimable, and
// from then on the three of stages 0 to 2 are, although they were reached before the purchase.
TEST(BattlePassRun, TheGoldenTicketOpensThePremiumTrackOfThisRunOrElseOfTheNext) {
  World w;
  auto box = w.Start();
  EarnAtLeast(w, *box, 30);
  EXPECT_TRUE(box->RewardsController().GetClaimableRewardsSet().rewardsPremium.empty());
  box->OnPaymentSuccessCallback(Transaction("coin_pack_s", "com.tillbrook.coin_pack_s"));
  EXPECT_FALSE(box->HasPremium()) << "another product";
  box->OnPaymentSuccessCallback(kTicket);
  EXPECT_TRUE(box->HasPremium());
  // The purchase is read back from the stored record straight after the callback, with no other
  // save in between.
  EXPECT_TRUE(w.Stored()["battlePassData"]["hasPremium"].get<bool>());
  EXPECT_EQ(w.Sent("buyPremium"), 1);
  ASSERT_NE(w.Last("getBooster"), nullptr);
  EXPECT_EQ(IntParam(*w.Last("getBooster"), "amount"), 1);
  EXPECT_TRUE(box->NeedToShowGoldenTicketAnimation());
  const int32_t stage = box->RewardsController().GetCurrentStage();
  EXPECT_EQ(box->RewardsController().GetClaimableRewardsSet().rewardsPremium.size(), static_cast<size_t>(stage + 1))
      << "the premium rewards back to stage 0";

  // A second ticket this run cannot take waits for the next run.
  box->OnPaymentSuccessCallback(kTicket);
  // The run already has its premium, so the second ticket becomes a flag on the record. The flag
  // has to survive the change to a new record, where it turns into the premium and is cleared.
  EXPECT_TRUE(w.Record().goldenTicketForNextRun);
  // Without this claim the second run would not start, and the waiting ticket could not be seen
  // taking effect.
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  box->RewardManager().Claim();
  w.MoveTo(w.SecondRunStart() + kHour);
  w.liveOps->Tick();
  w.liveOps->CheckEvents();
  ASSERT_EQ(w.Record().model.currentEventId, "adventurebox_2");
  EXPECT_TRUE(box->HasPremium()) << "the next run starts with it";
  EXPECT_FALSE(w.Record().goldenTicketForNextRun);
}

TEST(BattlePassRun, TheTicketsOfferReportsHowLongItWasOpenAndHowLongBeforeTheFirstTap) {
  World w;
  auto box = w.Start();
  GoldenTicketMediator offer(*box, true);
  int closed = 0;
  offer.AddListenerOnClose([&] { ++closed; });
  // Read just before the offer opens, so the offsets of 5'000 and 9'000 below are counted from the
  // opening.
  const int64_t opened = TimeManager::Now();
  offer.ShowForcedDialog();
  EXPECT_EQ(closed, 1) << "an offer whose dialog cannot show is over at once";
  w.MoveTo(opened + 5'000);
  offer.HandleAction("CANCEL");
  EXPECT_EQ(offer.TapType(), GoldenTicketMediator::kCloseButton);
  const HACustomEvent* report = w.Last("bpCloseDialogTest");
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(IntParam(*report, "time"), 5'000) << "the time it was open, not the clock minus it";
  EXPECT_EQ(IntParam(*report, "to"), 5'000) << "the time before the first tap";
  // A second tap four seconds later must leave the first tap's 5'000 in place and send no further
  // report.
  w.MoveTo(opened + 9'000);
  offer.HandleAction("CANCEL");
  EXPECT_EQ(offer.MsBeforeFirstTap(), 5'000) << "the first tap is kept";
  EXPECT_EQ(w.Sent("bpCloseDialogTest"), 1) << "one report for one offer";
  EXPECT_EQ(closed, 1);
}

// Both ways an offer can end, the mediator's own close and the queue's ForceCloseCallback, must
// use up the run's offer. Otherwise the second close of the battle pass's dialog would queue it
// again.
TEST(BattlePassRun, TheTicketsOfferAfterTheDialogTakesItsTurnInTheSalesQueueOnceARun) {
  struct Case {
    const char* name;
    bool cutShort;  // the sales queue cut the step short (the touch was locked)
  };
  for (const Case& c : {Case{"the offer shown and closed", false}, Case{"the offer's step cut short", true}}) {
    SCOPED_TRACE(c.name);
    World w;
    auto box = w.Start();
    std::vector<BaseAction::ActionPtr> steps;
    // Collects each FXAction added to the queue, so the test can examine the step itself and later
    // count the sale steps over both closes.
    w.queue.AddListenerOfAdding<FXAction>([&](const BaseAction::ActionPtr& a) { steps.push_back(a); });
    // The battle pass's dialog closes twice in the run without a purchase.
    for (int close = 0; close < 2; ++close) {
      if (!box->NeedToShowGTDialogOnClose()) continue;
      box->ShowGoldenTicketDialog();
      ASSERT_FALSE(steps.empty());
      ASSERT_EQ(steps.back()->Type(), ShowSale::SHOW_SALE);
      EXPECT_EQ(steps.back()->priority, Priority::MAJOR);
      // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong
      // payload ends in the assertion below.
      const auto* sale = std::any_cast<ShowSale::Data>(&steps.back()->data);
      ASSERT_NE(sale, nullptr);
      ASSERT_NE(std::dynamic_pointer_cast<GoldenTicketMediator>(sale->Mediator), nullptr) << "the golden ticket's offer";
      if (c.cutShort) {
        ASSERT_TRUE(sale->ForceCloseCallback);
        sale->ForceCloseCallback();
      } else {
        sale->Mediator->ShowDialog();  // no dialog can show here: the offer is over at once
      }
    }
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const auto& a) { return a->Type() == ShowSale::SHOW_SALE; }), 1)
        << "once a run";
    EXPECT_FALSE(box->NeedToShowGTDialogOnClose());
  }
  {
    SCOPED_TRACE("with the premium");
    World w;
    auto box = w.Start();
    box->SetGoldenTicket(true);
    EXPECT_FALSE(box->NeedToShowGTDialogOnClose()) << "nothing to offer";
  }
}

TEST(BattlePassRun, TheTicketsDialogsShowWhatThePremiumPaysAndTheLevelStartBadgeOnlyWithoutIt) {
  World w;
  // Stage 0 pays an album pack and a wind booster besides the undo, stage 1 another pack kind.
  BattlePassStageConfig zero = *w.stages->Stage[0].Find(0);
  // Find gives the stage's configuration, which is copied, extended and set back. All of this
  // comes before the start, so the run sees the extended track from its first moment.
  zero.premiumRewards.push_back(RewardData{RewardTypes::AlbumPack, 2, "pack_a"});
  zero.premiumRewards.push_back(RewardData{RewardTypes::boosterTornadoTime, 15, ""});
  w.stages->Stage[0].Set(0, zero);
  BattlePassStageConfig one = *w.stages->Stage[0].Find(1);
  one.premiumRewards.push_back(RewardData{RewardTypes::AlbumPack, 5, "pack_b"});
  w.stages->Stage[0].Set(1, one);
  auto box = w.Start();

  const GoldenTicketDialogData all = box->GenerateDataForGoldenTicket();
  // The first dialog describes the whole premium track, reached or not: 2 * 20 stages with one
  // undo each make 40. The bait dialog further down counts only the reached stages.
  EXPECT_EQ(all.undoAmount, 40) << "one undo a stage, two tiers of twenty";
  EXPECT_EQ(all.windBoosterMinutes, 15);
  // Only pack_a's 2 are shown. Adding pack_b's 5 would give 7 and mix two different packs in one
  // number.
  EXPECT_EQ(all.packsAmount, 2) << "the first pack kind";
  EXPECT_EQ(all.coinsAmount, 0) << "a kind the premium does not pay";
  EXPECT_EQ(all.buffsAmount, 0);
  EXPECT_EQ(all.wildCardBoosterMinutes, 0);

  EarnAtLeast(w, *box, 20);  // stage 1 at least
  const int32_t stage = box->RewardsController().GetCurrentStage();
  ASSERT_GE(stage, 1);
  AdventureBoxTicketBaitDialogData bait = box->GetDataForTicketBaitDialog();
  int32_t undo = 0, packs = 0;
  for (const auto& r : bait.RewardDatas) {
    // Undos are summed by count, whereas packs are counted by entry, because the point for packs
    // is that the two keys are not merged. At 30 points, stage 2, the undos come to 3.
    undo += r.RewardType == RewardTypes::freeUndo ? r.Count : 0;
    packs += r.RewardType == RewardTypes::AlbumPack ? 1 : 0;
  }
  EXPECT_EQ(undo, stage + 1) << "what buying now pays at once: the stages reached";
  EXPECT_EQ(packs, 2) << "two pack kinds stay two";
  EXPECT_TRUE(bait.IsCardBackAvailable);
  EXPECT_FALSE(bait.IsSuperPrize) << "tier 0";
  // Ends at 210 points, which is stage 20, the first stage of tier 1. The super prize goes with
  // the tier and not with the stage inside it.
  EarnAtLeast(w, *box, 210);  // tier 1
  EXPECT_TRUE(box->GetDataForTicketBaitDialog().IsSuperPrize);

  LevelStartBadgeData badge;
  EXPECT_TRUE(box->TryCreateBadgeDataForLevelStart(badge)) << "the badge offers the ticket";
  EXPECT_EQ(badge.templateName, AdventureBoxManager::kBadgeLevelStartName);
  box->SetGoldenTicket(true);
  EXPECT_FALSE(box->TryCreateBadgeDataForLevelStart(badge)) << "nothing to offer with the premium";
  // The premium is taken away again so that the last refusal can only come from the run being
  // over.
  box->SetGoldenTicket(false);
  w.MoveTo(box->EndTimestamp() + kMinute);
  w.liveOps->Tick();
  EXPECT_FALSE(box->TryCreateBadgeDataForLevelStart(badge)) << "no run, no badge";
}

// A parameter as the server's record writes it.
nlohmann::ordered_json JsonParam(const HACustomEvent& e, const std::string& key) {
  // Stays null when the event has no such parameter, so a comparison with an expected value fails
  // plainly. The ordered type keeps the keys in the order they were written, and that order takes
  // part in the comparison.
  nlohmann::ordered_json out;
  if (const auto* v = e.Find(key)) Corvanta::Analytics::WriteJson(*v, out);
  return out;
}

// The stage report follows the points that are waiting, so it is sent when a mission is completed
// and before any claim. The claim report comes later and names the sums over all the stages it
// paid.
TEST(BattlePassRun, TheStageAndClaimReportsNameTheStageItsRewardsAndThePremium) {
  World w;
  w.slots->_rewardConfigs.Set(0, Points(5));
  auto box = w.Start();
  const auto reward = [](int type, int count) {
    // The keys stand in the order the event writes them, since ordered objects with the same
    // values in another order are not equal.
    return nlohmann::ordered_json{{"RewardType", type}, {"Count", count}, {"Key", ""}};
  };
  const int coins = static_cast<int>(RewardTypes::coins), undo = static_cast<int>(RewardTypes::freeUndo);

  // A completed task moves the stage its waiting points reach: 30 points, stage 2.
  w.Complete(2);
  ASSERT_EQ(w.Sent("battlePassLevelCompleted"), 1);
  const HACustomEvent* moved = w.Last("battlePassLevelCompleted");
  EXPECT_EQ(IntParam(*moved, "levelId"), 2);
  EXPECT_EQ(JsonParam(*moved, "isPremium"), false);
  EXPECT_EQ(JsonParam(*moved, "rewards"), nlohmann::ordered_json::array({reward(coins, 30)})) << "the stage's free reward";
  // Five more points reach no new stage: no report.
  w.Complete(0);
  // Waiting points are now 30 + 5 = 35, still stage 2, so the count stays at one.
  EXPECT_EQ(w.Sent("battlePassLevelCompleted"), 1);
  // With the premium the stage's premium reward is named too: 55 points, stage 4.
  box->SetGoldenTicket(true);
  w.Complete(1);
  ASSERT_EQ(w.Sent("battlePassLevelCompleted"), 2);
  moved = w.Last("battlePassLevelCompleted");
  EXPECT_EQ(IntParam(*moved, "levelId"), 4);
  EXPECT_EQ(JsonParam(*moved, "isPremium"), true);
  // 35 + 20 = 55 points reach stage 4. Its free reward is 10 * 5 = 50 coins and its premium one is
  // a single undo. Stage 3 was passed on the way and gets no report of its own.
  EXPECT_EQ(JsonParam(*moved, "rewards"), nlohmann::ordered_json::array({reward(coins, 50), reward(undo, 1)}));

  // The claim of every reached stage: one reward a kind, at the current stage.
  ASSERT_TRUE(box->Missions().TryClaimRewards());
  ASSERT_EQ(box->RewardsController().GetCurrentStage(), 4);
  box->RewardManager().Init(AdventureBoxRewardType::AllUnclaimed);
  box->RewardManager().Claim();
  ASSERT_EQ(w.Sent("battlePassRewardClaimed"), 1);
  const HACustomEvent* claimed = w.Last("battlePassRewardClaimed");
  EXPECT_EQ(IntParam(*claimed, "levelId"), 4);
  EXPECT_EQ(JsonParam(*claimed, "isPremium"), true);
  EXPECT_EQ(JsonParam(*claimed, "rewards"),
            nlohmann::ordered_json::array({reward(coins, 10 + 20 + 30 + 40 + 50), reward(undo, 5)}));
}

TEST(BattlePassDialogData, ShowingClampsAtTierBoundaries) {
  struct Case {
    const char* name;
    int32_t previousStage, previousTier, currentStage, currentTier;
    bool shared;
    int32_t wantPreviousStage, wantPreviousTier, wantCurrentStage, wantCurrentTier;
    bool introduce;
    int32_t lastCompletedTier;
  };
  // Each row gives the state last seen and the state now, whether the two are the same, and then
  // the states the dialog should show. A tier ends at stage 19. A player last seen there begins at
  // stage 20 of tier 1, while one who crosses from stage 15 to 23 is shown only up to 19, with
  // tier 0 marked completed.
  for (const Case& c : std::vector<Case>{
           {"within a tier, nothing new", 12, 0, 12, 0, true, 12, 0, 12, 0, false, -1},
           {"within a tier, moved", 5, 0, 12, 0, false, 5, 0, 12, 0, false, -1},
           {"last seen at a tier's end", 19, 0, 23, 1, false, 20, 1, 23, 1, false, -1},
           {"a tier crossed", 15, 0, 23, 1, false, 15, 0, 19, 0, false, 0},
           {"reached a tier's end", 15, 0, 19, 0, false, 15, 0, 19, 0, false, 0},
           {"at a tier's end, nothing new", 19, 0, 19, 0, true, -1, 1, -1, 1, true, -1},
       }) {
    BattlePassProgressState previous, current;
    previous.stageNumber = c.previousStage;
    previous.tier = c.previousTier;
    current.stageNumber = c.currentStage;
    current.tier = c.currentTier;
    // A new track for every row, because the call writes lastShownTier and lastCompletedTier into
    // it and one row's result would otherwise reach the next.
    BattlePassData track;
    bool introduce = false;
    AdventureBoxManager::ClampAtTierBoundaries(previous, current, c.shared, track, introduce);
    EXPECT_EQ(previous.stageNumber, c.wantPreviousStage) << c.name;
    EXPECT_EQ(previous.tier, c.wantPreviousTier) << c.name;
    EXPECT_EQ(current.stageNumber, c.wantCurrentStage) << c.name;
    EXPECT_EQ(current.tier, c.wantCurrentTier) << c.name;
    EXPECT_EQ(introduce, c.introduce) << c.name;
    EXPECT_EQ(track.lastShownTier, c.introduce ? 1 : 0) << c.name;
    EXPECT_EQ(track.lastCompletedTier, c.lastCompletedTier) << c.name;
  }
  // A tier introduced once is not introduced again.
  BattlePassProgressState at19;
  at19.stageNumber = 19;
  BattlePassProgressState same = at19;
  BattlePassData shown;
  // With tier 1 already marked as shown, the same position still moves on to tier 1, but the
  // introduction is not asked for again.
  shown.lastShownTier = 1;
  bool introduce = false;
  AdventureBoxManager::ClampAtTierBoundaries(same, at19, true, shown, introduce);
  EXPECT_FALSE(introduce);
  EXPECT_EQ(at19.tier, 1);
}

TEST(BattlePassDialogData, TheRecordClaimsTheMissionsAnimatesFromWhatThePlayerSawAndIsConsumedOnce) {
  World w;
  auto box = w.Start();
  EarnAtLeast(w, *box, 160);  // stage 15 or a little more
  // Called for its effect only: it consumes the snapshot left by the first claims, so the next one
  // can be set up by hand.
  box->GenerateDataForDialog();
  const int32_t seen = w.Missions().points;
  EarnAtLeast(w, *box, 240);  // stage 23 or more: tier 1
  // What the player last saw: tier 0.
  w.Record().previousMissionsData = w.Missions();
  // The copy has the current points, so they are put back to the earlier 180. The record then has
  // to animate from stage 17 of tier 0 to stage 23 of tier 1, which crosses a tier's end.
  w.Record().previousMissionsData->points = seen;
  const AdventureBoxDialogData d = box->GenerateDataForDialog();
  EXPECT_EQ(d.realCurrentProgressState, box->RewardsController().GetBattlePassProgressState(w.Missions().points))
      << "the points as they are";
  EXPECT_GE(d.realCurrentProgressState.stageNumber, 23);
  EXPECT_EQ(d.previousProgressState, box->RewardsController().GetBattlePassProgressState(seen));
  // The real state at 240 points is stage 23, but the animation stops at 19. The next record, with
  // the snapshot gone, shows stage 23 at once.
  EXPECT_EQ(d.currentProgressState.stageNumber, 19) << "the old tier filled to its end first";
  EXPECT_EQ(d.currentProgressState.tier, 0);
  EXPECT_EQ(w.Record().battlePassData.lastCompletedTier, 0);
  EXPECT_FALSE(w.Record().previousMissionsData) << "the snapshot is consumed";
  EXPECT_FALSE(w.Stored()["previousMissionsData"].is_object()) << "and stored so";
  const AdventureBoxDialogData again = box->GenerateDataForDialog();
  EXPECT_EQ(again.currentProgressState, again.realCurrentProgressState) << "nothing left to animate";
  EXPECT_EQ(again.previousProgressState, again.currentProgressState);

  // A completed mission is claimed by the next record, which animates from before the claim.
  const int32_t before = w.Missions().points;
  // Completed but not claimed: the call that builds the record makes the claim itself, so the
  // points rise by 20 during it.
  w.Complete(1);
  const AdventureBoxDialogData claimed = box->GenerateDataForDialog();
  EXPECT_EQ(w.Missions().points, before + 20);
  EXPECT_FALSE(w.Missions().missionDatas[1].IsCompleted()) << "a new mission in its slot";
  EXPECT_EQ(claimed.realCurrentProgressState, box->RewardsController().GetBattlePassProgressState(before + 20));
  ASSERT_TRUE(claimed.currentMissions) << "the missions before and after the claim";
  EXPECT_TRUE(claimed.previousMissions.missionDatas[1].IsCompleted());
}

}  // namespace
}  // namespace Tillbrook::Game
