// The missions event over the live-ops module: the task draw by difficulty and day (seeded), the
// reward draw, counting the rounds' results, the reward kept in the record until collected and
// collected once, a saved mission whose definition the configuration dropped, the UTC day of the
// day's task count, the mission's timer, and the reminders.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "data/UserProfileData.h"

#include "core/StringUtils.h"
#include "events/missions/MissionDialogs.h"
#include "events/missions/MissionMapAnimations.h"
#include "events/missions/SimpleMissionManager.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using E = MissionEventType;
using D = TaskDifficulty;

// Sets only the difficulty, the kind and the target; the other fields of the record keep their
// defaults.
MissionTaskData Task(D d, E e, int32_t target) {
  MissionTaskData t;
  t.Difficulty = d;
  t.MissionEventType = e;
  t.TargetValue = target;
  return t;
}

// Serves for configured packs and for expected results, and a coin count means different things in
// the two. In a pack it is multiplied by a scaled level price, in an expected result it is the
// final amount: a configured 1 turns up in the record as 1000.
RewardData Reward(RewardTypes type, int32_t count) {
  RewardData r;
  r.RewardType = type;
  r.Count = count;
  return r;
}

// Two kinds per difficulty; orders 1, 2 Easy, 3 Medium, 4 Hard, 5 Ultra.
DefaultMissionTaskConfig DayTasks() {
  DefaultMissionTaskConfig c;
  // The positions matter, because the draw tests name tasks by index: 0 and 1 are Easy, 2 and 3
  // Medium, 4 and 5 Hard, 6 and 7 Ultra. The two tasks of a difficulty differ in kind, so
  // excluding one kind still leaves a candidate.
  c._tasks = {Task(D::Easy, E::LevelComplete, 2), Task(D::Easy, E::GetStars, 4),      Task(D::Medium, E::LevelComplete, 3),
              Task(D::Medium, E::GetCards, 5),    Task(D::Hard, E::GetStreak, 3),     Task(D::Hard, E::GetStars, 12),
              Task(D::Ultra, E::GetCards, 15),    Task(D::Ultra, E::LevelComplete, 8)};
  c._rewardsList = {MissionRewardsPack{10, {Reward(RewardTypes::coins, 1), Reward(RewardTypes::freeUndo, 1)}}};
  // An entry turns a task's order in the day into a difficulty and a reward budget. Order 5 is the
  // highest key, so it also answers for later orders, such as the 9 in the draw test.
  c._difficultyMap.Set(1, {D::Easy, 10});
  c._difficultyMap.Set(2, {D::Easy, 10});
  c._difficultyMap.Set(3, {D::Medium, 20});
  c._difficultyMap.Set(4, {D::Hard, 30});
  c._difficultyMap.Set(5, {D::Ultra, 40});
  return c;
}

TEST(MissionTaskDraw, EachOrderOfTheDayDrawsItsDifficultyOtherThanTheExcludedKindAndTheSeedReplaysIt) {
  const DefaultMissionTaskConfig tasks = DayTasks();
  struct Case {
    int32_t order;
    E exclude;
    D difficulty;
    int32_t budget;
    // Compared for equality with the indexes seen, so a candidate that never comes up fails the
    // case just as a wrong one does.
    std::set<int32_t> indexes;  // every index the draws may give
  };
  // For example, order 4 asks for Hard, which is index 4 (GetStreak) and index 5 (GetStars);
  // excluding GetStars leaves only index 4.
  const std::vector<Case> cases{
      {1, E::None, D::Easy, 10, {0, 1}},   {1, E::LevelComplete, D::Easy, 10, {1}}, {2, E::GetStars, D::Easy, 10, {0}},
      {3, E::None, D::Medium, 20, {2, 3}}, {3, E::GetCards, D::Medium, 20, {2}},    {4, E::GetStars, D::Hard, 30, {4}},
      {5, E::None, D::Ultra, 40, {6, 7}},  {9, E::GetCards, D::Ultra, 40, {7}},  // beyond the map: its last order
  };
  for (const Case& c : cases) {
    std::set<int32_t> seen;
    // With two candidates a fair draw would miss one of them in all 40 seeds only about once in
    // 2^39 tries, so the set comparison after the loop does not depend on luck.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      Platform::RandomGenerator random(seed);
      const auto drawn = tasks.GetTaskByDay(c.exclude, c.order, random);
      ASSERT_TRUE(drawn);
      EXPECT_EQ(drawn->rewardValue, c.budget) << "order " << c.order;
      const MissionTaskData* task = tasks.GetTask(drawn->taskIndex);
      EXPECT_EQ(task->Difficulty, c.difficulty) << "order " << c.order;
      EXPECT_NE(task->MissionEventType, c.exclude) << "order " << c.order;
      seen.insert(drawn->taskIndex);
      // The first generator has already advanced by its own draw, so the replay needs a fresh one
      // with the same seed.
      Platform::RandomGenerator again(seed);
      EXPECT_EQ(tasks.GetTaskByDay(c.exclude, c.order, again)->taskIndex, drawn->taskIndex) << "the seed replays the draw";
    }
    EXPECT_EQ(seen, c.indexes) << "order " << c.order << ": every candidate is drawn, and only they";
  }
}

TEST(MissionTaskDraw, AGapInTheOrdersGivesTheFirstTaskAndNoBudget) {
  DefaultMissionTaskConfig tasks = DayTasks();
  // Leaves the keys 1, 2, 3 and 5. Order 4 is now a hole inside the map rather than an order
  // beyond its end, so the rule that the last order stands for later ones does not apply to it.
  tasks._difficultyMap.Remove(4);
  Platform::RandomGenerator random(3);
  const auto drawn = tasks.GetTaskByDay(E::None, 4, random);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->taskIndex, 0);
  EXPECT_EQ(drawn->rewardValue, 0);
  // The budget of 0 goes on into the reward draw and buys no pick there, although the pack list is
  // not empty. A task that came from a gap therefore pays nothing when finished.
  EXPECT_TRUE(tasks.GetRewards(3, 0, 1000, random).empty()) << "a budget of 0 pays nothing";
}

