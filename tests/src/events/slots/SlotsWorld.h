/*
 * Building a World wires the services, and Start() then brings up the live-ops module and hands
 * back the slot manager under test. What the manager does comes back through three recorders:
 * profile updates raise the write count, analytics events are kept in a list, and game events are
 * caught as they enter the action queue. These recorders only grow, so a test that wants the
 * effect of one call compares with a count taken before it. Tests may also edit the record
 * directly to set up a state. The callbacks hold the world's own address, so a World must stay
 * where it was built and outlive whatever it started.
 */
#pragma once
// The slot tournament's world for its tests: a profile, a calendar with one slot run, the
// tournament's services and configurations as the composition root provides them, an action queue
// that keeps what is added to it, and the live-ops module started over them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "../../liveops/TournamentWorldParts.h"
#include "core/ActionManager.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/slots/SlotMachine.h"
#include "events/slots/SlotsManager.h"
#include "liveops/EventRequirements.h"
#include "liveops/GameEventAction.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::SlotsTest {

using namespace LiveOpsTest;

// The three reward items have equal weights, so each is as likely as the others in a weighted
// draw. They cover the three shapes of a reward: points alone, points with 10 bucks, and points
// with 500 coins.
inline std::shared_ptr<SlotsConfig> Rules() {
  auto c = std::make_shared<SlotsConfig>();
  c->_placeRewards = ThirtyPlaceRewards();
  c->slotsRewardItems = {{.weight = 1, .points = 20, .rewards = {}},
                         {.weight = 1, .points = 30, .rewards = {RewardData{RewardTypes::SlotsBucks, 10, ""}}},
                         {.weight = 1, .points = 40, .rewards = {RewardData{RewardTypes::coins, 500, ""}}}};
  c->_slotsTutorialRewardItem = {.weight = 0, .points = 50, .rewards = {RewardData{RewardTypes::coins, 1000, ""}}};
  // The amounts on the cards add up to the item's total: 10 + 20 + 30 = 60. Keep them in step when
  // changing either.
  c->currencyOnFieldItems = {{.weight = 1, .totalCurrency = 60, .currencyByCards = {10, 20, 30}}};
  return c;
}

inline std::shared_ptr<SlotsLeaderboardConfig> Board() { return ThirtyCurvesBoard<SlotsLeaderboardConfig>(); }

inline std::shared_ptr<BotsConfig> Catalogue() { return CompetitorsCatalogue(); }

// Members are destroyed in reverse order, so the host goes before the engine declared above it.
struct World {
  static constexpr int64_t kStart = 10 * kDay;
  // The run lasts three days, from day 10 to day 13 after the install day.
  static constexpr int64_t kEnd = 13 * kDay;
  // The clock stands one hour into the run, so the calendar entry is already current when the
  // module starts. It is the first member, so it is set before the profile and the services are
  // built.
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  // The seed is fixed so that draws repeat from one test run to the next. The tournament and the
  // machine share this generator, so a draw by one shifts what the other gets.
  Platform::RandomGenerator random{21};
  std::vector<Corvanta::Analytics::HACustomEvent> sent;
  std::shared_ptr<SlotsConfig> rules = Rules();
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  ActionManager queue;
  std::vector<std::shared_ptr<GameEventAction>> gameEvents;
  int writes = 0;
  std::string skin;

  explicit World(std::string runSkin = "plain") : skin(std::move(runSkin)) {
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->InjectChildData();
    // Counting starts only here, after the child records are in place. Updates made while the
    // module starts are counted as well, which is why tests take a baseline after Start().
    profile->OnUpdated.Add([this](DataItem&) { ++writes; });
    auto entry = Entry("slots_1", LiveOpsEventType::Slots, kInstallDay + kStart, kInstallDay + kEnd);
    entry.Skin = skin;
    calendar->map = Calendar({entry});
    TournamentServices s;
    s.cohort = [](const std::string&) { return 0; };
    s.bots = [] { return std::shared_ptr<const BotsConfig>(Catalogue()); };
    // The player stands at rank 2 with 8 as the last rank.
    s.playerRank = [] { return 2; };
    s.lastRank = [] { return 8; };
    s.userName = [] { return std::string("Me"); };
    s.sessionIndex = [] { return 1; };
    s.msSinceLastSessionEnd = [] { return int64_t{0}; };
    s.random = &random;
    RewardServices rewards;
    rewards.actionQueue = [this] { return &queue; };
    s.rewards = rewards;
    services->Provide(std::move(s));
    // The rules are read through the member at each call, so a test can change or replace them
    // after construction. The board is built anew on every call, so edits to a returned one do not
    // last.
    services->Provide(SlotsConfigs{[this] { return std::shared_ptr<const SlotsConfig>(rules); },
                                   [] { return std::shared_ptr<const SlotsLeaderboardConfig>(Board()); },
                                   {},
                                   {}});
    SlotsHooks hooks;
    hooks.actions = [this] { return &queue; };
    hooks.drawSkin = [] { return 1; };
    services->Provide(std::move(hooks));
    // The queue plays each step as it is added, so that what the steps announce is heard at once.
    queue.Start(true);
    // Every game event is kept, whatever its type, and SlotGameEvents() filters them later. The
    // static cast relies on the listener being registered for this one action type.
    queue.AddListenerOfAdding<GameEventAction>(
        [this](const BaseAction::ActionPtr& a) { gameEvents.push_back(std::static_pointer_cast<GameEventAction>(a)); });
  }
  // The application (again): a new module whose managers find the records as they were left.
  std::shared_ptr<SlotsManager> Start() {
    // A second call replaces the host and the module but keeps the profile, the recorders and the
    // queue. The host owns the live-ops component, so the raw pointer to it is good only until the
    // next call.
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    // The context and the configurations are set before Init(), and the first Tick() comes before
    // the manager is looked up.
    liveOps->SetContext({.profile = [this] { return profile; },
                         .send = [this](const Corvanta::Analytics::HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    // The result is null when there is no slots manager or it has another type, so tests assert on
    // it before use.
    return std::dynamic_pointer_cast<SlotsManager>(liveOps->ManagerOfType("Slots"));
  }
  SlotsUserData& Record() const { return *profile->SlotsUserData; }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
  // Searches from the newest event back and returns null if the name was never sent. The pointer
  // leads into the list, so another event sent may invalidate it: read it at once.
  const Corvanta::Analytics::HACustomEvent* Last(const std::string& name) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->name() == name) return &*it;
    return nullptr;
  }
  int SlotGameEvents() const {
    return static_cast<int>(std::count_if(gameEvents.begin(), gameEvents.end(), [](const auto& e) {
      return e->EventType() == GameEventType::CollectEventCurrencySlots;
    }));
  }
  // The session is only borrowed and must outlive the returned services, as must this world, whose
  // queue and generator they point to.
  SlotMachineServices Machine(SlotMachineSession* session, int32_t levelPrice = 0) {
    SlotMachineServices m;
    m.levelPrice = [levelPrice] { return levelPrice; };
    m.random = &random;
    m.session = session;
    RewardServices rewards;
    rewards.actionQueue = [this] { return &queue; };
    m.rewards = rewards;
    return m;
  }
};

}  // namespace Tillbrook::Game::SlotsTest
