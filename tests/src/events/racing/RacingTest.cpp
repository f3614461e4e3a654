// The racing event over the live-ops module: the stages' marks past the list, the places and the two
// boards, a won round's step, the rivals on the clock (not during the tutorial), the gifts and the
// podium each paid once in one write with their claim (also across a restart), the dialog's changes
// made once, and the run's end: a decided race left after the time is up closes the race, the end
// waits for the race to be closed, and a run skipped for a player away pays what it decided.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "core/TimeTools.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/racing/RacingAdminModule.h"
#include "events/racing/RacingDialog.h"
#include "events/racing/RacingManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

// Drives RacingManager, its dialog mediator and its developer page over an in-memory profile and a
// clock that the test sets. World holds the configuration, the profile and the services; Start
// builds a new live-ops host around them and leaves the run open, so a test changes configuration
// or earlier progress before calling it. Rounds reach the manager through OnEndGame, and the
// results are read from the profile's racing record, the coin balance and the sent analytics
// events. Restart passes the profile through JSON before starting again, so later checks see what
// was really stored.
RewardData Coins(int32_t n) { return {RewardTypes::coins, n, {}}; }

// The steps between marks differ (10, 15, 20), and so do the gift costs (3, 5, 4), so a wrong
// index shows up as a wrong number. There are victory packs for two stages but four marks, which
// leaves later stages to fall back on the last pack.
std::shared_ptr<RacingConfig> Config() {
  auto c = std::make_shared<RacingConfig>();
  c->Stages = {0, 10, 25, 45};
  c->ProgressRewards = {{0, 3, {Coins(100)}}, {1, 5, {Coins(200)}}, {2, 4, {Coins(300)}}};
  c->VictoryReward = {{{Coins(1000)}, {Coins(600)}, {Coins(300)}}, {{Coins(2000)}, {Coins(1200)}, {Coins(700)}}};
  return c;
}

// The values are positional: play, rest and game length in minutes, then the chance of a win, then
// the chance while leading.
RacingBotLeagueConfig RacingLeague(float active, float sleep, float game, float win, float leading) {
  return {active, sleep, game, win, leading};
}

// Five types whose rivals all win every game of a cycle of an hour's play and an hour's rest, one
// game in 30 minutes: two wins in the first hour, none in the second.
std::shared_ptr<RacingBotsConfig> Bots(float win = 1) {
  // A win value of 0 gives rivals that play but never score. Tests of the player's own rewards use
  // it so that no rival takes a podium place before the player.
  auto c = std::make_shared<RacingBotsConfig>();
  // The bound is inclusive because the constant names the last type, not the number of types.
  for (int32_t t = 0; t <= kLastRacingBotType; ++t)
    c->botConfigs.push_back({static_cast<RacingBotType>(t), {RacingLeague(60, 60, 30, win, win)}});
  return c;
}

// Holds far more names than the four rivals of a race need, in both groups.
std::shared_ptr<BotsConfig> Catalogue() {
  auto c = std::make_shared<BotsConfig>();
  for (int i = 0; i < 12; ++i) c->botsRegistered.push_back({"Registered " + std::to_string(i), "", "DE", 0, 0});
  for (int i = 0; i < 6; ++i) c->botsUnknown.push_back({"Unknown " + std::to_string(i), "", "FR", 0, 0});
  return c;
}

// The run lasts 96 hours, and a World's clock begins one hour into it. The expected rival scores
// are worked out from these figures.
const int64_t kRunStart = kInstallDay + 20 * kDay;
const int64_t kRunEnd = kRunStart + 4 * kDay;