// A configuration without a second kind for a difficulty (or without that difficulty) still draws
// a task, logged, instead of an index that names none.
TEST(MissionTaskDraw, ADrawWithNoCandidateIsLoggedAndFallsBackToATaskThatExists) {
  DefaultMissionTaskConfig tasks;
  // Index 0 is the only Easy task and index 1 the only Medium one. Order 1 then fails once its
  // kind is excluded, and order 2 fails because no task is Hard.
  tasks._tasks = {Task(D::Easy, E::LevelComplete, 2), Task(D::Medium, E::GetStars, 4)};
  tasks._difficultyMap.Set(1, {D::Easy, 10});
  tasks._difficultyMap.Set(2, {D::Hard, 10});
  Platform::RandomGenerator random(5);
  // Has to exist before the draws, since the errors they log are counted from it below.
  Platform::LogCapture log;
  const auto sameKind = tasks.GetTaskByDay(E::LevelComplete, 1, random);
  ASSERT_TRUE(sameKind);
  EXPECT_EQ(sameKind->taskIndex, 0) << "the only Easy task, though of the excluded kind";
  const auto noHard = tasks.GetTaskByDay(E::None, 2, random);
  ASSERT_TRUE(noHard);
  // Only a valid index is promised here, 0 or 1, not which of the two tasks stands in for the
  // absent difficulty.
  EXPECT_LT(noHard->taskIndex, 2);
  int errors = 0;
  for (const auto& l : log.Lines()) errors += l.level == Platform::LogLevel::Error;
  EXPECT_EQ(errors, 2) << "each fall-back is said";
  // With an empty list there is no index that names a task, so the draw returns an empty optional
  // and callers have to test it before reading it.
  tasks._tasks.clear();
  EXPECT_FALSE(tasks.GetTaskByDay(E::None, 1, random)) << "no task at all: none";
}

// The view configuration: a kind's texts localized and its pictures by kind; a kind without texts
// is said and shows none; a picture that is no colour is refused when the configuration loads.
TEST(MissionsViewConfig, EachKindHasItsTextsAndPicturesAndAPictureThatIsNoColourIsRefused) {
  // The brackets prove that a text went through the localizer, since a raw key would come back
  // without them. The hook is static and outlives this test's objects, so it is cleared again
  // further down.
  Corvanta::Core::Utils::CStringUtils::SetLocalizer([](const std::string& key) { return "<" + key + ">"; });
  MissionsViewConfig view;
  JsonReadReport report;
  // The picture maps are parallel arrays: the key at a position belongs to the value at the same
  // position. The keys are the numbers of the mission kinds, here 1 for LevelComplete and 2 for
  // GetStars, and the descriptions use the same numbers.
  view.ReadJson(nlohmann::json::parse(R"({
    "missionBadgeTaskImages": {"m_keys": [1, 2], "m_values": ["#5CB042", "#FAC72E"]},
    "missionEventDialogTaskImages": {"m_keys": [2], "m_values": ["#D9544F"]},
    "_missionDescriptions": {"_descriptions": [
      {"_missionEventType": 1, "_dialogDescription": "task_win", "_badgeDescription": "badge_win"},
      {"_missionEventType": 2, "_dialogDescription": "task_stars", "_badgeDescription": ""}]}})"),
                report);
  EXPECT_EQ(view.Validate(), 0);
  struct Case {
    E type;
    // The badge and the staged dialog have separate picture maps. A kind may be in one and not in
    // the other, as LevelComplete is here, and a missing picture is an empty optional rather than
    // a default colour.
    std::optional<std::string> badge, staged;
    std::string header, description;
  };
  Platform::LogCapture log;
  for (const Case& c :
       {Case{E::LevelComplete, "#5CB042", std::nullopt, "<badge_win>", "<task_win>"},
        Case{E::GetStars, "#FAC72E", "#D9544F", "", "<task_stars>"}, Case{E::GetCards, std::nullopt, std::nullopt, "", ""}}) {
    EXPECT_EQ(view.GetMissionBadgeSprite(c.type), c.badge) << MissionEventTypeName(c.type);
    EXPECT_EQ(view.GetEventMissionTaskSprite(c.type), c.staged) << MissionEventTypeName(c.type);
    EXPECT_EQ(view.GetBadgeHeader(c.type), c.header) << MissionEventTypeName(c.type);
    EXPECT_EQ(view.GetMissionTaskDescription(c.type), c.description) << MissionEventTypeName(c.type);
  }
  int errors = 0;
  for (const auto& l : log.Lines()) errors += l.level == Platform::LogLevel::Error;
  // Both errors come from GetCards, one from its header and one from its description. The lookups
  // of missing pictures add nothing to the count, so an absent picture is an ordinary state and
  // not an error.
  EXPECT_EQ(errors, 2) << "the kind without texts is said, once per text";
  // Without this reset the bracketing localizer would stay in force for the tests that run later
  // in the same process.
  Corvanta::Core::Utils::CStringUtils::SetLocalizer(nullptr);

  MissionsViewConfig bad;
  bad.ReadJson(nlohmann::json::parse(R"({"missionBadgeTaskImages": {"m_keys": [1], "m_values": ["leafy green"]}})"), report);
  // The earlier view gave 0, so any value above 0 means that something was refused. The lookup
  // comes after this call and finds no entry for the kind, not the unusable text.
  EXPECT_GT(bad.Validate(), 0);
  EXPECT_FALSE(bad.GetMissionBadgeSprite(E::LevelComplete)) << "refused back to no pictures";
}

