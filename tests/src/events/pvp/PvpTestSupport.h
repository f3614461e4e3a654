/*
 * Fixture code that wires a live-ops manager to in-memory data, so a test can drive duels and read
 * back the profile, the sent events and the counters. Rules() and Catalogue() build the settings,
 * World owns the state, and Provide() exposes that state through callbacks read at call time.
 * Start() has to run before a map can be opened, and it returns the duel manager that Duel() and
 * Play() take. A duel leaves its session in lastRound, and opening the map then gives the manager
 * its turn to act on it. Profile, ledger, random generator and sent events belong to World, so
 * they outlast the application object that Restart() replaces.
 */
#pragma once
// The duels over the live-ops module as the composition root builds them: a small configuration
// whose draws are fixed (one step per difficulty, fixed reward shares), a calendar of two runs, the
// coin ledger over the profile, and the last round a test plays. Start() is the application's start
// over the profile as it is; Restart() is a new process over the profile's stored text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::PvpTesting {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;

inline FloatPair Pair(float x, float y) { return FloatPair{x, y}; }

// The id also becomes MaxUseAddCardsTimes, so an opponent can be traced to its template by that
// limit: 1, 2 and 3 for the regular ones, 100 for the tutor.
inline FakeOpponentData Template(int32_t id, OpponentDifficulty difficulty, float miss) {
  FakeOpponentData t;
  t.Id = id;
  t.Difficulty = difficulty;
  t.BotData.name = "Template " + std::to_string(id);
  t.DropCardDelay = Pair(9, 9);
  t.TakeCardDelay = Pair(9, 9);
  t.MissingTurnChance = miss;
  t.MaxUseAddCardsTimes = id;
  t.MaxUseWCTimes = 1;
  t.Score = 77;  // a template's own counters never reach a duel
  t.UsedWCTimes = 3;
  return t;
}

// A usable configuration whose formulas draw nothing that a test cannot tell in advance.
inline std::shared_ptr<PvpCompetitionConfig> Rules() {
  // Each call builds a new object, so a test may change its World's config without touching
  // another World.
  auto c = std::make_shared<PvpCompetitionConfig>();
  c->TutorialRegularOpponentData = Template(100, OpponentDifficulty::Easy, 0.5f);
  c->TutorialRegularOpponentData->BotData.name = "Tutor";
  c->TemplateOpponentData = {Template(1, OpponentDifficulty::Easy, 0.3f), Template(2, OpponentDifficulty::Medium, 0.2f),
                             Template(3, OpponentDifficulty::Hard, 0.1f)};
  // A list of one step leaves a draw a single outcome, whatever the seed. A second value here
  // would make the pace depend on the generator.
  c->OpponentPaceSteps = {
      {OpponentDifficulty::Easy, {0.5f}}, {OpponentDifficulty::Medium, {0.0f}}, {OpponentDifficulty::Hard, {-0.5f}}};
  c->OpponentDifficultyTypes = {OpponentDifficulty::Easy, OpponentDifficulty::Medium, OpponentDifficulty::Hard};
  c->PointsStreakTarget = 3;
  c->StartingPace = 1.5f;
  c->DropCardPaceCoef = 2.0f;
  c->TakeCardPaceCoef = 4.0f;
  c->TutorVictoryPaceStep = -0.25f;
  c->DefaultPaceStep = 0.05f;
  using K = PvpCompetitionConfig::PaceChangerType;
  // These steps are exact binary fractions, so adding them to StartingPace loses nothing in float:
  // 1.5 - 0.75 is exactly 0.75. DefaultPaceStep, 0.05, has no exact float value. A victory over an
  // Easy opponent and a defeat by a Hard one have no entry here.
  c->PaceChangerMap = {{K::DefeatWithEasyOpponent, 0.5f},
                       {K::VictoryWithHardOpponent, -0.75f},
                       {K::VictoryWithMediumOpponent, -0.25f},
                       {K::DefeatWithMediumOpponent, 0.125f}};
  PercentagesList coins;
  // Both ends of each range are equal, which fixes the share at 10, 20, 50, 80 or 100.
  coins.Percentage = {Pair(10, 10), Pair(20, 20), Pair(50, 50), Pair(80, 80), Pair(100, 100)};
  c->Rewards.Set(CurrencyTypes::Coin, coins);
  c->GameBalancerBags = {
      GameBalancersBox{{GameBalancers::VictoryWith1Or2Cards, 2}, {GameBalancers::DefeatWith50PercentOfCards, 1}}};
  c->FtueGameBalancersBags = {GameBalancers::VictoryWith4OrMoreCards, GameBalancers::DefeatWith1Or2Cards,
                              GameBalancers::DefeatWith30PercentOfCards};
  c->DefeatTimerInSeconds = 600;
  c->ResetTimerPrice = 300;
  c->ResetTimerFreeTillLevel = 1;
  c->EndGameTimer = 10;
  c->EndGameTimerForOpponent = Pair(2.5f, 2.5f);
  // Integer division gives 1000, 500, 333 and 33 coins. Places 4 to 29 have no pack of their own.
  for (int32_t place : {1, 2, 3, 30})
    c->RewardConfig._placeRewards.push_back(RewardPack{place, 0, {RewardData{RewardTypes::coins, 1000 / place, ""}}});
  c->PointsStreakRewards = {RewardData{RewardTypes::coins, 150, ""}, RewardData{RewardTypes::freeUndo, 1, ""}};
  // Weights pair with PointsStreakRewards by position, and TotalWeight below is their sum written
  // by hand, 1 + 1 = 2. A new reward needs a weight here and a new total.
  c->PointsStreakRewardWeights = {1, 1};
  c->TotalWeight = 2;
  c->RewardedCardsBag = {1, 2};
  c->TotalRewardedCards = 4;
  c->FirstPointsStreakRewardedCardCount = 2;
  return c;
}

