#pragma once
// The base of every live-ops event: when a run of its type starts, goes on and stops for this
// player. It checks the type's start requirements, makes sure the event's bundles are present, picks
// the calendar run in progress for the player (liveops/LiveOpsCalendar.h), keeps the run in the
// event's record (data/EventRecords.h, a sub-record of the profile, saved through it) and raises the
// events that presenters, badges and features listen to.
//
// States: idle (isActive false; Entry none or the run picked for the next start) and running
// (isActive true; currentEventId, skinId and Entry, with Entry's times already holding the player's
// shift). CheckEvent moves between them:
//   requirements fail (not the developer run)  -> a running event is stopped (StopEvent), idle stays
//   bundles missing (the picked run's skin too) -> their download is asked for, nothing changes;
//                                                 their arrival checks again
//   a run found, idle                          -> ActivateEvent, when enough real time is left
//   running, now inside Entry                  -> RefreshEvent
//   running, Entry over or none                -> StopEvent
// The timer read (GetCurrentMetaGameEventTimer) is pure; Tick, once a second from the live-ops
// module, stops a running event whose time is up.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "liveops/EventTypeNames.h"
#include "platform/engine/Event.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

class LiveOpsManager;
class ReskinModuleLiveopsEvent;
struct LiveOpsEventContext;
struct LiveOpsEventRequirements;

// The bundles an event needs: present, or asked for. A missing bundle is asked for once until its
// answer comes; one that did not arrive is logged and asked for again at the next check, and one
// that arrived tells the event, which then checks again (and starts, when its run is on).
class EventBundleLoader {
 public:
  using IsPresent = std::function<bool(const std::string&)>;
  using Load = std::function<void(const std::vector<std::string>&, std::function<void(const std::string&, bool)>)>;
  // `owner` names the event in the log lines.
  EventBundleLoader(IsPresent isPresent, Load load, std::function<void()> onArrived, std::string owner);
  void SetBundles(std::vector<std::string> bundles) { bundles_ = std::move(bundles); }
  const std::vector<std::string>& Bundles() const { return bundles_; }
  // Whether one bundle is present (no way to ask counts as present).
  bool IsBundlePresent(const std::string& bundle) const { return !isPresent_ || isPresent_(bundle); }
  // Every bundle present (no bundle needed counts as present; no way to ask counts as all present).
  bool AllPresent() const;
  // Asks for the download of the missing bundles not asked for already.
  void TryLoad();
  // Asked for, and no answer yet.
  bool IsAsked(const std::string& bundle) const { return asked_->contains(bundle); }

 private:
  IsPresent isPresent_;
  Load load_;
  std::function<void()> onArrived_;
  std::string owner_;
  std::vector<std::string> bundles_;
  // Shared with the answers' callbacks, which an answer after the loader is gone finds expired.
  std::shared_ptr<std::set<std::string>> asked_ = std::make_shared<std::set<std::string>>();
  bool saidCannotLoad_ = false;
};

class LiveopsEventManager {
 public:
  LiveopsEventManager();
  virtual ~LiveopsEventManager();
  LiveopsEventManager(const LiveopsEventManager&) = delete;
  LiveopsEventManager& operator=(const LiveopsEventManager&) = delete;

  // Raised with the run id.
  Platform::Event<const std::string&> OnStartedNewMetaGameEvent;
  Platform::Event<const std::string&> OnRefreshedMetaGameEvent;
  Platform::Event<const std::string&> OnEventWasStopped;
  Platform::Event<> OnTimeWasOut;  // declared for the events; the base never raises it

  // The live-ops module hands the manager its context when it makes it, then starts it: the event's
  // own parts, its bundles and, when its record says running, a first check.
  void Attach(const LiveOpsEventContext& context);
  void Start();
  bool started() const { return started_; }

