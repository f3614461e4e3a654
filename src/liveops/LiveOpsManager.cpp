/*
 * Makes one manager for each registered event type, builds the player's calendar and then drives
 * the managers through their runs. Init does this in a fixed order and subscribes to the clock;
 * from then on the per-second Tick, skipped time and map openings lead to CheckEvent on the
 * managers. managers_ is the shared list behind nearly all queries, while made_ remembers which
 * registered names already have a manager. A round reports its end through OnRoundEnded, which
 * books the hauls into the events. Losing the application's focus schedules the push notifications
 * from the same calendar.
 */
#include "liveops/LiveOpsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>
#include <set>

#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "liveops/EventRequirements.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::TimeTools;

namespace {
constexpr const char* kArea = "LiveOpsManager";
// Idle events are checked again this often by the per-second step (their requirements may have
// come true since), beside the checks at their runs' starts.
constexpr int64_t kIdleRecheckSeconds = 60;
}  // namespace

LiveOpsManager::LiveOpsManager()
    : calendar_([] { return TimeManager::Now(); }), skinConfigs_(std::make_shared<SkinConfigsFactory>()) {
  Corvanta::Core::ResourceManagement::RegisterConfigClass<SkinConfig>();
}

LiveOpsManager::~LiveOpsManager() = default;

void LiveOpsManager::SetNotifications(std::function<Corvanta::Notifications::INotificationManager*()> notifications,
                                      std::function<int64_t()> horizonHours) {
  notifications_ = std::move(notifications);
  horizonHours_ = std::move(horizonHours);
}

// The order matters. Managers are made first because BuildCalendar passes on a lookup that asks
// them for their duration group; without them it would fall back to DefaultDurationType.
// LogSkippedTypes needs both the calendar and the managers. The first CheckEvents comes after the
// managers have started, since it passes over those that have not.
Platform::Routine LiveOpsManager::Init() {
  MakeRegisteredEvents();
  const LiveOpsConfigs configs = configs_ ? configs_() : LiveOpsConfigs{};
  BuildCalendar(configs);
  browser_ = std::make_unique<EventBrowser>(configs.browse);
  LogSkippedTypes();
  for (const auto& m : managers_) StartManager(m);
  subscriptions_.push_back(TimeManager::SecondPassedEvent().Subscribe([this] { Tick(); }));
  subscriptions_.push_back(TimeManager::TimeSkippedEvent().Subscribe([this] { CheckEvents(); }));
  if (Platform::Engine::HasCurrent()) {
    subscriptions_.push_back(Platform::Engine::Current().focusChanged.Subscribe([this](bool focused) {
      // Leaving the application is the moment to schedule, as the pushes are for the time away.
      // Before Init has finished there may be no calendar to schedule from.
      if (!focused && IsInitialized()) ScheduleNotifications();
    }));
  }
  CheckEvents();
  // This start is a visit of the player's: the checks above judged the absence before it.
  if (const auto profile = ProfileNow()) {
    const int64_t today = TimeTools::PlayDayIndex(calendar_.Now());
    // The stored day only moves forward: a second start on the same day writes nothing, and a
    // clock set back does not lower it.
    if (profile->LastPlayedDayInterval < today) {
      profile->LastPlayedDayInterval = today;
      profile->NotifyAboutUpdating();
    }
  }
  SetIsInitialized(true);
  return {};
}

// The callbacks capture this, so their subscriptions must not outlive the module's use.
void LiveOpsManager::OnDestroy() { subscriptions_.clear(); }