TEST(MissionRewardDraw, TheBudgetBuysPicksOfAtMostThreeRewardsAndCoinsFollowTheLevelPrice) {
  DefaultMissionTaskConfig tasks;
  // Five kinds are on offer while the draw is limited to three, so it is the limit and not the
  // length of the pack that keeps the result short.
  tasks._rewardsList = {
      MissionRewardsPack{3,
                         {Reward(RewardTypes::coins, 1), Reward(RewardTypes::freeUndo, 1), Reward(RewardTypes::freeWildCard, 1),
                          Reward(RewardTypes::freeExtraCards, 1), Reward(RewardTypes::freeLevels, 1)}}};
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    Platform::RandomGenerator random(seed);
    // The arguments are the most rewards to return, the budget, the level price that scales coins,
    // and the generator.
    const auto rewards = tasks.GetRewards(3, 10, 1000, random);
    EXPECT_LE(rewards.size(), 3u);
    int32_t picks = 0;
    // Turns the counts back into picks. One coin pick at a price of 1000 has become 1000 coins, so
    // it is divided by 1000, while the other kinds gain 1 a pick. The sum can exceed the number of
    // entries because picks of one kind add up in a single entry.
    for (const auto& r : rewards) picks += r.RewardType == RewardTypes::coins ? r.Count / 1000 : r.Count;
    // Three picks use up 9 of the 10, and the remaining 1 still buys a whole pick, so a budget is
    // rounded up to full picks.
    EXPECT_EQ(picks, 4) << "a budget of 10 at 3 a pick: four picks";
  }
  // A value of 0 could never use up a budget. It is treated as 1, so the budget of 2 below gives
  // exactly two picks.
  tasks._rewardsList.front().RewardValue = 0;
  Platform::RandomGenerator random(2);
  int32_t picks = 0;
  for (const auto& r : tasks.GetRewards(3, 2, 1000, random))
    picks += r.RewardType == RewardTypes::coins ? r.Count / 1000 : r.Count;
  EXPECT_EQ(picks, 2) << "a pack value of 0 counts as 1";

  // Pairs of a level price and the coins that a configured count of 1 becomes. The price is
  // rounded before it is paid out: 1200 and 1250 both give 1000, 1750 gives 2000, and a price as
  // low as 250 gives 0.
  const std::vector<std::pair<int32_t, int32_t>> prices{{1200, 1000}, {1250, 1000}, {1750, 2000}, {250, 0}, {0, 0}};
  for (const auto& [price, coins] : prices) EXPECT_EQ(tasks.ScaleCoins(1, price), coins) << "price " << price;
}

// The staged missions' tasks: two kinds per difficulty; stages 1 Easy, 2 Medium, 3 Hard.
EventMissionTaskConfig StageTasks() {
  EventMissionTaskConfig c;
  // Index 0 has to stay an Easy LevelComplete task: the stage draw falls back to index 0, and the
  // test of it relies on that fall-back ignoring the excluded kind.
  c._tasks = {Task(D::Easy, E::LevelComplete, 2), Task(D::Easy, E::GetStars, 3),  Task(D::Medium, E::LevelComplete, 3),
              Task(D::Medium, E::GetCards, 4),    Task(D::Hard, E::GetStreak, 2), Task(D::Hard, E::GetStars, 6)};
  c._rewardsList = {MissionRewardsPack{10, {Reward(RewardTypes::coins, 1), Reward(RewardTypes::freeUndo, 1)}}};
  // The budget hangs on the stage number alone, not on the mission or the difficulty. Stage 1 of
  // \"Other\" is Hard and still gets 10, the same as the Easy stage 1 of \"Fair\".
  c.stageRewardValueMap.Set(1, 10);
  c.stageRewardValueMap.Set(2, 20);
  c.stageRewardValueMap.Set(3, 30);
  return c;
}

EventMissionStagesConfig FairStages() {
  EventMissionStagesConfig c;
  // A row holds the mission's name, its stage number and the difficulty. \"Other\" starts with
  // Hard so that a draw which ignored the name and read the difficulty from the stage number alone
  // would be caught.
  c.stages = {{"Fair", 1, D::Easy}, {"Fair", 2, D::Medium}, {"Fair", 3, D::Hard}, {"Other", 1, D::Hard}};
  return c;
}

TEST(MissionTaskDraw, EachStageDrawsItsDifficultyAndBudgetAndTheLastStageStandsForLaterOnes) {
  const EventMissionTaskConfig tasks = StageTasks();
  const EventMissionStagesConfig stages = FairStages();
  struct Case {
    std::string mission;
    int32_t stage;
    std::optional<D> difficulty;  // none: the first task with no budget
    int32_t budget;
  };
  // \"Fair\" stage 7 lies beyond the last budget key and is drawn as stage 3. \"Other\" stage 2
  // has a budget key but no row of its own, and its stage 1 does not stand in for it: the result
  // is the first task with a budget of 0, as for the unknown mission \"Gone\".
  for (const Case& c :
       {Case{"Fair", 1, D::Easy, 10}, Case{"Fair", 2, D::Medium, 20}, Case{"Fair", 3, D::Hard, 30}, Case{"Fair", 7, D::Hard, 30},
        Case{"Other", 1, D::Hard, 10}, Case{"Other", 2, std::nullopt, 0}, Case{"Gone", 1, std::nullopt, 0}}) {
    // Each case runs with three exclusions. Every difficulty in the table has two kinds, so a
    // difficulty that was found can always honour the exclusion.
    for (const E excluded : {E::None, E::LevelComplete, E::GetStars}) {
      Platform::RandomGenerator random(5);
      const auto drawn = tasks.GetTaskByStage(excluded, c.mission, c.stage, stages, random);
      ASSERT_TRUE(drawn.has_value());
      const MissionTaskData& task = tasks._tasks[static_cast<size_t>(drawn->taskIndex)];
      EXPECT_EQ(drawn->rewardValue, c.budget) << c.mission << " stage " << c.stage;
      if (!c.difficulty) {
        EXPECT_EQ(drawn->taskIndex, 0) << c.mission << " stage " << c.stage;
        // The fall-back does not honour the exclusion: index 0 is a LevelComplete task and is
        // returned even when LevelComplete is the excluded kind, so the checks below would not
        // hold for it.
        continue;
      }
      EXPECT_EQ(task.Difficulty, *c.difficulty) << c.mission << " stage " << c.stage;
      EXPECT_NE(task.MissionEventType, excluded) << c.mission << " stage " << c.stage;
    }
  }
}

