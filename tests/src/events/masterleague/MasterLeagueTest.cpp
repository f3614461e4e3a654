// The master league over the live-ops module under both engines: a calendar run starts before the
// endless glade only; the stars won levels bring count on the board once the dialog has played them
// in and fill the chain of chests; the run's end (its time up, or the endless glade reached) pays
// the place once to a run with the minimum stars, also across a restart; and a balance that cannot
// be paid is refused when it loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/masterleague/MasterLeagueManager.h"
#include "events/masterleague/MasterLeagueViews.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/leaderboards/StarContest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

constexpr int32_t kEndlessGlade = 12;
constexpr int32_t kMinStars = 3;

std::shared_ptr<MasterLeagueBalanceConfig> Balance() {
  auto c = std::make_shared<MasterLeagueBalanceConfig>();
  c->ProgressRewards = {RewardPack{1, 5, {RewardData{RewardTypes::freeUndo, 1, ""}}},
                        RewardPack{2, 10, {RewardData{RewardTypes::freeUndo, 2, ""}}},
                        RewardPack{3, 15, {RewardData{RewardTypes::freeUndo, 3, ""}}}};
  c->MinStarsToEnterTournament = kMinStars;
  c->MaxGladeAvailable = kEndlessGlade;
  c->currentEndlessLevelsGladeIndex = kEndlessGlade;
  c->BIG_BOX_LAST_REWARD_PLACE = 3;
  c->BOX_LAST_REWARD_PLACE = 10;
  return c;
}

std::shared_ptr<MasterLeagueConfig> Places() {
  auto c = std::make_shared<MasterLeagueConfig>();
  for (int32_t place = 1; place <= 31; ++place)
    c->_placeRewards.push_back(RewardPack{place, 0, {RewardData{RewardTypes::freeWildCard, 32 - place, ""}}});
  return c;
}

std::shared_ptr<MasterLeagueLeaderboardConfig> Board() {
  auto c = std::make_shared<MasterLeagueLeaderboardConfig>();
  for (int32_t id = 1; id <= 30; ++id) {
    BotProgressData curve;
    curve.Id = id;
    curve.ticks = {1, 2, 3};
    c->TournamentParams._botsProgressDefault.push_back(curve);
  }
  c->TournamentParams._botPartialTicksValues = {1};
  c->Params.DefaultPlayerPoints = 20;
  c->Params.MinPointsStep = 1;
  return c;
}

std::shared_ptr<BotsConfig> Catalogue() {
  auto c = std::make_shared<BotsConfig>();
  for (int i = 0; i < 40; ++i) c->botsRegistered.push_back({"Registered " + std::to_string(i), "", "", 0, 0});
  for (int i = 0; i < 12; ++i) c->botsUnknown.push_back({"Unknown " + std::to_string(i), "", "", 0, 0});
  return c;
}

// A week's run of the league, two days in.
const int64_t kRunStart = kInstallDay + 38 * kDay;
const int64_t kRunEnd = kRunStart + 7 * kDay;

struct World {
  ClockGuard clock{kRunStart + 2 * kDay};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::shared_ptr<MasterLeagueBalanceConfig> balance = Balance();
  Platform::RandomGenerator random{5};
  std::vector<HACustomEvent> sent;
  int32_t formula = 0;
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  // The events\' services, as the composition root provides them.
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();

