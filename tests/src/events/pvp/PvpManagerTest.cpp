// The duel event over the live-ops module: a run from the calendar, the result of a duel taken over
// once when the map opens (also across a restart), the cool-down and the streak decision of a loss,
// a duel whose application closed, the pace, the streak chest at its exact target, the opponent's
// preparation, the place rewards of a stopped run (a new run waits for them), and the finish state
// machine of a duel's ending.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PvpTestSupport.h"
#include "data/PvpCompetitionData.h"
#include "events/pvp/PvpDuelEnding.h"

namespace Tillbrook::Game {
namespace {

using namespace PvpTesting;

// The record is dirtied before `Start`, so the zeros checked afterwards show that the run's start
// cleared them and not that they were zero from the beginning. A new World for each case keeps one
// case's run out of the next.
TEST(PvpCompetition, ARunStartsFromTheCalendarWithAFreshBoardAndTheRunsPace) {
  struct Case {
    const char* what;
    float pace;
    bool lostBefore;
    float expected;
  };
  // Starting pace 1.5; ten default steps of 0.05 for a player who has lost before.
  const Case cases[] = {
      {"a first run", 0, false, 1.5f}, {"a player who lost", 2, true, 2.5f}, {"one who never lost", 2, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.Record().PlayerPace = c.pace;
    w.Record().HasAnyPvpDefeat = c.lostBefore;
    // Leftovers of an earlier run: points, a streak and a duel result not yet taken over. A
    // pending result that survived the start would be booked on the new board when the map opens.
    w.Record().Points = 9;
    w.Record().PointsStreak = 2;
    w.Record().PendingGameResult = true;
    const auto m = w.Start();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    EXPECT_EQ(w.Record().model.currentEventId, "pvpcompetition_1");
    // A stored pace of 0 gives way to the starting 1.5. A stored 2 with an earlier loss becomes 2
    // + 10 x 0.05 = 2.5, and a stored 2 without one is carried over as it is.
    EXPECT_FLOAT_EQ(w.Record().PlayerPace, c.expected);
    EXPECT_EQ(w.Record().Points, 0);
    EXPECT_EQ(w.Record().PointsStreak, 0);
    EXPECT_FALSE(w.Record().PendingGameResult);
    EXPECT_EQ(w.Record().LastOpponentDifficulty, -1);
    EXPECT_EQ(w.Record().BotsList().size(), 30u);
    ASSERT_TRUE(w.Record().tournamentPlayerData);
    EXPECT_EQ(w.Record().tournamentPlayerData->points, 0);
    // `PastTutorial` is not called in this test, so the run starts with the tutorial still going,
    // which is what the bag check below depends on.
    EXPECT_TRUE(m->IsFTUERunning());
    EXPECT_EQ(w.Record().GameBalanceBag, w.config->FtueGameBalancersBags) << "a run during the tutorial refills the bag";
  }
}

// The result is taken over when the map opens, so the risk is a second opening booking it again.
// That is tried twice: in the same process, and after a restart that has just the stored record to
// go by.
TEST(PvpCompetition, AWonDuelIsTakenOverOnceEvenWhenTheMapOpensAgainAfterARestart) {
  World w;
  w.PastTutorial();
  auto m = w.Start();
  w.Play(*m, GameResultTypes::VICTORY);
  EXPECT_EQ(w.Record().Points, 1);
  EXPECT_EQ(w.Record().PendingPoints, 1);
  EXPECT_EQ(w.Record().PointsStreak, 1);
  EXPECT_EQ(w.Record().CompletedLevelsCount, 1);
  EXPECT_EQ(w.Record().PlayedLevelsCount, 1);
  EXPECT_EQ(w.Record().tournamentPlayerData->points, 1);
  EXPECT_EQ(w.Sent("tournamentGetPoints"), 1);
  w.OpenMap();
  EXPECT_EQ(w.Record().Points, 1) << "the second map opening takes nothing over";
  // The restart brings a new manager, so the pointer is replaced; what is checked from here on
  // comes from the stored profile and not from the old manager's memory.
  m = w.Restart();
  w.OpenMap();
  EXPECT_EQ(w.Record().Points, 1);
  EXPECT_EQ(w.Record().CompletedLevelsCount, 1);
  EXPECT_EQ(w.Record().tournamentPlayerData->points, 1) << "the board's row is stored";
  EXPECT_EQ(w.Record().TournamentIndex(), 0) << "the previous results' counter starts again with the application";
}

// Two wins come first because the decision is about a streak worth keeping; with a streak of 0 the
// loss would start the cool-down and ask nothing, as the last duel here shows.
TEST(PvpCompetition, ALostDuelStartsTheCoolDownAndAsksWhetherToKeepTheStreak) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  w.Play(*m, GameResultTypes::VICTORY);
  w.Play(*m, GameResultTypes::VICTORY);
  // Read before the duel: the test's clock stands still while the duel is played, so the stored
  // `DefeatTime` has to equal this value to the millisecond.
  const int64_t lostAt = w.clock.clock->nowMs;
  w.Play(*m, GameResultTypes::DEFEAT);
  EXPECT_TRUE(w.Record().HasAnyPvpDefeat);
  EXPECT_EQ(w.Record().DefeatTime, lostAt);
  EXPECT_EQ(w.Record().PointsStreak, 2) << "a loss never drops the streak by itself";
  EXPECT_TRUE(w.Record().PendingSaveStreakDecision);
  EXPECT_TRUE(m->IsPvpOnTimer());
  EXPECT_TRUE(m->CanShowForceProgressFlow());
  // The cool-down lasts 600,000 ms and its end is exclusive: one millisecond before, the player
  // still waits; at exactly 600,000 he may play.
  w.clock.Set(lostAt + 599'999);
  EXPECT_TRUE(m->IsPvpOnTimer());
  w.clock.Set(lostAt + 600'000);
  EXPECT_FALSE(m->IsPvpOnTimer());
  // Keeping the streak costs the level price; letting it go sets it to 0. Either ends the decision.
  const int32_t coins = w.profile->coins;
  ASSERT_TRUE(m->SaveStreak());
  EXPECT_EQ(w.profile->coins, coins - World::kLevelPrice);
  EXPECT_EQ(w.Record().PointsStreak, 2);
  EXPECT_FALSE(w.Record().PendingSaveStreakDecision);
  EXPECT_FALSE(m->SaveStreak()) << "no decision, no charge";
  // Keeping the streak settled just the one loss. The streak is still 2, so losing again raises a
  // new decision, this time answered by dropping it.
  w.Play(*m, GameResultTypes::DEFEAT);
  m->DropStreak();
  EXPECT_EQ(w.Record().PointsStreak, 0);
  EXPECT_FALSE(w.Record().PendingSaveStreakDecision);
  w.Play(*m, GameResultTypes::DEFEAT);
  EXPECT_FALSE(w.Record().PendingSaveStreakDecision) << "a loss without a streak asks nothing";
}

TEST(PvpCompetition, ADuelWhoseApplicationClosedIsADefeatWithTheCoolDownFromThirtySecondsAfterItsStart) {
  struct Case {
    const char* what;
    int64_t restartAfter;
    bool coolDown;
  };
  // The cool-down is counted from 30 s after the duel's start and lasts 600 s, so it ends 630 s
  // after the start. Back after 120 s the player still has to wait; back after 660 s it is already
  // over.
  const Case cases[] = {{"back two minutes later", 2 * 60'000, true}, {"back eleven minutes later", 11 * 60'000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.PastTutorial();
    auto m = w.Start();
    w.Play(*m, GameResultTypes::VICTORY);
    const int64_t started = w.clock.clock->nowMs;
    // `Duel` without a map opening leaves the result pending with no outcome written, which is the
    // state an application closed in mid-duel leaves behind. `Play` would have settled it at once.
    w.Duel(*m, GameResultTypes::NONE, OpponentDifficulty::Easy);
    w.clock.Set(started + c.restartAfter);
    m = w.Restart();
    w.OpenMap();
    EXPECT_FALSE(w.Record().PendingGameResult);
    // When the cool-down would already be over, no defeat time is stored at all: it stays 0
    // instead of holding a moment in the past.
    EXPECT_EQ(w.Record().DefeatTime, c.coolDown ? started + 30'000 : 0);
    EXPECT_EQ(m->IsPvpOnTimer(), c.coolDown);
    EXPECT_FALSE(w.Record().HasAnyPvpDefeat) << "only a duel lost on screen counts as the first loss";
    EXPECT_TRUE(w.Record().PendingSaveStreakDecision) << "the streak of one asks for a decision";
    EXPECT_EQ(w.Record().Points, 1);
  }
}

// The same missing outcome as in a closed application, but here the map opens in the same process.
// Without a restart in between it is no defeat: no cool-down, no streak decision, no points.
TEST(PvpCompetition, ADuelEndedNeitherWonNorLostIsForgottenWithoutACoolDown) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  w.Play(*m, GameResultTypes::NONE);
  EXPECT_FALSE(w.Record().PendingGameResult);
  EXPECT_EQ(w.Record().DefeatTime, 0);
  EXPECT_FALSE(w.Record().PendingSaveStreakDecision);
  EXPECT_EQ(w.Record().Points, 0);
}

// All steps run on one World, so each expected pace builds on the one before and the order of the
// steps matters. From 1.5 it goes to 1.25, stays, then 1.75, 1.5, 0.75, 0.875, and stays for the
// last two.
TEST(PvpCompetition, ThePaceFollowsTheResultsOnceAndTheFirstLossLeavesIt) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  struct Step {
    GameResultTypes result;
    OpponentDifficulty difficulty;
    float pace;
  };
  // Never lost: a win adds -0.25; the first loss leaves the pace (updated before the loss counts);
  // then the kinds: a defeat by Easy +0.5, a win against Medium -0.25, against Hard -0.75, a defeat
  // by Medium +0.125, a win against Easy and a defeat by Hard nothing.
  const Step steps[] = {{GameResultTypes::VICTORY, OpponentDifficulty::Easy, 1.25f},
                        {GameResultTypes::DEFEAT, OpponentDifficulty::Easy, 1.25f},
                        {GameResultTypes::DEFEAT, OpponentDifficulty::Easy, 1.75f},
                        {GameResultTypes::VICTORY, OpponentDifficulty::Medium, 1.5f},
                        {GameResultTypes::VICTORY_WITH_BOOSTER, OpponentDifficulty::Hard, 0.75f},
                        {GameResultTypes::DEFEAT, OpponentDifficulty::Medium, 0.875f},
                        {GameResultTypes::VICTORY, OpponentDifficulty::Easy, 0.875f},
                        {GameResultTypes::DEFEAT, OpponentDifficulty::Hard, 0.875f}};
  // Counts the duels and doubles as the expected number of `paceUpdate` events: one is sent for
  // each duel here, including the three that leave the pace unchanged.
  int n = 0;
  for (const Step& s : steps) {
    w.Play(*m, s.result, s.difficulty);
    EXPECT_FLOAT_EQ(w.Record().PlayerPace, s.pace) << "duel " << n;
    ++n;
  }
  EXPECT_EQ(w.Sent("paceUpdate"), n);
  w.OpenMap();
  EXPECT_EQ(w.Sent("paceUpdate"), n) << "a map opening without a duel changes nothing";
}

// The tutorial switches off the pace and nothing else: the win is still booked as a point, while
// the pace stays at its starting 1.5 and no update is sent.
TEST(PvpCompetition, TheTutorialKeepsThePaceAndMeetsTheTutorialOpponent) {
  World w;
  const auto m = w.Start();
  ASSERT_TRUE(m->IsFTUERunning());
  // The opponent has to be prepared before it is read; `LastActiveOpponentData` hands back what
  // the last preparation left.
  m->PrepareOpponentData();
  ASSERT_TRUE(m->LastActiveOpponentData());
  EXPECT_EQ(m->LastActiveOpponentData()->Id, 100);
  EXPECT_EQ(m->LastActiveOpponentData()->BotData.name, "Tutor");
  EXPECT_EQ(m->LastActiveOpponentData()->Score, 0);
  w.Play(*m, GameResultTypes::VICTORY);
  EXPECT_FLOAT_EQ(w.Record().PlayerPace, 1.5f);
  EXPECT_EQ(w.Sent("paceUpdate"), 0);
  EXPECT_EQ(w.Record().Points, 1) << "the tutorial's win counts on the board";
}

// Two halves over one record: while `HasAnyPvpDefeat` is false the streak has no say in the
// template, and once it is true the same streak of 2 selects a harder one.
TEST(PvpCompetition, APlayerWhoNeverLostMeetsTheEasyTemplateWithDelaysFromThePaceAlone) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  // The streak is written by hand and not won, because real wins would also lower the pace and
  // with it the delays compared below. The name moves on with each preparation, so it matches the
  // streak just because both count up from 0.
  for (int streak = 0; streak < 3; ++streak) {
    w.Record().PointsStreak = streak;
    m->PrepareOpponentData();
    const FakeOpponentData& o = *m->LastActiveOpponentData();
    EXPECT_EQ(o.Id, 1) << "streak " << streak;
    EXPECT_FLOAT_EQ(o.DropCardDelay.x, 1.5f);  // 0.5 x 1.5 x 2, no step
    EXPECT_FLOAT_EQ(o.TakeCardDelay.y, 0.5625f);
    EXPECT_EQ(o.BotData.name, "Duellist " + std::to_string(streak)) << "the duel rotation";
    EXPECT_EQ(o.UsedWCTimes, 0);
  }
  w.Record().HasAnyPvpDefeat = true;
  w.Record().Points = 10;
  w.Record().PointsStreak = 2;
  BotData chosen{"Chosen", "", "NL", 0, 0};
  // An opponent handed in replaces the one from the rotation, yet the template and its delays are
  // still chosen from the player's record.
  m->PrepareOpponentData(chosen);
  const FakeOpponentData& hard = *m->LastActiveOpponentData();
  EXPECT_EQ(hard.Id, 3) << "the streak's difficulty";
  EXPECT_EQ(hard.BotData.name, "Chosen");
  EXPECT_FLOAT_EQ(hard.DropCardDelay.x, 1.25f) << "the Hard step of -0.5";
  EXPECT_GE(hard.BotData.rank, 1);
  EXPECT_LE(hard.BotData.rank, 6) << "never above the highest status rank";
  // The opponent's score keeps a distance of at least 5 from the player's 10, so it is 5 or less,
  // or 15 or more.
  EXPECT_EQ(std::abs(hard.BotData.score - 10) >= 5, true);
}

// The target here is a streak of 3, compared for equality. With "at least" the fourth win would
// draw a second chest over the one still waiting to be collected.
TEST(PvpCompetition, TheChestIsComputedOnlyAtTheExactStreakTargetAndCollectingItResetsTheStreak) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  w.Play(*m, GameResultTypes::VICTORY);
  w.Play(*m, GameResultTypes::VICTORY);
  EXPECT_TRUE(w.Record().PendingPointsStreakRewards.empty());
  w.Play(*m, GameResultTypes::VICTORY);
  ASSERT_EQ(w.Record().PendingPointsStreakRewards.size(), 4u);
  EXPECT_EQ(w.Record().RewardedCardsCount, 2) << "the first chest opens the first count";
  // A copy, not a reference: collecting empties the list in the record, and the contents are
  // needed after that to work out the coins paid.
  const auto chest = w.Record().PendingPointsStreakRewards;
  EXPECT_EQ(chest[2].RewardType, RewardTypes::none) << "the placeholder after the cards received";
  w.Play(*m, GameResultTypes::VICTORY);
  EXPECT_EQ(w.Record().PointsStreak, 4);
  EXPECT_EQ(w.Record().PendingPointsStreakRewards, chest) << "a win past the target computes no other chest";
  EXPECT_EQ(w.chestsDrawn, 1);
  EXPECT_TRUE(m->CanShowForceProgressFlow());
  const int32_t coins = w.profile->coins;
  int32_t chestCoins = 0;
  // Just the first two entries count, as many as `RewardedCardsCount` says were received; coins
  // behind the placeholder at index 2 are not paid. The sum is 0 when neither of the two is coins,
  // and the check below still holds.
  for (size_t i = 0; i < 2; ++i)
    if (chest[i].RewardType == RewardTypes::coins) chestCoins += chest[i].Count;
  ASSERT_TRUE(m->CollectStreakChest());
  EXPECT_EQ(w.profile->coins, coins + chestCoins) << "scaled coins booked as they stand";
  EXPECT_EQ(w.Record().PointsStreak, 0);
  EXPECT_EQ(w.Record().ClaimedPointsStreakRewardCounter, 1);
  EXPECT_TRUE(w.Record().PendingPointsStreakRewards.empty());
  EXPECT_EQ(w.Record().RewardedCardsCount, 0);
  EXPECT_EQ(w.Sent("pvpChestOpen"), 1);
  EXPECT_FALSE(m->CollectStreakChest()) << "collected once";
}

TEST(PvpCompetition, TheCoolDownIsBoughtOffForItsPriceAfterTheFreeDuels) {
  struct Case {
    const char* what;
    int32_t played;
    int32_t coins;
    bool ends;
    int32_t charged;
    int market;
  };
  // The second played duel is the first one that pays. With 299 coins the price of 300 is missed
  // by one: nothing is charged, the cool-down goes on and the market is shown once.
  const Case cases[] = {{"within the free duels", 1, 5000, true, 0, 0},
                        {"after them", 2, 5000, true, 300, 0},
                        {"without the coins", 2, 299, false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.PastTutorial();
    const auto m = w.Start();
    w.Play(*m, GameResultTypes::DEFEAT);
    // Set after the loss, so that the case alone decides on which side of the free duels the
    // player stands, without more duels having to be played.
    w.Record().PlayedLevelsCount = c.played;
    w.profile->coins = c.coins;
    EXPECT_EQ(m->BuyOffCoolDown(), c.ends);
    EXPECT_EQ(m->IsPvpOnTimer(), !c.ends);
    EXPECT_EQ(w.profile->coins, c.coins - c.charged);
    EXPECT_EQ(w.marketShown, c.market);
    // The short circuit leaves out the case without the coins: there a second attempt would fail
    // for want of money, which says nothing about a cool-down that is already gone.
    EXPECT_FALSE(c.ends && m->BuyOffCoolDown()) << "no cool-down, nothing to buy";
  }
}

// Both ways of paying have to end on the same balance. With the dialog, the stop just stores the
// prizes and they are paid when claimed; without it, the stop pays them itself.
TEST(PvpCompetition, AStoppedRunsPlaceRewardsArePaidOnceAndANewRunWaitsWhileTheyArePending) {
  for (bool dialog : {true, false}) {
    SCOPED_TRACE(dialog ? "with the duel dialog" : "without it");
    World w;
    w.withDialog = dialog;
    w.PastTutorial();
    auto m = w.Start();
    w.Play(*m, GameResultTypes::VICTORY);
    // Place, prizes and coins are read before the clock reaches the end, because the stop may
    // already pay and the final sum is worked out from the balance before it.
    const int32_t place = w.Record().leaderboardPlace;
    ASSERT_GT(place, 0);
    const auto prizes = w.config->RewardConfig.GetRewardsByPlace(place);
    const int32_t coins = w.profile->coins;
    // The end is exclusive: a tick at exactly `kEnd` already stops the run.
    w.clock.Set(kInstallDay + World::kEnd);
    w.liveOps->Tick();
    EXPECT_FALSE(m->Model().isActive);
    EXPECT_EQ(w.Sent("tournamentResults"), 1);
    EXPECT_EQ(w.Record().previousLbData.Points, 1) << "the run's result is kept for the next board";
    EXPECT_EQ(w.Record().TournamentIndex(), 1);
    if (dialog) {
      EXPECT_EQ(w.Record().pendingLeaderboardRewards, prizes);
      EXPECT_TRUE(m->HasPendingRewards());
      EXPECT_TRUE(m->NeedToShowEndingFlow());
      // Moves the clock to where the calendar's next run could start, so the pending prizes are
      // the one thing left that holds it back.
      w.clock.Set(kInstallDay + World::kEnd + kDay + kHour);
      w.liveOps->CheckEvents();
      EXPECT_FALSE(m->Model().isActive) << "the next run waits for the rewards";
      m = w.Restart();
      EXPECT_FALSE(m->Model().isActive) << "and still after a restart";
      ASSERT_TRUE(m->ApplyPendingLeaderboardRewards());
      EXPECT_FALSE(m->ApplyPendingLeaderboardRewards()) << "paid once";
      // The same check that was refused above now starts the next run, with the clock unchanged;
      // all that differs is that the prizes have been claimed.
      w.liveOps->CheckEvents();
      EXPECT_TRUE(m->Model().isActive);
      EXPECT_EQ(w.Record().model.currentEventId, "pvpcompetition_2");
    } else {
      EXPECT_TRUE(w.Record().pendingLeaderboardRewards.empty()) << "no dialog: paid at the stop";
      EXPECT_FALSE(m->NeedToShowEndingFlow());
      m = w.Restart();
      EXPECT_EQ(w.Record().TournamentIndex(), 0) << "held in memory only";
      EXPECT_EQ(w.Record().previousLbData.Points, 1) << "stored";
    }
    EXPECT_EQ(w.profile->coins, coins + prizes.front().Count);
  }
}

// The stop and the payment are separate: the run ends even though booking fails, and the prizes
// stay in the record as the mark of what is still owed. Dropping them before the booking succeeds
// would lose them.
TEST(PvpCompetition, PlaceRewardsThatCannotBeBookedStayPendingUntilTheyCanBe) {
  World w;
  w.noLedger = true;
  w.PastTutorial();
  auto m = w.Start();
  w.Play(*m, GameResultTypes::VICTORY);
  const int32_t coins = w.profile->coins;
  w.clock.Set(kInstallDay + World::kEnd);
  w.liveOps->Tick();
  EXPECT_FALSE(m->Model().isActive);
  EXPECT_FALSE(w.Record().pendingLeaderboardRewards.empty()) << "nothing booked, nothing dropped";
  EXPECT_EQ(w.profile->coins, coins);
  w.noLedger = false;
  // No claim is made by the test: starting again is enough to find the stored prizes and pay them,
  // now that they can be booked.
  m = w.Restart();
  EXPECT_TRUE(w.Record().pendingLeaderboardRewards.empty());
  EXPECT_EQ(w.profile->coins, coins + w.config->RewardConfig.GetRewardsByPlace(w.Record().leaderboardPlace).front().Count);
}

// The round starter the duel screen brings: made anew whenever the map opens, asked to start with
// the dialog's source.
class Starter : public IPvpGameStarter {
 public:
  // Writes into a list owned by the test, so what was started can still be read after another map
  // opening has replaced the starter. The list has to outlive the starters that refer to it.
  explicit Starter(std::vector<std::string>& starts) : starts_(starts) {}
  std::shared_ptr<GameSessionModel> CreateGameSessionModel() override { return nullptr; }
  bool IsCoinsEnough(const GameSessionModel&) const override { return true; }
  bool StartGame(const std::string& from, std::shared_ptr<GameSessionModel>) override {
    starts_.push_back(from);
    return true;
  }

 private:
  std::vector<std::string>& starts_;
};

TEST(PvpCompetition, ADuelStartsThroughTheRoundStarterOfTheMapsLastOpening) {
  World w;
  w.PastTutorial();
  auto m = w.Start();
  EXPECT_FALSE(m->StartGame(nullptr)) << "no starter: no duel starts";
  int made = 0;
  std::vector<std::string> starts;
  // The services are taken as a whole, changed in one field and handed back, so the others stay as
  // World set them up.
  PvpCompetitionServices s = w.services->Or<PvpCompetitionServices>();
  s.makeStarter = [&]() -> std::unique_ptr<IPvpGameStarter> {
    ++made;
    return std::make_unique<Starter>(starts);
  };
  w.services->Provide(std::move(s));
  // The host is rebuilt by hand so that the manager comes up with the changed services. The old
  // host goes first, which keeps two live-ops components from being there together, and context
  // and configs are set before `Init`, which works from them.
  w.host.reset();
  w.host = Platform::SceneObject::Create("App");
  w.liveOps = w.host->AddComponent<LiveOpsManager>();
  w.liveOps->SetContext({.profile = [&] { return w.profile; }, .services = w.services});
  w.liveOps->SetConfigs(
      [&] { return LiveOpsConfigs{.calendar = w.calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
  w.liveOps->Init();
  m = std::dynamic_pointer_cast<PvpCompetitionManager>(w.liveOps->ManagerOfType("PvpCompetition"));
  ASSERT_NE(m, nullptr);
  w.OpenMap();
  w.OpenMap();
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(m->StartGame(nullptr));
  EXPECT_EQ(starts, (std::vector<std::string>{"PvpCompetitionDialog"}));
}

// --- the ending ---

// The duel's table as the ending sees it, with the calls it made.
class Screen : public IPvpDuelScreen {
 public:
  // Cards still on the field, so fewer is better and 0 means cleared. The score is what has been
  // removed: 10 left of 20 gives 10.
  int32_t player = 10, opponent = 10, cards = 20;
  std::vector<std::string> calls;
  // Both callbacks are kept and not run, so a test decides when time is up by calling them and
  // needs no clock. An empty one means that none was given or that it was cancelled.
  std::function<void()> timerOver, later;
  float laterSeconds = -1, timerSeconds = -1;
  bool leader = false;

  int32_t PlayerFieldCards() const override { return player; }
  int32_t OpponentFieldCards() const override { return opponent; }
  int32_t LevelCards() const override { return cards; }
  void StopDuel() override { calls.push_back("stop"); }
  void StartEndTimer(float seconds, PvpFinishGameType, bool isPlayerLeader, std::function<void()> onTimeOver) override {
    calls.push_back("timer");
    timerSeconds = seconds;
    leader = isPlayerLeader;
    timerOver = std::move(onTimeOver);
  }
  std::function<void()> CallLater(float seconds, std::function<void()> call) override {
    laterSeconds = seconds;
    later = std::move(call);
    // The returned canceller holds `this`, so a Screen has to outlive the ending that uses it; the
    // tests declare it first for that reason. Clearing `later` makes a cancelled acceptance
    // impossible to fire by mistake.
    return [this] {
      calls.push_back("cancel");
      later = nullptr;
    };
  }
  void StopRoundAnimations() override { calls.push_back("animations"); }
  GameResultTypes ResultTypeFor(bool victory) const override {
    return victory ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT;
  }
  void HandOverToEvents(const LevelRewards&, bool) override { calls.push_back("events"); }
  void PlayVictory() override { calls.push_back("victory"); }
  void PlayDefeat() override { calls.push_back("defeat"); }
  void LeaveAfterDisconnection() override { calls.push_back("leave"); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// A cleared field decides at once and a disconnection loses whatever the score. Otherwise the
// score decides, and a tie goes to whoever finished first: with 6 cards left on both sides the
// opponent wins after `OpponentDecision` and the player after `PlayerDecision`.
TEST(PvpDuelEnding, WhoWinsByFinishesScoresAndTies) {
  using F = PvpFinishGameType;
  using R = GameResultReasonTypes;
  struct Case {
    const char* what;
    std::vector<F> finishes;
    bool timeOver;  // the grace time or the acceptance runs out after the finishes
    int32_t player, opponent;
    bool completed, victory;
    R reason;
  };
  const Case cases[] = {
      {"the player clears the field", {F::PlayerCollectedAllCards}, false, 0, 6, true, true, R::PLAYER_COLLECTED_ALL_CARDS},
      {"the opponent clears its field",
       {F::OpponentCollectedAllCards},
       false,
       4,
       0,
       true,
       false,
       R::OPPONENT_COLLECTED_ALL_CARDS},
      {"the opponent gives up, waiting for the player", {F::OpponentDecision}, false, 5, 7, false, false, R::OPPONENT_DESCISION},
      {"the opponent gives up, time runs out behind", {F::OpponentDecision}, true, 7, 5, true, false, R::TIME_OUT},
      {"the opponent gives up, time runs out ahead", {F::OpponentDecision}, true, 5, 7, true, true, R::TIME_OUT},
      {"equal after the opponent gave up first", {F::OpponentDecision}, true, 6, 6, true, false, R::TIME_OUT},
      {"equal after the player asked first", {F::PlayerDecision}, true, 6, 6, true, true, R::TIME_OUT},
      {"the player clears during the opponent's grace time",
       {F::OpponentDecision, F::PlayerCollectedAllCards},
       false,
       0,
       3,
       true,
       true,
       R::PLAYER_COLLECTED_ALL_CARDS},
      {"the player gives up, the opponent then clears",
       {F::PlayerDecision, F::OpponentCollectedAllCards},
       false,
       3,
       0,
       true,
       false,
       R::OPPONENT_COLLECTED_ALL_CARDS},
      {"both give up: the second finish ends it",
       {F::OpponentDecision, F::PlayerDecision},
       false,
       6,
       6,
       true,
       false,
       R::PLAYER_DESCISION},
      {"a disconnection loses whatever the field",
       {F::OpponentDecision, F::Disconnected},
       false,
       0,
       9,
       true,
       false,
       R::PLAYER_DISCONNECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    w.PastTutorial();
    const auto m = w.Start();
    auto session = w.Duel(*m, GameResultTypes::NONE);
    Screen screen;
    screen.player = c.player;
    screen.opponent = c.opponent;
    PvpDuelEnding ending(*m, session, screen, &w.random);
    // The order counts: the first finish is remembered for ties, while the reason comes from the
    // finish that ended the duel. When both give up at 6 to 6, the opponent wins for having been
    // first, yet the reason is the player's decision.
    for (F f : c.finishes) ending.TryFinishGame(f);
    if (c.timeOver) {
      // The opponent's request runs out through the timer's callback, the player's through the
      // acceptance. One of the two may be empty, and calling an empty `std::function` throws,
      // hence the checks.
      if (screen.timerOver) screen.timerOver();
      if (screen.later) screen.later();
    }
    EXPECT_EQ(ending.IsCompleted(), c.completed);
    // The opponent's request with time still running leaves the duel open, so there is no result
    // to compare.
    if (!c.completed) continue;
    EXPECT_EQ(ending.IsVictory(), c.victory);
    EXPECT_EQ(session->ResultType, c.victory ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT);
    EXPECT_EQ(session->GameResultReasonTypes, c.reason);
    EXPECT_EQ(ending.FirstFinish(), c.finishes.front());
    // A disconnection is stored as a defeat but leaves the screen without the defeat sequence, so
    // it has to be told apart before the plain loss.
    const char* sequence = c.victory ? "victory" : c.reason == R::PLAYER_DISCONNECTED ? "leave" : "defeat";
    EXPECT_EQ(screen.Count(sequence), 1) << sequence;
    EXPECT_EQ(screen.Count("events"), 1);
  }
}

TEST(PvpDuelEnding, GraceTimesAndTheOpponentsAcceptance) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  auto session = w.Duel(*m, GameResultTypes::NONE);
  Screen screen;
  screen.player = 4;
  screen.opponent = 6;
  {
    PvpDuelEnding ending(*m, session, screen, &w.random);
    ending.TryFinishGame(PvpFinishGameType::PlayerDecision);
    EXPECT_FLOAT_EQ(screen.timerSeconds, 10.0f);
    EXPECT_TRUE(screen.leader) << "fewer field cards: the player leads";
    EXPECT_FALSE(screen.timerOver) << "the player's own request runs no callback";
    EXPECT_FLOAT_EQ(screen.laterSeconds, 2.0f) << "an acceptance drawn at 2.5 s waits 2 s (halves to even)";
    ASSERT_TRUE(screen.later);
    EXPECT_FALSE(ending.IsCompleted());
    // The player clears his field before the acceptance: the acceptance is cancelled.
    ending.TryFinishGame(PvpFinishGameType::PlayerCollectedAllCards);
    EXPECT_TRUE(ending.IsCompleted());
    EXPECT_GE(screen.Count("cancel"), 1);
    EXPECT_FALSE(screen.later);
    // Late calls, such as a timer that still fires or a finish from the other side, have to change
    // nothing once the result stands; otherwise the win would be played twice or turn into a loss.
    ending.OnTimeIsOver();
    ending.TryFinishGame(PvpFinishGameType::OpponentCollectedAllCards);
    EXPECT_EQ(screen.Count("victory"), 1) << "the result is written once";
    EXPECT_EQ(session->GameResultReasonTypes, GameResultReasonTypes::PLAYER_COLLECTED_ALL_CARDS);
  }
  // Equal bounds make the draw certain. 2.5 to 2 alone would also fit rounding down, and 3.5 to 4
  // alone would fit rounding halves up; just the two together show halves going to the even
  // number.
  w.config->EndGameTimerForOpponent = Pair(3.5f, 3.5f);
  Screen other;
  PvpDuelEnding ending(*m, w.Duel(*m, GameResultTypes::NONE), other, &w.random);
  ending.TryFinishGame(PvpFinishGameType::PlayerDecision);
  EXPECT_FLOAT_EQ(other.laterSeconds, 4.0f) << "3.5 s rounds to 4";
}

// A finish that would end the duel is held while the connection is down and carried out when it
// returns, so no result is written offline.
TEST(PvpDuelEnding, AFinishWhileOfflineWaitsForTheConnection) {
  World w;
  w.PastTutorial();
  const auto m = w.Start();
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "a second finish" : "the opponent clears first");
    auto session = w.Duel(*m, GameResultTypes::NONE);
    Screen screen;
    screen.player = 5;
    screen.opponent = second ? 5 : 0;
    PvpDuelEnding ending(*m, session, screen, &w.random);
    // Made while still online, so it counts as the first finish; the opponent's held request comes
    // second and the tie at 5 to 5 goes to the player.
    if (second) ending.TryFinishGame(PvpFinishGameType::PlayerDecision);
    ending.OnConnectionChanged(false);
    ending.TryFinishGame(second ? PvpFinishGameType::OpponentDecision : PvpFinishGameType::OpponentCollectedAllCards);
    EXPECT_FALSE(ending.IsCompleted());
    EXPECT_NE(ending.PendingFinish(), PvpFinishGameType::None);
    ending.OnConnectionChanged(true);
    EXPECT_TRUE(ending.IsCompleted());
    EXPECT_EQ(ending.IsVictory(), second) << "equal scores: the player asked first";
    EXPECT_EQ(ending.PendingFinish(), PvpFinishGameType::None);
  }
}

TEST(PvpDuelEnding, StarsRewardsAndTheCoinsOfAWin) {
  struct Case {
    int32_t score, cards, stars;
  };
  const Case stars[] = {{20, 20, 5}, {19, 20, 4}, {16, 20, 4}, {4, 20, 1}, {3, 20, 1},
                        {0, 20, 1},  {1, 5, 1},   {2, 5, 2},   {7, 35, 1}, {0, 0, 1}};
  // Percentages to reach, one star each, with a minimum of one: 19 of 20 is 95 %, short of 100, so
  // 4 stars; 2 of 5 is exactly 40 %, which counts, so 2. A level with 0 cards also gets 1 star.
  const std::vector<int32_t> grades{20, 40, 60, 80, 100};
  for (const Case& c : stars) EXPECT_EQ(PvpDuelEnding::StarsFor(c.score, c.cards, grades), c.stars) << c.score << "/" << c.cards;

  for (bool victory : {true, false}) {
    SCOPED_TRACE(victory ? "a win" : "a loss");
    World w;
    w.PastTutorial();
    const auto m = w.Start();
    auto session = w.Duel(*m, GameResultTypes::NONE);
    Screen screen;
    screen.player = victory ? 0 : 4;
    screen.opponent = victory ? 8 : 0;
    // Read before the finish, since a win books its coins during it; the row's `startValue` has to
    // show the balance from before.
    const int32_t coins = w.profile->coins;
    PvpDuelEnding ending(*m, session, screen, &w.random);
    ending.TryFinishGame(victory ? PvpFinishGameType::PlayerCollectedAllCards : PvpFinishGameType::OpponentCollectedAllCards);
    // The winner's score: the player's 20 of 20 (5 stars, 100 % of the price 80), or the opponent's.
    EXPECT_EQ(session->Stars(), 5);
    ASSERT_EQ(ending.ResultRows().size(), 2u);
    // The row shows 80 after a loss as well, because it is worked out from the winner's score; the
    // balance and `CollectedCoins` below are what separate a win from a loss.
    EXPECT_EQ(ending.ResultRows()[0].amount, 80);
    EXPECT_EQ(ending.ResultRows()[0].startValue, coins);
    EXPECT_EQ(ending.ResultRows()[1].amount, 5);
    EXPECT_EQ(w.profile->coins, victory ? coins + 80 : coins) << "a loss books no coins";
    EXPECT_EQ(session->CollectedCoins, victory ? 80 : 0);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