// --- the event over the live-ops module ---

// The repeating mission after a tutorial of two steps (win a level, then three stars).
std::shared_ptr<MissionsConfig> Config() {
  auto c = std::make_shared<MissionsConfig>();
  DefaultMissionData mission;
  // Duration is left at 0, which makes the mission last as long as the event's run. The tests
  // check later that the manager has not written a computed duration back into this shared
  // definition.
  mission.Name = "DailyTasks";
  mission.Id = "default_1";
  c->defaultMissions = {mission};
  // The tutorial is taken in list order and not drawn: the first entry is the first task of the
  // mission, the second its second.
  c->tutorialMissionTaskConfig._tasks = {Task(D::Easy, E::LevelComplete, 1), Task(D::Easy, E::GetStars, 3)};
  // The packs belong to the tutorial steps by position. Finishing the first step puts the first
  // pack's coins into the record, scaled from 1 to 1000.
  c->tutorialMissionTaskConfig._rewardsList = {MissionRewardsPack{0, {Reward(RewardTypes::coins, 1)}},
                                               MissionRewardsPack{0, {Reward(RewardTypes::freeUndo, 2)}}};
  c->defaultMissionTaskConfig = DayTasks();
  // A staged mission of three stages that may run twice.
  EventMissionData fair;
  // The name links the mission to its rows in the stage table and to its dialog,
  // \"EventMissionDialog_Fair\", while the Id is what the record saves and remembers as completed.
  fair.Name = "Fair";
  fair.Id = "fair_1";
  // Counts all runs, the first included: 2 means one repeat and not two.
  fair.RepeatAmount = 2;
  // Taken from the same table that is set as the stage configuration below, so the mission's own
  // stage list and the table used by the draws cannot drift apart.
  fair.Stages = FairStages().GetStages("Fair");
  c->eventMissions = {fair};
  c->eventMissionTaskConfig = StageTasks();
  c->eventMissionStagesConfig = FairStages();
  return c;
}

// One player with one calendar entry for the missions event. The services keep the address of the
// generator and callbacks that capture this, so a World must stay where it was built and outlive
// every use of its manager.
struct World {
  // The run: two days from 2026-06-02 00:00 UTC.
  static constexpr int64_t kStart = 1 * kDay;
  static constexpr int64_t kEnd = 3 * kDay;
  // Declared first, so the time is already set when the other members are built. It stands one
  // hour into the run, which makes the event active from the first tick.
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  // Tests can still change it through this pointer, while the event receives it as a pointer to
  // const. That lets a test check that the definitions were left as they were.
  std::shared_ptr<MissionsConfig> config = Config();
  // A fixed seed makes the drawn tasks and rewards the same in each run of a test.
  Platform::RandomGenerator random{11};
  std::shared_ptr<Platform::SceneObject> host = Platform::SceneObject::Create("App");
  // A plain pointer to the component created on the host; it must not be used after the host is
  // gone.
  LiveOpsManager* liveOps = host->AddComponent<LiveOpsManager>();
  // The events\' services, as the composition root provides them.
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::vector<Corvanta::Analytics::HACustomEvent> sent;
  // Dialog names that are to count as absent. It starts empty, so every dialog is available unless
  // a test says otherwise.
  std::set<std::string> missingDialogs;

  // A run with a skin offers the staged missions.
  explicit World(std::string skin = {}) {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    calendar->map =
        Calendar({Entry("simplemission_1", LiveOpsEventType::SimpleMission, kInstallDay + kStart, kInstallDay + kEnd, skin)});
    MissionServices s;
    // Looks the name up at each call, so a test may change the set while the event is running, and
    // the next question gets the new answer.
    s.dialogAvailable = [this](const std::string& name) { return !missingDialogs.count(name); };
    s.config = [this] { return std::shared_ptr<const MissionsConfig>(config); };
    s.random = &random;
    services->Provide(std::move(s));
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const Corvanta::Analytics::HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
  }
  // Kept apart from the constructor so that a test can first arrange things, such as missing
  // dialogs. The result of the cast is null when no manager of that type exists, which is why
  // several tests assert on it before going on.
  std::shared_ptr<SimpleMissionManager> Start() {
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<SimpleMissionManager>(liveOps->ManagerOfType("SimpleMission"));
  }
  // The live record and not a copy: what a test writes here is what the manager reads next. Tests
  // hold the reference across refreshes and mission changes, which relies on the manager editing
  // the record in place.
  UserSimpleMissionData& Record() const { return *profile->Missions; }
  // Counts since the World was built, so an expectation is a running total and includes what the
  // start of the event sent.
  int Sent(const std::string& name) const {
    int n = 0;
    for (const auto& e : sent) n += e.name() == name;
    return n;
  }
};

