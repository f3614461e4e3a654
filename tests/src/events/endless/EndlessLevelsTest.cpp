// The endless levels over the live-ops module under both engines: the contest opens only on the
// endless glade, stars won count on the board and fill the chain of progress chests, a round's end
// pays its place (when it reached the minimum) and starts the next round at once, and a balance
// that cannot be played is refused when it loads.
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
#include "events/endless/EndlessLevelsDialog.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/endless/EndlessLevelsMap.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

constexpr int32_t kEndlessGlade = 12;

std::shared_ptr<EndlessLevelsBalanceConfig> Balance() {
  auto c = std::make_shared<EndlessLevelsBalanceConfig>();
  c->ProgressRewards = {RewardPack{1, 5, {RewardData{RewardTypes::freeUndo, 1, ""}}},
                        RewardPack{2, 8, {RewardData{RewardTypes::freeUndo, 2, ""}}},
                        RewardPack{3, 12, {RewardData{RewardTypes::freeUndo, 3, ""}}}};
  c->durationInHours = 24;
  c->MinStarsToEnterTournament = 1;
  c->GLADE_TO_DOWNLOAD_BUNDLE = 10;
  c->currentEndlessLevelsGladeIndex = kEndlessGlade;
  return c;
}

std::shared_ptr<EndlessLevelsConfig> Places() {
  auto c = std::make_shared<EndlessLevelsConfig>();
  for (int32_t place = 1; place <= 10; ++place)
    c->_placeRewards.push_back(RewardPack{place, 0, {RewardData{RewardTypes::freeWildCard, 11 - place, ""}}});
  return c;
}

std::shared_ptr<EndlessLevelsLeaderboardConfig> Board() {
  auto c = std::make_shared<EndlessLevelsLeaderboardConfig>();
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

struct World {
  ClockGuard clock{kInstallDay + 40 * kDay};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::shared_ptr<EndlessLevelsBalanceConfig> balance = Balance();
  Platform::RandomGenerator random{5};
  std::vector<HACustomEvent> sent;
  int32_t formula = 0;
  int32_t glades = kEndlessGlade;
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  // The events\' services, as the composition root provides them.
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();

  explicit World(int32_t f) : formula(f) {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->currentGladeId = kEndlessGlade;
    profile->stars = 400;
    calendar->map = Calendar(
        {Entry(EndlessLevelsManager::kFirstEventId, LiveOpsEventType::EndlessLevels, kInstallDay, kInstallDay + 3650 * kDay)});
    EndlessLevelsServices s;
    s.profile = [this] { return profile; };
    s.cohort = [this](const std::string& name) { return name == EndlessLevelsManager::kFormulaCohort ? formula : 0; };
    s.gladeCount = [this] { return glades; };
    s.balance = [this] { return std::shared_ptr<const EndlessLevelsBalanceConfig>(balance); };
    s.config = [] { return std::shared_ptr<const EndlessLevelsConfig>(Places()); };
    s.leaderboard = [] { return std::shared_ptr<const EndlessLevelsLeaderboardConfig>(Board()); };
    s.bots = [] { return std::shared_ptr<const BotsConfig>(Catalogue()); };
    s.playerRank = [] { return 2; };
    s.lastRank = [] { return 8; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [] { return 1; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.random = &random;
    s.rewards = RewardServices{};
    services->Provide(std::move(s));
  }
  std::shared_ptr<EndlessLevelsManager> Start() {
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    auto m = std::dynamic_pointer_cast<EndlessLevelsManager>(liveOps->ManagerOfType("EndlessLevels"));
    if (m) m->CheckEvent();
    return m;
  }
  EndlessLevelsUserData& Record() const { return *profile->EndlessLevelsData; }
  // A won level as the game books it: the round's exit hands the stars on, then the map adds them
  // to the player's total.
  void Win(EndlessLevelsManager& m, int32_t stars) {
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

TEST(EndlessLevels, OpensOnlyOnTheEndlessGladeAndStartsItsFirstRoundThere) {
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.formula);
    {
      World w(e.formula);
      w.profile->currentGladeId = kEndlessGlade - 1;
      const auto m = w.Start();
      ASSERT_NE(m, nullptr);
      EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
      EXPECT_FALSE(w.Record().wasStarted);
    }
    World w(e.formula);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    EXPECT_EQ(m->UsesTimeEngine(), e.timeEngine);
    EXPECT_EQ(m->TournamentLeaderboardManager_()->IsDummy(), e.timeEngine);
    EXPECT_EQ(m->LeaderboardManager()->IsDummy(), !e.timeEngine);
    EXPECT_EQ(w.Record().model.currentEventId, EndlessLevelsManager::kFirstEventId);
    EXPECT_EQ(w.Record().roundNumber, 1);
    EXPECT_EQ(w.Record().starsAtStart, 400);
    EXPECT_EQ(w.Record().currentMaxGlade, kEndlessGlade);
    EXPECT_EQ(m->SecondsLeft(), 24 * 3600);
    EXPECT_FALSE(m->IsPlayerInPostgame());
    const auto rows = m->GetLOrderedPlayers();
    EXPECT_EQ(rows.size(), m->GetLeaderboardData().players.size() + 1) << "the field and the player";
    EXPECT_GT(rows.size(), 20u);
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.isUser; }), 1);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.place < b.place; }));
    EXPECT_EQ(w.Sent("tournamentStart"), 1);
  }
}

