/*
 * Cleans the calendar assets through their Check methods and merges the main and starting
 * calendars into one player's own. GenerateAdaptedCalendar works on a single list of runs, and its
 * steps build on each other: the kept global runs go in first, the starting runs are tested
 * against them, the shift per type looks for its anchor in the merged list, and sorting comes last
 * because the shifts change the starts. AdaptiveLiveopsManager feeds it from the profile, where
 * its constructor first stores the starting calendar, and holds the result in adapted_ until it is
 * released, taken or generated anew.
 */
#include "liveops/EventCalendar.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/TimeTools.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

using Corvanta::Core::ResourceManagement::ConfigCheck;
using Corvanta::Core::Utils::TimeTools;

TB_CONFIG_ASSET_JSON(EventsCalendarConfig)
TB_CONFIG_ASSET_JSON(EventsCalendarConfigCycled)
TB_CONFIG_ASSET_JSON(StartingLiveopsOrderConfig)

namespace {
constexpr const char* kEventCalendarArea = "LiveOps";
// The position here is also the index into dropUntil in GenerateAdaptedCalendar. Starting runs are
// placed group by group in this order, so it also decides which of two runs with the same id in
// different groups wins.
constexpr std::array<EventDurationType, 3> kReplacedGroups = {EventDurationType::Short, EventDurationType::Average,
                                                              EventDurationType::Long};
constexpr std::array<LiveOpsEventType, 3> kMovedTypes = {LiveOpsEventType::AdventureBox, LiveOpsEventType::Collection,
                                                         LiveOpsEventType::MarketGift};

template <class T>
void CheckCalendar(CalendarMap& map, ConfigCheck<T>& c) {
  map.RemoveWhere([&c](const std::string& key, const EventCalendarEntry& e) {
    // GenerateAdaptedCalendar finds global runs by id through IndexOf and stores its result under
    // the id, so key and id have to agree.
    if (e.ID != key) {
      c.Report("map", "entry '" + key + "' is stored under another key than its id '" + e.ID + "'; it is left out");
      return true;
    }
    if (e.EndTimestamp <= e.StartTimestamp) {
      c.Report("map", "entry '" + key + "' ends before it starts; it is left out");
      return true;
    }
    return false;
  });
}
}  // namespace

void EventsCalendarConfig::Check(ConfigCheck<EventsCalendarConfig>& c) { CheckCalendar(map, c); }
void EventsCalendarConfigCycled::Check(ConfigCheck<EventsCalendarConfigCycled>& c) { CheckCalendar(map, c); }
void StartingLiveopsOrderConfig::Check(ConfigCheck<StartingLiveopsOrderConfig>& c) { CheckCalendar(map, c); }

std::optional<EventCalendarEntry> LastEventOfGroup(const CalendarMap& individual, EventDurationType group,
                                                   const DurationGroupOf& groupOf) {
  std::optional<EventCalendarEntry> last;
  for (const auto& [key, entry] : individual) {
    if (groupOf(entry.Type) != group) continue;
    // The choice goes by start, not by end: an earlier run that ends later does not count. The
    // result stays empty when the group has no run.
    if (!last || entry.StartTimestamp >= last->StartTimestamp) last = entry;
  }
  return last;
}

