/*
 * Drives a session tracker one simulated frame at a time and checks its counters, the analytics
 * events it sends and the records it leaves in an in-memory store. A fixture struct wires the
 * tracker to its analytics, server starter, touch source and screen event, while the test owns the
 * world and the store, so a second fixture over the same store stands for the next launch. Time
 * comes from the world's clock, which is moved before a frame is stepped, so the expected
 * durations are exact multiples of the frame length or exact gaps. Start must come before the
 * frames, because it opens the session that they then add to.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/codec/Guid.h"
#include "platform/engine/Event.h"
#include "server/BackendServer.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"
#include "services/NotificationManager.h"
#include "services/SessionTracker.h"
#include "src/core/AppTestSupport.h"

namespace {

using Corvanta::Analytics::AnalyticsValue;
using Corvanta::Analytics::BaseAnalyticsManager;
using Corvanta::Analytics::HACustomEvent;
using Corvanta::Core::Sessions::DummyLmSessionTracker;
using Corvanta::Core::Sessions::LMSessionTracker;
using Corvanta::Core::Sessions::SessionInfo;
using Corvanta::Core::Sessions::SessionLocationInfo;
using Corvanta::Core::Sessions::SessionTracker;
using Json = nlohmann::json;
using Tillbrook::Game::TimeManager;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kFrameMs = 16;  // what AppTest::World moves the clock by per frame
// The longest gap between two frames that still belongs to the running session: 300,000 ms is
// counted in it, 300,001 ms ends it.
constexpr int64_t kDeadTimeMs = 5 * 60'000;

// Answers IsOnline from a plain flag. Changing the flag raises no event, so a test that simulates
// a connection change must also invoke ConnectionStatus itself.
class SwitchableServer : public Tillbrook::Game::BackendServer {
 public:
  bool online = false;
  bool IsOnline() const override { return online; }
};

// The keyed saves as a map, with a count of the writes.
struct MemoryStore {
  std::map<std::string, Json> values;
  int saves = 0;
  // The callbacks capture this object, so it must stay at the same address and outlive every
  // tracker that was given them. A missing key reads as nullopt rather than a null record, which
  // is how a first launch looks. Writing a value does not raise the save count; only the third
  // callback does, so a test can tell stored values from completed saves.
  SessionTracker::Store Store() {
    return {[this](const std::string& key) -> std::optional<Json> {
              const auto it = values.find(key);
              return it == values.end() ? std::nullopt : std::optional<Json>(it->second);
            },
            [this](const std::string& key, const Json& value) { values[key] = value; }, [this] { ++saves; }};
  }
};

// A tracker on an application object with its analytics and server starter, over a store that
// outlives it (so that a second one is the next launch).
struct TrackedSession {
  // Wires the whole object but does not start it, so that a test can still look at the state
  // before Init. The callbacks handed to the tracker capture this struct, so it must not be copied
  // or moved once built.
  explicit TrackedSession(AppTest::World& w, MemoryStore& store, bool online = false) : world(w) {
    root = Platform::SceneObject::Create("AppManager");
    analytics = root->AddComponent<BaseAnalyticsManager>();
    starter = root->AddComponent<Tillbrook::Game::BackendServerStarter>();
    auto owned = std::make_unique<SwitchableServer>();
    // The plain pointer is taken before ownership moves to the starter; after the move, owned is
    // null and the test could no longer reach the flag.
    server = owned.get();
    server->online = online;
    starter->SetBackendServer(std::move(owned));
    tracker = root->AddComponent<LMSessionTracker>();
    tracker->SetStore(store.Store());
    tracker->SetAnalytics(analytics);
    tracker->SetServerStarter(starter);
    tracker->SetTouchSource([this] { return touched; });
    // The tracker gets a way to ask for the scene name, not the name itself, so it sees whatever
    // the scene is at the time of the call.
    tracker->SetScreens(&screenChanged, [this] { return scene; });
  }
  // The body runs before the members are destroyed, so the screen event, the scene name and the
  // touch flag that the tracker refers to still exist while the object is torn down and the engine
  // takes one more frame. The clock is not moved here, so ending one launch adds no time before
  // the next.
  ~TrackedSession() {
    Platform::SceneObject::Destroy(root.get());
    world.engine.Step(kFrame);
  }
  void Start() { tracker->Init(); }
  void ShowScene(const std::string& name) {
    // The name is set before the event is raised, because a listener reads it back through the
    // callback; the other order would report the previous scene.
    scene = name;
    screenChanged.Invoke();
  }
  // One frame that comes `ms` after the previous one (the clock moves first).
  void FrameAfter(int64_t ms) {
    // Zero gives a frame in which no time passes, and a negative value sets the clock back.
    world.clock->AdvanceMs(ms);
    world.engine.Step(kFrame);
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics->SentEvents()) names.push_back(e.name());
    return names;
  }
  // Keeps overwriting the match, so the most recently sent event of that name wins. Null means
  // none was sent, which the pause tests use to show that no session was finished.
  const HACustomEvent* Last(const std::string& name) const {
    const HACustomEvent* found = nullptr;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == name) found = &e;
    return found;
  }

  // Held by reference and stepped in the destructor, so the world has to be declared before this
  // object in a test.
  AppTest::World& world;
  std::shared_ptr<Platform::SceneObject> root;
  BaseAnalyticsManager* analytics = nullptr;
  Tillbrook::Game::BackendServerStarter* starter = nullptr;
  SwitchableServer* server = nullptr;
  LMSessionTracker* tracker = nullptr;
  Platform::Event<> screenChanged;
  std::string scene;
  bool touched = false;
};

// Returns -1 both for a missing key and for a value of another type, so a comparison with an
// expected count or duration fails instead of throwing.
int64_t Long(const HACustomEvent& e, const std::string& key) {
  const AnalyticsValue* v = e.Find(key);
  return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : -1;
}

// --- Start-up over what the previous launch left ---------------------------------------------

struct StartCase {
  const char* name;
  std::optional<Json> stored;  // under "sessionTracker"
  // The complete list in sending order; an extra, missing or swapped event fails the case.
  std::vector<std::string> events;
  int32_t index;
  int64_t finishedDuration;  // of the reported previous session; -1 when none is reported
};

class SessionTrackerStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(SessionTrackerStart, ReportsThePreviousLaunchThenNumbersTheNewSessionAndKeepsItAtOnce) {
  const StartCase& c = GetParam();
  AppTest::World world;
  MemoryStore store;
  // The record has to be in place before Start, since that is when the previous launch is
  // reported.
  if (c.stored) store.values[SessionTracker::kSessionKey] = *c.stored;
  TrackedSession app(world, store);
  EXPECT_EQ(app.tracker->Index(), 0);
  EXPECT_EQ(app.tracker->Id(), "") << "no session before start";
  app.Start();
  EXPECT_TRUE(app.tracker->IsInitialized());
  EXPECT_EQ(app.EventNames(), c.events);
  EXPECT_EQ(app.tracker->Index(), c.index);
  // Exact equality holds because the clock has not moved since Start.
  EXPECT_EQ(app.tracker->StartTimestamp(), TimeManager::Now());
  EXPECT_TRUE(Platform::IsGuidText(app.tracker->Id())) << app.tracker->Id();
  // Cases that expect a finished session all store an object with an index, so reading c.stored
  // below is valid. A negative stored index is reported as 0: the record with -3 gives a finish
  // event with index 0 and a new session numbered 1.
  if (c.finishedDuration >= 0) {
    const HACustomEvent* finish = app.Last("sessionFinish");
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(Long(*finish, "duration"), c.finishedDuration);
    EXPECT_EQ(Long(*finish, "index"), (*c.stored)["index"].get<int64_t>() < 0 ? 0 : (*c.stored)["index"].get<int64_t>());
  }
  app.FrameAfter(kFrameMs);
  // Must stop the test when the key is absent, because the subscript on the next line would
  // otherwise insert an empty entry and hide the real cause.
  ASSERT_TRUE(store.values.count(SessionTracker::kSessionKey));
  EXPECT_EQ(store.values[SessionTracker::kSessionKey]["index"], c.index)
      << "kept at once, so a launch that dies early still counts";
  EXPECT_TRUE(store.values.count(SessionTracker::kLifeSpanKey));
}

// Two rules show across the cases. A finish event is sent when the stored value is an object, even
// one holding only an index, but not for a bare string. An install event is sent when the new
// session gets number 1, which includes the damaged record with index -3. At the largest int32 the
// number stays where it is instead of wrapping to a negative one.
INSTANTIATE_TEST_SUITE_P(
    Stored, SessionTrackerStart,
    ::testing::Values(StartCase{"FirstLaunch", std::nullopt, {"sessionStart", "appInstall"}, 1, -1},
                      StartCase{"AfterTheFourth",
                                Json{{"index", 4}, {"start", 1000}, {"duration", 7000}},
                                {"sessionFinish", "sessionStart"},
                                5,
                                7000},
                      StartCase{"IndexOnlyRecordOfAnOlderBuild", Json{{"index", 4}}, {"sessionFinish", "sessionStart"}, 5, 0},
                      StartCase{"NotARecord", Json("garbage"), {"sessionStart", "appInstall"}, 1, -1},
                      StartCase{"CorruptNegative", Json{{"index", -3}}, {"sessionFinish", "sessionStart", "appInstall"}, 1, 0},
                      StartCase{"AtTheLimit",
                                Json{{"index", std::numeric_limits<int32_t>::max()}},
                                {"sessionFinish", "sessionStart"},
                                std::numeric_limits<int32_t>::max(),
                                0}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// A second launch reports what the first saved (at most a save interval old), and the time since
// the first ended is measured from that session's start plus its duration.
TEST(SessionTracker, TheNextLaunchReportsTheSavedSessionAndMeasuresTheTimeOutFromItsEnd) {
  AppTest::World world;
  MemoryStore store;
  int64_t firstStart = 0;
  {
    // The inner scope ends the first launch before its record is read. Tearing it down must not
    // write a last record, or the saved duration would equal the full running time checked below.
    TrackedSession first(world, store);
    first.Start();
    // With no earlier end to measure from, the end counts as 0, so the time out is the whole
    // current timestamp.
    EXPECT_EQ(first.tracker->GetTimeOutFromLastSessionEnd(), TimeManager::Now()) << "no session has ended in this run";
    firstStart = first.tracker->StartTimestamp();
    first.tracker->session()->AddLevel("Regular");
    first.tracker->session()->AddLevel("Regular");
    first.tracker->session()->AddLevel("Hard");
    // 360 frames of 16 ms make 5,760 ms, enough for one save after the first, with some frames
    // left over that are never stored.
    for (int i = 0; i < 6 * 60; ++i) first.FrameAfter(kFrameMs);  // past one save interval
  }
  const Json saved = store.values[SessionTracker::kSessionKey];
  const int64_t savedDuration = saved["duration"].get<int64_t>();
  EXPECT_GT(savedDuration, 0) << "saved once the save interval had passed";
  EXPECT_LT(savedDuration, 6 * 60 * kFrameMs) << "the last frames were not saved yet";
  // Time passes while no tracker is running; it must show up in the time out and in neither
  // session's duration.
  world.clock->AdvanceMs(60'000);

  TrackedSession second(world, store);
  second.Start();
  EXPECT_EQ(second.EventNames(), (std::vector<std::string>{"sessionFinish", "sessionStart"}));
  const HACustomEvent* finish = second.Last("sessionFinish");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(Long(*finish, "duration"), savedDuration);
  EXPECT_EQ(Long(*finish, "index"), 1);
  // The total and the count for each game type are separate keys of the event: two Regular and one
  // Hard give levels 3.
  EXPECT_EQ(Long(*finish, "levels"), 3);
  EXPECT_EQ(Long(*finish, "Regular"), 2);
  EXPECT_EQ(Long(*finish, "Hard"), 1);
  EXPECT_EQ(second.tracker->Index(), 2);
  // The end is taken from the saved duration, so the first launch's unsaved frames count as time
  // out. If 5,008 ms had been saved, the result would be 5,760 + 60,000 - 5,008 = 60,752 ms.
  EXPECT_EQ(second.tracker->GetTimeOutFromLastSessionEnd(), TimeManager::Now() - (firstStart + savedDuration));
  EXPECT_EQ(second.tracker->session()->GetTotalLevels(), 0) << "the new session starts with no rounds";
  // The life span is read back from the store, and no frame has run since Start, so the two must
  // still be equal.
  EXPECT_EQ(second.tracker->Lifespan().duration, store.values[SessionTracker::kLifeSpanKey]["duration"].get<int64_t>());
}

// Stored times and spans no clock gives (a damaged save) are refused: the records keep their
// defaults, the previous session's report and the time since it ended hold no overflowed sum, and
// the count goes on from 0.
TEST(SessionTracker, AStoredSpanNoClockGivesIsRefusedAndTheCountGoesOnFromNothing) {
  AppTest::World world;
  MemoryStore store;
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  // Start plus duration would overflow int64 here if both were accepted. The index is valid and is
  // kept although the fields beside it are refused, so the next session is number 5.
  store.values[SessionTracker::kSessionKey] = Json{{"start", kLargest}, {"duration", kLargest}, {"activeTime", -7}, {"index", 4}};
  store.values[SessionTracker::kLifeSpanKey] = Json{{"duration", kLargest}, {"activeTime", -5}};
  TrackedSession app(world, store);
  app.Start();
  const HACustomEvent* finish = app.Last("sessionFinish");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(Long(*finish, "duration"), 0);
  EXPECT_EQ(app.tracker->Index(), 5) << "the numbering goes on";
  // With start and duration both back at 0 the previous end is 0 as well, which leaves the plain
  // timestamp.
  EXPECT_EQ(app.tracker->GetTimeOutFromLastSessionEnd(), TimeManager::Now());
  for (int i = 0; i < 10; ++i) app.FrameAfter(kFrameMs);
  // Only the ten new frames count, 160 ms; adding them to the stored maximum would have
  // overflowed.
  EXPECT_EQ(app.tracker->Lifespan().duration, 10 * kFrameMs);
  EXPECT_EQ(app.tracker->Lifespan().activeTime, 0);
}

// --- Pauses: a frame after a gap ---------------------------------------------------------------

struct GapCase {
  const char* name;
  // Length of the single frame gap that follows ten normal frames; it may be negative for a clock
  // that was set back.
  int64_t gapMs;
  bool newSession;
};

class SessionTrackerGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(SessionTrackerGap, APauseUpToTheDeadTimeCountsInTheSessionALongerOneStartsANewOne) {
  const GapCase& c = GetParam();
  AppTest::World world;
  MemoryStore store;
  TrackedSession app(world, store);
  app.Start();
  app.tracker->session()->AddLevel("Regular");
  for (int i = 0; i < 10; ++i) app.FrameAfter(kFrameMs);
  // Copied before the gap, because a new session replaces these values.
  const int64_t before = app.tracker->session()->duration;
  const int64_t lifeBefore = app.tracker->Lifespan().duration;
  const std::string idBefore = app.tracker->Id();
  EXPECT_EQ(before, 10 * kFrameMs);
  const int savesBefore = store.saves;
  app.FrameAfter(c.gapMs);
  if (c.newSession) {
    EXPECT_EQ(app.tracker->Index(), 2);
    EXPECT_EQ(app.tracker->session()->duration, 0) << "the pause belongs to neither session";
    EXPECT_EQ(app.tracker->Lifespan().duration, lifeBefore);
    EXPECT_NE(app.tracker->Id(), idBefore);
    EXPECT_EQ(app.tracker->StartTimestamp(), TimeManager::Now());
    const HACustomEvent* finish = app.Last("sessionFinish");
    ASSERT_NE(finish, nullptr);
    // The finished session keeps its 160 ms; the gap that ended it is not added to its report.
    EXPECT_EQ(Long(*finish, "duration"), before);
    EXPECT_EQ(Long(*finish, "Regular"), 1);
    EXPECT_EQ(app.tracker->session()->GetLevels("Regular"), 0);
    EXPECT_EQ(app.EventNames().back(), "sessionStart");
    // Gives the tracker a frame to save in without letting time pass, so a save seen here cannot
    // come from the interval running out.
    app.FrameAfter(0);
    EXPECT_GT(store.saves, savesBefore) << "a new session is saved at once, not a save interval later";
    EXPECT_EQ(store.values[SessionTracker::kSessionKey]["index"], 2);
  } else {
    // A clock that goes back by 5,000 ms counts as 0, so durations never shrink, and the session
    // goes on.
    const int64_t counted = c.gapMs > 0 ? c.gapMs : 0;
    EXPECT_EQ(app.tracker->Index(), 1);
    EXPECT_EQ(app.tracker->session()->duration, before + counted);
    EXPECT_EQ(app.tracker->Lifespan().duration, lifeBefore + counted);
    EXPECT_EQ(app.tracker->Id(), idBefore);
    EXPECT_EQ(app.Last("sessionFinish"), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Pauses, SessionTrackerGap,
                         ::testing::Values(GapCase{"AMinuteInTheBackground", 60'000, false},
                                           GapCase{"ExactlyTheDeadTime", kDeadTimeMs, false},
                                           GapCase{"OneMillisecondMore", kDeadTimeMs + 1, true},
                                           GapCase{"AClockSetBackCountsNothing", -5000, false}),
                         [](const ::testing::TestParamInfo<GapCase>& info) { return std::string(info.param.name); });

// --- Active time: the gaps between touched frames ----------------------------------------------

struct TouchCase {
  const char* name;
  int64_t gapMs;
  int64_t added;
};

class SessionTrackerTouch : public ::testing::TestWithParam<TouchCase> {};

// Active time is the distance between one touched frame and the next, credited when the later one
// arrives. The untouched frame in between shows that the full distance counts and not just the
// touched frames.
TEST_P(SessionTrackerTouch, AGapBetweenTouchesShorterThanTheCooldownIsActiveTime) {
  const TouchCase& c = GetParam();
  AppTest::World world;
  MemoryStore store;
  TrackedSession app(world, store);
  app.Start();
  // Shown before the first frame so that all the active time falls under one location name.
  app.ShowScene("RadevoLevelMap");
  app.FrameAfter(kFrameMs);
  app.FrameAfter(kFrameMs);
  EXPECT_EQ(app.tracker->session()->activeTime, 0) << "nothing is active before the first touch";
  app.touched = true;
  app.FrameAfter(kFrameMs);  // the first touch
  app.touched = false;
  app.FrameAfter(kFrameMs);
  app.touched = true;
  // One 16 ms frame has already passed since the first touch, so it is taken off here: for 29,999
  // the last step is 29,983 ms. A distance of exactly 30,000 adds nothing, so the limit itself is
  // excluded.
  app.FrameAfter(c.gapMs - kFrameMs);  // the next touch, gapMs after the first
  EXPECT_EQ(app.tracker->session()->activeTime, c.added);
  EXPECT_EQ(app.tracker->Lifespan().activeTime, c.added);
  EXPECT_EQ(app.tracker->CurrentLocation().activeTime, c.added);
  EXPECT_EQ(app.tracker->session()->locations.at("RadevoLevelMap").activeTime, c.added);
}

INSTANTIATE_TEST_SUITE_P(Touches, SessionTrackerTouch,
                         ::testing::Values(TouchCase{"JustUnderTheCooldown", 29'999, 29'999},
                                           TouchCase{"TheCooldownItself", 30'000, 0},
                                           TouchCase{"TwoFrames", 2 * kFrameMs, 2 * kFrameMs}),
                         [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

TEST(SessionTracker, AHeldTouchCountsInFullAndANewSessionKeepsTheActiveTime) {
  AppTest::World world;
  MemoryStore store;
  TrackedSession app(world, store);
  app.Start();
  app.touched = true;
  for (int i = 0; i < 31; ++i) app.FrameAfter(kFrameMs);
  // The first touched frame only sets the starting point, so 31 frames give 30 gaps, or 480 ms.
  EXPECT_EQ(app.tracker->session()->activeTime, 30 * kFrameMs);
  app.touched = false;
  app.FrameAfter(kDeadTimeMs + 1);
  ASSERT_EQ(app.tracker->Index(), 2);
  // Unlike the duration and the rounds, this counter is carried into the new session instead of
  // starting at 0.
  EXPECT_EQ(app.tracker->session()->activeTime, 30 * kFrameMs) << "active time grows over all sessions";
}

// --- Rounds and screens ------------------------------------------------------------------------

TEST(SessionInfo, CountsRoundsByGameType) {
  SessionInfo s;
  EXPECT_EQ(s.GetLevels("Regular"), 0);
  EXPECT_EQ(s.GetTotalLevels(), 0);
  s.AddLevel("Regular");
  s.AddLevel("Regular");
  s.AddLevel("Hard");
  EXPECT_EQ(s.GetLevels("Regular"), 2);
  EXPECT_EQ(s.GetLevels("Hard"), 1);
  // A type that was never played reads as 0 and needs no entry in the map.
  EXPECT_EQ(s.GetLevels("PvP"), 0);
  EXPECT_EQ(s.GetTotalLevels(), 3);
  // One counter is put at the int32 maximum to test both limits: another round leaves it there,
  // and the total, which would be three higher, is held at the same maximum.
  s.levels["PvP"] = std::numeric_limits<int32_t>::max();
  s.AddLevel("PvP");
  EXPECT_EQ(s.GetLevels("PvP"), std::numeric_limits<int32_t>::max()) << "a count stays at the top rather than wrapping";
  EXPECT_EQ(s.GetTotalLevels(), std::numeric_limits<int32_t>::max());
}

TEST(SessionInfo, TheStoredRecordReadsBackFieldByField) {
  SessionInfo s;
  // Larger than 32 bits can hold, so a narrowed timestamp would not survive the round trip.
  s.start = 1'700'000'000'000;
  s.duration = 1234;
  s.activeTime = 567;
  s.online = true;
  s.index = 9;
  s.device = "Linux 6";
  s.levels = {{"Regular", 2}, {"Hard", 1}};
  s.locations["RadevoGameScene"] = SessionLocationInfo{"RadevoGameScene", 800, 300};
  const Json stored = Corvanta::Core::Sessions::ToJson(s);
  // The key names are part of the stored format: a renamed key would leave records saved by an
  // earlier launch unreadable for that field.
  for (const char* key : {"start", "duration", "activeTime", "online", "index", "device", "levels", "locations"})
    EXPECT_TRUE(stored.contains(key)) << key;
  // Goes through text, as a real save would, because parsed JSON can hold a number under another
  // integer type than the one it was built with.
  const auto back = Corvanta::Core::Sessions::SessionInfoFromJson(Json::parse(stored.dump()));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->start, s.start);
  EXPECT_EQ(back->duration, s.duration);
  EXPECT_EQ(back->activeTime, s.activeTime);
  EXPECT_EQ(back->online, s.online);
  EXPECT_EQ(back->index, s.index);
  EXPECT_EQ(back->device, s.device);
  EXPECT_EQ(back->levels, s.levels);
  EXPECT_EQ(back->locations, s.locations);
}

// The match is on the whole name, so a scene that merely begins with a known one, such as
// GameSceneWithBot, is counted as Other, and so is an empty name.
TEST(LMSessionTracker, NamesTheGameAndMapScenesAndCountsEverythingElseAsOther) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GameScene", "GameScene"},           {"RadevoGameScene", "RadevoGameScene"},
      {"PvpGameScene", "PvpGameScene"},     {"LevelMap", "LevelMap"},
      {"RadevoLevelMap", "RadevoLevelMap"}, {"Start", "Other"},
      {"GameSceneWithBot", "Other"},        {"", "Other"}};
  for (const auto& [scene, location] : cases) EXPECT_EQ(LMSessionTracker::LocationOf(scene), location) << scene;
}

TEST(LMSessionTracker, ALocationVisitedAgainHoldsItsLatestVisitOnly) {
  AppTest::World world;
  MemoryStore store;
  TrackedSession app(world, store);
  app.Start();
  app.FrameAfter(kFrameMs);
  EXPECT_EQ(app.tracker->CurrentLocation().name, "Loading") << "until the first screen change";
  EXPECT_EQ(app.tracker->session()->locations.at("Loading").duration, kFrameMs);
  app.ShowScene("RadevoLevelMap");
  for (int i = 0; i < 10; ++i) app.FrameAfter(kFrameMs);
  EXPECT_EQ(app.tracker->session()->locations.at("RadevoLevelMap").duration, 10 * kFrameMs);
  app.ShowScene("RadevoGameScene");
  for (int i = 0; i < 5; ++i) app.FrameAfter(kFrameMs);
  app.ShowScene("RadevoLevelMap");
  for (int i = 0; i < 2; ++i) app.FrameAfter(kFrameMs);
  app.ShowScene("DicesScene");
  app.FrameAfter(kFrameMs);
  const auto& locations = app.tracker->session()->locations;
  // The second visit of two frames replaces the first one of ten; it is not added to it.
  EXPECT_EQ(locations.at("RadevoLevelMap").duration, 2 * kFrameMs);
  EXPECT_EQ(locations.at("RadevoGameScene").duration, 5 * kFrameMs);
  EXPECT_EQ(locations.at("Other").duration, kFrameMs);
  // The session counts every frame: 1 + 10 + 5 + 2 + 1 = 19, or 304 ms. The locations add up to
  // only 9 frames, because the replaced visit is gone, so the session duration cannot be derived
  // from them.
  EXPECT_EQ(app.tracker->session()->duration, 19 * kFrameMs);

  // The finish event lists the locations.
  app.FrameAfter(kDeadTimeMs + 1);
  const HACustomEvent* finish = app.Last("sessionFinish");
  ASSERT_NE(finish, nullptr);
  const AnalyticsValue* listed = finish->Find("locations");
  ASSERT_NE(listed, nullptr);
  ASSERT_TRUE(std::holds_alternative<std::vector<SessionLocationInfo>>(*listed));
  const auto& list = std::get<std::vector<SessionLocationInfo>>(*listed);
  // Loading, RadevoLevelMap, RadevoGameScene and Other; the repeated visit to the map adds no
  // second entry.
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(app.tracker->CurrentLocation().name, "Other") << "a new session keeps the screen, its counters at 0";
  EXPECT_EQ(app.tracker->CurrentLocation().duration, 0);
  // The current location is kept, but it enters the new session's map only once time is counted
  // for it.
  EXPECT_TRUE(app.tracker->session()->locations.empty());

  // Destroyed, it hears no more screen changes.
  app.tracker->OnDestroy();
  // A scene with a name of its own is used, so that a tracker still listening would visibly move
  // away from Other.
  app.ShowScene("RadevoGameScene");
  EXPECT_EQ(app.tracker->CurrentLocation().name, "Other");
}

// --- Online ------------------------------------------------------------------------------------

TEST(SessionTracker, AConnectionThatComesUpMakesTheSessionOnlineAndADropDoesNotUndoIt) {
  AppTest::World world;
  MemoryStore store;
  TrackedSession app(world, store, /*online=*/false);
  app.Start();
  EXPECT_FALSE(app.tracker->session()->online);
  // An event that reports no connection must not mark the session as online.
  app.server->ConnectionStatus.Invoke(false);
  EXPECT_FALSE(app.tracker->session()->online);
  // Flag and event are changed together, so the test holds whether the tracker looks at the
  // event's argument or asks the server.
  app.server->online = true;
  app.server->ConnectionStatus.Invoke(true);
  EXPECT_TRUE(app.tracker->session()->online);
  app.server->online = false;
  app.server->ConnectionStatus.Invoke(false);
  EXPECT_TRUE(app.tracker->session()->online);
  // The long gap opens a new session, which takes the server's current state, now offline, while
  // the finished one still reports that it was online at some point.
  app.FrameAfter(kDeadTimeMs + 1);
  EXPECT_FALSE(app.tracker->session()->online) << "the next session starts with the connection as it is";
  const HACustomEvent* finish = app.Last("sessionFinish");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(std::get<bool>(*finish->Find("online")), true);

  // A connection that is already up at the start is noticed without any event.
  TrackedSession online(world, store, /*online=*/true);
  online.Start();
  EXPECT_TRUE(online.tracker->session()->online);
}