TEST(MissionsEvent, TheRunStartsAMissionWhoseTasksCountTheRoundsResultsAndPayIntoTheRecord) {
  World w;
  const auto missions = w.Start();
  ASSERT_NE(missions, nullptr);
  ASSERT_TRUE(missions->IsCurrentMetaGameEventActive());
  ASSERT_NE(missions->ActiveMission(), nullptr);
  EXPECT_TRUE(missions->NeedToShowStartingFlow());
  EXPECT_EQ(w.Record().missionId, "default_1");
  EXPECT_EQ(w.Record().numberCompletedTask, 1);
  EXPECT_EQ(missions->ActiveMission()->CurrentTaskData()->MissionEventType, E::LevelComplete) << "the tutorial's first step";
  // The record keeps the end in whole seconds while the clock and the calendar run in
  // milliseconds, hence the division by 1000.
  EXPECT_EQ(w.Record().endTime, static_cast<double>((kInstallDay + World::kEnd) / 1000)) << "the mission lasts the run";
  // The definitions are shared with whoever else reads the configuration, so the computed length
  // has to go into the manager's own data or the record.
  EXPECT_EQ(w.config->defaultMissions.front().Duration, 0) << "the configuration's definition is not written";
  EXPECT_EQ(w.Sent("missionStart"), 1);
  EXPECT_EQ(w.Sent("missionTaskStart"), 1);

  // Results of another kind are dropped; the task's kind waits in the record until the map's refresh.
  missions->OnGameEvent({E::GetStars, 3});
  missions->OnGameEvent({E::LevelComplete, 1});
  EXPECT_EQ(w.Record().pendingGameEvents, (std::vector<GameEvent>{{E::LevelComplete, 1}}));
  // Looks ahead: the counted value of 0 plus the waiting result of 1 reaches the target of 1,
  // although nothing has been moved into taskValue yet.
  EXPECT_TRUE(missions->ActiveMission()->IsFullAfterFilling());
  EXPECT_EQ(w.Record().taskValue, 0);
  // One refresh does the whole step: it counts the waiting results, completes the task, puts its
  // reward into the record and starts the next task.
  missions->RefreshEvent();
  EXPECT_TRUE(w.Record().pendingGameEvents.empty());
  EXPECT_EQ(w.Sent("missionTaskComplete"), 1);
  ASSERT_EQ(w.Record().availableRewards.size(), 1u) << "the reward waits in the record";
  EXPECT_EQ(w.Record().availableRewards.front().Rewards, (std::vector<RewardData>{Reward(RewardTypes::coins, 1000)}));
  EXPECT_TRUE(missions->IsAvailableReward());
  // The starting flow is still pending until these flags are cleared, so clearing them comes
  // before the question about the progress flow.
  missions->SetNewSessionFlagsFalse();  // the starting popup was shown
  EXPECT_TRUE(missions->NeedToShowProgressFlow()) << "the waiting reward wants the progress popup";
  // The next task: the tutorial's second step, at once.
  EXPECT_EQ(w.Record().numberCompletedTask, 2);
  EXPECT_EQ(missions->ActiveMission()->CurrentTaskData()->MissionEventType, E::GetStars);
  EXPECT_EQ(w.Record().taskValue, 0);

  // Surplus beyond the target is lost; results of several rounds add up.
  missions->OnGameEvent({E::GetStars, 2});
  // The two results make 7 stars for a target of 3. The task completes once and the other 4 are
  // dropped.
  missions->OnGameEvent({E::GetStars, 5});
  missions->RefreshEvent();
  ASSERT_EQ(w.Record().availableRewards.size(), 2u);
  EXPECT_EQ(w.Record().numberCompletedTask, 3);
  EXPECT_EQ(w.Record().taskValue, 0) << "the surplus does not carry to the next task";
  // After the tutorial, the day's third task is drawn by its order (Medium), other than stars.
  const MissionTaskData* drawn = missions->ActiveMission()->CurrentTaskData();
  // The two finished tutorial tasks make this the third task of the day, and order 3 is mapped to
  // Medium. Had the order started from 1 after the tutorial, it would be Easy.
  EXPECT_EQ(drawn->Difficulty, D::Medium);
  EXPECT_NE(drawn->MissionEventType, E::GetStars);
  EXPECT_EQ(w.Record().todayTaskNumber, 3) << "tutorial tasks count toward the day's order";
}

TEST(MissionsEvent, AWaitingRewardIsCollectedOnceInTheOrderItWasEarned) {
  World w;
  const auto missions = w.Start();
  missions->OnGameEvent({E::LevelComplete, 1});
  missions->RefreshEvent();
  missions->OnGameEvent({E::GetStars, 3});
  missions->RefreshEvent();
  ASSERT_EQ(w.Record().availableRewards.size(), 2u);
  // A separate object that shares only the saved record with the running event. What it removes
  // from the record is therefore gone for the event too, as the last check of the test shows.
  MissionRewardManager granter({}, w.profile->Missions,
                               [&w](const Corvanta::Analytics::HACustomEvent& e) { w.sent.push_back(e); });
  EXPECT_EQ(granter.GetRewards(), (std::vector<RewardData>{Reward(RewardTypes::coins, 1000)})) << "the oldest first";
  // Each call takes exactly one reward from the front of the list and sends one event for it, so
  // two waiting rewards need two calls.
  granter.ApplyRewards(nullptr);
  ASSERT_EQ(w.Record().availableRewards.size(), 1u);
  // The reward left over is that of task 2, so it was the older one of task 1 that went.
  EXPECT_EQ(w.Record().availableRewards.front().IdTask, 2);
  EXPECT_EQ(w.Sent("missionTaskReward"), 1);
  granter.ApplyRewards(nullptr);
  EXPECT_TRUE(w.Record().availableRewards.empty());
  EXPECT_EQ(w.Sent("missionTaskReward"), 2);
  EXPECT_TRUE(granter.GetRewards().empty());
  // A further call on an empty list is allowed and leaves no trace, so a repeated collect cannot
  // pay or report twice.
  granter.ApplyRewards(nullptr);
  EXPECT_EQ(w.Sent("missionTaskReward"), 2) << "nothing left: nothing granted, nothing said";
  EXPECT_FALSE(missions->IsAvailableReward());
}