// Stars won level by level and what the chain of chests (5, 8, 12 stars) has paid after each. A
// chest is due when the new stars and the confirmed stars inside the current chest reach its
// target; the confirmed stars count by the remainder of the round's stars, so a chest paid leaves
// its excess towards the next.
struct ChestStep {
  int32_t stars;
  bool giftDue;
  int32_t chestsPaid;
  int32_t target;
};

TEST(EndlessLevels, StarsFillTheChainOfChestsOneAfterAnotherUnderBothEngines) {
  const std::vector<ChestStep> steps{{3, false, 0, 5}, {2, true, 1, 8}, {4, true, 2, 12}, {6, true, 3, 12}, {4, false, 3, 12}};
  for (const Engine& e : kEngines) {
    SCOPED_TRACE(e.formula);
    World w(e.formula);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    w.Record().unlocked = true;
    int32_t total = 0;
    for (const ChestStep& s : steps) {
      SCOPED_TRACE(total);
      w.Win(*m, s.stars);
      total += s.stars;
      EXPECT_EQ(m->CurrentPendingStarsAmount(), s.stars);
      EXPECT_EQ(m->IsProgressGiftAvailable(), s.giftDue);
      EXPECT_EQ(m->NeedToShowDialog(), s.giftDue || m->PlaceChangedSignificantly());
      EndlessLevelsDialogMediator::PlayOut(*m);
      EXPECT_EQ(w.Record().progressionIndex, s.chestsPaid);
      EXPECT_EQ(m->ProgressMax(), s.target);
      EXPECT_EQ(m->CurrentPendingStarsAmount(), 0);
      EXPECT_EQ(m->CurrentStarsAmount(), total);
      EXPECT_EQ(w.Record().currentCollectedPoints, total);
      EXPECT_EQ(m->IsAllRewardsGot(), s.chestsPaid == 3);
    }
    EXPECT_EQ(w.Sent("stageComplete"), 3);
    EXPECT_TRUE(m->ProgressReward().empty());
    // The chain is done: a chest is never due again, however many stars come.
    w.Win(*m, 30);
    EXPECT_FALSE(m->IsProgressGiftAvailable());
  }
}

// The round's end by the stars it won: its place is paid when it reached the minimum, and the next
// round starts at once from the player's total then.
struct RoundEnd {
  int32_t stars;
  bool entersTheBoard;
};

