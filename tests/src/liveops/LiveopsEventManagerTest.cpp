// The event manager base over the live-ops module: its requirements, its state machine with a record
// of its own, the per-second stop, the calendar event base's flows and absence rule, skins, browse
// conditions, the calendar notifications, and an event type declared in this file alone that the
// module finds and runs.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LiveOpsTestSupport.h"
#include "core/Preferences.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "liveops/AdminModuleLiveopsEvent.h"
#include "liveops/BaseCalendarEventManager.h"
#include "liveops/BaseEventRewardManager.h"
#include "liveops/EventBrowser.h"
#include "liveops/EventRequirements.h"
#include "liveops/EventSkins.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "services/NotificationManager.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game {
namespace {

using namespace LiveOpsTest;
using T = LiveOpsEventType;
using Corvanta::Notifications::PushNotificationData;

// An event of the Fireworks type over the calendar event base, with a record of its own.
class TestFireworksEvent : public BaseCalendarEventManager, public IHasPushNotification {
 public:
  LiveOpsEventType EventType() const override { return T::Fireworks; }
  BaseEventDataItem* EventRecord() const override { return record.get(); }
  std::vector<std::string> EssentialBundles() const override { return {"fireworks"}; }
  void ForceStopEvent() override { ++endingsSkipped; }
  std::vector<PushNotificationData> GetPushesForTimeInterval(int64_t start, int64_t end) override {
    return {PushNotificationData("FireworksStart", start), PushNotificationData("FireworksEnd", end - kHour)};
  }

  std::shared_ptr<FireworksUserData> record = std::make_shared<FireworksUserData>();
  int endingsSkipped = 0;
};

// The type as its folder would declare it: this file alone registers it.
std::weak_ptr<TestFireworksEvent> made;
const LiveOpsEventRegistration kFireworks("TestFireworks", [](const LiveOpsEventContext&) {
  auto event = std::make_shared<TestFireworksEvent>();
  made = event;
  return event;
});

class Notifications : public Corvanta::Notifications::INotificationManager {
 public:
  void CreateBasicNotification(const std::string&, int64_t) override {}
  void CreateEventNotification(const PushNotificationData& data) override { scheduled.push_back(data); }
  void CancelNotification(const std::string&) override {}
  std::vector<PushNotificationData> scheduled;
};

// The module over a calendar of Fireworks runs, for a player with the shift 10:00.
struct World {
  static constexpr int64_t kShift = 10 * kHour;
  ClockGuard clock{kInstallDay + kShift};
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<Platform::SceneObject> host = Platform::SceneObject::Create("App");
  LiveOpsManager* liveOps = host->AddComponent<LiveOpsManager>();
  std::shared_ptr<EventsCalendarConfig> calendar = std::make_shared<EventsCalendarConfig>();
  std::shared_ptr<EventsRequirementsConfig> requirements = std::make_shared<EventsRequirementsConfig>();
  Notifications notifications;

  World() {
    profile->installTime = kInstallDay + kShift + 17 * 60'000;
    profile->installTimeRounded = kShift + 1;
    calendar->map = Calendar({Entry("fireworks_1", T::Fireworks, kInstallDay + kDay, kInstallDay + 2 * kDay),
                              Entry("fireworks_2", T::Fireworks, kInstallDay + 3 * kDay, kInstallDay + 4 * kDay),
                              Entry("dice_1", T::Dices, kInstallDay, kInstallDay + 5 * kDay)});
    liveOps->SetContext({.profile = [this] { return profile; }});
    liveOps->SetConfigs([this] { return LiveOpsConfigs{.calendar = calendar, .requirements = requirements}; });
    liveOps->SetNotifications([this] { return &notifications; }, [] { return int64_t{48}; });
  }
  std::shared_ptr<TestFireworksEvent> Start() {
    liveOps->Init();
    return std::dynamic_pointer_cast<TestFireworksEvent>(liveOps->ManagerOfType("TestFireworks"));
  }
  // Real time of a calendar time for this player.
  static int64_t Real(int64_t calendarMs) { return calendarMs + kShift; }
};

struct Heard {
  std::vector<std::string> started, refreshed, stopped;
  std::vector<Platform::Subscription> subs;
  explicit Heard(LiveopsEventManager& e) {
    subs.push_back(e.OnStartedNewMetaGameEvent.Subscribe([this](const std::string& id) { started.push_back(id); }));
    subs.push_back(e.OnRefreshedMetaGameEvent.Subscribe([this](const std::string& id) { refreshed.push_back(id); }));
    subs.push_back(e.OnEventWasStopped.Subscribe([this](const std::string& id) { stopped.push_back(id); }));
  }
};

TEST(LiveOpsModule, AnEventTypeDeclaredInOneFileIsFoundAndRunByTheCalendar) {
  World w;
  Platform::LogCapture log;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event, made.lock());
  EXPECT_EQ(w.liveOps->GetManagerByType(T::Fireworks), event);
  EXPECT_FALSE(event->IsCurrentMetaGameEventActive()) << "the first run has not begun";
  // The Dices runs have no event in this program: skipped, said once.
  int skippedLines = 0;
  for (const auto& l : log.Lines()) skippedLines += l.message.find("skipped: Dices") != std::string::npos;
  EXPECT_EQ(skippedLines, 1);
  EXPECT_EQ(w.liveOps->GetDurationType(T::Dices), EventDurationType::Average);
  EXPECT_EQ(w.liveOps->GetDurationType(T::MarketGift), EventDurationType::MarketGift);