// A new configuration no longer has the saved mission: the mission's own fields are reset and a new
// mission starts; what the player earned and the running counts stay.
TEST(MissionsEvent, ASavedMissionWhoseDefinitionIsGoneKeepsTheHistoryCountersAndWaitingRewards) {
  World w;
  auto missions = w.Start();
  missions->OnGameEvent({E::LevelComplete, 1});
  missions->RefreshEvent();
  auto& r = w.Record();
  r.completedMissionsIds = {"staged_1"};
  // Puts an id into the record that the configuration does not know, the state a player is in
  // after loading a save made under older definitions.
  r.missionId = "retired_mission";
  r.taskValue = 2;
  // Written straight into the record, past the check of the kind in OnGameEvent, so that there is
  // a waiting result that the reset must throw away.
  r.AddGameEvent({E::GetStars, 1});
  const int32_t tasks = r.numberCompletedTask;
  const int32_t missionsStarted = r.numberCompletedMission;
  const int32_t today = r.todayTaskNumber;
  // The values before the refresh are copied, because r refers to the live record and would show
  // the new state afterwards.
  const auto waiting = r.availableRewards;
  ASSERT_FALSE(waiting.empty());
  Platform::LogCapture log;
  missions->RefreshEvent();
  EXPECT_EQ(r.completedMissionsIds, (std::vector<std::string>{"staged_1"}));
  EXPECT_EQ(r.availableRewards, waiting) << "the rewards not yet collected stay";
  // The new mission's first task is counted on top of the old total: two tasks had begun before,
  // so this one is the third. A reset to 0 would send the player back into the tutorial.
  EXPECT_EQ(r.numberCompletedTask, tasks + 1) << "the counts go on with the new mission";
  // Despite its name this counter goes up when a mission starts, so the replacement alone raises
  // it by 1.
  EXPECT_EQ(r.numberCompletedMission, missionsStarted + 1);
  EXPECT_EQ(r.todayTaskNumber, today + 1);
  EXPECT_EQ(r.missionId, "default_1") << "a mission of the configuration runs";
  EXPECT_EQ(r.taskValue, 0);
  EXPECT_TRUE(r.pendingGameEvents.empty());
  ASSERT_NE(missions->ActiveMission(), nullptr);
  bool said = false;
  // The message has to name the lost id, otherwise the log would not tell which definition a save
  // was missing.
  for (const auto& l : log.Lines()) said |= l.message.find("retired_mission") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_EQ(w.config->defaultMissions.front().Duration, 0);
}

// The day's task count belongs to the UTC calendar day: it starts again at 00:00 UTC, not at the
// play day's 09:00.
TEST(MissionsEvent, TheDaysTaskCountStartsAgainAtUtcMidnight) {
  World w;
  const auto missions = w.Start();
  // The midnight in the middle of the two-day run, so the event stays active on both sides of it
  // and only the day changes.
  const int64_t midnight = kInstallDay + 2 * kDay;
  // The record stores the day as the ticks of its UTC start, so any two moments of one UTC day
  // give the same number.
  const auto dayTicks = [](int64_t ms) { return TimeTools::FromUnixMilliseconds(TimeTools::UtcDayStart(ms)).Ticks; };
  EXPECT_EQ(w.Record().lastDayPlayedMission, dayTicks(kInstallDay + World::kStart));
  missions->OnGameEvent({E::LevelComplete, 1});
  // One second before the day changes: the refresh still counts for the old day, and the second
  // task begun there makes its count 2.
  w.clock.Set(midnight - 1000);
  missions->RefreshEvent();
  EXPECT_EQ(w.Record().todayTaskNumber, 2);
  EXPECT_EQ(w.Record().lastDayPlayedMission, dayTicks(midnight - 1000));
  w.clock.Set(midnight);
  missions->RefreshEvent();
  EXPECT_EQ(w.Record().lastDayPlayedMission, dayTicks(midnight));
  // The running task was begun on the day before and is not counted again, so the new day starts
  // at 0 and not at 1.
  EXPECT_EQ(w.Record().todayTaskNumber, 0) << "a new UTC day";
  // Finishes yesterday's task. The task that the refresh at 09:00 then starts is the first one
  // begun on the new day.
  missions->OnGameEvent({E::GetStars, 3});
  w.clock.Set(midnight + 9 * kHour);
  missions->RefreshEvent();
  EXPECT_EQ(w.Record().todayTaskNumber, 1) << "09:00 starts no new day for missions";
  // The day's order and the total count are separate: this is the third task overall, which puts
  // it past the tutorial, but the first of the day, so it is drawn with order 1.
  EXPECT_EQ(missions->ActiveMission()->CurrentTaskData()->Difficulty, D::Easy) << "the day's first task is its order 1";
}

TEST(MissionsEvent, TheMissionFailsInTheFirstSecondAfterItsEndAndANewOneStarts) {
  World w;
  const auto missions = w.Start();
  auto& r = w.Record();
  // Moves the mission's end to two hours into the run, well before the run's own end. Otherwise
  // the event would stop at the same time and no new mission could follow.
  r.endTime = static_cast<double>((kInstallDay + World::kStart) / 1000 + 2 * 3600);
  const int32_t missionsStarted = r.numberCompletedMission;
  w.clock.Set(kInstallDay + World::kStart + 2 * kHour);
  missions->UpdateTimer();
  EXPECT_EQ(r.numberCompletedMission, missionsStarted) << "not at its end itself";
  // The end itself still belongs to the mission; one second later is the first time the timer sees
  // it as over.
  w.clock.Set(kInstallDay + World::kStart + 2 * kHour + 1000);
  missions->UpdateTimer();
  EXPECT_EQ(r.numberCompletedMission, missionsStarted + 1) << "failed and replaced";
  EXPECT_EQ(r.endTime, static_cast<double>((kInstallDay + World::kEnd) / 1000)) << "the new mission lasts the rest of the run";
  // The timer is called again at the same moment. The replacement has its own end at the close of
  // the run, so it must not fail on the old one.
  missions->UpdateTimer();
  EXPECT_EQ(r.numberCompletedMission, missionsStarted + 1) << "failed once";
}

