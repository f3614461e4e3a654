// The calendars as pure functions: the adapted calendar of an install, and the schedule questions
// asked of it with the player's shift, on a clock held still.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "LiveOpsTestSupport.h"
#include "data/UserProfileData.h"
#include "liveops/EventCalendar.h"
#include "liveops/LiveOpsCalendar.h"
#include "platform/codec/Json.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using T = LiveOpsEventType;

const DurationGroupOf kGroups = DefaultDurationType;

// One starting run of each replaced group, the Short one ending 3 days after the install day.
CalendarMap Starting() {
  return Calendar({Entry("tut_short", T::SimpleMission, 0, 3 * kDay), Entry("tut_average", T::Dices, kDay, 2 * kDay),
                   Entry("tut_long", T::Decor, 0, 5 * kDay)});
}

std::vector<std::string> Ids(const CalendarMap& map) { return map.Keys(); }

TEST(EventCalendar, ARunHoldsItsStartAndNotItsEnd) {
  const EventCalendarEntry e = Entry("r", T::Dices, 1'000, 2'000);
  const struct {
    int64_t t;
    bool in;
  } cases[] = {{999, false}, {1'000, true}, {1'999, true}, {2'000, false}};
  for (const auto& c : cases) EXPECT_EQ(e.IsTimestampSuitable(c.t), c.in) << c.t;
}

// A global run of a replaced group is dropped when it ends up to one day after the group's last
// starting run (by start) ends; the starting runs join on the install day.
TEST(EventCalendar, GlobalRunsThatTheStartingRunsReplaceAreDropped) {
  const int64_t d = kInstallDay;
  const CalendarMap main = Calendar({
      Entry("short_drop", T::SimpleMission, d - kDay, d + 4 * kDay),      // ends at D + L + 1 day exactly
      Entry("short_keep", T::SimpleMission, d + kDay, d + 4 * kDay + 1),  // 1 ms later: stays, though early
      Entry("average_drop", T::Slots, d, d + 3 * kDay),                   // D + 2 days + 1 day
      Entry("average_keep", T::Slots, d + 2 * kDay, d + 3 * kDay + 1), Entry("long_drop", T::Racing, d + kDay, d + 6 * kDay),
      Entry("viral", T::Viral, d - 10 * kDay, d - 9 * kDay),  // group None: never dropped
  });
  const CalendarMap adapted = GenerateAdaptedCalendar(d + 13 * kHour, Starting(), main, kGroups);
  for (const char* id : {"short_keep", "average_keep", "viral", "tut_short", "tut_average", "tut_long"})
    EXPECT_TRUE(adapted.ContainsKey(id)) << id;
  for (const char* id : {"short_drop", "average_drop", "long_drop"}) EXPECT_FALSE(adapted.ContainsKey(id)) << id;
  EXPECT_EQ(adapted.At("tut_short").StartTimestamp, d);
  EXPECT_EQ(adapted.At("tut_short").EndTimestamp, d + 3 * kDay);
  // Ordered by start, equal starts keeping their order (the starting runs join Short, Average, Long).
  EXPECT_EQ(Ids(adapted),
            (std::vector<std::string>{"viral", "tut_short", "tut_long", "short_keep", "tut_average", "average_keep"}));
}

// The group's last starting run is the one that starts last, not the one that ends last.
TEST(EventCalendar, TheDropCountsFromTheStartingRunThatStartsLast) {
  const CalendarMap starting =
      Calendar({Entry("tut_long_a", T::Decor, 0, 9 * kDay), Entry("tut_long_b", T::GemHunt, kDay, 2 * kDay),
                Entry("tut_s", T::Fireworks, 0, kDay), Entry("tut_a", T::Dices, 0, kDay)});
  const int64_t d = kInstallDay;
  const CalendarMap main = Calendar({Entry("long_after_b", T::Racing, d, d + 3 * kDay + 1)});
  const CalendarMap adapted = GenerateAdaptedCalendar(d, starting, main, kGroups);
  EXPECT_TRUE(adapted.ContainsKey("long_after_b"));
}

// AdventureBox, Collection and MarketGift move as blocks: the first run still going at the install
// day starts on it, and the runs keep their distances.
TEST(EventCalendar, ThreeTypesMoveOntoTheInstallDayAsABlock) {
  const int64_t d = kInstallDay;
  const CalendarMap main = Calendar({
      Entry("box_old", T::AdventureBox, d - 5 * kDay, d - 3 * kDay),
      Entry("box_1", T::AdventureBox, d - kDay + 5 * kHour, d + kDay + 5 * kHour),
      Entry("box_2", T::AdventureBox, d + 4 * kDay, d + 6 * kDay),
      Entry("album", T::Collection, d + 2 * kDay, d + 30 * kDay),  // a future anchor moves back to D
      Entry("gift", T::MarketGift, d - 2 * kDay, d - kDay),        // no anchor: stays
  });
  const CalendarMap adapted = GenerateAdaptedCalendar(d + 20 * kHour, Starting(), main, kGroups);
  EXPECT_EQ(adapted.At("box_1").StartTimestamp, d);
  EXPECT_EQ(adapted.At("box_1").EndTimestamp, d + 2 * kDay);
  EXPECT_EQ(adapted.At("box_2").StartTimestamp - adapted.At("box_1").StartTimestamp, 5 * kDay - 5 * kHour);
  EXPECT_EQ(adapted.At("box_old").StartTimestamp, d - 5 * kDay + (kDay - 5 * kHour));
  EXPECT_EQ(adapted.At("album").StartTimestamp, d);
  EXPECT_EQ(adapted.At("album").EndTimestamp, d + 28 * kDay);
  EXPECT_EQ(adapted.At("gift").StartTimestamp, d - 2 * kDay);
}

TEST(EventCalendar, TwoInstallsOfOneDateGetOneCalendar) {
  const int64_t d = kInstallDay;
  const CalendarMap main =
      Calendar({Entry("box", T::AdventureBox, d - kDay, d + kDay), Entry("short", T::Fireworks, d, d + 9 * kDay),
                Entry("dice", T::Dices, d + kDay, d + 8 * kDay)});
  const CalendarMap early = GenerateAdaptedCalendar(d + 30 * 60'000, Starting(), main, kGroups);
  const CalendarMap late = GenerateAdaptedCalendar(d + 23 * kHour + 59 * 60'000, Starting(), main, kGroups);
  EXPECT_EQ(early, late);
  EXPECT_NE(early, GenerateAdaptedCalendar(d + kDay, Starting(), main, kGroups));
}

// Incomplete data never breaks the generation: a missing group or anchor leaves its runs as they
// are, a starting run with a global run's id is left out with an error.
TEST(EventCalendar, IncompleteDataIsSkippedAndADuplicateIdLogged) {
  const int64_t d = kInstallDay;
  const CalendarMap starting = Calendar({Entry("same", T::SimpleMission, 0, kDay)});  // no Average, no Long
  const CalendarMap main = Calendar({Entry("same", T::Fireworks, d + 5 * kDay, d + 6 * kDay),
                                     Entry("dice", T::Dices, d, d + kDay), Entry("decor", T::Decor, d, d + kDay)});
  Platform::LogCapture log;
  const CalendarMap adapted = GenerateAdaptedCalendar(d, starting, main, kGroups);
  EXPECT_EQ(adapted.At("same").Type, T::Fireworks) << "the global run stays";
  EXPECT_TRUE(adapted.ContainsKey("dice"));
  EXPECT_TRUE(adapted.ContainsKey("decor"));
  bool duplicateLogged = false;
  for (const auto& l : log.Lines())
    duplicateLogged |= l.level == Platform::LogLevel::Error && l.message.find("same") != std::string::npos;
  EXPECT_TRUE(duplicateLogged);
  EXPECT_TRUE(GenerateAdaptedCalendar(d, CalendarMap{}, CalendarMap{}, kGroups).Empty());
}

// The adapted calendar taken step by step as its rule reads, each step over a whole dictionary: the
// reference the generation (one pass over a list of runs) must match run for run, in order.
CalendarMap AdaptedStepByStep(int64_t installTimeMs, const CalendarMap& individual, const CalendarMap& main) {
  const int64_t installDay = TimeTools::UtcDayStart(installTimeMs);
  CalendarMap copy = main;
  for (auto group : {EventDurationType::Short, EventDurationType::Average, EventDurationType::Long}) {
    const auto last = LastEventOfGroup(individual, group, kGroups);
    if (!last) continue;
    const int64_t dropUntil = installDay + last->EndTimestamp + kDay;
    copy.RemoveWhere(
        [&](const std::string&, const EventCalendarEntry& e) { return kGroups(e.Type) == group && e.EndTimestamp <= dropUntil; });
  }
  for (auto group : {EventDurationType::Short, EventDurationType::Average, EventDurationType::Long}) {
    for (const auto& [key, entry] : individual) {
      if (kGroups(entry.Type) != group || copy.ContainsKey(entry.ID)) continue;
      EventCalendarEntry moved = entry;
      moved.StartTimestamp += installDay;
      moved.EndTimestamp += installDay;
      copy.Set(moved.ID, moved);
    }
  }
  for (auto type : {T::AdventureBox, T::Collection, T::MarketGift}) {
    std::optional<int64_t> delta;
    for (const auto& [key, entry] : copy)
      if (entry.Type == type && entry.EndTimestamp > installDay) {
        delta = installDay - entry.StartTimestamp;
        break;
      }
    if (!delta) continue;
    for (auto& [key, entry] : copy)
      if (entry.Type == type) {
        entry.StartTimestamp += *delta;
        entry.EndTimestamp += *delta;
      }
  }
  std::vector<EventCalendarEntry> ordered = copy.Values();
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.StartTimestamp < b.StartTimestamp; });
  CalendarMap adapted;
  for (const auto& e : ordered) adapted.Set(e.ID, e);
  return adapted;
}

template <class Config>
CalendarMap ShippedCalendar(const char* file) {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets/bundles/main/GameConfigs" / file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto json = Platform::ParseJson(text.str());
  EXPECT_TRUE(json) << file << ": " << json.error;
  Config config;
  if (json) config.LoadFromJson(*json);
  return config.map;
}

// The shipped calendars, installs from before the first run to after the last, and a calendar of
// the awkward cases: keys that are not their runs' ids, a starting run whose id a dropped global
// run had (it joins) or a kept one has (left out), two starting runs of one id, equal starts.
TEST(EventCalendar, TheGenerationGivesTheRunsOfTheStepsTakenOneByOne) {
  Platform::LogCapture quiet;
  const CalendarMap main = ShippedCalendar<EventsCalendarConfig>("EventsCalendarConfig.json");
  const CalendarMap cycle = ShippedCalendar<EventsCalendarConfigCycled>("EventsCalendarConfigCycled.json");
  const CalendarMap starting = ShippedCalendar<StartingLiveopsOrderConfig>("StartingLiveopsOrderConfig.json");
  ASSERT_GT(main.Count(), 1000u);
  ASSERT_FALSE(starting.Empty());
  const int64_t d = kInstallDay;
  for (const int64_t install : {int64_t{0}, TimeTools::GetUnixMilliseconds(DateTime::FromParts(2020, 1, 1)), d + 13 * kHour,
                                TimeTools::GetUnixMilliseconds(DateTime::FromParts(2027, 1, 2)) + 5 * kHour,
                                TimeTools::GetUnixMilliseconds(DateTime::FromParts(2040, 3, 9)),
                                TimeTools::GetUnixMilliseconds(DateTime::FromParts(2101, 1, 1))}) {
    SCOPED_TRACE(install);
    for (const CalendarMap* calendar : {&main, &cycle}) {
      const CalendarMap adapted = GenerateAdaptedCalendar(install, starting, *calendar, kGroups);
      EXPECT_EQ(adapted, AdaptedStepByStep(install, starting, *calendar));
      EXPECT_FALSE(adapted.Empty());
    }
  }
  CalendarMap awkward =
      Calendar({Entry("gone", T::SimpleMission, d - kDay, d + kDay), Entry("stays", T::Dices, d, d + 9 * kDay),
                Entry("box", T::AdventureBox, d - 3 * kDay, d + kDay), Entry("box2", T::AdventureBox, d, d + kDay)});
  awkward.Set("key_of_other_id", Entry("stays", T::Collection, d - kDay, d + 2 * kDay));
  awkward.Set("eq", Entry("eq", T::Racing, d, d + 9 * kDay));
  CalendarMap start = Calendar({Entry("gone", T::SimpleMission, 0, kDay), Entry("stays", T::Dices, 0, kDay)});
  start.Set("again", Entry("gone", T::SimpleMission, kDay, 2 * kDay));
  start.Set("eq", Entry("eq2", T::Decor, 0, 3 * kDay));
  for (const int64_t install : {d, d + kDay, d - 2 * kDay}) {
    SCOPED_TRACE(install);
    EXPECT_EQ(GenerateAdaptedCalendar(install, start, awkward, kGroups), AdaptedStepByStep(install, start, awkward));
  }
}

// The player's copy of the starting calendar is taken once; a later change of the asset reaches new
// players only.
TEST(EventCalendar, TheStartingCalendarIsCopiedIntoTheProfileOnce) {
  auto profile = std::make_shared<UserProfileData>();
  profile->installTime = kInstallDay;
  int saves = 0;
  auto sub = profile->OnUpdated.Subscribe([&](DataItem&) { ++saves; });
  AdaptiveLiveopsManager first(profile, Starting(), CalendarMap{}, kGroups);
  ASSERT_TRUE(profile->IndividualEventsTutorialCalendar.has_value());
  EXPECT_EQ(*profile->IndividualEventsTutorialCalendar, Starting());
  EXPECT_EQ(saves, 1);
  const CalendarMap changed = Calendar({Entry("tut_other", T::Fireworks, 0, kDay)});
  AdaptiveLiveopsManager later(profile, changed, CalendarMap{}, kGroups);
  EXPECT_EQ(*profile->IndividualEventsTutorialCalendar, Starting());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(later.GetLastEventFromGroup(EventDurationType::Short)->ID, "tut_short");
  EXPECT_FALSE(later.GetLastEventFromGroup(EventDurationType::None).has_value());
}

// The queries for a player with the shift 10:00, asked at real 09:30 and 10:00.
TEST(LiveOpsCalendar, EveryQueryAppliesTheShift) {
  const int64_t d = kInstallDay;
  int64_t now = d + 9 * kHour + 30 * 60'000;
  LiveOpsCalendar calendar([&] { return now; });
  calendar.SetShift(10 * kHour + 1);  // a stored marker millisecond does not count
  calendar.SetCalendar(
      Calendar({Entry("early", T::Dices, d, d + 8 * kHour, "summer"), Entry("late", T::Dices, d + 9 * kHour, d + 18 * kHour),
                Entry("slots", T::Slots, d - kHour, d + kDay)}));
  EXPECT_EQ(calendar.Shift(), 10 * kHour);

  std::string id = "stale";
  EXPECT_FALSE(calendar.CheckSuitableEvent(T::Dices, id)) << "calendar time is 23:30 of the day before";
  EXPECT_EQ(id, "");
  EXPECT_EQ(calendar.GetEventNextStartTimestamp(T::Dices), d) << "the next start, in calendar time";
  now = d + 10 * kHour;
  EXPECT_TRUE(calendar.CheckSuitableEvent(T::Dices, id));
  EXPECT_EQ(id, "early");

  EXPECT_EQ(calendar.GetEventStartTimestamp("late"), d + 19 * kHour);
  EXPECT_EQ(calendar.GetEventEndTimestamp("late"), d + 28 * kHour) << "18:00 + shift";
  EXPECT_EQ(calendar.GetEventEndTimestamp(""), now);
  EXPECT_EQ(calendar.GetEventStartTimestamp("absent"), now);
  EXPECT_EQ(calendar.GetEventDuration(T::Dices), 8 * kHour);
  EXPECT_EQ(calendar.GetEventDuration(T::Racing), 129'600'000);
  EXPECT_EQ(calendar.GetEventSkin("early"), "summer");
  EXPECT_EQ(calendar.GetEventSkin("absent"), "");
  EXPECT_EQ(calendar.GetEventRandomSkin(T::Dices, [](int32_t count) { return count - 1; }), "");
  EXPECT_EQ(calendar.GetEventRandomSkin(T::Dices, [](int32_t) { return 0; }), "summer");
  EXPECT_EQ(calendar.GetEventRandomSkin(T::Racing, [](int32_t) { return 0; }), "noEntriesInCalendar");
  EXPECT_EQ(calendar.GetEntriesFromTime(d, {T::Slots}), (std::vector<std::string>{"early", "late"}));
  ASSERT_TRUE(calendar.GetEventEntry("late"));
  EXPECT_EQ(calendar.GetEventEntry("late")->StartTimestamp, d + 9 * kHour) << "a copy in calendar time";
  EXPECT_TRUE(calendar.CheckEntry(Entry("shifted", T::Dices, now, now + 1)));

  calendar.SetOnlyWorkingEventType(T::Slots);
  EXPECT_FALSE(calendar.CheckSuitableEvent(T::Dices, id));
  EXPECT_EQ(id, "");
  EXPECT_TRUE(calendar.CheckSuitableEvent(T::Slots, id));
}

// The next start is chosen in calendar time, so a run starting within [now - shift, now) in calendar
// time is not missed.
TEST(LiveOpsCalendar, TheNextStartIsFoundWithinTheShift) {
  const int64_t d = kInstallDay;
  const int64_t now = d + 12 * kHour;
  LiveOpsCalendar calendar([&] { return now; });
  calendar.SetShift(10 * kHour);
  calendar.SetCalendar(Calendar({Entry("soon", T::Racing, d + 5 * kHour, d + kDay)}));
  EXPECT_EQ(calendar.GetEventNextStartTimestamp(T::Racing), d + 5 * kHour);
  EXPECT_EQ(calendar.GetEventNextStartTimestamp(T::Dices), 0);
}

// The notification horizon is real time: a run that starts for the player beyond it is not taken,
// however large the shift.
TEST(LiveOpsCalendar, NotificationsLookAsFarAsTheHorizonInRealTime) {
  const int64_t d = kInstallDay;
  const int64_t now = d;
  LiveOpsCalendar calendar([&] { return now; });
  calendar.SetShift(20 * kHour);
  calendar.SetCalendar(Calendar({Entry("past", T::Dices, d - 2 * kDay, d - 20 * kHour),  // real end = now: over
                                 Entry("going", T::Dices, d - kDay, d + kHour),
                                 Entry("within", T::Slots, d - 17 * kHour, d - 16 * kHour),     // real start now + 3 h
                                 Entry("beyond", T::Slots, d - 15 * kHour, d - 14 * kHour)}));  // real start now + 5 h
  std::vector<std::string> ids;
  for (const auto& e : calendar.EntriesForNotifications(4 * kHour)) ids.push_back(e.ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"going", "within"}));
}

// The starting layers end with the player's shifted end of each group's last starting run.
TEST(LiveOpsCalendar, TheTutorialLayersEndAtTheShiftedEndOfTheStartingRuns) {
  auto profile = std::make_shared<UserProfileData>();
  profile->installTime = kInstallDay + 13 * kHour;
  const AdaptiveLiveopsManager builder(profile, Starting(), CalendarMap{}, kGroups);
  int64_t now = kInstallDay + 3 * kDay + 13 * kHour - 1;
  LiveOpsCalendar calendar([&] { return now; });
  calendar.SetShift(13 * kHour);
  EXPECT_EQ(calendar.GetLiveOpsTutorialLayers(builder),
            (std::map<std::string, bool>{{"Average", false}, {"Long", true}, {"Short", true}}));
  now += 1;
  EXPECT_EQ(calendar.GetLiveOpsTutorialLayers(builder).at("Short"), false);
}

}  // namespace
}  // namespace Tillbrook::Game