  Heard heard(*event);
  // The run begins at its calendar start plus the shift, found by the per-second step.
  w.clock.Set(World::Real(kInstallDay + kDay) - 1);
  w.liveOps->Tick();
  EXPECT_TRUE(heard.started.empty());
  w.clock.Set(World::Real(kInstallDay + kDay));
  w.liveOps->Tick();
  EXPECT_EQ(heard.started, (std::vector<std::string>{"fireworks_1"}));
  ASSERT_TRUE(event->Model().Entry);
  EXPECT_EQ(event->Model().Entry->EndTimestamp, World::Real(kInstallDay + 2 * kDay)) << "the running entry holds real time";
  EXPECT_EQ(event->record->eventCount, 1);
  EXPECT_TRUE(event->IsFirstTimeHappening());

  // The timer read is pure; the per-second step stops the run at its end.
  w.clock.Set(World::Real(kInstallDay + 2 * kDay) - 1000);
  EXPECT_EQ(event->GetCurrentMetaGameEventTimer(), 1);
  EXPECT_TRUE(event->CanShowForceProgressFlow());
  EXPECT_FALSE(event->NeedToShowEndingFlow());
  w.clock.Set(World::Real(kInstallDay + 2 * kDay));
  EXPECT_EQ(event->GetCurrentMetaGameEventTimer(), 0);
  EXPECT_TRUE(event->Model().isActive) << "reading the timer stops nothing";
  EXPECT_FALSE(event->CanShowForceProgressFlow());
  EXPECT_TRUE(event->NeedToShowEndingFlow());
  w.liveOps->Tick();
  EXPECT_EQ(heard.stopped, (std::vector<std::string>{"fireworks_1"}));
  EXPECT_FALSE(event->Model().isActive);
  EXPECT_FALSE(event->Model().Entry);
  EXPECT_FALSE(event->IsFirstTimeHappening());
  w.liveOps->Tick();
  EXPECT_EQ(heard.stopped.size(), 1u) << "stopped once";
}

// Opening the map checks every event: a run that began meanwhile starts there.
TEST(LiveOpsModule, OpeningTheMapStartsARunThatBegan) {
  World w;
  const auto event = w.Start();
  Platform::Event<> screenChanged;
  bool onMap = false;
  w.liveOps->ListenToMapOpenings(screenChanged, [&] { return onMap; });
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  screenChanged.Invoke();
  EXPECT_FALSE(event->Model().isActive) << "another screen opened";
  onMap = true;
  screenChanged.Invoke();
  EXPECT_TRUE(event->Model().isActive);
}