// Turns the loaded configs into the adaptive and cycled managers and the player's calendar. A
// config that is absent is replaced by an empty map, so the module still works, with no runs from
// that source.
void LiveOpsManager::BuildCalendar(const LiveOpsConfigs& configs) {
  const auto& main = configs.calendar;
  const auto& cycle = configs.cycleCalendar;
  const auto& starting = configs.starting;
  requirements_ = configs.requirements;
  // The warning is for a config source that delivered no calendar; with no source set at all, an
  // empty calendar is expected.
  if (configs_ && !main) Platform::Log::Warning(kArea, "no events calendar is loaded; no event runs");
  const CalendarMap none;
  const auto profile = context_.profile ? context_.profile() : nullptr;
  // Captures this and asks managers_ at the time of the call, so the answer depends on which
  // managers exist by then.
  const DurationGroupOf groupOf = [this](LiveOpsEventType type) { return GetDurationType(type); };
  adaptive_ =
      std::make_unique<AdaptiveLiveopsManager>(profile, starting ? starting->map : none, main ? main->map : none, groupOf);
  cycled_ = std::make_unique<CycledLiveopsManager>(profile, starting ? starting->map : none, cycle ? cycle->map : none, groupOf);
  // The player's calendar is the one copy of it kept.
  calendar_.SetCalendar(adaptive_->TakeAdaptedConfig(main ? main->map : none));
  // The install time gives the shift, so players who installed at different times of day can see
  // the same run start at different real times. Without a profile the shift is 0.
  calendar_.SetShift(profile ? profile->InstallTimeRounded() : 0);
}

void LiveOpsManager::LogSkippedTypes() {
  std::set<int32_t> skipped;
  // The set names a type once however many runs it has. MarketGift is left out because it is
  // handled without a manager, as in GetDurationType.
  for (const auto& [key, entry] : calendar_.Calendar())
    if (entry.Type != LiveOpsEventType::MarketGift && !GetManagerByType(entry.Type))
      skipped.insert(static_cast<int32_t>(entry.Type));
  if (skipped.empty()) return;
  std::string names;
  for (int32_t t : skipped) names += (names.empty() ? "" : ", ") + LiveOpsEventTypeName(static_cast<LiveOpsEventType>(t));
  Platform::Log::Info(kArea, "calendar runs without a built event are skipped: " + names);
}

void LiveOpsManager::StartManager(const std::shared_ptr<LiveopsEventManager>& manager) {
  // The started test also prevents a second subscription, which would raise OnStartedEvent twice
  // for one run.
  if (!manager || manager->started()) return;
  // Subscribed before Start, so that a run begun during Start is passed on too.
  subscriptions_.push_back(
      manager->OnStartedNewMetaGameEvent.Subscribe([this](const std::string& id) { OnStartedEvent.Invoke(id); }));
  manager->Start();
}

// Can be called again: names already in made_ are passed over, so only missing types are made. A
// type whose maker failed is not recorded there and is tried again on the next call.
void LiveOpsManager::MakeRegisteredEvents() {
  LiveOpsEventContext context = context_;
  // Managers get a copy of the context that points back to this module; context_ itself stays as
  // the application set it.
  context.liveOps = this;
  for (const std::string& type : LiveOpsEventTypes::Types()) {
    const bool made = std::any_of(made_.begin(), made_.end(), [&](const auto& m) { return m.first == type; });
    if (made) continue;
    const LiveOpsEventMaker* maker = LiveOpsEventTypes::Find(type);
    // A missing maker, an empty one and one that returns null all end in the same error below, and
    // the other types go on.
    std::shared_ptr<LiveopsEventManager> manager = maker && *maker ? (*maker)(context) : nullptr;
    if (!manager) {
      Platform::Log::Error(kArea, "the event type " + type + " made no manager; it does not run");
      continue;
    }
    manager->Attach(context);
    made_.emplace_back(type, manager);
    managers_.push_back(std::move(manager));
  }
}

// Made on first use. The queue is looked up through context_ at each call instead of being stored,
// so it may be provided or replaced later.
GameEventManager& LiveOpsManager::GameEvents() {
  if (!gameEvents_)
    gameEvents_ = std::make_unique<GameEventManager>(
        [this]() -> ActionManager* { return context_.actions ? context_.actions() : nullptr; });
  return *gameEvents_;
}