inline std::shared_ptr<BotsConfig> Catalogue() {
  auto c = std::make_shared<BotsConfig>();
  for (int i = 0; i < 40; ++i) c->botsRegistered.push_back({"Registered " + std::to_string(i), "", "", 0, 0});
  for (int i = 0; i < 12; ++i) c->botsUnknown.push_back({"Unknown " + std::to_string(i), "", "", 0, 0});
  for (int i = 0; i < 4; ++i) c->pvpBots.push_back({"Duellist " + std::to_string(i), "", "", 0, 0});
  return c;
}

// The callbacks capture this, so a World must stay where it was built: a copy or a moved one would
// hold callbacks into the old object. Members are destroyed in reverse order, so the host goes
// before the services, ledger and profile it was given.
struct World {
  static constexpr int64_t kStart = 2 * kDay;
  static constexpr int64_t kEnd = 6 * kDay;
  static constexpr int32_t kLevelPrice = 80;
  // One hour into the first run, which lasts from day 2 to day 6 after the install day.
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<PvpCompetitionConfig> config = Rules();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  Platform::RandomGenerator random{7};
  std::vector<HACustomEvent> sent;
  // Owns the component that ledger points to. It is separate from host, so the ledger stays valid
  // when Restart() drops the host.
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  AccountantManager* ledger = nullptr;
  std::shared_ptr<GameSessionModel> lastRound;
  // Provide() reads withDialog and noLedger once, so set them before Start() or Restart(); a later
  // change waits for the next start.
  bool withDialog = false;
  bool noLedger = false;
  int marketShown = 0;
  int chestsDrawn = 0;  // each streak chest is drawn from a generator of its own
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<Platform::SceneObject> host;
  // Null until Start() and replaced by each start. OpenMap() dereferences it without a check.
  LiveOpsManager* liveOps = nullptr;

