// What a tournament run teaches and pays beside its places: the welcome at the run's start, the
// introduction of the leaderboard after the first points, the information dialog's answer, the
// "tournamentLearning" steps of the introduction run only, the participation rewards paid once when
// the first points reach the board (and dropped by a run that ends without points), the day the
// player last played; the view, timer and browse configurations refused where their values are
// unsafe; and the leaderboard list that recycles its rows, with the competitors' pictures through
// the avatar queue.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "accounts/PlayerAvatar.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/dice/DicesManager.h"
#include "events/dice/DicesViewConfig.h"
#include "events/dice/TournamentViews.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventBrowser.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/RenderTextures.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollRect.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

// Places 1 to 3 pay 1000, 500 and 333 coins, since 1000 / place is an integer division; no pack is
// listed for a later place. With participationCoins at 0 the participation list stays empty, which
// is how the tests about other things keep that reward out of their coin counts.
std::shared_ptr<DicesTournamentConfig> Rules(int32_t participationCoins) {
  auto c = std::make_shared<DicesTournamentConfig>();
  c->pointsPerWin = 15;
  for (int32_t place = 1; place <= 3; ++place)
    c->_placeRewards.push_back(RewardPack{place, 0, {RewardData{RewardTypes::coins, 1000 / place, ""}}});
  if (participationCoins > 0) c->participationRewards = {RewardData{RewardTypes::coins, participationCoins, ""}};
  return c;
}

// Thirty bot entries with the same three progress values, ids 1 to 30. The configuration is the
// same at each call, so a run started a second time in a test meets the same board rules.
std::shared_ptr<DicesLeaderboardConfig> TeachingBoard() {
  auto c = std::make_shared<DicesLeaderboardConfig>();
  for (int32_t id = 1; id <= 30; ++id) c->TournamentParams._botsProgressDefault.push_back(BotProgressData{id, {10, 20, 30}});
  c->TournamentParams._botPartialTicksValues = {5};
  return c;
}

// One player's world around a single Dices run: clock, profile, calendar, services and the events
// sent. Its lambdas capture this and the services hold a pointer to random, so a Season has to
// stay where it was built for as long as the managers live. The raw pointers liveOps and ledger
// belong to the scene objects host and bank.
struct Season {
  static constexpr int64_t kStart = 10 * kDay;
  static constexpr int64_t kEnd = 13 * kDay;
  // The clock stands one hour inside the run, so the first Tick in Start already finds it open.
  // Declared first, it is destroyed last, after the members that may still read the time.
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  Platform::RandomGenerator random{5};
  std::vector<HACustomEvent> sent;
  std::shared_ptr<Platform::SceneObject> host;
  // Kept apart from host because Start replaces host. The ledger lives here, so the pointer given
  // to the reward services stays valid through a second Start.
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  LiveOpsManager* liveOps = nullptr;
  // The events\' services, as the composition root provides them.
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  AccountantManager* ledger = nullptr;

  // Prepares the profile, the one-entry calendar and the services, but starts nothing: a test can
  // still provide board hooks between this and Start. The runId matters where the learning steps
  // are tested, and the default dices_1 serves the rest.
  Season(int32_t formula, int32_t participationCoins, const std::string& runId = "dices_1") {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    // The run's bounds are absolute times, the install day plus day 10 and plus day 13, on the
    // same base as the clock, so moving the clock past kEnd ends the run.
    calendar->map = Calendar({Entry(runId, LiveOpsEventType::Dices, kInstallDay + kStart, kInstallDay + kEnd)});
    TournamentServices s;
    // The tested number answers for the formula cohort alone; a question about another cohort gets
    // 0. This lets a test run the same steps under formulas 0 and 2 with nothing else changed.
    s.cohort = [formula](const std::string& name) { return name == TournamentEventManager::kFormulaCohort ? formula : 0; };
    // 40 registered and 12 unknown names make 52, more than the thirty bot entries of
    // TeachingBoard, and the index in each keeps them distinct.
    s.bots = [] {
      auto c = std::make_shared<BotsConfig>();
      for (int i = 0; i < 40; ++i) c->botsRegistered.push_back({"Bot " + std::to_string(i), "", "", 0, 0});
      for (int i = 0; i < 12; ++i) c->botsUnknown.push_back({"Guest " + std::to_string(i), "", "", 0, 0});
      return std::shared_ptr<const BotsConfig>(c);
    };
    s.playerRank = [] { return 2; };
    s.lastRank = [] { return 8; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [] { return 1; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.random = &random;
    // The ledger must exist and know the profile before it goes into the reward services two steps
    // below. The coins the tests read from profile->Coins() arrive through it.
    ledger = bank->AddComponent<AccountantManager>();
    ledger->SetProfile(profile);
    s.rewards = RewardServices{}.WithLedger(ledger);
    services->Provide(std::move(s));
    services->Provide(DicesTournamentConfigs{
        [participationCoins] { return std::shared_ptr<const DicesTournamentConfig>(Rules(participationCoins)); },
        [] { return std::shared_ptr<const DicesLeaderboardConfig>(TeachingBoard()); },
        {},
        {}});
  }
  // Builds a fresh manager over the same profile, so a second call acts as a restart of the game:
  // the records are read back while the old host is released. Context and configs are set before
  // Init, and the Tick after it lets the calendar open the run. The result is null when no Dices
  // manager is there, hence the ASSERT_NE after each call.
  std::shared_ptr<DicesManager> Start() {
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    // The manager asks for the profile through a function and its events land in sent, in the
    // order they were sent. Steps relies on that order.
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<DicesManager>(liveOps->ManagerOfType("Dices"));
  }
  // A mutable reference into the profile, though the method is const: what a test writes here is
  // what the event reads next. There is no null check, so the profile must hold its Dices record
  // by then.
  DicesUserData& Record() const { return *profile->DicesUserData; }
  // Picks the tournamentStep of each learning event, keeping order and duplicates, so comparing
  // with a vector also catches a step sent twice or too early. An event without the parameter
  // would fail at the dereference.
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const auto& e : sent)
      if (e.name() == "tournamentLearning") steps.push_back(std::get<std::string>(*e.Find("tournamentStep")));
    return steps;
  }
  // Counts over everything sent since the Season was made, or since the test last cleared sent.
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
  // Reports a finished, won regular game straight to the event, with no table played. It is the
  // way to earn points through the event's own rules; tests that need an exact total write
  // currentCollectedPoints instead.
  static void Win(DicesManager& event) {
    GameSessionModel session(GameType::Regular, nullptr, nullptr);
    session.ResultType = GameResultTypes::VICTORY;
    event.OnEndGame(session);
  }
};