// A running record whose window passed while the game was closed is stopped at the event's start.
TEST(LiveOpsModule, ARunThatEndedWhileClosedStopsAtTheStart) {
  World w;
  auto record = std::make_shared<FireworksUserData>();
  record->model.isActive = true;
  record->model.currentEventId = "fireworks_1";
  record->model.Entry = Entry("fireworks_1", T::Fireworks, World::Real(kInstallDay + kDay), World::Real(kInstallDay + 2 * kDay));
  w.clock.Set(World::Real(kInstallDay + 2 * kDay) + kHour);
  auto event = std::make_shared<TestFireworksEvent>();
  event->record = record;
  Heard heard(*event);
  w.liveOps->Register(event);
  w.liveOps->Init();
  EXPECT_EQ(heard.stopped.front(), "fireworks_1");
  EXPECT_FALSE(record->model.isActive);
  EXPECT_FALSE(record->model.Entry) << "no run is going now";
}

// An idle record holding a finished run's entry (its times already shifted) never starts it again.
TEST(LiveOpsModule, AFinishedRunsEntryDoesNotStartAgain) {
  World w;
  auto event = std::make_shared<TestFireworksEvent>();
  event->record->model.currentEventId = "fireworks_1";
  event->record->model.Entry =
      Entry("fireworks_1", T::Fireworks, World::Real(kInstallDay + kDay), World::Real(kInstallDay + 2 * kDay));
  w.clock.Set(World::Real(kInstallDay + 2 * kDay) + kHour);
  Heard heard(*event);
  w.liveOps->Register(event);
  w.liveOps->Init();
  EXPECT_TRUE(heard.started.empty());
  EXPECT_FALSE(event->Model().isActive);
  EXPECT_FALSE(event->Model().Entry);
}

// A running record that lost its entry gets it back with the player's shift, so it runs to its real
// end (not to its calendar end, which is the shift earlier).
TEST(LiveOpsModule, ALostEntryIsRefilledInRealTime) {
  World w;
  const auto event = w.Start();
  event->record->model.isActive = true;
  event->record->model.currentEventId = "fireworks_1";
  event->record->model.Entry.reset();
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  Heard heard(*event);
  event->CheckEvent();
  ASSERT_TRUE(event->Model().Entry);
  EXPECT_EQ(event->Model().Entry->EndTimestamp, World::Real(kInstallDay + 2 * kDay));
  EXPECT_EQ(heard.refreshed, (std::vector<std::string>{"fireworks_1"}));
  w.clock.Set(World::Real(kInstallDay + 2 * kDay) - kHour);  // the calendar end has passed, the real one not
  event->CheckEvent();
  EXPECT_TRUE(heard.stopped.empty());
  EXPECT_EQ(heard.refreshed.size(), 2u);
}

TEST(LiveOpsRequirements, EachRequirementCounts) {
  const LiveOpsEventRequirements r{.levelsPlayedAmount = 5, .currentSession = 2, .currentGlade = 3, .daysFromInstall = 1};
  const RequirementFacts enough{.levelsPlayed = 5, .sessionIndex = 2, .currentGlade = 3, .daysFromInstall = 1};
  EXPECT_TRUE(r.IsPassed(enough));
  const struct {
    RequirementFacts facts;
    const char* what;
  } shortOf[] = {{{4, 2, 3, 1}, "levels"}, {{5, 1, 3, 1}, "session"}, {{5, 2, 2, 1}, "glade"}, {{5, 2, 3, 0}, "days"}};
  for (const auto& c : shortOf) EXPECT_FALSE(r.IsPassed(c.facts)) << c.what;
  LiveOpsEventRequirements flags;
  flags.actionDone = false;
  EXPECT_FALSE(flags.IsPassed(enough));
  flags = {};
  flags.anotherLiveOpsActive = false;
  EXPECT_FALSE(flags.IsPassed(enough));
}

