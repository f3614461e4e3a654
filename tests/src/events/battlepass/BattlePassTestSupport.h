#pragma once
// The battle pass over the live-ops module as the composition root builds it: a track of two tiers
// whose stage s is reached at 10 (s + 1) points, each stage paying coins (free) and an undo
// (premium); mission kinds whose targets are small; slots each offering the kinds a test gives; a
// calendar of two runs; the coin ledger over the profile; and the main action queue the trackers
// listen to, with an undo source. Start() is the application's start over the profile as it is;
// Restart() is a new process over the profile's stored text.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../liveops/LiveOpsTestSupport.h"
#include "core/ActionManager.h"
#include "core/ServiceBag.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "game/table/IUndoManager.h"
#include "liveops/EventRequirements.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::BattlePassTesting {

using namespace LiveOpsTest;
using Corvanta::Analytics::HACustomEvent;
using G = GameEventType;
using D = TaskDifficulty;

inline RewardData Coins(int32_t n) { return RewardData{RewardTypes::coins, n, ""}; }
inline RewardData Undo(int32_t n) { return RewardData{RewardTypes::freeUndo, n, ""}; }

// `tiers` maps of 20 stages; stage s at 10 (s + 1) points, free: 10 (s + 1) coins, premium: 1 undo.
inline std::shared_ptr<StagesConfig> Track(int tiers = 2) {
  auto c = std::make_shared<StagesConfig>();
  for (int t = 0; t < tiers; ++t) {
    BattlePassStagesConfigMap map;
    if (t == 0) map.Set(-1, BattlePassStageConfig{-1, 0, 0, {}, {}});
    for (int i = 0; i < 20; ++i) {
      const int s = t * 20 + i;
      map.Set(s, BattlePassStageConfig{s, 10 * (s + 1), t, {Coins(10 * (s + 1))}, {Undo(1)}});
    }
    c->Stage.push_back(map);
    c->PremiumRewardsForTier.push_back(PremiumRewardForTierConfig{{Coins(1000 * (t + 1))}});
  }
  c->ShirtSkinMap.Set("", "golden_wheat");
  return c;
}

inline AdventureBox::MissionConfig Kind(G type, std::vector<std::pair<D, int32_t>> targets,
                                        std::vector<std::string> filters = {}) {
  AdventureBox::MissionConfig k;
  k.id = std::string(GameEventTypeName(type));
  k.gameEventType = type;
  k.filters = std::move(filters);
  for (const auto& [d, t] : targets) k.difficultyConfigs.Set(d, t);
  return k;
}

// Every kind the round can post, small targets.
inline std::shared_ptr<AdventureBox::MissionsConfig> Kinds() {
  auto c = std::make_shared<AdventureBox::MissionsConfig>();
  for (auto k :
       {Kind(G::CollectCard, {{D::Easy, 3}, {D::Medium, 5}, {D::Hard, 8}}),
        Kind(G::CollectCardOfRank, {{D::Easy, 2}, {D::Medium, 3}, {D::Hard, 4}}, {"ACE"}),
        Kind(G::CollectCardOfColor, {{D::Easy, 2}, {D::Medium, 3}, {D::Hard, 4}}, {"RED"}),
        Kind(G::CollectCardOfSuit, {{D::Easy, 2}, {D::Medium, 3}, {D::Hard, 4}}, {"HEARTS"}),
        Kind(G::StartLevel, {{D::Easy, 1}, {D::Medium, 2}, {D::Hard, 3}}),
        Kind(G::WinLevel, {{D::Easy, 1}, {D::Medium, 2}, {D::Hard, 3}}), Kind(G::WinLevelBetX2, {{D::Medium, 1}, {D::Hard, 2}}),
        Kind(G::WinStreak, {{D::Medium, 3}, {D::Hard, 4}}), Kind(G::CollectStar, {{D::Easy, 3}, {D::Medium, 6}, {D::Hard, 9}})})
    c->configs.Set(k.gameEventType, k);
  return c;
}

inline AdventureBox::IntRangeStepped Points(int32_t n) { return AdventureBox::IntRangeStepped{n, n, 0, true}; }

// Slot i offers `allowed[i]` at `steps[i]` and pays 10 (i + 1) points.
inline std::shared_ptr<AdventureBox::DifficultyConfig> Slots(std::vector<std::vector<G>> allowed,
                                                             std::vector<std::vector<D>> steps = {}) {
  auto c = std::make_shared<AdventureBox::DifficultyConfig>();
  for (int32_t slot = 0; slot < 3; ++slot) {
    AdventureBox::SlotConfig s;
    s.slotId = slot;
    s.allowedGameEvents = allowed[static_cast<size_t>(slot)];
    s.allowedDifficulty = steps.empty() ? std::vector<D>{D::Easy, D::Medium, D::Hard} : steps[static_cast<size_t>(slot)];
    c->_slotsConfigsMap.Set(slot, s);
    c->_rewardConfigs.Set(slot, Points(10 * (slot + 1)));
  }
  return c;
}

class TestUndo : public DummyUndoManager {
 public:
  void Undo(const BaseAction::ActionPtr& action) { OnUndoAction.Invoke(action); }
};

