#pragma once
// The live-ops module: one manager of every registered event type (liveops/LiveOpsEvent.h), made
// when the module starts, the player's adapted calendar and its queries (liveops/LiveOpsCalendar.h),
// the start requirements, the skin configurations and the event browser, and the queries of the
// running events that the round and the map ask through the capability interfaces
// (liveops/LiveOpsInterfaces.h). The composition root builds it and hands it to the parts that ask;
// with no event type registered every query answers an empty list.
//
// Events are checked when the module starts (each manager's start and a first check; the start then
// counts as the player's visit of the play day, LastPlayedDayInterval), when the
// clock skips (focus regained, the developer clock shift) and when the map opens (OnMapOpened). Once
// a second the module stops the running events whose time is up and checks an idle event whose
// calendar run has begun. Calendar types without a built event stay in the calendar and are left
// out of every lookup, logged once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseAppModule.h"
#include "liveops/EventBrowser.h"
#include "liveops/EventSkins.h"
#include "liveops/GameEventTrackers.h"
#include "liveops/LiveOpsCalendar.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsInterfaces.h"
#include "platform/engine/Event.h"
#include "services/NotificationManager.h"

namespace Tillbrook::Game {

class EventsRequirementsConfig;
struct LiveOpsEventRequirements;
struct RequirementFacts;

// The configuration assets the module reads at its start; any may be missing.
struct LiveOpsConfigs {
  std::shared_ptr<const EventsCalendarConfig> calendar{};
  std::shared_ptr<const EventsCalendarConfigCycled> cycleCalendar{};
  std::shared_ptr<const StartingLiveopsOrderConfig> starting{};
  std::shared_ptr<const EventsRequirementsConfig> requirements{};
  std::shared_ptr<const EventBrowseConfig> browse{};
};

// An event that schedules local notifications for its runs.
class IHasPushNotification {
 public:
  virtual ~IHasPushNotification() = default;
  // The notifications of a run whose real window is [start, end).
  virtual std::vector<Corvanta::Notifications::PushNotificationData> GetPushesForTimeInterval(int64_t start, int64_t end) = 0;
  virtual std::vector<Corvanta::Notifications::PushNotificationData> GetIndependentPushes() { return {}; }
};

class IHasFtueLevel {
 public:
  virtual ~IHasFtueLevel() = default;
  virtual int32_t FtueLevelNumber() const = 0;
  virtual bool NeedToReplaceLevel() const = 0;
};

class IBuffable {
 public:
  virtual ~IBuffable() = default;
  virtual void OnBuffStateChanged(int32_t buffType, bool isActive) = 0;
};

// An event that keeps the day the player last played in it: told once per play session, when the
// session's first level is played, with the time in ticks (100 ns since 0001-01-01 UTC).
class IHasCounterLastPlayedDays {
 public:
  virtual ~IHasCounterLastPlayedDays() = default;
  virtual void SetLastPlayedDay(int64_t ticks) = 0;
};

class IHasEnterLevelMapEvent {
 public:
  virtual ~IHasEnterLevelMapEvent() = default;
  virtual void OnEnterLevelMap() = 0;
};

class LiveOpsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  LiveOpsManager();
  ~LiveOpsManager() override;

  // Wiring: what every event manager is made with (the module puts itself in).
  void SetContext(LiveOpsEventContext context) { context_ = std::move(context); }
  const LiveOpsEventContext& Context() const { return context_; }
  // The modules the events read when they are made (the data module).
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  // Where the calendars, requirements and browse thresholds are fetched from at the start; none:
  // empty ones.
  void SetConfigs(std::function<LiveOpsConfigs()> configs) { configs_ = std::move(configs); }
  // The local notifications and their horizon in hours; none: no calendar notifications.
  void SetNotifications(std::function<Corvanta::Notifications::INotificationManager*()> notifications,
                        std::function<int64_t()> horizonHours);
  // Makes instances of skin templates (the event item factory); none: skins make no views.
  void SetSkinTemplates(SkinTemplateMaker maker) { skinTemplates_ = std::move(maker); }
  // Anything but None: only that type's runs are found.
  void SetOnlyWorkingEventType(LiveOpsEventType type) { calendar_.SetOnlyWorkingEventType(type); }
  // Makes the managers of the registered event types, builds the player's calendar and starts the
  // managers, once.
  Platform::Routine Init() override;
  std::string ClassName() const override { return "LiveOpsManager"; }

  // Makes one manager of every registered event type not made yet, in the types' order.
  void MakeRegisteredEvents();
  // Adds a manager made elsewhere (tools, tests).
  void Register(std::shared_ptr<LiveopsEventManager> manager);
  void Clear();
  const std::vector<std::shared_ptr<LiveopsEventManager>>& GetManagers() const { return managers_; }
  // The running event managers.
  std::vector<std::shared_ptr<LiveopsEventManager>> GetActiveManagers() const;
  // The manager of a registered event type (by its registered name), or none.
  std::shared_ptr<LiveopsEventManager> ManagerOfType(std::string_view type) const;
  // The first manager of the event type, or none.
  std::shared_ptr<LiveopsEventManager> GetManagerByType(LiveOpsEventType type) const;
  // The group of a type: MarketGift for MarketGift, else what its event declares (the calendars'
  // table for a type whose event is not built).
  EventDurationType GetDurationType(LiveOpsEventType type) const;