// minHoursToStart counts the real time left, shift included: at 11:59 left the run is not started,
// at 12:00 it is.
TEST(LiveOpsRequirements, TooLittleRealTimeLeftKeepsARunFromStarting) {
  const struct {
    int64_t left;
    bool starts;
  } cases[] = {{12 * kHour - 60'000, false}, {12 * kHour, true}};
  for (const auto& c : cases) {
    World w;
    w.requirements->_eventRequirementMap.Set(T::Fireworks, LiveOpsEventRequirements{.minHoursToStart = 12});
    w.clock.Set(World::Real(kInstallDay + 2 * kDay) - c.left);
    const auto event = w.Start();
    EXPECT_EQ(event->Model().isActive, c.starts) << c.left;
  }
}

// Requirements that stop holding stop a running event as its end would: its listeners hear it.
TEST(LiveOpsRequirements, FailingRequirementsStopARunningEvent) {
  World w;
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  const auto event = w.Start();
  ASSERT_TRUE(event->Model().isActive);
  Heard heard(*event);
  w.requirements->_eventRequirementMap.Set(T::Fireworks, LiveOpsEventRequirements{.levelsPlayedAmount = 10});
  event->CheckEvent();
  EXPECT_EQ(heard.stopped, (std::vector<std::string>{"fireworks_1"}));
  EXPECT_FALSE(event->Model().Entry);
  event->CheckEvent();
  EXPECT_TRUE(heard.started.empty()) << "not started again while the requirements fail";
  w.profile->playedLevelsAmount = 10;
  event->CheckEvent();
  EXPECT_EQ(heard.started, (std::vector<std::string>{"fireworks_1"}));
}

// The ending of a player away for 7 play days or more is skipped (at 09:00 UTC a play day turns).
TEST(CalendarEvent, TheEndingOfAPlayerAwaySevenPlayDaysIsSkipped) {
  const struct {
    int64_t playDay;
    int skipped;
  } cases[] = {{106, 0}, {107, 1}};
  for (const auto& c : cases) {
    World w;
    w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
    const auto event = w.Start();
    ASSERT_TRUE(event->Model().isActive);
    // The last visit was on play day 100; the run ends on play day c.playDay.
    const int64_t now = World::Real(kInstallDay + 2 * kDay);
    w.profile->LastPlayedDayInterval = TimeTools::PlayDayIndex(now) - (c.playDay - 100);
    w.clock.Set(now);
    EXPECT_EQ(event->IsAbsentForTooLong(), c.skipped == 1);
    w.liveOps->Tick();
    EXPECT_EQ(event->endingsSkipped, c.skipped) << c.playDay;
    EXPECT_FALSE(event->Model().isActive);
  }
}

TEST(CalendarEvent, AnEventWithoutItsBundlesShowsNeitherFlow) {
  World w;
  w.liveOps->SetContext({.profile = [&w] { return w.profile; }, .isBundlePresent = [](const std::string&) { return false; }});
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  const auto event = w.Start();
  EXPECT_FALSE(event->Model().isActive) << "not started without its bundles";
  event->record->model.isActive = true;
  event->record->model.currentEventId = "fireworks_1";
  event->record->model.Entry =
      Entry("fireworks_1", T::Fireworks, World::Real(kInstallDay + kDay), World::Real(kInstallDay + 2 * kDay));
  EXPECT_FALSE(event->IsCurrentMetaGameEventActive());
  EXPECT_FALSE(event->CanShowForceProgressFlow());
  EXPECT_FALSE(event->NeedToShowEndingFlow());
}

// A downloader that answers when the test says so.
struct FakeDownloads {
  std::set<std::string> present;
  std::vector<std::vector<std::string>> asks;
  std::vector<LiveOpsEventContext::BundleArrival> answers;
  void Answer(const std::string& bundle, bool arrived) {
    const auto answer = answers.back();
    answer(bundle, arrived);
  }
};

// The run whose skin bundle is missing: the bundle is asked for once while its download runs; a
// failure, or an answer "arrived" with the bundle still absent, is logged and starts nothing, and the
// module's next checks ask again; the arrival starts the run at once.
TEST(CalendarEvent, AMissingSkinBundleIsAskedForAndTheRunStartsWhenItArrives) {
  World w;
  w.calendar->map = Calendar({Entry("fireworks_1", T::Fireworks, kInstallDay + kDay, kInstallDay + 2 * kDay, "summer")});
  FakeDownloads dl;
  dl.present = {"fireworks"};
  w.liveOps->SetContext({.profile = [&w] { return w.profile; },
                         .isBundlePresent = [&dl](const std::string& b) { return dl.present.contains(b); },
                         .loadBundles =
                             [&dl](const std::vector<std::string>& bundles, LiveOpsEventContext::BundleArrival arrival) {
                               dl.asks.push_back(bundles);
                               dl.answers.push_back(std::move(arrival));
                             }});
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  Platform::LogCapture log;
  const auto event = w.Start();
  Heard heard(*event);
  const std::vector<std::vector<std::string>> skinAsked{{"fireworks_skin_summer"}};
  EXPECT_FALSE(event->Model().isActive) << "not started without its skin";
  EXPECT_EQ(dl.asks, skinAsked);
  event->CheckEvent();
  w.liveOps->Tick();
  EXPECT_EQ(dl.asks, skinAsked) << "not asked again while its download runs";

  auto logged = [&log](const std::string& text) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level >= Platform::LogLevel::Warning && l.message.find(text) != std::string::npos;
    return n;
  };
  dl.Answer("fireworks_skin_summer", false);
  EXPECT_EQ(logged("fireworks_skin_summer did not arrive"), 1);
  dl.Answer("fireworks_skin_summer", true);
  EXPECT_EQ(logged("fireworks_skin_summer"), 1) << "an ask is answered once";
  EXPECT_TRUE(heard.started.empty());
  EXPECT_FALSE(event->IsCurrentMetaGameEventActive());
  // The module checks an idle type once a minute: the failed bundle is asked for again, once.
  for (int i = 0; i < 60; ++i) w.liveOps->Tick();
  ASSERT_EQ(dl.asks.size(), 2u);
  dl.Answer("fireworks_skin_summer", true);
  EXPECT_EQ(logged("fireworks_skin_summer was downloaded but is not available"), 1);
  EXPECT_TRUE(heard.started.empty()) << "an arrival without the bundle is no success";

  for (int i = 0; i < 60; ++i) w.liveOps->Tick();
  ASSERT_EQ(dl.asks.size(), 3u);
  dl.present.insert("fireworks_skin_summer");
  dl.Answer("fireworks_skin_summer", true);
  EXPECT_EQ(heard.started, (std::vector<std::string>{"fireworks_1"})) << "the arrival starts the run";
  EXPECT_TRUE(event->IsCurrentMetaGameEventActive());
  EXPECT_EQ(event->GetSkin(), "summer");
  EXPECT_EQ(dl.asks.size(), 3u);
}

// Without a downloader a missing bundle is said once, and the event never counts as running.
TEST(CalendarEvent, WithoutADownloaderAMissingBundleIsSaidOnce) {
  World w;
  w.liveOps->SetContext({.profile = [&w] { return w.profile; }, .isBundlePresent = [](const std::string&) { return false; }});
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  Platform::LogCapture log;
  const auto event = w.Start();
  for (int i = 0; i < 120; ++i) w.liveOps->Tick();
  int said = 0;
  for (const auto& l : log.Lines()) said += l.message.find("no way to download them") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_FALSE(event->Model().isActive);
}

// An event with a currency of its own, and its reward granter.
class TestDicesEvent : public LiveopsEventManager {
 public:
  LiveOpsEventType EventType() const override { return T::Dices; }
  BaseEventDataItem* EventRecord() const override { return record.get(); }
  std::shared_ptr<DicesUserData> record = std::make_shared<DicesUserData>();
};
class TestDicesRewards : public BaseEventRewardManager {
 public:
  using BaseEventRewardManager::BaseEventRewardManager;
  GameEventType CollectCurrencyEventType() const override { return GameEventType::CollectStar; }
  int32_t LeaderboardPlace() const override { return place; }
  std::string RewardDialogName() const override { return {}; }
  std::vector<RewardData> GetRewards() override { return {}; }
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}
  int32_t place = 0;
};