// --- Saves -------------------------------------------------------------------------------------

TEST(SessionTracker, SavesOncePerIntervalAfterTheForcedFirstSave) {
  AppTest::World world;
  MemoryStore store;
  TrackedSession app(world, store);
  app.Start();
  app.FrameAfter(kFrameMs);
  // Taken as the base count, so the checks below depend on how many saves are added and not on how
  // many the start needed.
  const int first = store.saves;
  EXPECT_GE(first, 1);
  for (int i = 0; i < 4 * 60; ++i) app.FrameAfter(kFrameMs);  // 4 s
  EXPECT_EQ(store.saves, first) << "no save within the interval";
  // By now 360 frames have passed, 5,760 ms on the clock. The interval has run out once but not
  // twice, hence exactly one more save.
  for (int i = 0; i < 2 * 60; ++i) app.FrameAfter(kFrameMs);  // 6 s in all
  EXPECT_EQ(store.saves, first + 1);
  const int64_t saved = store.values[SessionTracker::kSessionKey]["duration"].get<int64_t>();
  EXPECT_GT(saved, 4 * 60 * kFrameMs) << "the record as it stood at the second save";
  // Frames after the second save are in the live session but not in the stored record, which is
  // what a launch that ends abruptly loses.
  EXPECT_LT(saved, app.tracker->session()->duration);
}