  explicit World(int32_t f) : formula(f) {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->currentGladeId = kEndlessGlade - 2;
    profile->stars = 300;
    calendar->map = Calendar({Entry("masterleague_6", LiveOpsEventType::MasterLeague, kRunStart, kRunEnd),
                              Entry("masterleague_7", LiveOpsEventType::MasterLeague, kRunEnd, kRunEnd + 7 * kDay)});
    MasterLeagueServices s;
    s.profile = [this] { return profile; };
    s.cohort = [this](const std::string& name) { return name == MasterLeagueManager::kFormulaCohort ? formula : 0; };
    s.balance = [this] { return std::shared_ptr<const MasterLeagueBalanceConfig>(balance); };
    s.config = [] { return std::shared_ptr<const MasterLeagueConfig>(Places()); };
    s.leaderboard = [] { return std::shared_ptr<const MasterLeagueLeaderboardConfig>(Board()); };
    s.bots = [] { return std::shared_ptr<const BotsConfig>(Catalogue()); };
    s.playerRank = [] { return 2; };
    s.lastRank = [] { return 8; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [] { return 1; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.gladeCount = [] { return kEndlessGlade; };
    s.endlessGlade = [] { return kEndlessGlade; };
    s.random = &random;
    s.rewards = RewardServices{};
    services->Provide(std::move(s));
  }
  // The live-ops module started over the profile, as at the game's start (again: a restart).
  std::shared_ptr<MasterLeagueManager> Start() {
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
    auto m = std::dynamic_pointer_cast<MasterLeagueManager>(liveOps->ManagerOfType("MasterLeague"));
    if (m) m->CheckEvent();
    return m;
  }
  MasterLeagueUserData& Record() const { return *profile->MasterLeagueData; }
  // A won level as the game books it: the round's exit hands the stars on, then the map adds them
  // to the player's total.
  void Win(MasterLeagueManager& m, int32_t stars) {
    m.AddPendingStars(stars);
    profile->stars += stars;
  }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
};

struct Engine {
  int32_t formula;
  bool timeEngine;
};
const std::vector<Engine> kEngines{{0, false}, {2, true}};

TEST(MasterLeague, ARunStartsOnTheCalendarBeforeTheEndlessGladeOnly) {
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.formula);
    {
      World w(e.formula);
      w.profile->currentGladeId = kEndlessGlade;
      const auto m = w.Start();
      ASSERT_NE(m, nullptr);
      EXPECT_FALSE(m->IsCurrentMetaGameEventActive()) << "the endless levels take over on their glade";
      EXPECT_FALSE(m->EventShown());
    }
    World w(e.formula);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    EXPECT_EQ(m->UsesTimeEngine(), e.timeEngine);
    EXPECT_EQ(m->TickManager()->IsDummy(), e.timeEngine);
    EXPECT_EQ(m->TimeManagerOfBoard()->IsDummy(), !e.timeEngine);
    EXPECT_EQ(w.Record().model.currentEventId, "masterleague_6");
    EXPECT_TRUE(m->BadgeStateIsActive());
    EXPECT_EQ(w.Record().starsAtStart, 300);
    EXPECT_EQ(w.Record().lastShownActualPlace, 1);
    EXPECT_EQ(m->GetCurrentMetaGameEventTimer(), 5 * 24 * 3600) << "the run ends with its calendar entry";
    EXPECT_GT(m->GetLOrderedPlayers().size(), 20u);
    EXPECT_TRUE(m->EventShown());
    EXPECT_TRUE(m->NeedToShowStartingFlow()) << "the start hint is due in every new run";
    m->FtueSpotlightShown();
    EXPECT_FALSE(m->NeedToShowStartingFlow());
    // A new run three stars in: the dialog shows the first stars, three empty top places.
    w.Win(*m, 3);
    const EndlessLevelsDialogData d = MakeMasterLeagueDialogData(*m);
    EXPECT_TRUE(d.IsGotFirstStars);
    EXPECT_EQ(d.AllStars, 3);
    EXPECT_EQ(d.PendingProgress, 3);
    EXPECT_EQ(d.TitleKey, "master_league_title");
  }
}

// Stars won level by level, and what the dialog has played in after each: the chain of chests (5,
// 10 and 15 stars) pays each chest the new stars fill, and the board takes the run's stars only once
// they are played in.
struct StarStep {
  int32_t stars;
  bool chestDue;
  int32_t chestsPaid;
};