// Collected currency is reported once with its amount, the type and, when the event has a
// leaderboard, the place; nothing below 1.
TEST(EventRewards, CollectedCurrencyIsReportedOnceAndApplied) {
  const struct {
    int32_t pending, place;
    std::string sent;  // the parameters, or nothing
  } cases[] = {{0, 0, ""}, {3, 0, "amount=3 type=Dices"}, {5, 7, "amount=5 type=Dices place=7"}};
  for (const auto& c : cases) {
    TestDicesEvent event;
    std::vector<std::string> sent;
    event.Attach({.send = [&sent](const Corvanta::Analytics::HACustomEvent& e) {
      std::string line = e.name() + ":";
      e.ForEachParameter([&line](const std::string& k, const Corvanta::Analytics::AnalyticsValue& v) {
        line += " " + k + "=" + Corvanta::Analytics::HAValueFilter::Stringify(v);
      });
      sent.push_back(line);
    }});
    TestDicesRewards rewards(event, RewardServices{});
    rewards.place = c.place;
    event.record->pendingCollectedCurrency = c.pending;
    event.record->currentCollectedCurrency = 10;
    rewards.ApplyCollectedCurrency();
    EXPECT_EQ(sent, c.sent.empty() ? std::vector<std::string>{} : std::vector<std::string>{"getTournamentCurrency: " + c.sent})
        << c.pending;
    EXPECT_EQ(event.record->currentCollectedCurrency, 10 + c.pending);
    EXPECT_EQ(event.record->pendingCollectedCurrency, 0);
    rewards.ApplyCollectedCurrency();
    EXPECT_EQ(sent.size(), c.sent.empty() ? 0u : 1u) << "applied once";
  }
}