// The map's animator as the manager uses it: what it was asked to show, in order.
struct SeenSteps : IMissionAnimationManager {
  // Kept as text in call order, so one comparison checks which steps came, in what order and with
  // which values.
  std::vector<std::string> steps;
  void ResumeMission() override { steps.push_back("resume"); }
  // Written as old>new/target: \"0>2/3\" is a counter that goes from 0 to 2 with a target of 3.
  void ShowProgress(int32_t oldValue, int32_t newValue, int32_t target) override {
    steps.push_back("progress " + std::to_string(oldValue) + ">" + std::to_string(newValue) + "/" + std::to_string(target));
  }
  // A plain \"start\" in the expected lists therefore also says that the priority was MINOR and
  // the tutorial flag was not set.
  void ShowStartAnimation(Priority priority, bool tutorial) override {
    steps.push_back(std::string(tutorial ? "tutorial start" : "start") + (priority == Priority::MINOR ? "" : " major"));
  }
  void ShowBadgeCompleteAnimation() override { steps.push_back("complete"); }
  void ShowFailAnimation() override { steps.push_back("fail"); }
};

TEST(MissionsEvent, TheBadgeStepsFollowTheMissionProgressCompletionNextTaskFailAndResume) {
  World w;
  const auto missions = w.Start();
  auto seen = std::make_shared<SeenSteps>();
  // Injected after the event has started, so the first mission's own start is not among the
  // recorded steps.
  missions->InjectDependencies(seen);
  // A round's results counted at the map's refresh: the counter, the finished task, the next one
  // (the mission was started, not rebuilt, so nothing resumes).
  missions->OnGameEvent({E::LevelComplete, 1});
  missions->RefreshEvent();
  EXPECT_EQ(seen->steps, (std::vector<std::string>{"progress 0>1/1", "complete", "start"}));
  // Partial progress on a rebuilt mission: it resumes on the badge, then the counter.
  seen->steps.clear();
  missions->OnGameEvent({E::GetStars, 2});
  missions->RefreshEvent();
  EXPECT_EQ(seen->steps, (std::vector<std::string>{"resume", "progress 0>2/3"}));
  // The time out: the fail, then the new mission's start.
  seen->steps.clear();
  // The saved end is in seconds and the clock in milliseconds; the extra 1000 moves past the end,
  // as the end itself does not yet fail the mission.
  w.clock.Set(static_cast<int64_t>(w.Record().endTime) * 1000 + 1000);
  missions->UpdateTimer();
  EXPECT_EQ(seen->steps, (std::vector<std::string>{"fail", "start"}));
}

TEST(MissionsEvent, TheEndReminderComesOnlyFromTheFourthTaskOn) {
  World w;
  const auto missions = w.Start();
  // An interval outside the World's own run. The reminders are worked out from the two times
  // passed in and the task count in the record, not from the run that is active.
  const int64_t start = kInstallDay + 5 * kDay, end = kInstallDay + 7 * kDay;
  // Asks the manager anew at each call, so it picks up the count written to the record just
  // before.
  auto keys = [&] {
    std::vector<std::pair<std::string, int64_t>> out;
    for (const auto& p : missions->GetPushesForTimeInterval(start, end)) out.emplace_back(p.key, p.startTimestamp);
    return out;
  };
  w.Record().numberCompletedTask = 3;
  EXPECT_EQ(keys(), (std::vector<std::pair<std::string, int64_t>>{{"SimpleMissionStart", start}}));
  w.Record().numberCompletedTask = 4;
  EXPECT_EQ(keys(),
            (std::vector<std::pair<std::string, int64_t>>{{"SimpleMissionStart", start}, {"SimpleMissionEnd", end - 2 * kHour}}));
}

TEST(MissionsEvent, TheEventsStopEndsTheMissionAndKeepsTheWaitingRewards) {
  World w;
  const auto missions = w.Start();
  missions->OnGameEvent({E::LevelComplete, 1});
  missions->RefreshEvent();
  // Exactly the end of the run. The event is over at that moment, so the tick stops it and no
  // second has to pass first.
  w.clock.Set(kInstallDay + World::kEnd);
  w.liveOps->Tick();
  EXPECT_FALSE(missions->IsCurrentMetaGameEventActive());
  EXPECT_EQ(missions->ActiveMission(), nullptr);
  EXPECT_EQ(w.Record().missionType, MissionType::None);
  // Stopping clears the mission's type but leaves what was earned, so the reward can still be
  // collected after the event.
  EXPECT_EQ(w.Record().availableRewards.size(), 1u);
  missions->OnGameEvent({E::GetStars, 3});
  EXPECT_TRUE(w.Record().pendingGameEvents.empty()) << "no mission: results are dropped";
}

// The dialog reads the time as the badge it is opened from does, a day and more included.
TEST(MissionDialog, TheTimerReadsAsTheBadgeDoes) {
  // From more than a day down to under an hour: 27 h 30 min, 5 h 7 min, 1 h 1 min 1 s and 59 min
  // 59 s, so that each length of the written form is compared.
  for (int64_t seconds : {27 * 3600 + 1800, 5 * 3600 + 7 * 60, 3661, 59 * 60 + 59})
    EXPECT_EQ(DefaultMissionDialog::FormatTimer(seconds),
              Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(seconds)))
        << seconds;
  // 27 hours are one day and 3 hours; a format that shows only the hours of the day would read
  // \"03:00:00\".
  EXPECT_NE(DefaultMissionDialog::FormatTimer(27 * 3600), "03:00:00") << "the day is not dropped";
  EXPECT_EQ(DefaultMissionDialog::FormatTimer(3661), "01:01:01");
  // A time already past is shown as zero instead of with a minus sign.
  EXPECT_EQ(DefaultMissionDialog::FormatTimer(-5), "00:00");
}