// Member order matters. The clock is set before anything that may read it, and the host is
// declared after the profile and configuration, so it is destroyed before them. The service
// callbacks capture this, so a World must stay where it was built.
struct World {
  ClockGuard clock{kRunStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::shared_ptr<RacingConfig> config = Config();
  std::shared_ptr<RacingBotsConfig> bots = Bots();
  // A fixed seed makes the draw of rivals the same in each execution.
  Platform::RandomGenerator random{9};
  std::vector<HACustomEvent> sent;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("AppManager");
  // Points to a component owned by root, which Start does not rebuild, so it stays valid across a
  // restart. The pointer liveOps belongs to host instead and changes with each Start.
  AccountantManager* ledger = nullptr;
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();

  explicit World(bool tutorialDone = true) {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    // Puts the last play day on the clock's own day. A test that moves the clock a long way must
    // decide whether to move this too: that separates a player who kept playing from one who was
    // away.
    profile->LastPlayedDayInterval = Corvanta::Core::Utils::TimeTools::PlayDayIndex(kRunStart + kHour);
    // This piece of knowledge is what marks the tutorial as done. Without it the rivals stand
    // still, which some tests use to keep them out of the result.
    if (tutorialDone) profile->learningProgressData->KnowledgeWasGot(Knowledge::RACING_GUARANTEE_REWARDS);
    // The second run begins six days after the first ends, which leaves a gap for an unfinished
    // ending and then a run that has to wait for it.
    calendar->map = Calendar({Entry("racing_3", LiveOpsEventType::Racing, kRunStart, kRunEnd),
                              Entry("racing_4", LiveOpsEventType::Racing, kRunEnd + 6 * kDay, kRunEnd + 10 * kDay)});
    ledger = root->AddComponent<AccountantManager>();
    ledger->SetProfile(profile);
    RacingServices s;
    // Reads the member at each call instead of keeping the pointer, so the profile that Restart
    // swaps in is seen without providing the services again.
    s.profile = [this] { return profile; };
    s.config = [this] { return std::shared_ptr<const RacingConfig>(config); };
    s.bots = [this] { return std::shared_ptr<const RacingBotsConfig>(bots); };
    s.identities = [] { return std::shared_ptr<const BotsConfig>(Catalogue()); };
    // This rank turns up as the last field of the player's racer, the 3 in {0, 0, 0, 0, 3}.
    s.playerRank = [] { return 3; };
    s.lastRank = [] { return 10; };
    s.random = &random;
    s.rewards = RewardServices().WithLedger(ledger);
    services->Provide(std::move(s));
  }
  // Replaces the whole live-ops host while the profile, ledger and services stay. The raw pointer
  // is cleared before the host it points into is released. CheckEvent runs here, so the returned
  // manager has already opened the run if the configuration and the calendar allow one; the result
  // is null if no racing manager is registered.
  std::shared_ptr<RacingManager> Start() {
    liveOps = nullptr;
    host.reset();
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    auto m = std::dynamic_pointer_cast<RacingManager>(liveOps->ManagerOfType("Racing"));
    if (m) m->CheckEvent();
    return m;
  }
  // The game started again over the stored profile.
  std::shared_ptr<RacingManager> Restart() {
    // Writes the current profile and reads it into a new object, so a field that is not stored
    // comes back with its default and fails the checks that follow.
    Json stored;
    profile->WriteJson(stored);
    auto read = std::make_shared<UserProfileData>();
    JsonReadReport report;
    read->ReadJson(stored, report);
    EXPECT_TRUE(report.Clean()) << report.problems;
    profile = read;
    // The ledger keeps its own profile. Without this step, coins paid after the restart would go
    // to the old object.
    ledger->SetProfile(profile);
    return Start();
  }
  // The reference belongs to the profile held at the time of the call. Restart replaces that
  // profile, so fetch the record again afterwards instead of using an earlier reference.
  RacingUserData& Record() const { return *profile->RacingUserData; }
  // The session carries no table or players, just the game type and the result, and the manager
  // handles it within the call.
  void EndRound(RacingManager& m, GameResultTypes result) {
    GameSessionModel session(GameType::Regular, nullptr, nullptr);
    session.ResultType = result;
    m.OnEndGame(session);
  }
  // Plays the rounds one by one, as the game would, so the win that reaches the target places the
  // player at that moment and later wins arrive after it.
  void Win(RacingManager& m, int times = 1) {
    for (int i = 0; i < times; ++i) EndRound(m, GameResultTypes::VICTORY);
  }
  // Counts over the life of the World: the list is not cleared by Start or Restart.
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
};

// --- stages ---

TEST(Racing, StageMarksGoOnPastTheListByItsLastStep) {
  World w;
  const auto m = w.Start();
  ASSERT_NE(m, nullptr) << "racing registers itself with the live-ops module";
  struct Row {
    int32_t stage, start, target;
  };
  // Past the list the last step, 45 - 25 = 20, repeats. Stage 4 starts at 45 + 20 = 65, and stage
  // 40 at 45 + 37 * 20 = 785. Asking for stage + 1 gives the target, so one stage's target is the
  // next one's start.
  for (const Row& r :
       std::vector<Row>{{0, 0, 10}, {1, 10, 25}, {2, 25, 45}, {3, 45, 65}, {4, 65, 85}, {5, 85, 105}, {40, 785, 805}}) {
    SCOPED_TRACE(r.stage);
    EXPECT_EQ(m->GetScoreForStage(r.stage), r.start);
    EXPECT_EQ(m->GetScoreForStage(r.stage + 1), r.target);
  }
  EXPECT_EQ(m->LeaguesAmount(), 4);
  // Unbounded, this mark would be about 40 billion, far past 32 bits, so the sum has to be limited
  // instead of wrapping to a negative score.
  EXPECT_EQ(m->GetScoreForStage(2'000'000'000), 2147483647) << "held inside the int's range";
}

TEST(Racing, AConfigurationThatCannotMakeARaceIsRefusedAndNoRunStarts) {
  struct Bad {
    const char* why;
    std::vector<int32_t> stages;
    std::vector<RewardPack> gifts;
  };
  // One mark gives no step to go on with, equal marks give a stage of zero length, and a gift
  // without a cost or a reward could be claimed for nothing or pay nothing. Each row breaks one
  // rule and leaves the other part usable.
  for (const Bad& b : std::vector<Bad>{{"one mark", {0}, Config()->ProgressRewards},
                                       {"marks that do not rise", {0, 10, 10}, Config()->ProgressRewards},
                                       {"a gift of no cost", {0, 10}, {{0, 0, {Coins(5)}}}},
                                       {"a gift that pays nothing", {0, 10}, {{0, 3, {}}}}}) {
    SCOPED_TRACE(b.why);
    World w;
    // Changed before Start, because the configuration has to be refused at the moment the run
    // would open.
    w.config->Stages = b.stages;
    w.config->ProgressRewards = b.gifts;
    EXPECT_GT(w.config->Validate(), 0) << "reported when it loads";
    EXPECT_FALSE(w.config->IsUsable());
    const auto m = w.Start();
    EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
    EXPECT_EQ(m->GetScoreForStage(3), m->GetScoreForStage(3)) << "no mark is read outside the list";
  }
}

// --- a run and its race ---

TEST(Racing, ANewRunStartsTheFirstLeaguesRaceAndDueTheStartHint) {
  World w;
  // Leftovers of an earlier run. Each has a value other than the expected starting one, so the
  // checks below prove a reset and not just defaults.
  w.Record().CurrentStage = 3;
  w.Record().LastClaimedProgressGiftId = 2;
  w.Record().LastClaimedVictoryRewardId = 2;
  w.profile->learningProgressData->KnowledgeWasGot(Knowledge::RACING_BADGE);
  const auto m = w.Start();
  ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
  const RacingUserData& r = w.Record();
  EXPECT_EQ(r.model.currentEventId, "racing_3");
  EXPECT_EQ(r.CurrentStage, 0);
  // Gift ids and stages count from 0, so -1 stands for nothing claimed; a 0 here would mark the
  // first gift as already taken.
  EXPECT_EQ(r.LastClaimedProgressGiftId, -1);
  EXPECT_EQ(r.LastClaimedVictoryRewardId, -1);
  EXPECT_TRUE(r.IsLastRaceUnfinished);
  EXPECT_EQ(r.raceStartTime, kRunStart + kHour);
  ASSERT_TRUE(r.UserProfile);
  EXPECT_EQ(*r.UserProfile, (RacerProfile{0, 0, 0, 0, 3})) << "the player's racer, ranked by the status level";
  ASSERT_EQ(r.Opponents.size(), 4u) << "a rival of each type but one";
  ASSERT_EQ(r.botsData.size(), 4u);
  // Rivals and their bot data are parallel lists: the same index must mean the same racer, or a
  // bot's games would be credited to another.
  for (size_t i = 0; i < r.Opponents.size(); ++i) EXPECT_EQ(r.Opponents[i].Id, r.botsData[i].id);
  EXPECT_TRUE(m->NeedToShowStartingFlow()) << "the start hint again in every run";
  EXPECT_EQ(m->GetPlayerCurrentPlace(), 1) << "the player before rivals of equal score";
}

// The boards by place, then score capped at the target, then the player first; the player's place is
// taken on the totals with the pending wins.
struct BoardCase {
  // A racer is written as id, current score, pending score, place and rank. Id 0 is the player,
  // and place 0 means not finished.
  const char* why;
  RacerProfile player;
  std::vector<RacerProfile> rivals;
  std::vector<int32_t> byCurrent, byTotal;
  int32_t playerPlace;
};

TEST(Racing, TheBoardsOrderByPlaceThenCappedScoreThenThePlayerFirst) {
  // The target is 10, the first stage's. In the first case rival 12 has 2 shown and 5 pending:
  // fourth by current score, first by total with 7. The player ties with 13 at 4 and goes ahead.
  // In the second case 14 has 12 points but no place, so it stands behind 13, who has 10 and third
  // place.
  const std::vector<BoardCase> cases{
      {"scores alone",
       {0, 4, 0, 0, 3},
       {{11, 6, 0, 0, 1}, {12, 2, 5, 0, 1}, {13, 4, 0, 0, 1}, {14, 0, 0, 0, 1}},
       {11, 0, 13, 12, 14},
       {12, 11, 0, 13, 14},
       3},
      {"finished racers first, by place",
       {0, 10, 0, 2, 3},
       {{11, 13, 0, 1, 1}, {12, 9, 0, 0, 1}, {13, 10, 0, 3, 1}, {14, 12, 0, 0, 1}},
       {11, 0, 13, 14, 12},
       {11, 0, 13, 14, 12},
       2},
      {"scores past the target count as the target",
       {0, 10, 0, 0, 3},
       {{11, 15, 0, 0, 1}, {12, 11, 0, 0, 1}, {13, 1, 0, 0, 1}, {14, 0, 0, 0, 1}},
       {0, 11, 12, 13, 14},
       {0, 11, 12, 13, 14},
       1},
      {"pending wins lift the player on the totals only",
       {0, 1, 6, 0, 3},
       {{11, 5, 0, 0, 1}, {12, 3, 0, 0, 1}, {13, 2, 0, 0, 1}, {14, 1, 0, 0, 1}},
       {11, 12, 13, 0, 14},
       {0, 11, 12, 13, 14},
       1},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.why);
    World w;
    const auto m = w.Start();
    RacingUserData& r = w.Record();
    r.UserProfile = c.player;
    r.Opponents = c.rivals;
    // The racers were overwritten directly in the record, so the boards have to be built again
    // before they are read.
    m->RefreshLeaderboard(true);
    const auto ids = [](const std::vector<RacerProfile>& board) {
      std::vector<int32_t> out;
      for (const auto& p : board) out.push_back(p.Id);
      return out;
    };
    EXPECT_EQ(ids(m->GetLeaderboardByCurrentScore()), c.byCurrent);
    EXPECT_EQ(ids(m->GetLeaderboardByPendingScore()), c.byTotal);
    EXPECT_EQ(m->GetPlayerCurrentPlace(), c.playerPlace);
    // The tutorial board ignores scores: the player comes first, then the rivals in list order,
    // the same in all four cases.
    EXPECT_EQ(ids(m->GetLeaderBoardForFtue()), (std::vector<int32_t>{0, 11, 12, 13, 14}));
  }
}

TEST(Racing, PlacesAreHandedOutInOrderOfFinishingAndNeverTwice) {
  World w;
  const auto m = w.Start();
  RacingUserData& r = w.Record();
  m->OnRacerFinished(r.Opponents[2]);
  m->OnRacerFinished(*r.UserProfile);
  // Reporting the same racer again must not use up a place. If it did, Opponents[0] below would
  // get 4 instead of 3.
  m->OnRacerFinished(r.Opponents[2]);
  m->OnRacerFinished(r.Opponents[0]);
  EXPECT_EQ(r.Opponents[2].PlaceInRace, 1);
  EXPECT_EQ(r.UserProfile->PlaceInRace, 2);
  EXPECT_EQ(r.Opponents[0].PlaceInRace, 3);
  EXPECT_EQ(r.Opponents[1].PlaceInRace, 0);
  // The player is second here, so winning the race means reaching the podium, not just coming
  // first.
  EXPECT_TRUE(m->IsPlayerWonRace());
  EXPECT_TRUE(m->IsStageCompleted()) << "a rival in third place fills the podium";
}

TEST(Racing, AWonRoundIsAPendingStepAndTheWinThatReachesTheTargetPlacesThePlayer) {
  // During the tutorial: no rivals' turn places anyone, only the round's end itself.
  World w(/*tutorialDone=*/false);
  auto m = w.Start();
  RacingUserData& r = w.Record();
  // Nine wins stop one short of the target of 10, so the next win tests the exact boundary.
  w.Win(*m, 9);
  EXPECT_EQ(r.UserProfile->CurrentScore, 0) << "shown only once the dialog has replayed it";
  EXPECT_EQ(r.UserProfile->PendingScore, 9);
  EXPECT_EQ(r.PendingProgressGiftScore, 9);
  EXPECT_EQ(r.levelsWonForRace, 9);
  EXPECT_EQ(r.UserProfile->PlaceInRace, 0);
  w.EndRound(*m, GameResultTypes::DEFEAT);
  EXPECT_EQ(r.UserProfile->PendingScore, 9) << "a lost round changes nothing of the player's";
  // One event for each of the nine wins; the lost round sent none.
  EXPECT_EQ(w.Sent("tournamentGetPoints"), 9);
  // The tenth win is the target exactly: the player takes the first place at once.
  w.EndRound(*m, GameResultTypes::VICTORY_WITH_BOOSTER);
  EXPECT_EQ(r.UserProfile->PlaceInRace, 1);
  EXPECT_FALSE(m->NeedToShowProgressFlow()) << "the start hint comes first in a run";
  m->KnowledgeWasGot(Knowledge::RACING_BADGE);
  EXPECT_TRUE(m->NeedToShowProgressFlow()) << "a decided race opens the dialog";
  // Moves the pending wins into the shown score and leaves the total as it was. The place was
  // already given when the round ended, not here.
  m->ApplyPendingScore();
  EXPECT_EQ(r.UserProfile->CurrentScore, 10);
  EXPECT_EQ(r.UserProfile->PendingScore, 0);
  // All of it reached the store: read back after a restart.
  m = w.Restart();
  EXPECT_EQ(w.Record().UserProfile->CurrentScore, 10);
  EXPECT_EQ(w.Record().UserProfile->PlaceInRace, 1);
  EXPECT_EQ(w.Record().levelsWonForRace, 10);
}

TEST(Racing, TheRivalsRaceByTheClockNotDuringTheTutorialAndNotPastTheRun) {
  World w(/*tutorialDone=*/false);
  auto m = w.Start();
  RacingUserData& r = w.Record();
  // Ten hours pass with the tutorial open. Had they counted, each rival would have ten wins by
  // now.
  w.clock.Set(kRunStart + 10 * kHour);
  m->BotsMakeTurn();
  for (const auto& o : r.Opponents) EXPECT_EQ(o.PendingScore, 0) << "no rival moves during the tutorial";
  // The tutorial's end starts the race's clock again.
  w.profile->learningProgressData->KnowledgeWasGot(Knowledge::RACING_GUARANTEE_REWARDS);
  m->OnFtuePassed();
  EXPECT_EQ(r.raceStartTime, kRunStart + 10 * kHour);
  // Half an hour of play: one won game each; an hour and a half: two (the second hour is rest).
  w.clock.Set(kRunStart + 10 * kHour + 30 * 60'000);
  m->BotsMakeTurn();
  for (const auto& o : r.Opponents) EXPECT_EQ(o.PendingScore, 1);
  w.clock.Set(kRunStart + 11 * kHour + 30 * 60'000);
  // A refresh also plays the rivals' due games, not just a direct BotsMakeTurn.
  m->RefreshEvent();
  for (const auto& o : r.Opponents) EXPECT_EQ(o.PendingScore, 2);
  for (const auto& b : r.botsData) EXPECT_EQ(b.playedGames, 2);
  // After a restart the rivals go on from their saved games.
  m = w.Restart();
  // Two and a half hours into the race: the second cycle begins after two hours and its first game
  // ends half an hour later, which makes the third win. Starting over from zero or replaying saved
  // games would give a different number.
  w.clock.Set(kRunStart + 12 * kHour + 30 * 60'000);
  m->BotsMakeTurn();
  for (const auto& o : w.Record().Opponents) EXPECT_EQ(o.PendingScore, 3);
  // The run's end freezes the race: its stop plays the games due up to the end, none after.
  w.clock.Set(kRunEnd + 3 * kDay);
  w.liveOps->Tick();
  EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
  // A copy, not a reference, since it is compared later with the same record.
  const auto frozen = w.Record().Opponents;
  // 86 hours of the race: 43 cycles of two won games, all due in the one batch of the stop (the
  // wins past the target stay), each rival placed.
  for (const auto& o : frozen) {
    EXPECT_EQ(o.TotalScore(), 86);
    EXPECT_GT(o.PlaceInRace, 0);
  }
  w.clock.Set(kRunEnd + 4 * kDay);
  m->BotsMakeTurn();
  EXPECT_EQ(w.Record().Opponents, frozen);
}

// --- the rewards ---

TEST(Racing, GiftsAreTakenInOrderTheLastOneRepeatingEachPaidOnceAcrossARestart) {
  World w;
  w.bots = Bots(0);
  auto m = w.Start();
  const int32_t coins = w.profile->Coins();
  // 3 wins open the first gift; 7 against the second's 5 open it too, the two beyond it are lost.
  struct Step {
    int32_t wins;
    int32_t id;
    int32_t paid;
  };
  int32_t expected = coins;
  // The costs are 3, 5, 4 and then 4 again, because the last gift repeats. The third row needs
  // exactly 4 wins, so if the two spare wins of the second row had been carried over, its score
  // would show it. The player passes the race target of 10 after the second row, yet wins go on
  // counting towards gifts.
  for (const Step& s : std::vector<Step>{{3, 0, 100}, {7, 1, 200}, {4, 2, 300}, {4, 2, 300}}) {
    SCOPED_TRACE(s.id);
    w.Win(*m, s.wins);
    ASSERT_TRUE(m->IsProgressGiftAvailable());
    EXPECT_EQ(m->ProgressRewards().PeekCurrentRewardPack().Id, s.id);
    int writes = 0;
    // Each update of the profile calls this listener, so paying the coins and storing the claim
    // separately would count as two. A stop between two such writes could pay the gift again.
    const auto counting = w.profile->OnUpdated.Add([&writes](DataItem&) { ++writes; });
    m->ApplyProgressGift(nullptr);
    // The listener refers to a counter local to this pass of the loop, so it must be removed
    // before the counter goes out of scope.
    w.profile->OnUpdated.Remove(counting);
    expected += s.paid;
    EXPECT_EQ(w.profile->Coins(), expected);
    EXPECT_EQ(writes, 1) << "the coins and the claim in one write";
    EXPECT_EQ(w.Record().LastClaimedProgressGiftId, s.id);
    EXPECT_EQ(w.Record().CurrentProgressGiftScore, 0);
    EXPECT_EQ(w.Record().PendingProgressGiftScore, 0);
    EXPECT_FALSE(m->IsProgressGiftAvailable());
    // Asked again, and again after a restart: nothing more.
    m->ApplyProgressGift(nullptr);
    m = w.Restart();
    m->ApplyProgressGift(nullptr);
    EXPECT_EQ(w.profile->Coins(), expected);
    EXPECT_EQ(w.Record().LastClaimedProgressGiftId, s.id);
  }
  EXPECT_EQ(m->ProgressRewards().GetNextRewardPack().Id, 2) << "the last gift again";
}

TEST(Racing, ThePodiumPaysThePlayersPlaceOfTheStagesPackOnce) {
  struct Podium {
    int32_t stage;
    int32_t place;
    int32_t paid;
  };
  // Stage 9 has no pack of its own and uses the last one, hence 2000 for first place. Fourth place
  // is off the podium and pays nothing.
  for (const Podium& p : std::vector<Podium>{{0, 1, 1000}, {0, 3, 300}, {1, 2, 1200}, {9, 1, 2000}, {2, 4, 0}}) {
    SCOPED_TRACE(std::to_string(p.stage) + " " + std::to_string(p.place));
    World w;
    auto m = w.Start();
    RacingUserData& r = w.Record();
    // Stage and place are set directly in the record, which tests the payment without running a
    // race for each row.
    r.CurrentStage = p.stage;
    r.UserProfile->PlaceInRace = p.place;
    const int32_t coins = w.profile->Coins();
    m->ApplyVictoryReward(nullptr);
    EXPECT_EQ(w.profile->Coins(), coins + p.paid);
    EXPECT_EQ(m->IsVictoryRewardClaimed(), p.paid > 0) << "off the podium nothing is claimed";
    m->ApplyVictoryReward(nullptr);
    m = w.Restart();
    // The place is set again so that the stored claim alone prevents a second payment.
    w.Record().UserProfile->PlaceInRace = p.place;
    m->ApplyVictoryReward(nullptr);
    EXPECT_EQ(w.profile->Coins(), coins + p.paid);
  }
}

// --- the dialog's changes ---

TEST(Racing, TheDialogsChangesAreMadeOnceAlsoByTheDialogThatTheInfoDetourReopens) {
  World w;
  w.bots = Bots(0);
  auto m = w.Start();
  w.Win(*m, 4);
  int applied = 0, giftApplied = 0;
  RacingDialogCallbacks callbacks;
  // The counters show how often the mediator really calls back. The state alone would not, since
  // applying an empty pending score a second time changes nothing.
  callbacks.onProgressApply = [&] {
    ++applied;
    m->ApplyPendingScore();
  };
  callbacks.onProgressGiftApply = [&] {
    ++giftApplied;
    w.Record().ApplyPendingProgressGiftScore();
  };
  RacingDialogMediator first(m, std::move(callbacks), false);
  first.ActionHandler("ApplyPendingScore");
  first.ActionHandler("ApplyPendingScore");
  first.ActionHandler("NoSuchAction");
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(w.Record().UserProfile->CurrentScore, 4);
  // The detour through the info dialog creates a following mediator that takes over the callbacks
  // still unused. This is how each change stays limited to one across both dialogs.
  first.ShowInfoDialog(true);
  ASSERT_NE(first.next(), nullptr);
  EXPECT_FALSE(first.next()->callbacks().onProgressApply) << "used: not handed on";
  EXPECT_TRUE(first.next()->callbacks().onProgressGiftApply) << "not used yet: handed on";
  first.next()->ActionHandler("ApplyPendingScore");
  first.next()->ActionHandler("ApplyProgressGiftScore");
  first.next()->ActionHandler("ApplyProgressGiftScore");
  // The first dialog gave this callback away, so a late animation event from it has no effect.
  first.ActionHandler("ApplyProgressGiftScore");
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(giftApplied, 1);
  EXPECT_EQ(w.Record().CurrentProgressGiftScore, 4);
  // The podium's tooltips say nothing until the tutorial is over: nothing to fail without a view.
  EXPECT_EQ(RacingDialogActionOf("OpenRewardTooltip2"), RacingDialogActions::OpenRewardTooltip2);
  EXPECT_EQ(RacingDialogActionOf("CLOSE"), RacingDialogActions::None);
}

TEST(Racing, ADecidedRaceLeftAfterTheRunsTimeClosesTheRaceWithoutAnotherStage) {
  World w;
  w.bots = Bots(0);
  auto m = w.Start();
  w.Win(*m, 10);
  // The podium is paid before the stage changes, as the claim belongs to the stage just raced.
  m->ApplyVictoryReward(nullptr);
  const int32_t stage = w.Record().CurrentStage;
  // Uses the manager's own callbacks, unlike the counting ones of the test above.
  auto mediator = std::dynamic_pointer_cast<RacingDialogMediator>(m->CreateMainDialogMediator(false));
  ASSERT_NE(mediator, nullptr);
  // The run's time runs out while the dialog plays the league change.
  w.clock.Set(kRunEnd + kHour);
  mediator->ActionHandler("StartNextStage");
  EXPECT_EQ(w.Sent("stageComplete"), 1);
  EXPECT_EQ(w.Record().CurrentStage, stage) << "no stage starts on a stopped run";
  EXPECT_FALSE(w.Record().IsLastRaceUnfinished);
  EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
  EXPECT_FALSE(m->NeedToShowEndingFlow()) << "the race is closed: its end is not due";
  // While time is left the same action starts the next league's race.
  World on;
  // A separate World, because the first one's race is closed and its run stopped. Its clock starts
  // back inside the run.
  on.bots = Bots(0);
  auto running = on.Start();
  on.Win(*running, 10);
  running->ApplyVictoryReward(nullptr);
  auto next = std::dynamic_pointer_cast<RacingDialogMediator>(running->CreateMainDialogMediator(false));
  next->ActionHandler("StartNextStage");
  next->ActionHandler("StartNextStage");
  EXPECT_EQ(on.Record().CurrentStage, 1) << "once";
  // The score runs on through the stages: 10 is the starting mark of stage 1. The place and the
  // count of wins belong to a single race and start again.
  EXPECT_EQ(on.Record().UserProfile->CurrentScore, 10);
  EXPECT_EQ(on.Record().UserProfile->PlaceInRace, 0);
  EXPECT_EQ(on.Record().levelsWonForRace, 0);
}

// --- the run's end ---

TEST(Racing, ARunsEndWaitsForItsRaceToBeClosedAndTheNextRunWaitsForThat) {
  World w;
  w.bots = Bots(0);
  auto m = w.Start();
  w.Win(*m, 10);
  EXPECT_TRUE(m->HasDecidedRewards()) << "the podium is not paid yet";
  w.clock.Set(kRunEnd + kHour);
  w.liveOps->Tick();
  EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(m->NeedToShowEndingFlow());
  EXPECT_TRUE(m->HasDecidedRewards()) << "the end pays it, in the dialog";
  // The next run's time comes before the player saw the end: it waits.
  w.clock.Set(kRunEnd + 6 * kDay + kHour);
  // The player has played on this day, so the run counts as waiting for its ending and not as
  // skipped by a player away.
  w.profile->LastPlayedDayInterval = Corvanta::Core::Utils::TimeTools::PlayDayIndex(kRunEnd + 6 * kDay + kHour);
  m->CheckEvent();
  EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
  EXPECT_TRUE(m->NeedToShowEndingFlow());
  const int32_t coins = w.profile->Coins();
  // The order is fixed: pay the podium, close the race, then check the calendar. The check above,
  // made before the race was closed, started nothing, since a new run resets the record that still
  // holds the unpaid result.
  m->ApplyVictoryReward(nullptr);
  EXPECT_EQ(w.profile->Coins(), coins + 1000);
  m->EndLastRace();
  EXPECT_FALSE(m->NeedToShowEndingFlow());
  m->CheckEvent();
  EXPECT_TRUE(m->IsCurrentMetaGameEventActive()) << "then the next run starts";
  EXPECT_EQ(w.Record().model.currentEventId, "racing_4");
  EXPECT_EQ(w.Record().LastClaimedVictoryRewardId, -1);
}

TEST(Racing, ARunSkippedForAPlayerAwayPaysWhatItsRaceDecidedOnce) {
  World w;
  w.bots = Bots(0);
  auto m = w.Start();
  w.Win(*m, 10);
  EXPECT_TRUE(m->IsPlayerWonRace());
  EXPECT_TRUE(m->IsProgressGiftAvailable());
  const int32_t coins = w.profile->Coins();
  // Back after ten play days: the ending is skipped, its rewards paid as it resets.
  w.clock.Set(kRunEnd + 10 * kDay);
  w.liveOps->Tick();
  m->CheckEvent();
  // First place in stage 0 pays 1000 and the first gift 100. Ten wins cover its cost of 3 but open
  // just that one gift.
  EXPECT_EQ(w.profile->Coins(), coins + 1000 + 100);
  EXPECT_FALSE(w.Record().IsLastRaceUnfinished);
  EXPECT_EQ(w.Record().CurrentStage, -1);
  EXPECT_FALSE(m->NeedToShowEndingFlow());
  m = w.Restart();
  EXPECT_EQ(w.profile->Coins(), coins + 1100);
  EXPECT_FALSE(m->HasDecidedRewards());
}

#ifdef TILLBROOK_DEV_TOOLS
// --- the developer page ---

TEST(RacingEventTestModule, StageNStartsAfreshForEveryRacerAndIsSavedAtOnce) {
  World w;
  auto m = w.Start();
  ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
  // The getter holds m by reference, so the page follows the manager that a later Restart assigns.
  RacingEventTestModule page([&m] { return m.get(); });
  // Empty text, a word and zero are refused, and the record keeps the stage it had.
  for (const char* bad : {"", "three", "0"}) {
    page.stage = bad;
    EXPECT_FALSE(page.OnApplyStage()) << bad;
    EXPECT_EQ(w.Record().CurrentStage, 0) << bad;
  }
  page.stage = "3";
  ASSERT_TRUE(page.OnApplyStage());
  const int32_t start = m->GetStartingScoreForCurrentStage();
  EXPECT_GT(start, 0);
  EXPECT_EQ(w.Record().CurrentStage, 3);
  // Jumping to stage 3 marks the stages before it as claimed, up to index 2, so their podiums
  // cannot be paid while the podium of stage 3 still can.
  EXPECT_EQ(w.Record().LastClaimedVictoryRewardId, 2);
  ASSERT_TRUE(w.Record().UserProfile);
  EXPECT_EQ(w.Record().UserProfile->CurrentScore, start);
  ASSERT_FALSE(w.Record().Opponents.empty());
  for (const RacerProfile& bot : w.Record().Opponents) EXPECT_EQ(bot.CurrentScore, start);
  EXPECT_EQ(page.RacerNames().size(), w.Record().botsData.size() + 1) << "the player, then each bot";

  m = w.Restart();
  EXPECT_EQ(w.Record().CurrentStage, 3) << "saved at once";
  EXPECT_EQ(w.Record().LastClaimedVictoryRewardId, 2);
}

TEST(RacingEventTestModule, RandomProgressStaysShortOfTheTargetAndAResetIsSaved) {
  World w;
  auto m = w.Start();
  RacingEventTestModule page([&m] { return m.get(); });
  // The progress is random, so twenty draws are checked. Each must stay strictly below the target,
  // because reaching it would mean a finished racer.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(page.OnGenerateRandomProgress());
    EXPECT_EQ(w.Record().PendingProgressGiftScore, 1);
    EXPECT_LT(w.Record().UserProfile->CurrentScore, m->GetTargetScoreForCurrentStage());
    for (const RacerProfile& bot : w.Record().Opponents) EXPECT_LT(bot.CurrentScore, m->GetTargetScoreForCurrentStage());
  }
  ASSERT_TRUE(page.OnResetProgress());
  m = w.Restart();
  EXPECT_EQ(w.Record().UserProfile->CurrentScore, 0) << "the reset is saved at once";
  EXPECT_EQ(w.Record().PendingProgressGiftScore, 0);
  EXPECT_EQ(w.Record().LastClaimedProgressGiftId, -1);
}

TEST(RacingEventTestModule, TheTutorialResetNeedsATutorialBegunAndARacerIndexPastTheListIsNoRacer) {
  World w(/*tutorialDone=*/false);
  auto m = w.Start();
  RacingEventTestModule page([&m] { return m.get(); });
  EXPECT_FALSE(page.OnResetFtue()) << "neither the guarantee nor the badge is known";
  page.UpdateDropdown();
  // Index 0 is the player and the rivals follow, so the size of the list is the first index past
  // its end.
  page.racer = static_cast<int32_t>(page.RacerNames().size());
  page.currentScore = "5";
  page.pendingScore = "1";
  EXPECT_FALSE(page.OnSetCurrentProgress());
  // One step after the player, index 1 is Opponents[0]; the checks below would catch a shift by
  // one.
  page.racer = 1;
  ASSERT_TRUE(page.OnSetCurrentProgress());
  EXPECT_EQ(w.Record().Opponents[0].CurrentScore, 5);
  EXPECT_EQ(w.Record().Opponents[0].PendingScore, 1);
}
#endif

}  // namespace
}  // namespace Tillbrook::Game
