// The battle pass's mission slots in a running battle pass: what each slot draws (its difficulty
// steps, the repetition and winning rules, events' currencies, a slot that the rules would leave
// empty), how the round's game events move a task (rank, colour and suit by filter, an undone drop,
// a win streak broken by a loss), completion, the claim, the daily expiry at the run's time of day,
// and that every step is in the stored record at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattlePassTestSupport.h"
#include "game/table/BaseCard.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"

namespace Tillbrook::Game {
namespace {

using namespace BattlePassTesting;

// Mission records keep the kind of a task as a plain int32_t in gameEventType and
// previousMissionTypes, so the tests convert the enum before they compare or store it.
int32_t Type(G g) { return static_cast<int32_t>(g); }

// Only slot 0 has more than one difficulty step, so it alone is completed and claimed. Three
// claims give four draws, one more than the three steps, which shows that the last step is kept
// once the list runs out.
TEST(BattlePassMissions, ASlotStepsUpItsDifficultyWithEachClaimAndStartsAgainAfterTheExpiry) {
  World w;
  w.slots = Slots({{G::CollectCard}, {G::StartLevel}, {G::CollectStar}}, {{D::Easy, D::Medium, D::Hard}, {D::Easy}, {D::Easy}});
  const auto box = w.Start();
  ASSERT_TRUE(box->IsCurrentMetaGameEventActive());
  // The task drawn at the start is recorded before the loop, so entry i of both lists is the draw
  // after i claims.
  std::vector<D> drawn{w.Missions().missionDatas[0].difficulty};
  std::vector<int32_t> targets{w.Missions().missionDatas[0].targetProgress};
  for (int i = 0; i < 3; ++i) {
    w.Complete(0);
    ASSERT_TRUE(w.Missions().missionDatas[0].IsCompleted());
    // The next task is drawn inside the claim, so difficulty and target can be read right after
    // it. Completing the task alone leaves it in the slot.
    ASSERT_TRUE(box->Missions().TryClaimRewards());
    drawn.push_back(w.Missions().missionDatas[0].difficulty);
    targets.push_back(w.Missions().missionDatas[0].targetProgress);
  }
  EXPECT_EQ(drawn, (std::vector<D>{D::Easy, D::Medium, D::Hard, D::Hard}));
  EXPECT_EQ(targets, (std::vector<int32_t>{3, 5, 8, 8})) << "each difficulty's target";
  EXPECT_EQ(w.Missions().slotDatas[0].missionsCompletedCount, 3);
  // The points belong to the slot and not to the difficulty: the Easy, Medium and Hard tasks paid
  // 10 each.
  EXPECT_EQ(w.Missions().points, 30) << "three claims of slot 0's 10 points";

  // expireTime is in seconds while MoveTo takes milliseconds, hence the factor of 1000. The extra
  // 1000 puts the clock one second past the expiry.
  w.MoveTo(w.Missions().expireTime * 1000 + 1000);
  box->OnTimeUpdate();
  EXPECT_EQ(w.Missions().missionDatas[0].difficulty, D::Easy) << "the expiry starts every slot at its first step";
  EXPECT_EQ(w.Missions().slotDatas[0].missionsCompletedCount, 0);
  EXPECT_EQ(w.Missions().points, 30) << "the points stay";
}

// The two tests are called directly on chosen histories, so the result does not hang on what a
// random draw happens to pick.
TEST(BattlePassMissions, ANewTaskRepeatsNoneOfTheLastThreeKindsAndNoWinAfterAWin) {
  World w;
  const auto box = w.Start();
  // This is a reference into the live record, so each assignment to it below changes what the
  // controller reads at its next call.
  auto& previous = w.Missions().previousMissionTypes;
  previous = {Type(G::WinLevel), Type(G::CollectCard), Type(G::StartLevel)};
  const MissionsController& c = box->Missions();
  struct Case {
    G kind;
    bool offered;
  };
  // WinLevelBetX2 and WinLevelBetX3 are not in the history themselves; they are refused because
  // WinLevel is, and all three count as wins. CollectCardOfSuit is offered although CollectCard
  // was just played, so the other kinds are matched exactly.
  for (const Case& k : std::vector<Case>{{G::WinLevel, false},
                                         {G::WinLevelBetX2, false},
                                         {G::WinLevelBetX3, false},
                                         {G::CollectCard, false},
                                         {G::StartLevel, false},
                                         {G::CollectStar, true},
                                         {G::CollectCardOfSuit, true},
                                         // The dice event does not run: its currency is never a task.
                                         {G::CollectEventCurrencyDices, false}})
    EXPECT_EQ(c.PassesRepetitionTest(k.kind) && c.PassesEventEndTest(k.kind), k.offered) << GameEventTypeName(k.kind);
  previous = {Type(G::CollectCard), Type(G::StartLevel), Type(G::CollectStar)};
  EXPECT_TRUE(c.PassesRepetitionTest(G::WinLevelBetX2)) << "no win among the last three";
}

// The rules are preferences that give way when nothing passes them. Three fallbacks are checked: a
// forced repeat, a difficulty with no kinds listed, and Ultra without a target of its own.
TEST(BattlePassMissions, ASlotWhoseRulesLeaveNoKindStillGetsATask) {
  World w;
  // Each slot offers one kind: after a claim the slot's only kind is one of the last three started.
  w.slots = Slots({{G::CollectCard}, {G::StartLevel}, {G::CollectStar}});
  const auto box = w.Start();
  ASSERT_EQ(w.Missions().missionDatas[0].gameEventType, Type(G::CollectCard));
  w.Complete(0);
  ASSERT_TRUE(box->Missions().TryClaimRewards());
  // The start put all three kinds into the history, so CollectCard fails the repetition rule here
  // and can only come back through the fallback.
  EXPECT_EQ(w.Missions().missionDatas[0].gameEventType, Type(G::CollectCard)) << "the repeat is drawn rather than nothing";
  EXPECT_FALSE(w.Missions().missionDatas[0].IsEmpty());

  // A slot whose difficulty lists none of its kinds draws one of another difficulty.
  World hard;
  // CollectCard keeps only an Easy target of 3, while the slot below asks for Hard. The change is
  // made before Start, because Start draws the first tasks.
  hard.missions->configs.At(G::CollectCard).difficultyConfigs = AdventureBox::DifficultyConfigsMap{{D::Easy, 3}};
  hard.slots = Slots({{G::CollectCard}, {G::StartLevel}, {G::CollectStar}}, {{D::Hard}, {D::Easy}, {D::Easy}});
  hard.Start();
  const MissionData& m = hard.Missions().missionDatas[0];
  EXPECT_EQ(m.gameEventType, Type(G::CollectCard));
  // The record names the difficulty whose target is used, not the one the slot asked for, so
  // difficulty and targetProgress stay a matching pair.
  EXPECT_EQ(m.difficulty, D::Easy) << "its own target's difficulty";
  EXPECT_EQ(m.targetProgress, 3);

  // Ultra draws from Hard's list; a kind without an Ultra target takes its first.
  World ultra;
  ultra.slots = Slots({{G::CollectCard}, {G::StartLevel}, {G::CollectStar}}, {{D::Ultra}, {D::Easy}, {D::Easy}});
  ultra.Start();
  EXPECT_EQ(ultra.Missions().missionDatas[0].difficulty, D::Easy);
  // The target is the first one, Easy's 3, and not the 8 of Hard, although the kind itself came
  // from Hard's list.
  EXPECT_EQ(ultra.Missions().missionDatas[0].targetProgress, 3);
}

// One drop raises several events, and each slot must react only to its own kind with its own
// filter. The same action is later undone, and each slot that counted it has to give the count
// back.
TEST(BattlePassMissions, ATaskCountsOnlyItsFilterAndAnUndoneDropCountsBack) {
  World w;
  w.slots = Slots({{G::CollectCardOfSuit}, {G::CollectCardOfColor}, {G::CollectCardOfRank}});
  const auto box = w.Start();
  // Queues a card's drop and then posts the events that go with it. The action is returned because
  // an undo names the drop by that same object.
  auto drop = [&](CARD_SUIT suit, CARD_RANK rank) {
    auto model = std::make_shared<CardModel>(1);
    model->cardType = CARD_TYPE::REGULAR_CARD;
    model->SetCardValue(std::make_shared<CardValueModel>(suit, rank));
    auto card = std::make_shared<BaseCard>();
    card->SetModel(model);
    auto action = std::make_shared<CardAction>(card, "DROP_CARD_FROM_FIELD", Priority::MINOR);
    w.queue.AddAction(action);
    // Only suit and rank are passed in; the colour is read back from the value model, so it cannot
    // disagree with the suit.
    const CardValueModel& v = *model->cardValue;
    w.Post(G::CollectCardOfColor, std::string(ColorName(v.color)));
    w.Post(G::CollectCardOfRank, std::string(RankName(v.rank)));
    w.Post(G::CollectCardOfSuit, std::string(SuitName(v.suit)));
    w.Post(G::CollectCard);
    return action;
  };
  auto progress = [&](int32_t slot) { return w.Missions().missionDatas[static_cast<size_t>(slot)].currentProgress; };
  // The ace of hearts fits all three filters at once, so the single undo further down has to show
  // in every slot.
  const auto heartAce = drop(CARD_SUIT::HEARTS, CARD_RANK::ACE);
  EXPECT_EQ(progress(0), 1) << "a heart";
  EXPECT_EQ(progress(1), 1) << "a red card";
  EXPECT_EQ(progress(2), 1) << "an ace";
  drop(CARD_SUIT::SPADES, CARD_RANK::TWO);
  EXPECT_EQ(progress(0), 1);
  EXPECT_EQ(progress(1), 1) << "black counts nothing";
  EXPECT_EQ(progress(2), 1);
  // The ace is undone although the two of spades was dropped after it: the undo goes by the action
  // given, not by the last drop.
  w.undo->Undo(heartAce);
  EXPECT_EQ(progress(0), 0) << "the undone heart";
  EXPECT_EQ(progress(1), 0);
  EXPECT_EQ(progress(2), 0);
  // A second undo of the same action would take each count from 0 to -1 if the progress were not
  // held at zero.
  w.undo->Undo(heartAce);
  EXPECT_EQ(progress(0), 0) << "never below nothing";
  EXPECT_EQ(w.Stored()["missionsData"]["missionDatas"][0]["currentProgress"].get<int>(), 0) << "stored at once";
  // A king of hearts moves the suit and colour slots but not the rank slot. Two of them bring
  // slots 0 and 1 from 0 to their target of 2 in the same drop.
  drop(CARD_SUIT::HEARTS, CARD_RANK::KING);
  EXPECT_EQ(w.Stored()["missionsData"]["missionDatas"][0]["currentProgress"].get<int>(), 1);
  drop(CARD_SUIT::HEARTS, CARD_RANK::KING);
  EXPECT_TRUE(w.Missions().missionDatas[0].IsCompleted()) << "two hearts";
  EXPECT_TRUE(w.Missions().missionDatas[1].IsCompleted()) << "two red cards";
  EXPECT_FALSE(w.Missions().missionDatas[2].IsCompleted()) << "no second ace";
  EXPECT_EQ(w.Missions().totalMissionsCompleted, 2);
  // One experience entry is given for each completed task, at the completion itself: no claim has
  // been made in this test.
  ASSERT_EQ(w.xp.size(), 2u);
  EXPECT_EQ(w.xp.back().first, "adventureBoxEasy");
  EXPECT_EQ(w.Sent("battlePassMissionComplete"), 2);
  drop(CARD_SUIT::HEARTS, CARD_RANK::KING);
  EXPECT_EQ(progress(0), 2) << "a completed task counts no more";
  EXPECT_EQ(w.Missions().totalMissionsCompleted, 2);
  EXPECT_EQ(w.Missions().points, 0) << "points come with the claim, not the completion";
  (void)box;
}

// For this kind the posted value carries the result: 1 is a won level and 0 a lost one. A loss
// sets the progress to zero instead of taking one step back.
TEST(BattlePassMissions, AWinStreakGoesBackToNothingAtALossButNotOnceItIsCompleted) {
  World w;
  w.slots = Slots({{G::WinStreak}, {G::StartLevel}, {G::CollectStar}}, {{D::Medium}, {D::Easy}, {D::Easy}});
  w.Start();
  auto streak = [&] { return w.Missions().missionDatas[0].currentProgress; };
  ASSERT_EQ(w.Missions().missionDatas[0].targetProgress, 3);
  w.Post(G::WinStreak, "", 1);
  w.Post(G::WinStreak, "", 1);
  EXPECT_EQ(streak(), 2);
  w.Post(G::WinStreak, "", 0);
  EXPECT_EQ(streak(), 0) << "a lost level";
  // The loss left nothing, so a full three wins are needed again to reach the target.
  for (int i = 0; i < 3; ++i) w.Post(G::WinStreak, "", 1);
  ASSERT_TRUE(w.Missions().missionDatas[0].IsCompleted());
  // The live-ops module starts every tracker again with each round.
  w.liveOps->GameEvents().Resubscribe();
  // The loss is posted after the trackers were started anew, so a tracker started again for the
  // finished task would set its progress back to 0 and this would show it.
  w.Post(G::WinStreak, "", 0);
  EXPECT_TRUE(w.Missions().missionDatas[0].IsCompleted()) << "a finished streak stays finished";
  EXPECT_EQ(w.Missions().totalMissionsCompleted, 1);
}

// Slots 0 and 2 are completed and slot 1 is not, so a single claim call has to pay two tasks and
// pass over the third.
TEST(BattlePassMissions, AClaimPaysEveryCompletedTaskOnceAndTakesTheSnapshotTheDialogShows) {
  World w;
  const auto box = w.Start();
  int claims = 0;
  // The listener is in place before the first, refused claim. A notice raised by that refusal
  // would make the count 3 instead of 2.
  const auto sub = box->Missions().MissionRewardClaimedEvent.Subscribe([&](int32_t) { ++claims; });
  EXPECT_FALSE(box->Missions().TryClaimRewards()) << "nothing completed";
  w.Complete(0);
  w.Complete(2);
  const int32_t before0 = w.Missions().slotDatas[0].missionsCompletedCount;
  ASSERT_TRUE(box->Missions().TryClaimRewards());
  EXPECT_EQ(claims, 2);
  EXPECT_EQ(w.Missions().points, 10 + 30) << "slot 0's and slot 2's points";
  EXPECT_EQ(w.Missions().slotDatas[0].missionsCompletedCount, before0 + 1);
  EXPECT_EQ(w.Missions().slotDatas[1].missionsCompletedCount, 0);
  EXPECT_EQ(w.Missions().slotDatas[2].missionsCompletedCount, 1);
  ASSERT_TRUE(w.Record().previousMissionsData);
  // The snapshot is taken before the payment: it holds 0 points while the live record already
  // holds 40.
  EXPECT_EQ(w.Record().previousMissionsData->points, 0) << "the state the player last saw";
  EXPECT_FALSE(w.Missions().missionDatas[0].IsCompleted()) << "new tasks";
  EXPECT_FALSE(box->Missions().TryClaimRewards()) << "claimed once";
  EXPECT_EQ(w.Stored()["missionsData"]["points"].get<int>(), 40) << "the points and the new tasks in one write";
  // Two completions and two claimed slots make 4. The one TryClaimRewards call reports each slot
  // it pays separately.
  EXPECT_EQ(w.Sent("getBattlePassPoints"), 4) << "at each completion and each claim";
}

// The missions end at the time of day at which the run itself ends, so the last set of missions
// ends together with the run.
TEST(BattlePassMissions, TheMissionsExpireAtTheRunsTimeOfDayClaimingTheCompletedAndDroppingTheRest) {
  World w;
  const auto box = w.Start();
  const int64_t end = box->EndTimestamp();
  const int64_t now = TimeManager::NowInSeconds();
  const int64_t left = end / 1000 - now;
  // The whole days are cut off the time left and the rest is the time to the expiry. With 3 days,
  // 5 hours and 10 seconds left, the remainder is 18010 seconds.
  EXPECT_EQ(w.Missions().expireTime, now + left % 86'400);
  // 3 days, 5 hours and 10 seconds before the end.
  w.MoveTo(end - (3 * kDay + 5 * kHour + 10'000));
  // Moving the clock does not change the stored expireTime, so it is worked out again by hand for
  // the new time.
  box->Missions().SetExpireTime();
  EXPECT_EQ(w.Missions().expireTime, TimeManager::NowInSeconds() + 5 * 3600 + 10);
  // Exactly whole days left: the missions expire now and the next second starts a full day.
  w.MoveTo(end - 2 * kDay);
  box->Missions().SetExpireTime();
  // Two whole days are 172800 seconds, and 172800 % 86400 is 0.
  EXPECT_EQ(w.Missions().expireTime, TimeManager::NowInSeconds());

  // With 2 days and 1 hour left the expiry is one hour ahead, which leaves room to finish one task
  // and begin another before it.
  w.MoveTo(end - (2 * kDay + kHour));
  box->Missions().SetExpireTime();
  w.Complete(1);
  w.Post(G::CollectCard);  // slot 0 started, not finished
  // The reward is read now because the expiry puts a new task with its own reward into the slot.
  const int32_t reward1 = w.Missions().missionDatas[1].reward;
  int expired = 0;
  const auto sub = box->Missions().MissionIsExpired.Subscribe([&] { ++expired; });
  w.MoveTo(end - 2 * kDay + 1000);
  box->OnTimeUpdate();
  // One notice covers the whole expiry, although all three slots got a new task.
  EXPECT_EQ(expired, 1);
  EXPECT_EQ(w.Missions().points, reward1) << "only the completed task pays";
  // Slot 1 starts again at zero as well: the claim that the expiry makes for it does not carry
  // over into the new day's count.
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(w.Missions().missionDatas[static_cast<size_t>(slot)].currentProgress, 0) << slot;
    EXPECT_EQ(w.Missions().slotDatas[static_cast<size_t>(slot)].missionsCompletedCount, 0) << slot;
  }
  // The clock is one second past the two-day mark, so 172799 seconds are left and 172799 % 86400
  // is 86399.
  EXPECT_EQ(w.Missions().expireTime, TimeManager::NowInSeconds() + 86'399) << "the next day";
}

TEST(BattlePassMissions, ACompletedTaskIsNotCountedAgainAfterARestart) {
  World w;
  w.Start();
  w.Complete(0);
  ASSERT_EQ(w.Missions().totalMissionsCompleted, 1);
  // A copy, not a reference, so that the record read after the restart is compared with the state
  // before it.
  const MissionData done = w.Missions().missionDatas[0];
  w.Restart();
  EXPECT_EQ(w.Missions().missionDatas[0], done) << "the completed task waits in its slot";
  // The event is posted with the task's own kind and filter, the very one that would move the task
  // if it were tracked again.
  w.Post(static_cast<G>(done.gameEventType), done.filter);
  EXPECT_EQ(w.Missions().totalMissionsCompleted, 1);
  EXPECT_EQ(w.xp.size(), 1u) << "its experience was given once";
}

}  // namespace
}  // namespace Tillbrook::Game