// Adds a manager from outside the registry. It is not entered in made_, so GetManagerByType can
// find it but ManagerOfType cannot. Before Init has finished it just waits in the list for Init to
// start it; afterwards it is started here.
void LiveOpsManager::Register(std::shared_ptr<LiveopsEventManager> manager) {
  if (!manager) return;
  LiveOpsEventContext context = context_;
  context.liveOps = this;
  manager->Attach(context);
  managers_.push_back(manager);
  if (IsInitialized()) StartManager(manager);
}

void LiveOpsManager::Clear() {
  managers_.clear();
  made_.clear();
  // Keyed by raw manager pointers, so it has to go with the managers: a new manager at a reused
  // address would inherit an old entry.
  lastCheckedRun_.clear();
}

std::vector<std::shared_ptr<LiveopsEventManager>> LiveOpsManager::GetActiveManagers() const {
  std::vector<std::shared_ptr<LiveopsEventManager>> out;
  for (const auto& m : managers_)
    if (m && m->IsCurrentMetaGameEventActive()) out.push_back(m);
  return out;
}

std::shared_ptr<LiveopsEventManager> LiveOpsManager::ManagerOfType(std::string_view type) const {
  for (const auto& [name, manager] : made_)
    if (name == type) return manager;
  return nullptr;
}

// None is refused up front, so a manager reporting None cannot be found this way. If two managers
// share a type, the one added first wins.
std::shared_ptr<LiveopsEventManager> LiveOpsManager::GetManagerByType(LiveOpsEventType type) const {
  if (type == LiveOpsEventType::None) return nullptr;
  for (const auto& m : managers_)
    if (m && m->EventType() == type) return m;
  return nullptr;
}

EventDurationType LiveOpsManager::GetDurationType(LiveOpsEventType type) const {
  if (type == LiveOpsEventType::MarketGift) return EventDurationType::MarketGift;
  const auto manager = GetManagerByType(type);
  return manager ? manager->DurationType() : DefaultDurationType(type);
}

std::vector<std::shared_ptr<LiveOpsGameManager>> LiveOpsManager::GetActiveGameManager() const {
  std::vector<std::shared_ptr<LiveOpsGameManager>> out;
  for (const auto& holder : GetManagersOfType<IHasGameManager>(true)) {
    auto part = holder->GameManager();
    if (part && part->IsAvailable()) out.push_back(std::move(part));
  }
  return out;
}

std::vector<LiveOpsManager::ActiveCollectables> LiveOpsManager::GetActiveCollectablesGameManager() const {
  std::vector<ActiveCollectables> out;
  for (const auto& holder : GetManagersOfType<IHasGameManager>(true)) {
    auto event = std::dynamic_pointer_cast<IHasGameCollectables>(holder);
    auto part = holder->GameManager();
    // Event and part are returned as a pair because the part knows the amount and the event takes
    // the booking; a holder lacking either is left out.
    if (event && part && part->IsAvailable()) out.push_back({std::move(event), std::move(part)});
  }
  return out;
}

void LiveOpsManager::OnRoundEnded(bool won) const {
  for (const auto& holder : GetManagersOfType<IHasGameManager>(true)) {
    const auto part = holder->GameManager();
    if (!part || !part->IsAvailable()) continue;
    if (!won) {
      part->OnGameLose();
      continue;
    }
    // Read before OnGameWin, so the amount booked below is the same one the part was told, even if
    // the part resets its count in that call. An empty haul still gets OnGameWin but no booking.
    const int32_t haul = part->CollectedItems();
    part->OnGameWin(haul);
    if (auto event = std::dynamic_pointer_cast<IHasGameCollectables>(holder); event && haul > 0)
      event->ApplyCollectedCurrency(haul);
  }
}