TEST(MasterLeague, StarsCountOnTheBoardOncePlayedInAndFillTheChestsUnderBothEngines) {
  const std::vector<StarStep> steps{{3, false, 0}, {2, true, 1}, {4, false, 1}, {7, true, 2}, {14, true, 3}, {5, false, 3}};
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.formula);
    World w(e.formula);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    int32_t total = 0;
    for (const StarStep& s : steps) {
      SCOPED_TRACE(total);
      const int32_t boardBefore = m->GetLeaderboardData().userPlayer.points;
      w.Win(*m, s.stars);
      total += s.stars;
      EXPECT_EQ(m->CurrentStarsAmount(), total);
      EXPECT_EQ(m->CurrentPendingStarsAmount(), s.stars);
      EXPECT_EQ(m->IsProgressGiftAvailable(), s.chestDue);
      if (e.timeEngine) {
        EXPECT_EQ(m->GetLeaderboardData().userPlayer.points, boardBefore) << "pending stars are not on the board";
      }
      MasterLeagueDialogMediator::PlayOut(*m);
      EXPECT_EQ(w.Record().progressionIndex, s.chestsPaid);
      EXPECT_EQ(m->CurrentPendingStarsAmount(), 0);
      EXPECT_EQ(w.Record().currentCollectedPoints, total);
      EXPECT_EQ(m->GetLeaderboardData().userPlayer.points, total);
      EXPECT_GT(m->CurrentPlayerPlace(), 0);
      EXPECT_EQ(w.Record().lastShownActualPlace, m->GetLeaderboardData().userPlayer.place);
      EXPECT_FALSE(m->PlaceChangedSignificantly()) << "the place just shown";
    }
    EXPECT_TRUE(m->IsAllRewardsGot());
    EXPECT_EQ(w.Sent("tournamentGetPoints"), static_cast<int>(steps.size()));
    EXPECT_FALSE(m->NeedToShowEndingFlow()) << "the run goes on";
  }
}

// The rows the league's dialog lists, as the stars come in under either engine: the whole field
// and the player once, in place order, the player's row where the board places it.
TEST(MasterLeague, TheDialogListsTheWholeFieldWithThePlayerInPlaceOrderUnderBothEngines) {
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.formula);
    World w(e.formula);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    for (const int32_t stars : {0, 3, 9, 40}) {
      SCOPED_TRACE(stars);
      if (stars > 0) w.Win(*m, stars);
      MasterLeagueDialogMediator::PlayOut(*m);
      const auto board = m->GetLeaderboardData();
      const std::vector<TournamentPlayerData> rows = MakeMasterLeagueDialogData(*m).PlayerDatas;
      ASSERT_EQ(rows.size(), board.players.size() + 1) << "every competitor and the player";
      const auto users = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.isUser; });
      EXPECT_EQ(users, 1);
      for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LE(rows[i - 1].place, rows[i].place) << "row " << i;
        EXPECT_GE(rows[i - 1].points, rows[i].points) << "row " << i;
      }
      const auto user = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.isUser; });
      ASSERT_NE(user, rows.end());
      EXPECT_EQ(user->place, board.userPlayer.place);
      EXPECT_EQ(user->points, m->CurrentStarsAmount());
    }
  }
}

// The run's end, by why it ended and the stars it won: the place is paid to a run with the minimum
// stars, once; a run below it just notes its end. Either way the end is not due again, not after a
// restart either, and the next run of the calendar may then start.
struct RunEnd {
  const char* why;
  bool timeUp;  // else the endless glade is reached
  int32_t stars;
};

