/*
 * Decides, at each check, whether a player's live-ops run starts, goes on or ends, and keeps that
 * decision in the event's record. Control goes from CheckEvent through the requirements, the pick
 * of a run and the bundle test to TryChangeEventState, which activates, refreshes or stops. The
 * bundle loader closes the loop: an arriving bundle leads back into CheckEvent. All of it shares
 * one EventModel, whose Entry is in calendar time while idle and in real time once InitEvent has
 * converted it. Attach has to come before Start, and Start before bundle arrivals have any effect.
 */
#include "liveops/LiveopsEventManager.h"

#include <algorithm>
#include <cctype>

#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "liveops/EventRequirements.h"
#include "liveops/EventSkins.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Log.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::TimeTools;

EventBundleLoader::EventBundleLoader(IsPresent isPresent, Load load, std::function<void()> onArrived, std::string owner)
    : isPresent_(std::move(isPresent)), load_(std::move(load)), onArrived_(std::move(onArrived)), owner_(std::move(owner)) {}

bool EventBundleLoader::AllPresent() const {
  if (!isPresent_) return true;
  return std::all_of(bundles_.begin(), bundles_.end(), [this](const std::string& b) { return isPresent_(b); });
}

// Asks only for what is neither present nor already on its way: with a present, b asked for and c
// missing, the request holds just c.
void EventBundleLoader::TryLoad() {
  if (!isPresent_) return;
  std::vector<std::string> missing;
  for (const auto& b : bundles_)
    if (!isPresent_(b) && !asked_->contains(b)) missing.push_back(b);
  if (missing.empty()) return;
  if (!load_) {
    // Checks repeat, so the flag keeps this error to one line per loader.
    if (!saidCannotLoad_)
      Platform::Log::Error("LiveOps", owner_ + " misses bundles and has no way to download them: " + missing.front());
    saidCannotLoad_ = true;
    return;
  }
  // Marking has to precede load_: an answer given inside the call would otherwise find no name to
  // erase below and be dropped.
  asked_->insert(missing.begin(), missing.end());
  Platform::Log::Info("LiveOps", owner_ + " asks for " + std::to_string(missing.size()) + " bundle(s), first " + missing.front());
  std::weak_ptr<std::set<std::string>> asked = asked_;
  // The answer may come at once, from inside this call: every name is marked asked before.
  load_(missing, [asked, isPresent = isPresent_, onArrived = onArrived_, owner = owner_](const std::string& bundle,
                                                                                         bool arrived) {
    // The set lives as long as its loader, so a failed lock means the loader is gone and
    // onArrived, which points into its owner, must not be called. Erasing the name also lets only
    // the first answer for a request through, and frees a failed bundle to be asked for again.
    const auto alive = asked.lock();
    if (!alive || !alive->erase(bundle)) return;
    if (!arrived) {
      Platform::Log::Warning("LiveOps", owner + ": the bundle " + bundle + " did not arrive; asked for again at the next check");
      return;
    }
    if (!isPresent(bundle)) {
      // Said to have arrived but not there: waited for as a failure, never taken for present.
      Platform::Log::Error("LiveOps", owner + ": the bundle " + bundle + " was downloaded but is not available");
      return;
    }
    if (onArrived) onArrived();
  });
}

LiveopsEventManager::LiveopsEventManager() = default;
LiveopsEventManager::~LiveopsEventManager() = default;

// The loader copies the two bundle functions when it is first made, so a context attached after
// Start would not reach it. Without a send function both analytics paths stay empty and do
// nothing.
void LiveopsEventManager::Attach(const LiveOpsEventContext& context) {
  liveOps_ = context.liveOps;
  isBundlePresent_ = context.isBundlePresent;
  loadBundles_ = context.loadBundles;
  sendEvent_ = context.send;
  if (context.send) {
    send_ = [send = context.send](const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                                  const std::vector<std::pair<std::string, int64_t>>& numbers) {
      Corvanta::Analytics::HACustomEvent e(name);
      for (const auto& [k, v] : texts) e.AddParams(k, Corvanta::Analytics::AnalyticsValue(v));
      for (const auto& [k, v] : numbers) e.AddParams(k, Corvanta::Analytics::AnalyticsValue(v));
      send(e);
    };
  }
}