TEST(LiveOpsModule, CalendarNotificationsStayWithinTheHorizon) {
  World w;
  w.clock.Set(World::Real(kInstallDay + kDay) - kHour);
  w.Start();
  w.liveOps->ScheduleNotifications();
  std::vector<std::pair<std::string, int64_t>> got;
  for (const auto& p : w.notifications.scheduled) got.emplace_back(p.key, p.startTimestamp);
  // 48 hours ahead: the first run's start and end reminders; the second run starts later.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int64_t>>{{"FireworksStart", World::Real(kInstallDay + kDay)},
                                                               {"FireworksEnd", World::Real(kInstallDay + 2 * kDay) - kHour}}));
}

TEST(EventSkins, TheSkinOfARunPicksItsConfigurationAndBundle) {
  SkinConfigsFactory skins;
  for (const char* name : {"summer", "spring"}) {
    auto c = std::make_shared<SkinConfig>();
    c->EventType = T::Slots;
    c->SkinName = name;
    c->SkinNameCamelCase = std::string(1, static_cast<char>(name[0] - 32)) + (name + 1);
    skins.Add(c);
  }
  EXPECT_EQ(skins.GetConfig(T::Slots, "spring")->SkinName, "spring");
  EXPECT_EQ(skins.GetConfig(T::Slots, "winter")->SkinName, "summer");
  EXPECT_EQ(skins.GetConfig(T::Slots, ""), nullptr);
  EXPECT_EQ(skins.GetConfig(T::Dices, "summer"), nullptr);
  auto summer = std::const_pointer_cast<SkinConfig>(skins.GetConfig(T::Slots, "summer"));
  EXPECT_EQ(summer->GetReskinnedLocKey("title"), "title_summer");
  EXPECT_EQ(summer->GetReskinnedTemplateName("Badge"), "BadgeSummer");
  summer->Properties.Set("title", "");
  EXPECT_EQ(summer->GetReskinnedLocKey("title"), "title");

  // A run with a skin needs the skin's bundle.
  class SlotsEvent : public LiveopsEventManager {
   public:
    LiveOpsEventType EventType() const override { return T::Slots; }
    std::vector<std::string> EssentialBundles() const override { return {"slots"}; }
  } slots;
  EXPECT_EQ(slots.GetFullList(), (std::vector<std::string>{"slots"}));
  slots.Model().Entry = Entry("slots_1", T::Slots, 0, 1, "summer");
  EXPECT_EQ(slots.GetFullList(), (std::vector<std::string>{"slots", "slots_skin_summer"}));
  slots.Model().Entry->Skin = "noEntriesInCalendar";
  EXPECT_EQ(slots.GetFullList(), (std::vector<std::string>{"slots"}));
  EXPECT_EQ(slots.GetBadgeTemplateName(), "SlotsBadge");
}