// Fills the active mission's task with results of its kind and lets the map refresh count them.
void FinishTask(SimpleMissionManager& missions) {
  // The task is read before the refresh, because the refresh finishes it and puts the next one in
  // its place. It needs an active mission, which is not checked here.
  const MissionTaskData* task = missions.ActiveMission()->CurrentTaskData();
  missions.OnGameEvent({task->MissionEventType, task->TargetValue});
  missions.RefreshEvent();
}

TEST(MissionsEvent, ARunWithASkinRunsTheStagedMissionStageByStageRepeatsItOnceThenNeverOffersItAgain) {
  World w("fair");
  const auto missions = w.Start();
  ASSERT_NE(missions, nullptr);
  auto& r = w.Record();
  ASSERT_EQ(r.missionType, MissionType::Event);
  EXPECT_EQ(r.missionId, "fair_1");
  auto* staged = dynamic_cast<EventMission*>(missions->ActiveMission());
  ASSERT_NE(staged, nullptr);
  EXPECT_EQ(staged->StageCount(), 3);
  w.clock.Set(kInstallDay + World::kStart + 2 * kHour);  // time spent, so a repeat may come

  for (int run = 1; run <= 2; ++run) {
    // One reward is left over from the first run, so the second run is measured from 1 and ends at
    // 4.
    const int32_t rewardsBefore = static_cast<int32_t>(r.availableRewards.size());
    for (const D difficulty : {D::Easy, D::Medium, D::Hard}) {
      // The difficulties are numbered from 0 and the stages from 1: Easy gives stage 1 and Hard
      // stage 3.
      const int32_t stage = static_cast<int32_t>(difficulty) + 1;
      EXPECT_EQ(r.stageIndex, stage) << "run " << run;
      EXPECT_EQ(missions->ActiveMission()->CurrentTaskData()->Difficulty, difficulty) << "run " << run << " stage " << stage;
      // The mission is fetched anew in each round instead of using the earlier pointer, since
      // finishing a task may replace the object. Progress counts the finished stages, so it is one
      // behind the stage number.
      EXPECT_EQ(dynamic_cast<EventMission*>(missions->ActiveMission())->StageProgress(), stage - 1);
      EXPECT_FALSE(r.rewards.empty()) << "each stage draws its rewards from its budget";
      FinishTask(*missions);
    }
    EXPECT_EQ(static_cast<int32_t>(r.availableRewards.size()), rewardsBefore + 3) << "each stage pays once, run " << run;
    // Only the last stage of a mission that is not run again opens the completed mission's chest.
    r.availableRewards.erase(r.availableRewards.begin(), r.availableRewards.end() - 1);
    EXPECT_EQ(missions->NextRewardDialogName(), run == 1 ? "MissionRewardDialog" : "MissionCompleteRewardDialog");
    EXPECT_EQ(w.Sent("missionComplete"), run);
    if (run == 1) {
      // The first completion runs the mission again from stage 1.
      EXPECT_EQ(r.missionId, "fair_1");
      // Repeats counts the run now in progress, so 2 means that the second and last allowed run
      // has begun.
      EXPECT_EQ(r.repeats, 2);
      EXPECT_EQ(r.startStageIndex, 1);
      EXPECT_EQ(w.Sent("missionStart"), 2) << "a repeat is a mission start";
    }
  }
  // Its runs are used up: stopped, remembered, and the repeating mission follows.
  EXPECT_EQ(r.completedMissionsIds, std::vector<std::string>{"fair_1"});
  EXPECT_EQ(r.missionType, MissionType::Default);
  EXPECT_EQ(r.missionId, "default_1");
  // A new run with the skin does not offer the stopped mission again.
  missions->StopEvent();
  // Starts the same calendar entry again, skin included. Only the remembered id now keeps the
  // staged mission away.
  missions->InitEvent("simplemission_1");
  EXPECT_EQ(r.missionType, MissionType::Default);
}

TEST(MissionsEvent, AStagedMissionRunsOnlyWhileItsDialogIsThereAndARepeatingOneGivesWayToItAtItsNextTask) {
  World w("fair");
  // The name is the prefix \"EventMissionDialog_\" with the mission's name behind it. It has to be
  // set before Start, where the first choice of a mission is made.
  w.missingDialogs = {"EventMissionDialog_Fair"};
  const auto missions = w.Start();
  ASSERT_NE(missions, nullptr);
  auto& r = w.Record();
  EXPECT_EQ(r.missionType, MissionType::Default) << "no dialog, no staged mission";
  // The dialog becomes available in the middle of a running mission. Nothing changes at once; the
  // choice is made again when the current task ends.
  w.missingDialogs.clear();
  FinishTask(*missions);
  EXPECT_EQ(r.missionType, MissionType::Event) << "the staged mission takes over at the next task";
  EXPECT_EQ(r.stageIndex, 1);
  EXPECT_EQ(r.availableRewards.size(), 1u) << "the repeating mission's finished task still pays";
  // Only a staged mission is put on the list of completed ones. If the repeating mission were
  // listed there, it might not be offered again.
  EXPECT_TRUE(r.completedMissionsIds.empty()) << "the repeating mission is not remembered";

  // A run without a skin never offers it.
  World plain;
  const auto other = plain.Start();
  ASSERT_NE(other, nullptr);
  FinishTask(*other);
  EXPECT_EQ(plain.Record().missionType, MissionType::Default);
}

}  // namespace
}  // namespace Tillbrook::Game