// Works once; later calls return at the flag. The reskin module exists before InitParts, so an
// event's parts can already reach it there. An idle event is not checked here and waits for a
// CheckEvent from outside.
void LiveopsEventManager::Start() {
  if (started_) return;
  started_ = true;
  reskin_ = std::make_unique<ReskinModuleLiveopsEvent>(*this);
  InitParts();
  InitLoader();
  if (Model().isActive) CheckEvent();
}

int64_t LiveopsEventManager::Now() const { return liveOps_ ? liveOps_->Calendar().Now() : TimeManager::Now(); }

// The record is looked up at every call. Without one the same logic runs on the unsaved model, and
// SaveRecord then has nothing to notify.
EventModel& LiveopsEventManager::Model() {
  BaseEventDataItem* record = EventRecord();
  return record ? record->model : unsavedModel_;
}

void LiveopsEventManager::SaveRecord() {
  if (BaseEventDataItem* record = EventRecord()) record->NotifyAboutUpdating();
}

const LiveOpsEventRequirements* LiveopsEventManager::Requirements() const {
  return liveOps_ ? liveOps_->GetRequirementsByType(EventType()) : nullptr;
}

bool LiveopsEventManager::IsRequirementsPassed() const {
  const LiveOpsEventRequirements* r = Requirements();
  // A non-null r implies that liveOps_ is set, because Requirements answers null without it.
  return !r || r->IsPassed(liveOps_->RequirementFactsNow());
}

bool LiveopsEventManager::IsFirstTimeHappening() const {
  const BaseEventDataItem* record = EventRecord();
  return !record || !record->tutorialEventPassed;
}

int64_t LiveopsEventManager::GetEventDuration() const {
  return liveOps_ ? liveOps_->Calendar().GetEventDuration(EventType()) : LiveOpsCalendar::kDefaultDuration;
}

std::string LiveopsEventManager::GetSkin() const {
  const EventModel& m = Model();
  return m.Entry ? m.Entry->Skin : std::string();
}

// Real time only for a running event: an idle one's Entry still holds calendar time. Without an
// Entry, start and end both answer now.
int64_t LiveopsEventManager::StartTimestamp() const {
  const EventModel& m = Model();
  return m.Entry ? m.Entry->StartTimestamp : Now();
}

int64_t LiveopsEventManager::EndTimestamp() const {
  const EventModel& m = Model();
  return m.Entry ? m.Entry->EndTimestamp : Now();
}

bool LiveopsEventManager::IsCurrentMetaGameEventActive() const { return Model().isActive && AreResourcesAvailable(); }

// Only the type name is lowered, the skin keeps its case: type Slots with skin Summer gives
// slots_skin_Summer.
void LiveopsEventManager::TryAddSkinBundle(std::vector<std::string>& bundles) const {
  const std::string skin = GetSkin();
  if (skin.empty() || skin == LiveOpsCalendar::NO_ENTRIES_IN_CALENDAR) return;
  std::string type = LiveOpsEventTypeName(EventType());
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  bundles.push_back(type + "_skin_" + skin);
}

std::vector<std::string> LiveopsEventManager::GetFullList() const {
  std::vector<std::string> bundles = EssentialBundles();
  TryAddSkinBundle(bundles);
  return bundles;
}

// The loader is made once and afterwards only gets a new list, so downloads in flight stay marked
// as asked for when the skin changes.
void LiveopsEventManager::InitLoader() {
  if (!loader_)
    loader_.emplace(
        isBundlePresent_, loadBundles_, [this] { OnBundleArrived(); }, LiveOpsEventTypeName(EventType()));
  loader_->SetBundles(GetFullList());
}

// With three bundles missing, the first two arrivals find AllPresent false and only the third
// leads to a check.
void LiveopsEventManager::OnBundleArrived() {
  if (started_ && loader_ && loader_->AllPresent()) CheckEvent();
}

bool LiveopsEventManager::CheckSuitableEvent(std::string& eventId) const {
  eventId.clear();
  return liveOps_ && liveOps_->Calendar().CheckSuitableEvent(EventType(), eventId);
}

void LiveopsEventManager::CheckEvent() {
  EventModel& model = Model();
  // A copy, since the check changes Entry in place and the comparison needs the old value.
  const std::optional<EventCalendarEntry> entryBefore = model.Entry;
  CheckEventWith(model);
  // The picked run is part of the record: a pick that changed is stored, whatever came of it.
  if (Model().Entry != entryBefore) SaveRecord();
}

