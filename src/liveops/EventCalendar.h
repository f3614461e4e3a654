#pragma once
// The event calendars and the player's own (adapted) calendar.
//
// A calendar lists runs of events (EventCalendarEntry, data/EventRecords.h) in calendar time. The
// main calendar is absolute; the starting calendar counts from the player's install day (00:00 UTC)
// and replaces the first runs of the duration groups Short, Average and Long. The adapted calendar
// is a pure function of (install time, the player's copy of the starting calendar, the main
// calendar, type -> group):
//   1. copy the main calendar;
//   2. per group Short, Average, Long: L = the end of the starting run of the group that starts
//      last; drop the group's global runs that end at or before install day + L + one day;
//   3. add the starting runs moved to the install day;
//   4. per type AdventureBox, Collection, MarketGift: move all runs of the type so that the first
//      one still running at the install day starts at the install day;
//   5. order by start, keeping the order of equal starts.
// The player's shift (real = calendar + shift) is not written into it: the queries apply it.
// Incomplete data never breaks the generation: a group without a starting run or a type without
// an anchor is left as it is, and a starting run whose id a global run already has is left out, each
// logged.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/EventRecords.h"
#include "data/SerializableDictionary.h"
#include "liveops/EventTypeNames.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class UserProfileData;

using CalendarMap = SerializableDictionary<std::string, EventCalendarEntry>;

// The main calendar ("GameConfigs"): absolute calendar times. Each calendar asset refuses, when it is
// loaded, an entry stored under another key than its id or one that ends before it starts.
class EventsCalendarConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(EventsCalendarConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  CalendarMap map;

  template <class V>
  void Fields(V& v) {
    TB_F(map);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<EventsCalendarConfig>& c);
};

// The cycle calendar: the same form, its own asset.
class EventsCalendarConfigCycled : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(EventsCalendarConfigCycled)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  CalendarMap map;

  template <class V>
  void Fields(V& v) {
    TB_F(map);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<EventsCalendarConfigCycled>& c);
};

// The starting calendar: times are offsets in ms from the install day.
class StartingLiveopsOrderConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(StartingLiveopsOrderConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  CalendarMap map;

  template <class V>
  void Fields(V& v) {
    TB_F(map);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<StartingLiveopsOrderConfig>& c);
};

// The group of a type: MarketGift for MarketGift, else what the type's event declares.
using DurationGroupOf = std::function<EventDurationType(LiveOpsEventType)>;

// The starting run of `group` with the greatest start (of equal starts, the last in map order).
std::optional<EventCalendarEntry> LastEventOfGroup(const CalendarMap& individual, EventDurationType group,
                                                   const DurationGroupOf& groupOf);

// The adapted calendar (see the top of this file). `report`: whether missing groups and anchors are
// logged (the cycle calendar's copy, which nothing reads, is made quietly).
CalendarMap GenerateAdaptedCalendar(int64_t installTimeMs, const CalendarMap& individual, const CalendarMap& main,
                                    const DurationGroupOf& groupOf, bool report = true);

// Keeps the player's adapted calendar: copies the starting calendar into the profile once (when
// the profile has none or an empty one, saving the profile) and generates the adapted calendar.
class AdaptiveLiveopsManager {
 public:
  // `generateNow`: whether the adapted calendar is generated at once or when it is first asked for.
  AdaptiveLiveopsManager(std::shared_ptr<UserProfileData> profile, const CalendarMap& starting, const CalendarMap& calendar,
                         DurationGroupOf groupOf, bool report = true, bool generateNow = true);
  virtual ~AdaptiveLiveopsManager() = default;

  // The adapted calendar, generated from `calendar` first when there is none.
  const CalendarMap& AdaptedConfig(const CalendarMap& calendar);
  // The same, handed over: the manager keeps no copy of it (a later ask generates it again).
  CalendarMap TakeAdaptedConfig(const CalendarMap& calendar);
  void GenerateAdaptedConfig(const CalendarMap& calendar);
  void Release() { adapted_.reset(); }
  bool HasAdapted() const { return adapted_.has_value(); }

  std::optional<EventCalendarEntry> GetLastEventFromGroup(EventDurationType group) const;
  EventDurationType GetDurationType(LiveOpsEventType type) const { return groupOf_ ? groupOf_(type) : DefaultDurationType(type); }
  // The player's copy of the starting calendar (empty when the profile has none).
  const CalendarMap& Individual() const;
  int64_t InstallTime() const;

  static constexpr int64_t kMinDuration = 86'400'000;
  static constexpr int64_t kMaxDuration = 864'000'000;

 private:
  std::shared_ptr<UserProfileData> profile_;
  DurationGroupOf groupOf_;
  std::optional<CalendarMap> adapted_;
  bool report_ = true;
};

// The cycle calendar's builder: the same steps over the cycle calendar, whose copy nothing reads at
// start: it is generated when it is first asked for.
class CycledLiveopsManager : public AdaptiveLiveopsManager {
 public:
  CycledLiveopsManager(std::shared_ptr<UserProfileData> profile, const CalendarMap& starting, const CalendarMap& calendar,
                       DurationGroupOf groupOf)
      : AdaptiveLiveopsManager(std::move(profile), starting, calendar, std::move(groupOf), false, false) {}
};

}  // namespace Tillbrook::Game