// A dice event with a throw price of 10 and no threshold entry invites the player back at 90 event
// currency once its points changed since the last look, not at 89.
TEST(EventBrowse, TheSpinConditionsWaitForNewPointsAndEnoughCurrency) {
  EventBrowseConfig config;
  config.ThresholdList.push_back({T::Slots, 3});
  ASSERT_FALSE(config.ThresholdOf(T::Dices));
  int32_t points = 0, currency = 0;
  SpinTournamentBrowseConditions dice([&] { return points; }, [&] { return currency; }, config.ThresholdOf(T::Dices), 10);
  EXPECT_EQ(dice.Threshold().Threshold, 9);
  EXPECT_EQ(dice.Threshold().EventType, T::None);
  dice.SaveBrowseValues();
  currency = 500;
  EXPECT_FALSE(dice.NeedToAutoShow()) << "no new points since the last look";
  points = 4;
  currency = 89;
  EXPECT_FALSE(dice.NeedToAutoShow());
  currency = 90;
  EXPECT_TRUE(dice.NeedToAutoShow());
  EXPECT_TRUE(dice.NeedToShow());
  dice.SaveBrowseValues();
  EXPECT_FALSE(dice.NeedToAutoShow());
  // A look that changed nothing takes the conditions out.
  dice.Browse();
  dice.TryStopProcessing();
  points = 9;
  EXPECT_FALSE(dice.NeedToShow());
  EXPECT_EQ(EventBrowser(nullptr).PriorityList(), EventBrowseConfig::DefaultPriorityList());
}

#ifdef TILLBROOK_DEV_TOOLS
// The developer panel's hand on an event: a run of its own from now for the type's length, whatever
// the calendar holds; a stop that ends the run at once and holds, across a restart over the same
// record, until the next start; the first-time flow skipped and shown again.
TEST(LiveOpsAdmin, AStartRunsTheDeveloperRunAndAStopHoldsAcrossARestart) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  w.clock.Set(World::Real(kInstallDay) + 2 * kHour);  // before the calendar's first run
  AdminModuleLiveopsEvent admin(*event, {Knowledge::RACING_BADGE, Knowledge::RACING_RACER});
  admin.AdminStartEvent();
  ASSERT_TRUE(event->IsCurrentMetaGameEventActive());
  EXPECT_EQ(event->Model().currentEventId, event->AdminEventId());
  ASSERT_TRUE(event->Model().Entry);
  EXPECT_EQ(event->Model().Entry->StartTimestamp, World::Real(kInstallDay) + 2 * kHour) << "from now, in real time";
  EXPECT_EQ(event->Model().Entry->EndTimestamp - event->Model().Entry->StartTimestamp, event->GetEventDuration());
  w.liveOps->Tick();
  EXPECT_TRUE(event->Model().isActive) << "the developer run goes on outside the calendar's runs";

  admin.AdminStopEvent();
  EXPECT_FALSE(event->Model().isActive) << "stopped at once";
  EXPECT_TRUE(event->StoppedByAdminButton());
  EXPECT_EQ(Preferences::GetInt(event->AdminStopKey()), 1) << "the stop is kept with the panel's choices";
  EXPECT_EQ(event->record->adminEventEndTimestamp, 0) << "no developer run's end is left in the record";

  // A restart inside the calendar's first run: a new manager over the stored record starts nothing.
  w.clock.Set(World::Real(kInstallDay + kDay) + kHour);
  auto restarted = std::make_shared<TestFireworksEvent>();
  restarted->record = event->record;
  w.liveOps->Clear();
  w.liveOps->Register(restarted);
  w.liveOps->Tick();
  restarted->CheckEvent();
  EXPECT_FALSE(restarted->Model().isActive) << "the stop holds after a restart";
  AdminModuleLiveopsEvent adminAgain(*restarted, {});
  adminAgain.AdminStartEvent();
  EXPECT_TRUE(restarted->Model().isActive) << "a start lifts the stop and runs at once";
  EXPECT_FALSE(restarted->StoppedByAdminButton());
  EXPECT_FALSE(Preferences::HasKey(restarted->AdminStopKey()));

  // The first-time flow: skipped records every knowledge, reset drops them all.
  w.profile->learningProgressData = std::make_shared<LearningProgressData>();
  admin.AdminSkipFtue();
  EXPECT_TRUE(w.profile->learningProgressData->Has(Knowledge::RACING_BADGE));
  EXPECT_TRUE(w.profile->learningProgressData->Has(Knowledge::RACING_RACER));
  admin.AdminResetFtue();
  EXPECT_FALSE(w.profile->learningProgressData->Has(Knowledge::RACING_BADGE));
  EXPECT_FALSE(w.profile->learningProgressData->Has(Knowledge::RACING_RACER));
}
#endif

}  // namespace
}  // namespace Tillbrook::Game