CalendarMap GenerateAdaptedCalendar(int64_t installTimeMs, const CalendarMap& individual, const CalendarMap& main,
                                    const DurationGroupOf& groupOf, bool report) {
  const int64_t installDay = TimeTools::UtcDayStart(installTimeMs);

  // The global runs that the starting runs replace: per group, the runs that end by the limit go.
  // Each run has one group, so the three groups' drops are one pass over the main calendar.
  std::array<std::optional<int64_t>, kReplacedGroups.size()> dropUntil;
  for (std::size_t g = 0; g < kReplacedGroups.size(); ++g) {
    const EventDurationType group = kReplacedGroups[g];
    const auto last = LastEventOfGroup(individual, group, groupOf);
    if (!last) {
      if (report)
        Platform::Log::Warning(kEventCalendarArea, "the starting calendar has no " + std::string(EventDurationTypeName(group)) +
                                                       " run; the global runs of that group stay");
      continue;
    }
    // The run's end is an offset, so the install day makes it absolute. If it is 3 days, a global
    // run of the group ending at install day + 4 days is dropped, and one ending a millisecond
    // later stays.
    dropUntil[g] = installDay + last->EndTimestamp + TimeTools::kMsPerDay;
  }
  auto dropped = [&](const EventCalendarEntry& e) {
    const EventDurationType group = groupOf(e.Type);
    for (std::size_t g = 0; g < kReplacedGroups.size(); ++g)
      if (kReplacedGroups[g] == group) return dropUntil[g] && e.EndTimestamp <= *dropUntil[g];
    return false;
  };

  // The runs in the order of the main calendar, the kept global runs first; the calendar is copied
  // once, its runs moved from here on.
  std::vector<EventCalendarEntry> runs;
  runs.reserve(main.Count() + individual.Count());
  std::vector<bool> kept(main.Count(), false);
  std::size_t position = 0;
  for (const auto& [key, entry] : main) {
    if (!dropped(entry)) {
      kept[position] = true;
      runs.push_back(entry);
    }
    ++position;
  }

  // The starting runs, on the install day. A run whose id is the key of a kept global run, or of a
  // starting run already placed, is left out.
  std::vector<std::string> placed;
  for (EventDurationType group : kReplacedGroups) {
    for (const auto& [key, entry] : individual) {
      if (groupOf(entry.Type) != group) continue;
      // IndexOf gives the position that kept is indexed by. A starting run may take the id of a
      // global run that was dropped above.
      const auto global = main.IndexOf(entry.ID);
      if ((global && kept[*global]) || std::find(placed.begin(), placed.end(), entry.ID) != placed.end()) {
        Platform::Log::Error(kEventCalendarArea,
                             "the starting run '" + entry.ID + "' has the id of a global run; it is left out");
        continue;
      }
      EventCalendarEntry moved = entry;
      moved.StartTimestamp += installDay;
      moved.EndTimestamp += installDay;
      placed.push_back(moved.ID);
      runs.push_back(std::move(moved));
    }
  }

  // The types whose first run still going at the install day starts on it.
  for (LiveOpsEventType type : kMovedTypes) {
    std::optional<int64_t> delta;
    // The list is not sorted yet, so the anchor is the first match in list order, kept global runs
    // before starting ones. A run ending exactly at the install day counts as over.
    for (const auto& entry : runs) {
      if (entry.Type == type && entry.EndTimestamp > installDay) {
        // An anchor that began 2 days before the install day gives +2 days, one that begins 5 days
        // after it gives -5 days. The value is stored because the loop below changes the anchor's
        // own start.
        delta = installDay - entry.StartTimestamp;
        break;
      }
    }
    if (!delta) {
      if (report)
        Platform::Log::Info(kEventCalendarArea,
                            "no " + LiveOpsEventTypeName(type) + " run reaches the install day; its runs stay");
      continue;
    }
    for (auto& entry : runs) {
      if (entry.Type != type) continue;
      entry.StartTimestamp += *delta;
      entry.EndTimestamp += *delta;
    }
  }

  std::stable_sort(runs.begin(), runs.end(),
                   [](const EventCalendarEntry& a, const EventCalendarEntry& b) { return a.StartTimestamp < b.StartTimestamp; });
  CalendarMap adapted;
  for (auto& e : runs) {
    // The key is copied first, since moving the entry may empty its ID before Set has read it.
    std::string id = e.ID;
    adapted.Set(id, std::move(e));
  }
  return adapted;
}

AdaptiveLiveopsManager::AdaptiveLiveopsManager(std::shared_ptr<UserProfileData> profile, const CalendarMap& starting,
                                               const CalendarMap& calendar, DurationGroupOf groupOf, bool report,
                                               bool generateNow)
    : profile_(std::move(profile)), groupOf_(std::move(groupOf)), report_(report) {
  if (!groupOf_) groupOf_ = DefaultDurationType;
  // This comes before generation, which reads the starting runs from the profile and not from
  // `starting`. An empty starting calendar is not stored, so a later construction can still fill
  // the profile.
  if (profile_ && (!profile_->IndividualEventsTutorialCalendar || profile_->IndividualEventsTutorialCalendar->Empty()) &&
      !starting.Empty()) {
    // Copied once: later changes of the starting calendar reach new players only.
    profile_->IndividualEventsTutorialCalendar = starting;
    profile_->NotifyAboutUpdating();
  }
  if (generateNow) GenerateAdaptedConfig(calendar);
}

const CalendarMap& AdaptiveLiveopsManager::AdaptedConfig(const CalendarMap& calendar) {
  // `calendar` matters only while nothing is held; a later call with another calendar gets the
  // earlier result. The reference ends with Release or TakeAdaptedConfig.
  if (!adapted_) GenerateAdaptedConfig(calendar);
  return *adapted_;
}

CalendarMap AdaptiveLiveopsManager::TakeAdaptedConfig(const CalendarMap& calendar) {
  if (!adapted_) GenerateAdaptedConfig(calendar);
  CalendarMap taken = std::move(*adapted_);
  // A moved-from optional still has a value: without the reset HasAdapted would stay true and the
  // next ask would return the moved-out map.
  adapted_.reset();
  return taken;
}

void AdaptiveLiveopsManager::GenerateAdaptedConfig(const CalendarMap& calendar) {
  adapted_ = GenerateAdaptedCalendar(InstallTime(), Individual(), calendar, groupOf_, report_);
}

const CalendarMap& AdaptiveLiveopsManager::Individual() const {
  static const CalendarMap none;
  return profile_ && profile_->IndividualEventsTutorialCalendar ? *profile_->IndividualEventsTutorialCalendar : none;
}

int64_t AdaptiveLiveopsManager::InstallTime() const { return profile_ ? profile_->InstallTime() : 0; }

std::optional<EventCalendarEntry> AdaptiveLiveopsManager::GetLastEventFromGroup(EventDurationType group) const {
  return LastEventOfGroup(Individual(), group, groupOf_);
}

}  // namespace Tillbrook::Game