TEST(TournamentTeaching, TheWelcomeOpensTheRunAndTheFirstPointsBringTheIntroductionOfTheBoard) {
  // The same sequence must hold under both formulas, so how the board computes its places may not
  // change when the player is taught. Each pass builds its own Season and starts with an empty
  // record.
  for (const int32_t formula : {0, 2}) {
    SCOPED_TRACE(formula);
    Season r(formula, 0);
    const auto event = r.Start();
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->NeedToShowStartingFlow()) << "a new run welcomes the player";
    EXPECT_FALSE(event->NeedToShowProgressFlow()) << "nothing else while the welcome is due";
    // Marks the welcome as seen. Until this call the progress flow stays closed, so the other
    // tests that look at NeedToShowProgressFlow make it first as well.
    event->SetLastSeenTimestamp();
    EXPECT_FALSE(event->NeedToShowStartingFlow()) << "seen once in the run";
    EXPECT_FALSE(event->NeedToIntroduceLeaderboard()) << "no points, no board to introduce";
    EXPECT_FALSE(event->NeedToShowProgressFlow());
    // The first win makes the introduction due; the same two questions were answered with no just
    // before it, so the change comes from the points and not from the welcome being over.
    Season::Win(*event);
    EXPECT_TRUE(event->NeedToIntroduceLeaderboard());
    EXPECT_TRUE(event->NeedToShowProgressFlow()) << "the next map visit introduces the board";
    event->MarkLeaderboardIntroduced();
    EXPECT_TRUE(r.Record().introShowed);
    EXPECT_FALSE(event->NeedToShowProgressFlow()) << "once per run";
    // More points must not bring the introduction back: introShowed stays set in the record,
    // whatever the player wins later in the run.
    Season::Win(*event);
    EXPECT_FALSE(event->NeedToIntroduceLeaderboard());
  }
}

// The welcome's open report, reached as the dialogs manager reaches it.
struct OpenedWelcome : TournamentWelcomeDialogMediator {
  using TournamentWelcomeDialogMediator::TournamentWelcomeDialogMediator;
  // Calls the inherited report directly, so the learning step can be tested without putting the
  // dialog on a screen.
  void Opened() { SendOpenDialogEvent(); }
};
struct OpenedIntroduction : TournamentIntroducingLeaderboardDialogMediator {
  using TournamentIntroducingLeaderboardDialogMediator::TournamentIntroducingLeaderboardDialogMediator;
  void Opened() { SendOpenDialogEvent(); }
};