void LiveopsEventManager::CheckEventWith(EventModel& model) {
  const LiveOpsEventRequirements* requirements = Requirements();
  // The developer run is recognised by its Entry as it stands before any new pick, and skips the
  // requirements at this point.
  const bool adminRun = model.Entry && model.Entry->ID == AdminEventId();
  if (requirements && !adminRun && !requirements->IsPassed(liveOps_->RequirementFactsNow())) {
    // A running event is stopped as at any other end, so that its listeners hear of it.
    if (model.isActive) StopEvent();
    return;
  }
  std::string eventId;
  if (model.isActive && !model.Entry && CheckSuitableEvent(eventId)) {
    // A running record that lost its run gets it back in real time, as a start would have set it.
    model.Entry = liveOps_->Calendar().GetEventEntry(eventId);
    if (model.Entry) {
      model.Entry->StartTimestamp = TimeTools::ToRealTime(model.Entry->StartTimestamp, liveOps_->Calendar().Shift());
      model.Entry->EndTimestamp = TimeTools::ToRealTime(model.Entry->EndTimestamp, liveOps_->Calendar().Shift());
    }
  }
  // An idle event's entry is only the run picked for its next start, in calendar time: picked
  // afresh, so that a stale one (a finished run's, already shifted) can never start again.
  if (!model.isActive || !model.Entry || model.Entry->ID.empty()) {
    // Cleared first, so that finding no suitable run leaves none instead of the previous pick.
    model.Entry.reset();
    if (CheckSuitableEvent(eventId) && liveOps_) model.Entry = liveOps_->Calendar().GetEventEntry(eventId);
  }
  // The bundles, the picked run's skin among them, are present before a run starts or goes on;
  // missing ones are asked for, and their arrival checks again.
  const std::vector<std::string> full = GetFullList();
  // Picking a run may have changed the skin and with it the list, so the loader's list is compared
  // with a fresh one.
  if (!loader_ || loader_->Bundles() != full || !loader_->AllPresent()) InitLoader();
  if (!loader_->AllPresent()) {
    // An answer may come inside this call and run a whole nested check, so nothing may follow but
    // the return. A running event is neither refreshed nor stopped while bundles are missing,
    // though Tick still ends it on time.
    loader_->TryLoad();
    return;
  }
  TryChangeEventState(requirements);
}

void LiveopsEventManager::TryChangeEventState(const LiveOpsEventRequirements* requirements) {
  EventModel& model = Model();
  if (model.Entry && !model.isActive) {
    if (StoppedByAdminButton()) return;
    // The picked run holds calendar time: its real end is what is left for the player.
    const int64_t shift = liveOps_ ? liveOps_->Calendar().Shift() : 0;
    // Too little time left means no start, but the pick stays in Entry. A type without
    // requirements skips this test.
    if (requirements && !requirements->LeavesEnoughTime(TimeTools::ToRealTime(model.Entry->EndTimestamp, shift), Now())) return;
    ActivateEvent(model.Entry->ID);
  } else if (model.Entry && model.isActive) {
    // Entry is already in real time here, so it is compared with Now without a shift.
    if (model.Entry->IsTimestampSuitable(Now()) && !StoppedByAdminButton())
      RefreshEvent();
    else
      StopEvent();
  } else if (model.isActive) {
    StopEvent();
  }
}

// The stop is the developer's, not the player's: it is kept in the preferences beside the panel's
// other choices, not in the event's record, whose "adminEventEndTimestamp" is a developer run's end
// (the battle pass keeps it from run to run).
std::string LiveopsEventManager::AdminStopKey() const { return "liveOpsAdminStopped_" + LiveOpsEventTypeName(EventType()); }

void LiveopsEventManager::SetStoppedByAdminButton(bool stopped) {
  stoppedByAdminButton_ = stopped;
  if (stopped) {
    if (BaseEventDataItem* record = EventRecord()) record->adminEventEndTimestamp = 0;
    Preferences::SetInt(AdminStopKey(), 1);
  } else if (Preferences::HasKey(AdminStopKey())) {
    Preferences::DeleteKey(AdminStopKey());
  }
  Preferences::Save();
  SaveRecord();
}

bool LiveopsEventManager::StoppedByAdminButton() const {
  // Either source is enough: the flag starts false after a restart, and the preference then still
  // holds the stop.
  return stoppedByAdminButton_ || Preferences::GetInt(AdminStopKey(), 0) != 0;
}