  World() {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->coins = 5000;
    profile->InjectChildData();
    // The second run covers days 7 to 11, which leaves day 6 to day 7 with no run scheduled.
    calendar->map = Calendar(
        {Entry("pvpcompetition_1", LiveOpsEventType::PvpCompetition, kInstallDay + kStart, kInstallDay + kEnd),
         Entry("pvpcompetition_2", LiveOpsEventType::PvpCompetition, kInstallDay + kEnd + kDay, kInstallDay + kEnd + 5 * kDay)});
    ledger = bank->AddComponent<AccountantManager>();
    // The source reads the member at each call, so after Restart() the ledger works on the decoded
    // profile without being set up again.
    ledger->SetProfileSource([this] { return profile; });
  }
  void Provide() {
    PvpCompetitionServices s;
    s.profile = [this] { return profile; };
    s.config = [this] { return std::shared_ptr<const PvpCompetitionConfig>(config); };
    s.bots = [] { return std::shared_ptr<const BotsConfig>(Catalogue()); };
    s.playerRank = [] { return 4; };
    s.lastRank = [] { return 8; };
    s.maxRank = [] { return 6; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [] { return 1; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.levelPrice = [] { return kLevelPrice; };
    s.lastRound = [this] { return lastRound; };
    s.rewards = RewardServices{}.WithLedger(noLedger ? nullptr : ledger);
    // The generator is shared by pointer and not reseeded, so a restart continues its sequence.
    s.random = &random;
    // The seeds run 99, 100, 101 and so on, and the count carries on over a restart.
    s.chestSeed = [this] { return 99u + static_cast<uint32_t>(chestsDrawn++); };
    if (withDialog) s.mainDialog = [](bool) { return std::shared_ptr<IBaseDialogMediator>(); };
    s.showMarket = [this](const std::string&) { ++marketShown; };
    services->Provide(std::move(s));
  }
  // The application's start over the profile as it is.
  std::shared_ptr<PvpCompetitionManager> Start() {
    // Services are in the bag before the manager receives it, and context and configs are set
    // before Init().
    Provide();
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    // The cast gives null when no manager of this type is found, so a test should check the result
    // before using it.
    return std::dynamic_pointer_cast<PvpCompetitionManager>(liveOps->ManagerOfType("PvpCompetition"));
  }
  // A new process over the profile's stored text: nothing of this run of the application is kept.
  std::shared_ptr<PvpCompetitionManager> Restart() {
    // The text is taken while the old profile is still the current one; the decoded object
    // replaces it below.
    const Json stored = StoredJson::Encode(*profile);
    auto again = std::make_shared<UserProfileData>();
    JsonReadReport report;
    StoredJson::Decode(stored, *again, report);
    again->InjectChildData();
    profile = again;
    lastRound.reset();
    host.reset();
    return Start();
  }
  // The reference points into the current profile. Fetch it again after Restart(), which swaps the
  // profile object.
  PvpCompetitionData& Record() const { return *profile->PvpCompetition; }
  void Learn(Knowledge k) const { profile->learningProgressData->KnowledgeWasGot(k); }
  // The tutorial duel is behind the player.
  void PastTutorial() const { Learn(Knowledge::PVP_2_COMPETITION_START_TUTORIAL_LEVEL); }
  // Counts over the whole life of the World, since a restart does not clear sent.
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
  // A duel as the round gives it: started (the record's part of the start), played against an
  // opponent of `difficulty` to `result`.
  std::shared_ptr<GameSessionModel> Duel(PvpCompetitionManager& m, GameResultTypes result,
                                         OpponentDifficulty difficulty = OpponentDifficulty::Easy) {
    auto session = std::make_shared<GameSessionModel>(GameType::PvP, nullptr, nullptr);
    session->localLevelId = 7;
    // The difficulty is set after the start call so that the test's choice is the last one
    // written, and the result comes later still, as the start must see an unfinished round.
    m.OnDuelStarted(*session);
    m.SetLastOpponentDifficulty(difficulty);
    session->ResultType = result;
    lastRound = session;
    return session;
  }
  // The map opens again.
  void OpenMap() const { liveOps->OnMapOpened(); }
  // lastRound still holds the session afterwards, so a further OpenMap() presents the same
  // finished round again.
  void Play(PvpCompetitionManager& m, GameResultTypes result, OpponentDifficulty difficulty = OpponentDifficulty::Easy) {
    Duel(m, result, difficulty);
    OpenMap();
  }
};

}  // namespace Tillbrook::Game::PvpTesting