// Both cases make exactly the same calls and differ in the run id alone, so the id decides whether
// the steps are sent. The expected order is the welcome first, then the leaderboard.
TEST(TournamentTeaching, OnlyTheIntroductionRunReportsItsLearningSteps) {
  struct Case {
    const char* runId;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases{
      {"dices_tut_1", {"welcome_dialog", "introduce_leaderboard"}},
      {"dices_7", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runId);
    Season r(0, 0, c.runId);
    const auto event = r.Start();
    ASSERT_NE(event, nullptr);
    // Without this check the empty list expected for dices_7 could also come from a run that never
    // opened.
    ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
    // Each mediator is a temporary that is gone at the end of its statement, so the step has to be
    // sent during Opened and not on a later frame.
    OpenedWelcome(event, true).Opened();
    OpenedIntroduction(event, true, nullptr).Opened();
    EXPECT_EQ(r.Steps(), c.steps);
  }
}

TEST(TournamentTeaching, TheInformationRunsItsCallbackOnlyForYes) {
  // Closing by the X and answering NO must both leave the callback alone; YES is the one answer of
  // the three that runs it.
  for (const auto& [action, runs] : std::vector<std::pair<std::string, bool>>{{"YES", true}, {"CLOSE_X", false}, {"NO", false}}) {
    // Declared inside the loop, so a callback run for YES cannot leave its mark on the cases after
    // it.
    bool ran = false;
    TournamentInfoDialogMediator info(
        "Dices", "TournamentInfoDialog", false, [&ran] { ran = true; }, false);
    info.ActionHandler(action);
    EXPECT_EQ(ran, runs) << action;
  }
}

// Follows the reward's two flags: pendingParticipationReward is set when the run starts and
// cleared on payment, participationRewardApplied is set on payment and is what a restarted game
// finds in the profile.
TEST(TournamentParticipation, TheFirstPointsPayItOnceAndAStartAgainPaysNothingMore) {
  for (const int32_t formula : {0, 2}) {
    SCOPED_TRACE(formula);
    Season r(formula, 250);
    auto event = r.Start();
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(r.Record().pendingParticipationReward);
    EXPECT_FALSE(event->TryApplyParticipationReward()) << "no points yet";
    // Taken before the win, so the checks below measure the change: exactly 250 more after the
    // first win and still 250 more after the second.
    const int32_t coins = r.profile->Coins();
    Season::Win(*event);
    EXPECT_EQ(r.profile->Coins(), coins + 250);
    EXPECT_FALSE(r.Record().pendingParticipationReward);
    EXPECT_TRUE(r.Record().participationRewardApplied);
    EXPECT_EQ(r.Steps(), std::vector<std::string>{"first_prize"}) << "the first run teaches its first prize";
    // Has to be an ASSERT: the search below would return end() with no such event, and reward is
    // dereferenced right after.
    ASSERT_EQ(r.Sent("tournamentGetReward"), 1);
    const auto reward =
        std::find_if(r.sent.begin(), r.sent.end(), [](const auto& e) { return e.name() == "tournamentGetReward"; });
    EXPECT_EQ(std::get<std::string>(*reward->Find("from")), "StageReward");
    Season::Win(*event);
    EXPECT_EQ(r.profile->Coins(), coins + 250) << "paid once";

    // The test's own pointer would otherwise keep the old manager alive beside the new one.
    // Clearing sent lets the count of tournamentGetReward start from zero for the restarted run.
    event.reset();
    r.sent.clear();
    event = r.Start();
    ASSERT_NE(event, nullptr);
    // A win after the restart is the moment at which a reward forgotten by the record would be
    // paid again. The new manager has only the profile to know it by.
    Season::Win(*event);
    EXPECT_EQ(r.profile->Coins(), coins + 250) << "the records read back: not paid again";
    EXPECT_EQ(r.Sent("tournamentGetReward"), 0);
  }
}

// The run ends with the player at zero points. The pending flag must fall without the applied one
// rising, which tells a dropped reward from a paid one.
TEST(TournamentParticipation, ARunThatEndsWithoutPointsDropsIt) {
  Season r(0, 250);
  const auto event = r.Start();
  ASSERT_NE(event, nullptr);
  // One hour past the end. The clock alone changes nothing; the following Tick is what makes the
  // manager notice and stop the run.
  r.clock.Set(kInstallDay + Season::kEnd + kHour);
  r.liveOps->Tick();
  EXPECT_TRUE(r.Record().wasStopped);
  EXPECT_FALSE(r.Record().pendingParticipationReward);
  EXPECT_FALSE(r.Record().participationRewardApplied);
  EXPECT_FALSE(event->TryApplyParticipationReward());
  int32_t placeCoins = 0;
  // The place depends on how the bots finished, so the expected sum is taken from the recorded
  // place and the same rules: 500 for place 2, for example. Adding the counts without looking at
  // the type works because Rules pays in coins alone.
  for (const auto& reward : Rules(250)->GetRewardsByPlace(r.Record().leaderboardPlace)) placeCoins += reward.Count;
  EXPECT_EQ(r.profile->Coins(), placeCoins) << "the place is paid, the participation is not";
  // A place without a reward may send no such event, so none is required here. What counts is that
  // a reward event, if there is one, does not name the participation.
  for (const auto& e : r.sent) {
    if (e.name() == "tournamentGetReward") {
      EXPECT_EQ(std::get<std::string>(*e.Find("from")), "PlaceReward");
    }
  }
}

TEST(TournamentPlayedDays, TheFirstLevelOfASessionIsKeptInTheRunsRecord) {
  Season r(0, 0);
  const auto event = r.Start();
  ASSERT_NE(event, nullptr);
  const auto counters = r.liveOps->GetManagersOfType<IHasCounterLastPlayedDays>(true);
  // The count is asserted before front() is used, which is undefined on an empty vector. It also
  // shows that this one run is the single counter found.
  ASSERT_EQ(counters.size(), 1u) << "the running tournament counts played days";
  // The value is far beyond 32 bits, so a field or parameter narrowed to int32_t on the way to the
  // record would show up in the next check.
  counters.front()->SetLastPlayedDay(638'000'000'000'000'000);
  EXPECT_EQ(r.Record().lastTournamentPlayedDay, 638'000'000'000'000'000);
}

// --- the configurations ---

template <class T>
T Loaded(const char* json) {
  // Returns the configuration even when loading reports failure, as EXPECT_TRUE does not stop the
  // test. It also states a rule for the cases below: a refused value is replaced and does not fail
  // the whole load.
  T config;
  EXPECT_TRUE(config.LoadFromJson(Corvanta::Core::ResourceManagement::Json::parse(json)));
  return config;
}

TEST(TournamentConfigs, NamesThatAreNotPlainTemplateNamesAreRefusedAtLoad) {
  struct Case {
    const char* value;
    bool kept;
  };
  // Letters, digits, an underscore and a hyphen pass; a slash, a space, a colon or a backslash
  // refuses the name. The last name is 70 plain letters, so its length alone can refuse it. The
  // backslashes are escaped twice, once for C++ and once for JSON, and the loader sees a single
  // one.
  const std::vector<Case> cases{{"TournamentInfoDialog", true},
                                {"Dices_Info-2", true},
                                {"../../Dialog/Market", false},
                                {"Info Dialog", false},
                                {"C:\\\\dialog", false},
                                {"https://host/x", false},
                                {"", false},  // a dialog a run opens must be named
                                {"AVeryLongNameThatGoesOnAndOnAndOnBeyondSixtyFourLettersOfATemplateName", false}};
  // A refused name is expected to fall back to what a freshly made configuration holds, so the
  // test need not repeat the default names and does not break when they change.
  const DicesViewConfig defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // The value is pasted into the JSON text as it is, so a new case must already be valid inside
    // a JSON string. The chest link and the scene are bad in each case, which shows that fields
    // are judged one by one and a good dialog name survives beside them.
    const std::string json = std::string(R"({"ResourceConfig": {"InfoTournamentDialogLink": ")") + c.value +
                             R"(", "GemChestDialogLink": "../x"}, "TARGET_TOURNAMENT_SCENE": "Dices Scene/.."})";
    const auto config = Loaded<DicesViewConfig>(json.c_str());
    EXPECT_EQ(config.ResourceConfig.InfoTournamentDialogLink,
              c.kept ? std::string(c.value) : defaults.ResourceConfig.InfoTournamentDialogLink);
    EXPECT_EQ(config.ResourceConfig.GemChestDialogLink, "") << "an unused name goes back to none";
    EXPECT_EQ(config.TARGET_TOURNAMENT_SCENE, defaults.TARGET_TOURNAMENT_SCENE);
  }
}