// Takes down the hauls now, because the returned function may run after the round's parts are
// gone. Events are held weakly, so a waiting ad does not keep them alive. The result is an empty
// function when there is nothing to share, so test it before calling.
std::function<void(float)> LiveOpsManager::HaulsAdShare() const {
  std::vector<std::pair<std::weak_ptr<IHasGameCollectables>, int32_t>> hauls;
  for (const auto& c : GetActiveCollectablesGameManager())
    if (c.event->IsAffectedByAd() && c.part->CollectedItems() > 0) hauls.emplace_back(c.event, c.part->CollectedItems());
  if (hauls.empty()) return nullptr;
  return [hauls](float adMultiplier) {
    for (const auto& [weak, haul] : hauls) {
      const auto event = weak.lock();
      // Rounded up, so a small haul still gains something: a multiplier of 0.5 on 7 items books 4,
      // and on 1 item books 1. A multiplier of 0 books nothing.
      const double share = std::ceil(static_cast<double>(adMultiplier) * haul);
      if (event && share >= 1) event->ApplyCollectedCurrency(static_cast<int32_t>(share));
    }
  };
}

// Grants the wanted numbers when the free cards suffice; otherwise splits the free cards evenly
// and gives the remainder to the first entry. For wanted 4, 3, 5 and 10 free cards, the total of
// 12 is too much, so the result is 4, 3, 3. A negative freeCards counts as 0.
std::vector<int32_t> LiveOpsManager::ShareOutItemCards(const std::vector<int32_t>& wanted, int32_t freeCards) {
  std::vector<int32_t> capacities;
  // Without this return, an empty list with a negative freeCards would reach a division by zero
  // below.
  if (wanted.empty()) return capacities;
  // Summed in 64 bits, so large requests cannot overflow the total.
  const int64_t total = std::accumulate(wanted.begin(), wanted.end(), int64_t{0});
  if (freeCards < total) {
    const int32_t n = static_cast<int32_t>(wanted.size());
    const int32_t free = freeCards < 0 ? 0 : freeCards;
    capacities.assign(wanted.size(), free / n);
    capacities[0] += free % n;
  } else {
    capacities = wanted;
  }
  return capacities;
}

const LiveOpsEventRequirements* LiveOpsManager::GetRequirementsByType(LiveOpsEventType type) const {
  return requirements_ ? requirements_->GetRequirementsByType(type) : nullptr;
}

std::string LiveOpsManager::GetEventRandomSkin(LiveOpsEventType type) const {
  return calendar_.GetEventRandomSkin(type, [](int32_t count) { return Platform::Random::Range(0, count); });
}

RequirementFacts LiveOpsManager::RequirementFactsNow() const {
  RequirementFacts facts;
  const auto profile = context_.profile ? context_.profile() : nullptr;
  // Without a profile these facts keep their defaults, while the session index is still filled in.
  if (profile) {
    facts.levelsPlayed = profile->PlayedLevelsAmount();
    facts.currentGlade = profile->CurrentGladeId();
    facts.daysFromInstall = TimeTools::WholeDaysBetween(profile->InstallTime(), calendar_.Now());
  }
  facts.sessionIndex = context_.sessionIndex ? context_.sessionIndex() : 0;
  return facts;
}

bool LiveOpsManager::TryGetFtueLevel(int32_t& levelNumber) const {
  levelNumber = 0;
  for (const auto& e : GetManagersOfType<IHasFtueLevel>(true)) {
    // The first event that wants its level shown wins; later ones are not asked.
    if (!e->NeedToReplaceLevel()) continue;
    levelNumber = e->FtueLevelNumber();
    return true;
  }
  return false;
}

std::map<std::string, bool> LiveOpsManager::GetLiveOpsTutorialLayers() const {
  // Until BuildCalendar has run, callers get the same three keys, with each layer off.
  if (!adaptive_) return {{"Short", false}, {"Average", false}, {"Long", false}};
  return calendar_.GetLiveOpsTutorialLayers(*adaptive_);
}

void LiveOpsManager::OnBuffStateChanged(int32_t buffType, bool isActive) {
  for (const auto& e : GetManagersOfType<IBuffable>(false)) e->OnBuffStateChanged(buffType, isActive);
}