TEST(MasterLeague, TheRunsEndPaysThePlaceOnceToARunWithTheMinimumStarsAcrossARestart) {
  const std::vector<RunEnd> ends{
      {"time up", true, 6}, {"time up", true, kMinStars - 1}, {"endless glade", false, 6}, {"endless glade", false, 0}};
  for (const Engine& e : kEngines)
    for (const RunEnd& end : ends) {
      SCOPED_TRACE(std::to_string(e.formula) + " " + end.why + " stars " + std::to_string(end.stars));
      World w(e.formula);
      auto m = w.Start();
      ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
      if (end.stars > 0) w.Win(*m, end.stars);
      MasterLeagueDialogMediator::PlayOut(*m);
      EXPECT_FALSE(m->NeedToShowEndingFlow());
      const LeagueType league = w.profile->LeagueData->currentLeague = LeagueType::Silver;
      if (end.timeUp) {
        w.clock.Set(kRunEnd + kHour);
        w.liveOps->Tick();
        EXPECT_FALSE(w.Record().model.isActive) << "the module's step stops the run";
        EXPECT_EQ(w.profile->LeagueData->currentLeague, LeagueType::Bronze) << "a run's stop moves the league down";
        EXPECT_FALSE(m->IsCurrentMetaGameEventActive()) << "the next run waits for this one's end";
      } else {
        w.profile->currentGladeId = kEndlessGlade;
        EXPECT_EQ(w.profile->LeagueData->currentLeague, league);
      }
      EXPECT_TRUE(m->BadgeStateIsActive());
      EXPECT_TRUE(m->NeedToShowEndingFlow());
      EXPECT_TRUE(m->EventShown()) << "the badge stays until the end is shown";
      const bool paid = end.stars >= kMinStars;
      EXPECT_EQ(m->HaveMinStarsToEnter(), paid);
      MasterLeagueDialogMediator::PlayOut(*m);
      EXPECT_EQ(w.Sent("tournamentGetReward"), paid ? 1 : 0);
      EXPECT_EQ(w.Record().tournamentRewardApplied, paid);
      EXPECT_EQ(w.Sent("tournamentResults") > 0, paid || end.timeUp);
      EXPECT_TRUE(w.Record().wasStopped);
      EXPECT_FALSE(m->NeedToShowEndingFlow());
      MasterLeagueDialogMediator::PlayOut(*m);
      EXPECT_EQ(w.Sent("tournamentGetReward"), paid ? 1 : 0) << "paid once";
      // A restart over the same profile reads the ended run back: nothing is due or paid again.
      m = w.Start();
      ASSERT_NE(m, nullptr);
      EXPECT_FALSE(m->NeedToShowEndingFlow());
      EXPECT_EQ(w.Sent("tournamentGetReward"), paid ? 1 : 0);
      if (end.timeUp) {
        EXPECT_TRUE(m->IsCurrentMetaGameEventActive()) << "the next run starts once the end was shown";
        EXPECT_EQ(w.Record().model.currentEventId, "masterleague_7");
        EXPECT_FALSE(w.Record().wasStopped);
      } else {
        EXPECT_FALSE(m->BadgeStateIsActive());
        EXPECT_FALSE(m->EventShown()) << "past the league's last glade its badge goes";
      }
    }
}

// The star contests' rules, as the league reads them.
TEST(MasterLeague, ChestsPlacesAndBoxesFollowTheStarContestsRules) {
  struct Chest {
    int32_t stars, pending, target;
    bool due;
  };
  for (const Chest& c :
       std::vector<Chest>{{23, 5, 10, true}, {23, 2, 10, false}, {10, 10, 10, true}, {9, 4, 10, false}, {12, 3, 0, false}})
    EXPECT_EQ(StarContest::ChestDue(c.stars, c.pending, c.target), c.due) << c.stars << " " << c.pending << " " << c.target;
  struct Place {
    int32_t shown, now;
    bool significant;
  };
  for (const Place& p : std::vector<Place>{{0, 17, true}, {15, 26, true}, {15, 25, false}, {12, 2, true}, {7, 7, false}})
    EXPECT_EQ(StarContest::PlaceChangedSignificantly(p.shown, p.now), p.significant) << p.shown << " -> " << p.now;
  World w(0);
  const auto m = w.Start();
  for (const auto& [place, box] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 1}, {4, 2}, {10, 2}, {11, 0}})
    EXPECT_EQ(m->BoxByPlace(place), box) << place;
}

// A balance whose chain of chests is empty or holds a chest of no stars is refused when it loads,
// and the league then stays closed: it never divides by a target of 0.
TEST(MasterLeague, ABalanceWithoutChestsOrWithAnEmptyChestIsRefusedAndKeepsTheLeagueClosed) {
  const std::vector<std::string> bad{R"({"ProgressRewards": []})",
                                     R"({"ProgressRewards": [{"Id": 1, "Coast": 5}, {"Id": 2, "Coast": 0}]})"};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    auto config = std::make_shared<MasterLeagueBalanceConfig>();
    JsonReadReport report;
    config->ReadJson(nlohmann::ordered_json::parse(text), report);
    EXPECT_GT(config->Validate(), 0);
    EXPECT_FALSE(config->IsUsable());
    World w(0);
    w.balance = config;
    const auto m = w.Start();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
    EXPECT_FALSE(m->EventShown());
    EXPECT_FALSE(m->IsProgressGiftAvailable());
  }
  auto good = Balance();
  EXPECT_EQ(good->Validate(), 0);
  EXPECT_TRUE(good->IsUsable());
}

}  // namespace
}  // namespace Tillbrook::Game