TEST(TournamentConfigs, TimerBrowseAndRulesValuesOutOfRangeTakeTheirDefaults) {
  const auto timer = Loaded<DicesGameplayTimerConfig>(
      R"({"turnMaxLimit": 10, "turnFtueLimit": 12, "timerMaxLimit": -5, "timerFtueLimit": 0, "ftueLevelId": -1,
          "PointsOnCardTemplateTurn": "points/../../x", "PointsOnCardTemplateTimer": "TimerPoints"})");
  EXPECT_EQ(timer.turnMaxLimit, 10);
  // 12 is above the full limit of 10, and the result is 0, not a value cut down to 10. The full
  // limit itself is kept.
  EXPECT_EQ(timer.turnFtueLimit, 0) << "the introduction's limit within the full one";
  EXPECT_EQ(timer.timerMaxLimit, 0);
  EXPECT_EQ(timer.ftueLevelId, 0);
  // The two template names are judged separately: the one with a path in it is emptied, the plain
  // one beside it stays.
  EXPECT_EQ(timer.PointsOnCardTemplateTurn, "");
  EXPECT_EQ(timer.PointsOnCardTemplateTimer, "TimerPoints");

  const auto browse = Loaded<EventBrowseConfig>(
      R"({"ThresholdList": [{"EventType": 3, "Threshold": 9}, {"EventType": 4, "Threshold": -2}, {"EventType": 6, "Threshold": 20000}]})");
  // An entry with a bad threshold stays in the list with 0 instead of being removed, so three go
  // in and three come out at the same positions. Here -2 is too low, 20000 too high and 9 is kept.
  ASSERT_EQ(browse.ThresholdList.size(), 3u);
  EXPECT_EQ(browse.ThresholdList[0].Threshold, 9);
  EXPECT_EQ(browse.ThresholdList[1].Threshold, 0) << "the event's own default";
  EXPECT_EQ(browse.ThresholdList[2].Threshold, 0);

  const auto rules = Loaded<DicesTournamentConfig>(
      R"({"participationRewards": [{"RewardType": 4, "Count": -100, "Key": ""}, {"RewardType": 4, "Count": 40, "Key": ""}]})");
  // As with the thresholds, the bad reward keeps its slot and loses its count: -100 becomes 0, so
  // it cannot take coins away, and the good reward after it keeps its 40.
  ASSERT_EQ(rules.participationRewards.size(), 2u);
  EXPECT_EQ(rules.participationRewards[0].Count, 0) << "a negative reward pays nothing";
  EXPECT_EQ(rules.participationRewards[1].Count, 40);
}