  // --- what each event says of itself ---
  virtual bool IsSendingToOtherScene() const { return false; }
  virtual bool IsPrimaryEvent() const { return false; }
  virtual void InitParts() {}
  virtual std::vector<std::string> EssentialBundles() const { return {}; }
  virtual LiveOpsEventType EventType() const { return LiveOpsEventType::None; }
  // The duration group (the calendars' table by default).
  virtual EventDurationType DurationType() const { return DefaultDurationType(EventType()); }
  // The event's record in the profile; none: a fresh model that is never stored.
  virtual BaseEventDataItem* EventRecord() const { return nullptr; }
  template <class T>
  T* EventDataItem() const {
    return dynamic_cast<T*>(EventRecord());
  }
  virtual std::string GetBadgeTemplateName() const { return LiveOpsEventTypeName(EventType()) + "Badge"; }
  virtual bool IsCurrencyAvailableForMarket() const { return false; }
  virtual RewardTypes EventRewardCurrency() const { return RewardTypes::none; }
  virtual void ChangeCurrency(int32_t) {}
  virtual bool NeedToShowDialog() const { return false; }
  virtual void OnSceneChanged() {}
  virtual bool HasEndingEventFlow() const { return true; }

  // --- the run ---
  virtual bool CheckSuitableEvent(std::string& eventId) const;
  virtual void InitEvent(const std::string& eventId);
  virtual void ActivateEvent(const std::string& eventId);
  virtual void LogTournamentStart(const std::string& eventId);
  virtual void RefreshEvent();
  virtual void StopEvent();
  // Where each event drops its pending ending.
  virtual void ForceStopEvent() {}
  virtual void LogEventStop() {}
  // Running: the model says so and the bundles are present.
  virtual bool IsCurrentMetaGameEventActive() const;
  virtual std::string GetSkin() const;

  // Seconds left of the running run (0 when idle). Pure: it never stops the event.
  int64_t GetCurrentMetaGameEventTimer() const;
  // Once a second: a running event whose time is up is stopped here.
  void Tick();
  void CheckEvent();

  EventModel& Model();
  const EventModel& Model() const { return const_cast<LiveopsEventManager*>(this)->Model(); }
  // Saves the event's record (the profile writes it).
  void SaveRecord();
  bool IsRequirementsPassed() const;
  bool IsFirstTimeHappening() const;
  int64_t GetEventDuration() const;
  static bool IsTutorialId(const std::string& id) { return id.find("tut") != std::string::npos; }
  bool IsCurrentEventTutorial() const { return IsTutorialId(Model().currentEventId); }
  bool AreResourcesAvailable() const { return loader_ && loader_->AllPresent(); }
  const EventBundleLoader* BundleLoader() const { return loader_ ? &*loader_ : nullptr; }
  // EssentialBundles plus the run's skin bundle ("slots_skin_summer").
  std::vector<std::string> GetFullList() const;
  // Real start and end of the run; now without one.
  int64_t StartTimestamp() const;
  int64_t EndTimestamp() const;
  // The developer run of the type: "<type>_admin".
  std::string AdminEventId() const { return LiveOpsEventTypeName(EventType()) + "_admin"; }
  // Stopped from the developer panel: a running run ends at its next check and no run starts until
  // the panel starts one. The stop is kept in the preferences, so that a restart keeps it; only a
  // developer build ever sets it.
  void SetStoppedByAdminButton(bool stopped);
  bool StoppedByAdminButton() const;
  std::string AdminStopKey() const;

  // Hands an event's analytics event to the game's analytics (nothing without them).
  void SendAnalytics(const Corvanta::Analytics::HACustomEvent& event) const;

  LiveOpsManager* liveOps() const { return liveOps_; }
  ReskinModuleLiveopsEvent* Reskin() const { return reskin_.get(); }
  int64_t Now() const;

 protected:
  void InitLoader();
  // A bundle asked for has arrived: once all are present, the event is checked again.
  void OnBundleArrived();
  void TryAddSkinBundle(std::vector<std::string>& bundles) const;
  void TryChangeEventState(const LiveOpsEventRequirements* requirements);
  const LiveOpsEventRequirements* Requirements() const;
  void Send(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
            const std::vector<std::pair<std::string, int64_t>>& numbers) const;

 private:
  void CheckEventWith(EventModel& model);
  LiveOpsManager* liveOps_ = nullptr;
  std::function<bool(const std::string&)> isBundlePresent_;
  EventBundleLoader::Load loadBundles_;
  std::function<void(const std::string&, const std::vector<std::pair<std::string, std::string>>&,
                     const std::vector<std::pair<std::string, int64_t>>&)>
      send_;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> sendEvent_;
  std::optional<EventBundleLoader> loader_;
  std::unique_ptr<ReskinModuleLiveopsEvent> reskin_;
  EventModel unsavedModel_;
  bool stoppedByAdminButton_ = false;
  bool started_ = false;
};

}  // namespace Tillbrook::Game