TEST(EndlessLevels, ARoundsEndPaysItsPlaceAndStartsTheNextRoundUnderBothEngines) {
  const std::vector<RoundEnd> ends{{0, false}, {1, true}, {25, true}};
  int paidRounds = 0;
  for (const Engine& e : kEngines)
    for (const RoundEnd& end : ends) {
      SCOPED_TRACE(std::to_string(e.formula) + " stars " + std::to_string(end.stars));
      World w(e.formula);
      const auto m = w.Start();
      w.Record().unlocked = true;
      if (end.stars > 0) w.Win(*m, end.stars);
      EndlessLevelsDialogMediator::PlayOut(*m);
      w.clock.Set(TimeManager::Now() + 25 * kHour);
      EXPECT_LT(m->SecondsLeft(), 1);
      // The round is over but its place is not paid yet: the contest waits for its dialog.
      EXPECT_TRUE(m->IsCurrentMetaGameEventActive());
      EXPECT_TRUE(m->NeedToShowDialog());
      const int32_t place = m->CurrentPlayerPlace();
      EXPECT_EQ(place > 0, end.entersTheBoard);
      // Places 1 to 10 are configured to pay.
      const bool paid = end.entersTheBoard && place <= 10;
      EndlessLevelsDialogMediator::PlayOut(*m);
      EXPECT_EQ(w.Sent("tournamentGetReward"), paid ? 1 : 0);
      paidRounds += paid ? 1 : 0;
      EXPECT_EQ(w.Sent("tournamentResults"), 1);
      EXPECT_EQ(w.Record().roundNumber, 2);
      EXPECT_EQ(w.Record().model.currentEventId, EndlessLevelsManager::kRestartEventId);
      EXPECT_EQ(w.Record().starsAtStart, 400 + end.stars);
      EXPECT_EQ(m->CurrentStarsAmount(), 0);
      EXPECT_EQ(w.Record().progressionIndex, 0);
      EXPECT_FALSE(w.Record().tournamentRewardApplied);
      EXPECT_EQ(w.Record().eventCount, 2);
      EXPECT_EQ(m->SecondsLeft(), 24 * 3600);
      EXPECT_TRUE(m->IsCurrentMetaGameEventActive());
    }
  EXPECT_GT(paidRounds, 0);
}

// The contest's stop (its lifetime entry over, found by the event's check) moves the league one step down, as every leaderboard
// contest's stop does, under both engines; a league already at the bottom stays.
TEST(EndlessLevels, TheContestsStopMovesTheLeagueOneStepDown) {
  for (const Engine& e : kEngines)
    for (const auto& [from, to] : std::vector<std::pair<LeagueType, LeagueType>>{{LeagueType::Gold, LeagueType::Silver},
                                                                                 {LeagueType::Wood, LeagueType::Wood}}) {
      SCOPED_TRACE(e.formula);
      World w(e.formula);
      const auto m = w.Start();
      ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
      w.profile->LeagueData->currentLeague = from;
      w.clock.Set(kInstallDay + 3651 * kDay);
      m->CheckEvent();
      EXPECT_FALSE(w.Record().model.isActive);
      EXPECT_EQ(w.profile->LeagueData->currentLeague, to);
      EXPECT_EQ(w.Sent("leagueChanged"), from == to ? 0 : 1);
      m->CheckEvent();
      EXPECT_EQ(w.profile->LeagueData->currentLeague, to) << "one step for one stop";
    }
}

TEST(EndlessLevels, NewGladesCloseTheContestAtItsRoundsEnd) {
  World w(0);
  const auto m = w.Start();
  w.Record().unlocked = true;
  w.Win(*m, 4);
  w.glades = kEndlessGlade + 3;
  EXPECT_TRUE(m->NewGladesAvailable());
  EXPECT_TRUE(m->NeedToShowDialog());
  EndlessLevelsDialogMediator::PlayOut(*m);
  EXPECT_FALSE(w.Record().unlocked);
  EXPECT_FALSE(w.Record().model.isActive);
  EXPECT_EQ(w.Record().currentMaxGlade, kEndlessGlade + 3);
  EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
}