TEST(TournamentBrowse, TheBoardInvitesThePlayerBackOnceHisPointsMovedAndHisTicketsPayTheThrowsAtTheBoardsPrice) {
  // The packaged browse configuration's nine throws of the dice board (no entry counts as nine).
  struct Case {
    int32_t price, tickets;
    bool invited;
  };
  // The limit is nine times the price: 9 x 20 = 180, so 179 tickets are one short, and 9 x 35 =
  // 315, so 314 are. At a price of 1, nine tickets are enough, which rules out a fixed number of
  // tickets.
  for (const Case& c : std::vector<Case>{{20, 179, false}, {20, 180, true}, {35, 314, false}, {35, 315, true}, {1, 9, true}}) {
    Season r(0, 0);
    DicesBoardHooks board;
    board.throwPrice = [price = c.price] { return price; };
    // The hooks have to be in the services before Start; a run started without them has no browser
    // conditions at all, as a later test shows.
    r.services->Provide(std::move(board));
    const auto event = r.Start();
    ASSERT_NE(event, nullptr);
    event->SetLastSeenTimestamp();
    IEventBrowserConditions* browse = event->BrowserConditions();
    ASSERT_NE(browse, nullptr);
    // This look happens at zero points. The 40 points written below then count as a change since
    // the look, which the invitation needs beside the tickets.
    browse->Browse();  // the player looks at the board
    r.Record().currentCollectedPoints = 40;
    // With the introduction marked as done it cannot be the reason for the progress flow, so the
    // answer below depends on points and tickets alone.
    r.Record().introShowed = true;
    r.Record().currentCollectedCurrency = c.tickets;
    EXPECT_EQ(event->NeedToShowProgressFlow(), c.invited) << c.tickets << " tickets at " << c.price << " a throw";
    if (!c.invited) continue;
    // Ending a look re-examines the invitation. Here the points went from 0 to 40 since the look
    // began, so it stays; the second Browse starts from 40, nothing moves, and ending that look
    // withdraws it.
    browse->TryStopProcessing();
    EXPECT_TRUE(event->NeedToShowProgressFlow()) << "the points moved since the look";
    browse->Browse();
    browse->TryStopProcessing();
    EXPECT_FALSE(event->NeedToShowProgressFlow()) << "a look that changed nothing takes the invitation out";
  }
}

