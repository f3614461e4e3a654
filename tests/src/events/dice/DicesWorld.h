#pragma once
// The dice tournament's world for its tests: a profile, a calendar with one dice run, the
// tournament's services and configurations as the composition root provides them (a competitors'
// catalogue, a leaderboard of 30 curves, place rewards for 30 places), and the live-ops module
// started over them. The cohorts that choose the engine and the board's part in levels are the
// test's choice.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "../../liveops/TournamentWorldParts.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/dice/DicesGameManager.h"
#include "events/dice/DicesManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::DicesTest {

using namespace LiveOpsTest;

inline std::shared_ptr<DicesTournamentConfig> TournamentRules() {
  auto c = std::make_shared<DicesTournamentConfig>();
  c->pointsPerWin = 15;
  c->defaultBotStep = 5;
  c->_placeRewards = ThirtyPlaceRewards();
  return c;
}

inline std::shared_ptr<DicesLeaderboardConfig> Board() { return ThirtyCurvesBoard<DicesLeaderboardConfig>(); }

inline std::shared_ptr<BotsConfig> Catalogue() { return CompetitorsCatalogue(); }

struct World {
  static constexpr int64_t kStart = 10 * kDay;
  static constexpr int64_t kEnd = 13 * kDay;
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  Platform::RandomGenerator random{21};
  std::vector<Corvanta::Analytics::HACustomEvent> sent;
  int32_t formula = 0, formula2 = 0;
  int32_t session = 1;
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  // The events' services, as the composition root provides them.
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  // The profile's writes.
  int writes = 0;

  // The cohorts "leaderboards_formula" and "leaderboards_formula_2"; with boardPart the board plays
  // its part in levels (its game manager is made for each round).
  explicit World(int32_t f = 0, int32_t f2 = 0, bool boardPart = false) : formula(f), formula2(f2) {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->InjectChildData();
    profile->OnUpdated.Add([this](DataItem&) { ++writes; });
    calendar->map = Calendar({Entry("dices_1", LiveOpsEventType::Dices, kInstallDay + kStart, kInstallDay + kEnd)});
    TournamentServices s;
    s.cohort = [this](const std::string& name) { return name == TournamentEventManager::kFormulaCohort ? formula : formula2; };
    s.bots = [] { return std::shared_ptr<const BotsConfig>(Catalogue()); };
    s.playerRank = [] { return 2; };
    s.lastRank = [] { return 8; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [this] { return session; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.random = &random;
    services->Provide(std::move(s));
    services->Provide(DicesTournamentConfigs{[] { return std::shared_ptr<const DicesTournamentConfig>(TournamentRules()); },
                                             [] { return std::shared_ptr<const DicesLeaderboardConfig>(Board()); },
                                             {},
                                             {}});
    if (!boardPart) return;
    DicesBoardHooks hooks;
    hooks.gameManager = [this]() -> std::shared_ptr<LiveOpsGameManager> {
      return std::make_shared<DicesGameManager>([this] { return profile->DicesUserData.get(); }, std::make_shared<DicesConfig>());
    };
    services->Provide(std::move(hooks));
  }
  // The application (again): a new module whose managers find the records as they were left.
  std::shared_ptr<DicesManager> Start() {
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const Corvanta::Analytics::HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    return std::dynamic_pointer_cast<DicesManager>(liveOps->ManagerOfType("Dices"));
  }
  DicesUserData& Record() const { return *profile->DicesUserData; }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
  static void Win(DicesManager& event) {
    GameSessionModel session(GameType::Regular, nullptr, nullptr);
    session.ResultType = GameResultTypes::VICTORY;
    event.OnEndGame(session);
  }
};

}  // namespace Tillbrook::Game::DicesTest