TEST(EndlessLevels, BoxesByPlace) {
  const std::vector<std::pair<int32_t, int32_t>> boxes{{0, 1}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 0}, {30, 0}};
  for (const auto& [place, box] : boxes) EXPECT_EQ(EndlessLevelsManager::BoxByPlace(place), box) << place;
}

// A balance that cannot be played is refused when it loads, and the contest then stays closed.
TEST(EndlessLevels, ABalanceWithoutChestsOrWithAnEmptyChestOrRoundIsRefusedAndKeepsTheContestClosed) {
  const std::vector<std::string> bad{
      R"({"ProgressRewards": [], "durationInHours": 24})",
      R"({"ProgressRewards": [{"Id": 1, "Coast": 5}, {"Id": 2, "Coast": 0}], "durationInHours": 24})",
      R"({"ProgressRewards": [{"Id": 1, "Coast": 5}], "durationInHours": 0})"};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    auto config = std::make_shared<EndlessLevelsBalanceConfig>();
    JsonReadReport report;
    config->ReadJson(nlohmann::ordered_json::parse(text), report);
    EXPECT_GT(config->Validate(), 0);
    EXPECT_FALSE(config->IsUsable());
    World w(0);
    w.balance = config;
    const auto m = w.Start();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->IsCurrentMetaGameEventActive());
    EXPECT_EQ(m->ProgressMax() == 0 || !m->IsProgressGiftAvailable(), true);
  }
  auto good = Balance();
  EXPECT_EQ(good->Validate(), 0);
  EXPECT_TRUE(good->IsUsable());
}

// The badge's bar: the round's stars inside the current chest, the won ones filled in after a round
// (held at a full bar), and a full bar once every chest is got.
TEST(EndlessLevels, TheBadgesBarShowsTheStarsInsideTheCurrentChest) {
  struct Case {
    int32_t badgeStars, pending, chestsGot;
    float shown, filled;
  };
  // The chain's first chest needs 5 stars, the second 8.
  const std::vector<Case> cases{{3, 1, 0, 0.6f, 0.8f}, {7, 4, 1, 7.0f / 8, 1.0f}, {12, 0, 3, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badgeStars);
    World w(0);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    w.Record().unlocked = true;
    w.Record().badgeStars = c.badgeStars;
    w.Record().pendingBadgeStars = c.pending;
    w.Record().progressionIndex = c.chestsGot;
    auto map = Platform::SceneObject::Create("Map");
    EndlessLevelsBadge* badge = EndlessLevelsBadge::Build(*map, m);
    EXPECT_TRUE(badge->IsActive());
    EXPECT_FLOAT_EQ(badge->ShownProgress(), c.shown);
    badge->PlayGetStarsAnimation();
    for (int i = 0; i < 60; ++i) w.engine.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(badge->ShownProgress(), c.filled);
  }
}

// The unlock step on the map: a badge on show plays it and puts the player in the post-game; a
// hidden one leaves it for the next visit.
TEST(EndlessLevels, TheUnlockStepUnlocksOnlyABadgeOnShow) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    World w(0);
    const auto m = w.Start();
    ASSERT_TRUE(m->IsCurrentMetaGameEventActive());
    auto map = Platform::SceneObject::Create("Map");
    EndlessLevelsBadge* badge = EndlessLevelsBadge::Build(*map, m);
    EXPECT_FALSE(badge->IsActive()) << "locked before the unlock";
    map->SetActive(shown);
    auto step = std::make_shared<EndlessLevelsIUnlockAnimation>(Platform::SceneObject::HandleOf(badge));
    bool completed = false;
    step->OnCompletedCallback.Add([&](BaseAnimation*) { completed = true; });
    step->Start();
    for (int i = 0; i < 60 && !completed; ++i) w.engine.Step(1.0f / 60);
    EXPECT_TRUE(completed);
    EXPECT_EQ(w.Record().unlocked, shown);
    EXPECT_EQ(m->IsPlayerInPostgame(), shown);
    EXPECT_EQ(badge->IsActive(), shown);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