TEST(TournamentBrowse, TheMapsInvitationBringsTheBoardItselfOnceTheLeaderboardIsIntroduced) {
  struct Case {
    bool withBoard, introduced;
    int boards;  // board screens the progress flow opened
  };
  // The board opens only when the hook exists and the leaderboard has been introduced. Taking away
  // either one leaves the count at 0.
  for (const Case& c : std::vector<Case>{{true, true, 1}, {true, false, 0}, {false, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "board " << c.withBoard << ", introduced " << c.introduced);
    Season r(0, 0);
    int boards = 0;
    DicesBoardHooks hooks;
    hooks.throwPrice = [] { return 20; };
    if (c.withBoard)
      hooks.openBoard = [&boards] {
        ++boards;
        return true;
      };
    r.services->Provide(std::move(hooks));
    const auto event = r.Start();
    ASSERT_NE(event, nullptr);
    event->SetLastSeenTimestamp();
    event->BrowserConditions()->Browse();
    r.Record().introShowed = c.introduced;
    r.Record().currentCollectedPoints = 40;
    // 180 tickets at 20 a throw are exactly nine throws, enough for the invitation. In the case
    // without introduction the flow is due for the introduction instead.
    r.Record().currentCollectedCurrency = 180;
    const EventPresentersMaker* maker = EventPresenterTypes::Find("Dices");
    ASSERT_NE(maker, nullptr);
    const EventPresenterSet set = (*maker)(event, EventPresentersContext{});
    ASSERT_NE(set.progress, nullptr);
    // The flow must want to show in each case; otherwise a count of 0 could mean that nothing was
    // shown, not that another step took the board's place.
    ASSERT_TRUE(set.progress->NeedToAutoshow());
    // Permission is given by hand before Show, the part a caller on the map would play.
    set.progress->SetCanAutoshow(true);
    set.progress->Show();
    EXPECT_EQ(boards, c.boards);
  }
}

TEST(DicesBadge, TheSignPromisesAThrowAtTheBoardsPriceThePlaceAndItsGiftNeedPointsAndTheTimerEndsForGood) {
  struct Case {
    int32_t price, tickets;
    bool introduced, sign;
  };
  // The sign follows the board's own price (a throw at 20 is not paid by 10 tickets), or the
  // starting flow still to be seen.
  for (const Case& c : std::vector<Case>{{20, 19, true, false},
                                         {20, 20, true, true},
                                         {30, 29, true, false},
                                         {30, 30, true, true},
                                         {20, 10, true, false},
                                         {20, 0, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.tickets << " tickets at " << c.price);
    Season r(0, 0);
    DicesBoardHooks hooks;
    hooks.throwPrice = [price = c.price] { return price; };
    r.services->Provide(std::move(hooks));
    const auto event = r.Start();
    ASSERT_NE(event, nullptr);
    // Leaving this out for the last case is what keeps the starting flow due there.
    if (c.introduced) event->SetLastSeenTimestamp();
    r.Record().introShowed = c.introduced;
    r.Record().currentCollectedCurrency = c.tickets;
    auto root = Platform::SceneObject::Create("Hud");
    auto badgeObject = DicesTournamentBadge::Build(root.get());
    auto* badge = badgeObject->GetComponent<DicesTournamentBadge>();
    ASSERT_NE(badge, nullptr);
    // Init reads its state from the manager, so the manager is set first. The second half of the
    // test calls Init again after each change of the record to refresh the same badge.
    badge->manager = event;
    badge->Init();
    EXPECT_EQ(badge->SignShown(), c.sign);
  }
  Season r(0, 0);
  DicesBoardHooks hooks;
  hooks.throwPrice = [] { return 20; };
  r.services->Provide(std::move(hooks));
  const auto event = r.Start();
  ASSERT_NE(event, nullptr);
  event->SetLastSeenTimestamp();
  r.Record().introShowed = true;
  auto root = Platform::SceneObject::Create("Hud");
  auto badgeObject = DicesTournamentBadge::Build(root.get());
  auto* badge = badgeObject->GetComponent<DicesTournamentBadge>();
  badge->manager = event;
  // A place is already recorded while the points are 0, so the hidden place and gift below follow
  // from the points and not from an absent place.
  r.Record().leaderboardPlace = 2;
  r.Record().currentCollectedPoints = 0;
  badge->Init();
  EXPECT_FALSE(badge->_place.get()->activeSelf()) << "no points, no place";
  EXPECT_EQ(badge->GiftShown(), 0);
  r.Record().currentCollectedPoints = 50;
  badge->Init();
  EXPECT_TRUE(badge->_place.get()->activeSelf());
  EXPECT_EQ(badge->GiftShown(), 2);
  EXPECT_TRUE(badge->gifts[2].get()->activeSelf());
  // Place 7 comes after place 2 on the same badge, so this also tests the cleaning up: the gift
  // object shown before must be switched off, not just left out of GiftShown.
  r.Record().leaderboardPlace = 7;
  badge->Init();
  EXPECT_EQ(badge->GiftShown(), 0) << "a place without a gift shows none";
  EXPECT_FALSE(badge->gifts[2].get()->activeSelf()) << "and the previous place's is hidden";
  badge->UpdateTime(3600);
  EXPECT_TRUE(badge->TimerShown());
  badge->ForceShow();
  EXPECT_FALSE(badge->TimerShown()) << "shown by force for the ending: no timer";
  // The same call made the timer visible before ForceShow. Now it must have no such effect, so a
  // late tick cannot bring the timer back over the ending.
  badge->UpdateTime(3600);
  EXPECT_FALSE(badge->TimerShown()) << "for good";
}

TEST(TournamentBrowse, WithoutABoardToThrowOnTheTicketsInviteNobodyBack) {
  Season r(0, 0);
  const auto event = r.Start();
  ASSERT_NE(event, nullptr);
  event->SetLastSeenTimestamp();
  // Without hooks there is no price to count throws by and the pointer is null, so a caller has to
  // check it before browsing.
  EXPECT_EQ(event->BrowserConditions(), nullptr);
  r.Record().currentCollectedPoints = 40;
  r.Record().introShowed = true;
  // Points, introduction and far more tickets than nine throws cost in the other tests are all
  // there, so the absent board is what keeps the flow closed.
  r.Record().currentCollectedCurrency = 10'000;
  EXPECT_FALSE(event->NeedToShowProgressFlow());
}

// --- the list ---

const char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00\x00\x72"
    "\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x84\x19\x60\x0c\x00\x47\xca\x07\xf9\x67\x59"
    "\x6e\xb7\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// A list in a window of its own with a private queue and picture cache. The folder is declared
// before cache, which is built from it, and carries the process id so that test processes running
// side by side do not share pictures.
struct List {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("root");
  LeaderboardScrollView* list = nullptr;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tb_pictures_" + std::to_string(::getpid()));
  AvatarDownloadManager queue;
  AvatarCache cache{folder};

  // playerAt counts from 0. Points fall by 1000 a row, from 1000 x rows at the top to 1000 at the
  // bottom, so a view bound to the wrong row can be told by its text.
  explicit List(int rows, int playerAt) {
    root->AddComponent<Platform::RectTransform>()->SetSizeDelta({1000, 1000});
    list = LeaderboardScrollView::Create(root.get(), {760, 600}, 100);
    // The context carries a queue and a cache and leaves its other three pointers null, so a
    // picture can come from the cache and is never fetched.
    list->SetAvatarContext([this] { return AvatarLoader::Context{&queue, &cache, nullptr, nullptr, nullptr}; });
    std::vector<LeaderboardItemData> items;
    for (int i = 0; i < rows; ++i) {
      LeaderboardItemData d;
      d.Place = i + 1;
      d.Points = 1000 * (rows - i);
      d.IsPlayer = i == playerAt;
      d.Name = d.IsPlayer ? "Me" : "Bot " + std::to_string(i);
      d.Avatar = d.IsPlayer ? "" : "https://pictures.example/bot" + std::to_string(i) + ".png";
      items.push_back(d);
    }
    list->SetRows(std::move(items));
    // One frame lets the list lay out and bind its views, so the tests can ask for ViewOf at once.
    engine.Step(1.0f / 60);
  }
  ~List() {
    std::error_code ec;
    // The error_code form does not throw, which matters in a destructor, and a folder that was
    // never created is no error either.
    std::filesystem::remove_all(folder, ec);
  }
};

TEST(LeaderboardList, RecyclesItsRowsAndDrawsNoneOutsideItsWindow) {
  for (const int rows : {30, 100}) {
    SCOPED_TRACE(rows);
    List l(rows, rows / 2);
    const size_t made = l.list->CreatedViews();
    // Six rows of 100 fill the window of 600, and one more may be partly in view, which gives 7
    // for 30 rows and for 100 alike.
    EXPECT_LE(made, 7u) << "a window of 600 over rows of 100";
    std::set<int> seen;
    // 40 steps of 250 make 10,000, more than the 9,400 that 100 rows can scroll (100 x 100 - 600).
    // The shorter list reaches its end after ten steps, and the rest press against it while the
    // same rules must hold.
    for (int step = 0; step < 40; ++step) {
      l.list->scroll()->MoveContent({0, 250});
      l.engine.Step(1.0f / 60);
      const auto inView = l.list->RowsInView();
      ASSERT_FALSE(inView.empty());
      for (int i : l.list->list()->VisibleIndices()) {
        const float start = l.list->list()->ItemStart(i);
        // A row may touch the window's edge; none lies wholly outside it.
        EXPECT_LE(start, l.list->ScrollOffset() + 600) << "row " << i << " has a view below the window";
        EXPECT_GE(start + 100, l.list->ScrollOffset()) << "row " << i << " has a view above the window";
        ASSERT_NE(l.list->ViewOf(i), nullptr);
        // Compared with the index on each step, because a recycled view that was moved but not
        // bound again would still show its former row.
        EXPECT_EQ(l.list->ViewOf(i)->Data().Place, i + 1) << "a recycled view shows the row it stands at";
        EXPECT_EQ(l.list->ViewOf(i)->PlaceText(), std::to_string(i + 1));
        seen.insert(i);
      }
    }
    EXPECT_TRUE(seen.count(rows - 1)) << "the list scrolls to its last row";
    EXPECT_LE(l.list->CreatedViews(), made + 1) << "views that left came back for the rows that came in";

    // Read without a frame in between, so the jump has to place and bind the rows at once. For 30
    // rows the player is row 15, with 1000 x 15 = 15,000 points.
    l.list->ScrollToRow(rows / 2);
    const auto inView = l.list->RowsInView();
    EXPECT_TRUE(std::find(inView.begin(), inView.end(), rows / 2) != inView.end()) << "the player's row brought into view";
    EXPECT_EQ(l.list->ViewOf(rows / 2)->NameText(), "Me");
    EXPECT_EQ(l.list->ViewOf(rows / 2)->PointsText(), FormatLeaderboardPoints(1000 * (rows - rows / 2)));
  }
}

TEST(LeaderboardList, ACompetitorsPictureComesThroughTheQueueAndOurPortraitStandsInForTheOthers) {
  List l(30, 0);
  // The cache key is the picture's address followed by _80. The length is passed because the bytes
  // contain zeros, at which a plain C string would end; the -1 drops the literal's own final zero.
  ASSERT_TRUE(l.cache.Write("https://pictures.example/bot1.png_80", std::string(kPicture, sizeof kPicture - 1)));
  l.list->SetRows(l.list->Rows());  // bound again, now with one picture in the cache
  // The limit of 20 frames keeps a queue that never finishes from hanging the test; the check on
  // IsDownloading below then reports it.
  for (int i = 0; i < 20 && l.queue.IsDownloading(); ++i) l.engine.Step(1.0f / 60);
  LeaderboardAvatarView* withPicture = l.list->ViewOf(1)->_playerAvatar.get();
  LeaderboardAvatarView* without = l.list->ViewOf(2)->_playerAvatar.get();
  ASSERT_NE(withPicture, nullptr);
  ASSERT_NE(without, nullptr);
  EXPECT_TRUE(withPicture->HasPicture());
  EXPECT_FALSE(without->HasPicture()) << "nothing in the cache and no client to fetch it";
  EXPECT_FALSE(without->IsWaiting()) << "the queue moved on";
  EXPECT_FALSE(l.queue.IsDownloading());
  // The portraits are ours: a colour of the name and its first letter.
  EXPECT_EQ(LeaderboardAvatarView::Initial("ada"), "A");
  // Leading spaces are skipped and the whole letter is taken, though in UTF-8 it is two bytes;
  // cutting after the first byte would give broken text. An empty name gives a question mark.
  EXPECT_EQ(LeaderboardAvatarView::Initial("  Юля"), "Ю");
  EXPECT_EQ(LeaderboardAvatarView::Initial(""), "?");
  EXPECT_EQ(LeaderboardAvatarView::StandByColor("Bot 2").r, LeaderboardAvatarView::StandByColor("Bot 2").r);
  // Scrolled out, the row gives its picture up.
  const size_t textures = Platform::RenderTextures::Count();
  l.list->ScrollToRow(29);
  l.engine.Step(1.0f / 60);
  // One texture fewer: row 1 was the one row with a picture, and it is now out of view. Were the
  // picture kept, a long list would gather textures as it scrolls.
  EXPECT_EQ(Platform::RenderTextures::Count(), textures - 1);
  EXPECT_TRUE(Platform::RenderTextures::AddPicture("not a picture").empty());
}

// The player's own social picture comes through the run's pictures (the game's client and cache,
// as on the map's plate), not through the list's, which for a competitor holding the same key
// gives nothing.
TEST(LeaderboardList, ThePlayersSocialPictureComesThroughTheRunsPictures) {
  // Five rows of 100 fit into the window of 600, so rows 2 and 3 both have views without
  // scrolling. The player is row 2.
  List l(5, 2);
  // Inside the list's own folder, so the destructor of List removes these pictures together with
  // the others.
  const std::filesystem::path runFolder = l.folder / "run";
  AvatarDownloadManager runQueue;
  AvatarCache runCache{runFolder};
  ASSERT_TRUE(runCache.Write("100001_80", std::string(kPicture, sizeof kPicture - 1)));
  // Fetched fresh earlier in the run: from now on the cache serves it.
  PlayerAvatarData fetched;
  fetched.IsUser = true;
  fetched.SocialId = "100001";
  fetched.PhotoRectSize = LeaderboardScrollItemView::kAvatarRectSize;
  runQueue.OnLoadingCompleted(fetched);
  // The lambda refers to local objects, and the default context outlives the test body, so it must
  // be emptied again while they still exist.
  PlayerAvatar::SetDefaultContext([&] { return AvatarLoader::Context{&runQueue, &runCache, nullptr, nullptr, nullptr}; });
  auto rows = l.list->Rows();
  rows[2].SocialId = "100001";
  // With no address left, a social id would be this row's one way to a picture. The view must drop
  // the id too, which the last check reads from its data.
  rows[3].Avatar.clear();
  rows[3].SocialId = "100001";  // a competitor's social id is never asked for
  l.list->SetRows(rows);
  // Both queues must come to rest before the pictures are compared, or a missing picture might
  // simply be one still on its way.
  for (int i = 0; i < 20 && (runQueue.IsDownloading() || l.queue.IsDownloading()); ++i) l.engine.Step(1.0f / 60);
  LeaderboardAvatarView* player = l.list->ViewOf(2)->_playerAvatar.get();
  LeaderboardAvatarView* other = l.list->ViewOf(3)->_playerAvatar.get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(player->HasPicture());
  EXPECT_EQ(player->data().SocialId, "100001");
  EXPECT_FALSE(other->HasPicture());
  EXPECT_TRUE(other->data().SocialId.empty());
  PlayerAvatar::SetDefaultContext({});
}

}  // namespace
}  // namespace Tillbrook::Game