// The order matters: listeners hear of a run that is already stored as active, and the log reads
// the converted times and the raised count.
void LiveopsEventManager::ActivateEvent(const std::string& eventId) {
  InitEvent(eventId);
  OnStartedNewMetaGameEvent.Invoke(eventId);
  LogTournamentStart(eventId);
}

void LiveopsEventManager::InitEvent(const std::string& eventId) {
  EventModel& model = Model();
  model.isActive = true;
  model.currentEventId = eventId;
  model.skinId = model.Entry ? model.Entry->Skin : std::string();
  if (model.Entry) {
    const int64_t shift = liveOps_ ? liveOps_->Calendar().Shift() : 0;
    // Entry must still be in calendar time here; a second pass over the same Entry would apply the
    // shift twice.
    model.Entry->StartTimestamp = TimeTools::ToRealTime(model.Entry->StartTimestamp, shift);
    model.Entry->EndTimestamp = TimeTools::ToRealTime(model.Entry->EndTimestamp, shift);
  }
  InitLoader();
  BaseEventDataItem* record = EventRecord();
  // The cast gives null for a missing record as well as for one of another kind, so both skip the
  // reset.
  if (auto* withGame = dynamic_cast<BaseEventWithGameManagerDataItem*>(record)) {
    withGame->gameManagerAvailable = false;
    SaveRecord();
  }
  if (record) ++record->eventCount;
  stoppedByAdminButton_ = false;
  SaveRecord();
  Platform::Log::Info("LiveOps", LiveOpsEventTypeName(EventType()) + " run " + eventId + " starts");
}

void LiveopsEventManager::LogTournamentStart(const std::string& eventId) {
  const EventModel& model = Model();
  const BaseEventDataItem* record = EventRecord();
  const int64_t start = model.Entry ? model.Entry->StartTimestamp : Now();
  const int64_t end = model.Entry ? model.Entry->EndTimestamp : Now();
  // The divisions drop the remainder: a run of 90 minutes is logged with duration 1, and 90,500 ms
  // left as timeLeft 90.
  Send("tournamentStart",
       {{"startType", IsTutorialId(eventId) ? "personal" : "calendar"},
        {"type", LiveOpsEventTypeName(EventType())},
        {"id", model.currentEventId}},
       {{"index", record ? record->eventCount : 0},
        {"duration", (end - start) / TimeTools::kMsPerHour},
        {"timeLeft", (end - Now()) / TimeTools::kMsPerSecond}});
}

void LiveopsEventManager::RefreshEvent() { OnRefreshedMetaGameEvent.Invoke(Model().currentEventId); }

void LiveopsEventManager::StopEvent() {
  EventModel& model = Model();
  // Logged while the model is still active, so an event's override can read the running state.
  if (model.isActive) LogEventStop();
  const bool wasActive = model.isActive;
  model.isActive = false;
  if (BaseEventDataItem* record = EventRecord()) record->tutorialEventPassed = true;
  SaveRecord();
  // Copied, so that listeners changing the model do not alter the id they are being told.
  const std::string id = model.currentEventId;
  if (wasActive) Platform::Log::Info("LiveOps", LiveOpsEventTypeName(EventType()) + " run " + id + " stops");
  // Listeners find the event idle and saved, but with Entry still there, so they can read the
  // finished run's skin and times. An idle event that is stopped raises this too.
  OnEventWasStopped.Invoke(id);
  // The finished run leaves the record too, not only the running model.
  Model().Entry.reset();
  SaveRecord();
}

int64_t LiveopsEventManager::GetCurrentMetaGameEventTimer() const {
  const EventModel& model = Model();
  if (model.currentEventId.empty() || !model.isActive) return 0;
  // The end is passed in milliseconds and the current time in seconds.
  return TimeTools::SecondsLeft(EndTimestamp(), Now() / TimeTools::kMsPerSecond);
}

void LiveopsEventManager::Tick() {
  const EventModel& model = Model();
  // Ends the run without looking at requirements or bundles.
  if (model.isActive && !model.currentEventId.empty() && GetCurrentMetaGameEventTimer() == 0) StopEvent();
}

void LiveopsEventManager::SendAnalytics(const Corvanta::Analytics::HACustomEvent& event) const {
  if (sendEvent_) sendEvent_(event);
}

void LiveopsEventManager::Send(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts,
                               const std::vector<std::pair<std::string, int64_t>>& numbers) const {
  if (send_) send_(name, texts, numbers);
}

}  // namespace Tillbrook::Game