TEST(DummyLmSessionTracker, KeepsNoRecordAndSendsNothing) {
  AppTest::World world;
  auto root = Platform::SceneObject::Create("AppManager");
  auto* analytics = root->AddComponent<BaseAnalyticsManager>();
  auto* dummy = root->AddComponent<DummyLmSessionTracker>();
  MemoryStore store;
  // The dummy is given a working store and analytics, so the empty results below come from its own
  // behaviour and not from missing parts.
  dummy->SetStore(store.Store());
  dummy->SetAnalytics(analytics);
  dummy->Init();
  world.Step(10);
  EXPECT_TRUE(dummy->IsInitialized());
  EXPECT_EQ(dummy->Index(), 0);
  EXPECT_EQ(dummy->StartTimestamp(), 0);
  // Here session() is null even after Init, so code that may be handed this tracker has to check
  // before using it.
  EXPECT_EQ(dummy->session(), nullptr);
  EXPECT_TRUE(analytics->SentEvents().empty());
  EXPECT_TRUE(store.values.empty());
  // Done by hand because no fixture struct is used here. The store is destroyed before root at the
  // end of the scope, so the object that holds its callbacks has to be taken down first.
  Platform::SceneObject::Destroy(root.get());
  world.engine.Step(kFrame);
}

}  // namespace