void LiveOpsManager::CheckEvents() {
  // A copy: a check may start or stop events whose listeners change the list.
  const auto managers = managers_;
  for (const auto& m : managers)
    if (m && m->started()) m->CheckEvent();
}

void LiveOpsManager::OnMapOpened() {
  if (!IsInitialized()) return;
  // Checked first, so that the scene change below reaches a run that has just begun and skips one
  // that has just ended.
  CheckEvents();
  // Copied after the checks, to include managers they may have added, and kept as a copy because
  // OnSceneChanged may change the list as well.
  const auto managers = managers_;
  for (const auto& m : managers)
    if (m && m->IsCurrentMetaGameEventActive()) m->OnSceneChanged();
  for (const auto& m : GetManagersOfType<IHasEnterLevelMapEvent>(false)) m->OnEnterLevelMap();
}

void LiveOpsManager::ListenToMapOpenings(Platform::Event<>& screenChanged, std::function<bool()> isMap) {
  subscriptions_.push_back(screenChanged.Subscribe([this, isMap = std::move(isMap)] {
    if (isMap && isMap()) OnMapOpened();
  }));
}

// An active event is stopped once its timer runs out. An idle one is checked when a run that suits
// it appears, and that run's id is remembered so that a refused start is not retried each second.
// If run A is refused, the following steps pass over it until ticks_ reaches a multiple of 60 and
// the memory is cleared; a different run is checked at once.
void LiveOpsManager::Tick() {
  ++ticks_;
  if (ticks_ % kIdleRecheckSeconds == 0) lastCheckedRun_.clear();
  const auto managers = managers_;
  for (const auto& m : managers) {
    if (!m || !m->started()) continue;
    const EventModel& model = m->Model();
    if (model.isActive) {
      if (m->GetCurrentMetaGameEventTimer() > 0) continue;
      m->StopEvent();
      // The type's next run may start at once.
      m->CheckEvent();
      continue;
    }
    std::string run;
    if (!m->CheckSuitableEvent(run)) continue;
    std::string& last = lastCheckedRun_[m.get()];
    if (last == run) continue;
    // Stored before CheckEvent, since last refers into lastCheckedRun_ and must not be touched
    // after a call that could change that map.
    last = run;
    m->CheckEvent();
  }
}

// Asks the managers for the pushes of the runs that overlap the horizon, then for those tied to no
// run. An exception is logged here and does not reach the focus handler; notifications created
// before it stay.
void LiveOpsManager::ScheduleNotifications() {
  Corvanta::Notifications::INotificationManager* notifications = notifications_ ? notifications_() : nullptr;
  if (!notifications) return;
  try {
    const int64_t now = calendar_.Now();
    // Without an hours source the horizon is 0; the window below is then empty and just the
    // independent pushes are created.
    const int64_t horizon = (horizonHours_ ? horizonHours_() : 0) * TimeTools::kMsPerHour;
    const int64_t farthest = now + horizon;
    const int64_t shift = calendar_.Shift();
    for (const EventCalendarEntry& entry : calendar_.EntriesForNotifications(horizon)) {
      // The cast also covers a type with no manager, as casting a null pointer gives null.
      auto pushes = std::dynamic_pointer_cast<IHasPushNotification>(GetManagerByType(entry.Type));
      if (!pushes) continue;
      for (const auto& push : pushes->GetPushesForTimeInterval(TimeTools::ToRealTime(entry.StartTimestamp, shift),
                                                               TimeTools::ToRealTime(entry.EndTimestamp, shift)))
        if (push.startTimestamp > now && push.startTimestamp <= farthest) notifications->CreateEventNotification(push);
    }
    for (const auto& pushes : GetManagersOfType<IHasPushNotification>(false))
      for (const auto& push : pushes->GetIndependentPushes()) notifications->CreateEventNotification(push);
  } catch (const std::exception& e) {
    Platform::Log::Error(kArea, std::string("scheduling the event notifications failed: ") + e.what());
  }
}

}  // namespace Tillbrook::Game