  // The event managers that are T (only those whose event runs, with onlyActive).
  template <class T>
  std::vector<std::shared_ptr<T>> GetManagersOfType(bool onlyActive) const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& m : managers_) {
      if (!m || (onlyActive && !m->IsCurrentMetaGameEventActive())) continue;
      if (auto t = std::dynamic_pointer_cast<T>(m)) out.push_back(std::move(t));
    }
    return out;
  }

  // The existing, available in-level parts of the event managers, in their order.
  std::vector<std::shared_ptr<LiveOpsGameManager>> GetActiveGameManager() const;

  // The running events that collect their currency in levels, each with its available in-level part.
  struct ActiveCollectables {
    std::shared_ptr<IHasGameCollectables> event;
    std::shared_ptr<LiveOpsGameManager> part;
  };
  std::vector<ActiveCollectables> GetActiveCollectablesGameManager() const;
  // The round's end is decided: every available in-level part hears it, and after a win each
  // collecting event books its part's haul. Called once per round, inside the round's write.
  void OnRoundEnded(bool won) const;
  // What a rewarded ad on the win dialog adds: for each collecting event the ad affects, the
  // ceiling of `adMultiplier` times its haul. The hauls are read now; the answer books them later,
  // also once the round is gone (the events outlive it), and books nothing for a haul below 1.
  std::function<void(float adMultiplier)> HaulsAdShare() const;

  // The in-level parts that are T, keeping only existing and available ones.
  template <class T>
  std::vector<std::shared_ptr<T>> GetGameManagersOfType(bool onlyActive) const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& holder : GetManagersOfType<IHasGameManager>(onlyActive)) {
      auto part = holder->GameManager();
      if (!part || !part->IsAvailable()) continue;
      if (auto t = std::dynamic_pointer_cast<T>(part)) out.push_back(std::move(t));
    }
    return out;
  }

  // How many cards each event that places items on cards may mark: each its own count when the
  // free cards suffice, else the free cards shared out evenly, the remainder to the first.
  static std::vector<int32_t> ShareOutItemCards(const std::vector<int32_t>& wanted, int32_t freeCards);

  // --- the calendar ---
  LiveOpsCalendar& Calendar() { return calendar_; }
  const LiveOpsCalendar& Calendar() const { return calendar_; }
  // The player's calendar builder (none before Init).
  const AdaptiveLiveopsManager* Adaptive() const { return adaptive_.get(); }
  const LiveOpsEventRequirements* GetRequirementsByType(LiveOpsEventType type) const;
  // The skin of a run of the type drawn by the game's random source.
  std::string GetEventRandomSkin(LiveOpsEventType type) const;
  // The player's profile, asked now (none without one).
  std::shared_ptr<UserProfileData> ProfileNow() const { return context_.profile ? context_.profile() : nullptr; }
  // The facts the requirements are checked against, now.
  RequirementFacts RequirementFactsNow() const;
  bool TryGetFtueLevel(int32_t& levelNumber) const;
  std::map<std::string, bool> GetLiveOpsTutorialLayers() const;
  void OnBuffStateChanged(int32_t buffType, bool isActive);

  // Every manager checked (the clock skipped).
  void CheckEvents();
  // The map opened: every manager checked, then the running ones told of the scene change and the
  // ones that ask told of the map.
  void OnMapOpened();
  // Calls OnMapOpened whenever `screenChanged` is raised while `isMap` holds.
  void ListenToMapOpenings(Platform::Event<>& screenChanged, std::function<bool()> isMap);
  // The per-second step: running events whose time is up stop; an idle event whose run has begun
  // is checked.
  void Tick();
  // The calendar notifications of the runs within the horizon, then the events' own ones.
  void ScheduleNotifications();

  SkinConfigsFactory& SkinConfigs() { return *skinConfigs_; }
  const std::shared_ptr<SkinConfigsFactory>& SkinConfigsShared() const { return skinConfigs_; }
  const SkinTemplateMaker& SkinTemplates() const { return skinTemplates_; }
  EventBrowser* Browser() { return browser_.get(); }
  // The trackers of the events' goals over the main queue's game events.
  GameEventManager& GameEvents();

  // Raised with the run id whenever a run of any event starts.
  Platform::Event<const std::string&> OnStartedEvent;

 protected:
  void OnDestroy() override;

 private:
  void BuildCalendar(const LiveOpsConfigs& configs);
  void LogSkippedTypes();
  void StartManager(const std::shared_ptr<LiveopsEventManager>& manager);

  LiveOpsEventContext context_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::vector<std::shared_ptr<LiveopsEventManager>> managers_;
  // The registered types made so far, with their managers.
  std::vector<std::pair<std::string, std::shared_ptr<LiveopsEventManager>>> made_;
  std::function<LiveOpsConfigs()> configs_;
  std::function<Corvanta::Notifications::INotificationManager*()> notifications_;
  std::function<int64_t()> horizonHours_;
  SkinTemplateMaker skinTemplates_;
  LiveOpsCalendar calendar_;
  std::unique_ptr<AdaptiveLiveopsManager> adaptive_;
  std::unique_ptr<CycledLiveopsManager> cycled_;
  std::shared_ptr<const EventsRequirementsConfig> requirements_;
  std::shared_ptr<SkinConfigsFactory> skinConfigs_;
  std::unique_ptr<EventBrowser> browser_;
  std::unique_ptr<GameEventManager> gameEvents_;
  // The run each idle manager was last checked for by the per-second step.
  std::map<const LiveopsEventManager*, std::string> lastCheckedRun_;
  int64_t ticks_ = 0;
  std::vector<Platform::Subscription> subscriptions_;
};

}  // namespace Tillbrook::Game