// The calendar's first run, [2 d, 7 d) after the install, reaches the install day and so is moved to
// start there; the clock starts an hour after the calendar's start.
struct World {
  static constexpr int64_t kStart = 2 * kDay;
  static constexpr int64_t kEnd = 7 * kDay;
  ClockGuard clock{kInstallDay + kStart + kHour};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<StagesConfig> stages = Track();
  std::shared_ptr<AdventureBox::MissionsConfig> missions = Kinds();
  std::shared_ptr<AdventureBox::DifficultyConfig> slots =
      Slots({{G::CollectCard, G::StartLevel}, {G::CollectCardOfSuit, G::CollectCardOfColor}, {G::WinLevel, G::CollectStar}});
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  Platform::RandomGenerator random{7};
  std::vector<HACustomEvent> sent;
  std::vector<std::pair<std::string, int32_t>> xp;
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  AccountantManager* ledger = nullptr;
  ActionManager queue;
  std::shared_ptr<TestUndo> undo = std::make_shared<TestUndo>();
  std::shared_ptr<ServiceBag> services = std::make_shared<ServiceBag>();
  std::shared_ptr<Platform::SceneObject> host;
  LiveOpsManager* liveOps = nullptr;
  // The battle pass's views as a test gives them (none by default).
  AdventureBoxViews views;

  World() {
    queue.Start(true);
    profile->installTime = kInstallDay;
    profile->installTimeRounded = 0;
    profile->coins = 1000;
    profile->InjectChildData();
    calendar->map = Calendar(
        {Entry("adventurebox_1", LiveOpsEventType::AdventureBox, kInstallDay + kStart, kInstallDay + kEnd),
         Entry("adventurebox_2", LiveOpsEventType::AdventureBox, kInstallDay + kEnd + kDay, kInstallDay + kEnd + 6 * kDay)});
    ledger = bank->AddComponent<AccountantManager>();
    ledger->SetProfileSource([this] { return profile; });
  }
  void Provide() {
    AdventureBoxServices s;
    s.profile = [this] { return profile; };
    s.stages = [this] { return std::shared_ptr<const StagesConfig>(stages); };
    s.missions = [this] { return missions; };
    s.difficulty = [this] { return std::shared_ptr<const AdventureBox::DifficultyConfig>(slots); };
    s.rewards = RewardServices{}.WithLedger(ledger);
    s.random = &random;
    s.addPendingXp = [this](const std::string& key, int32_t m) { xp.emplace_back(key, m); };
    s.actions = [this] { return &queue; };
    s.views = views;
    services->Provide(std::move(s));
  }
  // The application's start over the profile as it is.
  std::shared_ptr<AdventureBoxManager> Start() {
    Provide();
    host = Platform::SceneObject::Create("App");
    liveOps = host->AddComponent<LiveOpsManager>();
    liveOps->SetContext({.actions = [this] { return &queue; },
                         .profile = [this] { return profile; },
                         .send = [this](const HACustomEvent& e) { sent.push_back(e); },
                         .services = services});
    liveOps->SetConfigs(
        [this] { return LiveOpsConfigs{.calendar = calendar, .requirements = std::make_shared<EventsRequirementsConfig>()}; });
    liveOps->Init();
    liveOps->Tick();
    liveOps->GameEvents().InjectDependencies(undo);
    liveOps->GameEvents().Resubscribe();
    return Box();
  }
  std::shared_ptr<AdventureBoxManager> Box() const {
    return std::dynamic_pointer_cast<AdventureBoxManager>(liveOps->ManagerOfType("AdventureBox"));
  }
  // A new process over the profile's stored text: nothing of this run of the application is kept.
  std::shared_ptr<AdventureBoxManager> Restart() {
    const Json stored = StoredJson::Encode(*profile);
    auto again = std::make_shared<UserProfileData>();
    JsonReadReport report;
    StoredJson::Decode(stored, *again, report);
    again->InjectChildData();
    profile = again;
    host.reset();
    return Start();
  }
  // The stored form of the battle pass's record.
  Json Stored() const { return StoredJson::Encode(*profile)["AdventureBoxUserData"]; }
  AdventureBoxUserData& Record() const { return *profile->AdventureBoxUserData; }
  MissionsData& Missions() const { return Record().missionsData; }
  void Post(G type, std::string filter = {}, int32_t amount = 1) {
    queue.AddAction(std::make_shared<GameEventAction>(type, GameEventActionPayload{std::move(filter), amount}));
  }
  int Sent(const std::string& name) const {
    return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.name() == name; }));
  }
  const HACustomEvent* Last(const std::string& name) const {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->name() == name) return &*it;
    return nullptr;
  }
  // The slot whose mission counts `type` (-1 when none does).
  int32_t SlotOf(G type) const {
    for (const auto& m : Missions().missionDatas)
      if (!m.IsEmpty() && m.gameEventType == static_cast<int32_t>(type)) return m.slot;
    return -1;
  }
  // Completes the slot's running mission by posting its game events.
  void Complete(int32_t slot) {
    const MissionData m = Missions().missionDatas[static_cast<size_t>(slot)];
    for (int32_t i = m.currentProgress; i < m.targetProgress; ++i) Post(static_cast<G>(m.gameEventType), m.filter);
  }
  void MoveTo(int64_t ms) { clock.Set(ms); }
  // The second run's real start: the player's calendar moves the battle pass's runs so that the
  // one running at the install starts at the install.
  int64_t SecondRunStart() const {
    const auto entry = liveOps->Calendar().GetEventEntry("adventurebox_2");
    return entry ? entry->StartTimestamp + liveOps->Calendar().Shift() : 0;
  }
};

inline int64_t IntParam(const HACustomEvent& e, const std::string& key) {
  const auto* v = e.Find(key);
  const auto* i = v ? std::get_if<int64_t>(v) : nullptr;
  return i ? *i : -999;
}

}  // namespace Tillbrook::Game::BattlePassTesting
