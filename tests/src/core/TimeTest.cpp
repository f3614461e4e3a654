/*
 * Checks the time conversions with fixed numbers and runs the time manager inside a small app
 * whose device clock, frames and server answers are under the test's control. The conversion tests
 * are plain calls, with negative times among them because rounding differs there. The manager
 * tests build a World first, then a TimeApp on top of it, and step frames until initialization
 * ends by an answer, a failure, a timeout or the lack of a server. Clock readings and the second
 * and skip events are static, so handlers added to those events are removed before the test's
 * locals go away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "admin/AdminPanel.h"
#include "core/BaseAppManager.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "platform/engine/Log.h"
#include "server/BackendServerStarter.h"
#include "services/LoadingTracker.h"

using namespace AppTest;
using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;
using Tillbrook::Game::TimeManager;

// The result is the input cut toward zero to a multiple of 1,800,000 ms. For negative input that
// is the later boundary: -1 gives 0 and -1,800,001 gives -1,800,000.
TEST(TimeTools, FloorToHalfHour) {
  const struct {
    int64_t in, out;
  } cases[] = {{5'399'999, 3'600'000}, {5'400'000, 5'400'000}, {0, 0}, {1'799'999, 0}, {-1, 0}, {-1'800'001, -1'800'000}};
  for (const auto& c : cases) EXPECT_EQ(TimeTools::FloorToHalfHour(c.in), c.out) << c.in;
}

TEST(TimeTools, DailyIntervalIndexChangesAtNineUtc) {
  const int64_t nine = 32'400'000;
  const int64_t day = 86'400'000;
  const int64_t base = 19'000 * day;  // a midnight UTC
  const int64_t at9 = base + nine;
  // The offset is taken off before dividing by the day: at 09:00 on day 19,000 exactly 19,000
  // whole days remain, and one millisecond earlier only 18,999.
  const int64_t idx = TimeTools::GetDailyIntervalIndex(at9, nine);
  EXPECT_EQ(idx, 19'000);
  EXPECT_EQ(TimeTools::GetDailyIntervalIndex(at9 + day - 1, nine), idx);  // 08:59:59.999 next day
  EXPECT_EQ(TimeTools::GetDailyIntervalIndex(at9 + day, nine), idx + 1);
  EXPECT_EQ(TimeTools::GetDailyIntervalIndex(at9 - 1, nine), idx - 1);
}

// One millisecond is 10,000 ticks. The floating-point overload rounds to whole milliseconds first,
// with halves away from zero, so 1.5 becomes 2 ms and -1.5 becomes -2 ms, while 1.4999 becomes 1
// ms.
TEST(TimeTools, FromUnixMillisecondsIntegerAndFloat) {
  const int64_t epoch = DateTime::kEpochTicks;
  EXPECT_EQ(TimeTools::FromUnixMilliseconds(int64_t{1}).Ticks, epoch + 10'000);
  EXPECT_EQ(TimeTools::FromUnixMilliseconds(1.5).Ticks, epoch + 20'000);
  EXPECT_EQ(TimeTools::FromUnixMilliseconds(-1.5).Ticks, epoch - 20'000);
  EXPECT_EQ(TimeTools::FromUnixMilliseconds(1.4999).Ticks, epoch + 10'000);
  EXPECT_EQ(TimeTools::FromUnixMilliseconds(int64_t{-1}).Ticks, epoch - 10'000);
}

// Before 1970 truncation moves the result later: -1500 ms is -1 s and not -2, and five ticks
// before the epoch are still millisecond 0.
TEST(TimeTools, ConversionsTruncateTowardZero) {
  const DateTime before = DateTime::Epoch().AddMilliseconds(-1500);
  EXPECT_EQ(TimeTools::GetUnixSeconds(before), -1);
  EXPECT_EQ(TimeTools::GetUnixMilliseconds(DateTime{DateTime::kEpochTicks - 5}), 0);
  EXPECT_EQ(TimeTools::GetUnixMilliseconds(DateTime{DateTime::kEpochTicks + 19'999}), 1);
  EXPECT_EQ(Tillbrook::Game::DateTimeExtensions::TotalSeconds(DateTime::FromParts(1970, 1, 2)), 86'400);
}

// The time of day is dropped, not rounded: one second before midnight stays on March 10 and does
// not move on to March 11.
TEST(TimeTools, RoundToDaysKeepsTheCalendarDay) {
  const DateTime d = DateTime::FromParts(2024, 3, 10, 23, 59, 59);
  const DateTime r = TimeTools::RoundToDays(d);
  EXPECT_EQ(r, DateTime::FromParts(2024, 3, 10));
  EXPECT_EQ(r.Year(), 2024);
  EXPECT_EQ(r.Month(), 3);
  EXPECT_EQ(r.Day(), 10);
  EXPECT_EQ(r.Hour(), 0);
}

TEST(TimeManager, ClockReadsTheDeviceClockInEveryUnit) {
  World w;
  // The extra 9,999 ticks are one short of a full millisecond, so Now() has to cut them off, while
  // NowInTicks() has to keep them.
  w.clock->utcTicks = DateTime::kEpochTicks + 1'234'567'890'123LL * 10'000 + 9'999;
  EXPECT_EQ(TimeManager::Now(), 1'234'567'890'123LL);
  EXPECT_EQ(TimeManager::NowInSeconds(), 1'234'567'890LL);
  EXPECT_EQ(TimeManager::NowInTicks(), w.clock->utcTicks);
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(TimeManager, HourShiftMovesEveryReading) {
  World w;
  const int64_t ms = TimeManager::Now(), s = TimeManager::NowInSeconds(), t = TimeManager::NowInTicks();
  Tillbrook::Game::AdminPanel::SetHoursShift(5);
  // Five hours are 18,000,000 ms, 18,000 s or 180,000,000,000 ticks. The differences can be
  // compared exactly because the test clock does not advance between the readings.
  EXPECT_EQ(TimeManager::Now() - ms, 18'000'000);
  EXPECT_EQ(TimeManager::NowInSeconds() - s, 18'000);
  EXPECT_EQ(TimeManager::NowInTicks() - t, 180'000'000'000LL);
  // The shift is set through a static call and not on this World, so it is put back to zero before
  // the test ends.
  Tillbrook::Game::AdminPanel::SetHoursShift(0);
}
#endif

namespace {

// A server facade that keeps the requests it is given, so a test decides when (or whether) they answer.
class HoldingServer : public Tillbrook::Game::BackendServer {
 public:
  // Shared ownership keeps a request alive after the manager has stopped waiting for it, which
  // lets a test deliver a late answer.
  std::vector<std::shared_ptr<Tillbrook::Game::IServerRequest>> held;
  std::string GetConnectionType() const override { return "wifi"; }
  bool IsOnline() const override { return true; }
  void Send(std::shared_ptr<Tillbrook::Game::IServerRequest> r) override { held.push_back(std::move(r)); }
};

// Puts the server starter, the time manager, the loading tracker and the app host on one scene
// object. The tracker's module map is filled before the host is added. The World is held by
// reference and must outlive this struct, so each test declares it first.
struct TimeApp {
  explicit TimeApp(World& w, bool holding) : world(w) {
    root = Platform::SceneObject::Create("AppManager");
    starter = root->AddComponent<Tillbrook::Game::BackendServerStarter>();
    if (holding) {
      auto s = std::make_unique<HoldingServer>();
      // The plain pointer is taken before the move, because the starter owns the server
      // afterwards. It stays null when the app is built without a holding server.
      server = s.get();
      starter->SetBackendServer(std::move(s));
    }
    time = root->AddComponent<TimeManager>();
    time->SetServerStarter(starter);
    auto* tracker = root->AddComponent<Corvanta::Core::Trackers::LoadingTracker>();
    tracker->modulesLoadingConfig.Map() = {{"BackendServerStarter", 0}, {"TimeManager", 1}, {"LoadingTracker", 0}};
    host = root->AddComponent<Corvanta::Core::Structure::BaseAppManager>();
  }
  // The frame in which the host started the time manager's Init; 0 means that it has not started
  // yet.
  uint64_t InitFrame() const { return host->FramesOf(time).initStarted; }
  World& world;
  std::shared_ptr<Platform::SceneObject> root;
  Tillbrook::Game::BackendServerStarter* starter = nullptr;
  HoldingServer* server = nullptr;
  TimeManager* time = nullptr;
  Corvanta::Core::Structure::BaseAppManager* host = nullptr;
};

}  // namespace

TEST(TimeManager, OfflineDeviceCompletesInTheFrameOfItsInit) {
  World w;
  TimeApp app(w, false);
  w.Step(3);
  ASSERT_NE(app.InitFrame(), 0u);
  EXPECT_TRUE(app.time->IsInitialized());
  // With no holding server there is nothing to wait for, so Init starts and finishes within one
  // frame and the server time stays zero.
  EXPECT_EQ(app.host->FramesOf(app.time).finished, app.InitFrame());
  EXPECT_TRUE(app.time->ServerUtcTime().IsZero());
  // Its only dependency is the server starter: two frames after Prepare.
  EXPECT_EQ(app.InitFrame(), 2u);
}

TEST(TimeManager, ServerThatNeverAnswersIsAbandonedAfterThreeSecondsOfGameTime) {
  World w;
  TimeApp app(w, true);
  w.Step(2);
  ASSERT_EQ(app.server->held.size(), 1u);
  // The request went out during the second step, so the three seconds are counted from this
  // reading of the game clock.
  const double sentAt = w.engine.time().time;
  while (!app.time->IsInitialized() && w.Frame() < 1000) w.Step();
  const double at = w.engine.time().time;
  // The wait can end only on a frame, so it may overshoot three seconds by up to one frame of 1/60
  // s. The other half frame leaves room for rounding in the summed frame times.
  EXPECT_GE(at, sentAt + 3.0);
  EXPECT_LT(at, sentAt + 3.0 + 1.5 / 60.0);
  EXPECT_TRUE(app.time->ServerUtcTime().IsZero());
  // An answer after the wait reaches nobody.
  auto* req = dynamic_cast<Tillbrook::Game::TimeRequest*>(app.server->held[0].get());
  // The late answer goes through the typed Deliver, so the held request has to be a TimeRequest; a
  // null pointer here would crash the next line.
  ASSERT_NE(req, nullptr);
  req->Deliver({1'700'000'000'000});
  EXPECT_TRUE(app.time->ServerUtcTime().IsZero());
}

TEST(TimeManager, WaitFollowsTheGameClockAndItsScale) {
  World w;
  TimeApp app(w, true);
  w.Step(2);
  // The scale changes only after the request is out, so the wait has to follow the clock while it
  // runs and cannot fix a real-time deadline at its start.
  w.engine.SetTimeScale(0.5f);
  int frames = 0;
  // The limit of 1000 frames turns a wait that never ends into a failed expectation instead of a
  // hanging test run.
  while (!app.time->IsInitialized() && frames < 1000) {
    w.Step();
    ++frames;
  }
  // 3 s of game time at half speed is about 6 s of real time, 360 frames.
  EXPECT_NEAR(frames, 360, 2);
}

TEST(TimeManager, AnswerInTimeSetsTheServerTime) {
  World w;
  TimeApp app(w, true);
  w.Step(2);
  ASSERT_EQ(app.server->held.size(), 1u);
  w.Step(10);
  // Twelve frames are about 0.2 s, far below the timeout, so the manager must still be waiting
  // here.
  EXPECT_FALSE(app.time->IsInitialized());
  // The answer completes initialization inside this call, with no frame in between. The timestamp,
  // in Unix milliseconds, is one minute before the start of 2025.
  app.server->held[0]->DeliverResponseText(R"({"timestamp":1735689540000})");
  EXPECT_TRUE(app.time->IsInitialized());
  EXPECT_EQ(app.time->ServerUtcTime(), DateTime::FromParts(2024, 12, 31, 23, 59));
  // The host notices the finished module only when it runs its next frame, so the stage is checked
  // after one more step.
  w.Step();
  EXPECT_EQ(app.host->StageOf(app.time), Corvanta::Core::Structure::BaseAppManager::ModuleStage::Finished);
}

TEST(TimeManager, UnreadableAnswerIsAFailure) {
  World w;
  TimeApp app(w, true);
  w.Step(2);
  // Text that cannot be parsed ends the wait at once instead of running into the timeout. The
  // manager still counts as initialized, with a zero server time, so loading can go on.
  app.server->held[0]->DeliverResponseText("not json");
  EXPECT_TRUE(app.time->IsInitialized());
  EXPECT_TRUE(app.time->ServerUtcTime().IsZero());
}

TEST(TimeManager, UtcOffsetIsKeptWhenPositiveAndRecomputedOtherwise) {
  {
    // First case: an offset of +3 h is stored as 10,800 seconds. A second manager, started with
    // the zone at -5 h, finds the positive value and keeps it.
    World w;
    w.clock->localOffset = 3 * 3600;
    TimeApp first(w, false);
    w.Step(3);
    EXPECT_EQ(w.prefs->GetInt("UTC_TIME_SPAN", 0), 10'800);
    // The offset must also be saved, not just set in memory, for a later start to find it.
    EXPECT_GE(w.prefs->saves(), 1);
    // Another start in another zone keeps the stored positive offset.
    auto keep = w.prefs;
    w.clock->localOffset = -5 * 3600;
    auto root = Platform::SceneObject::Create("Second");
    auto* t = root->AddComponent<TimeManager>();
    t->SetServerStarter(nullptr);
    Platform::RoutineHost routines;
    // This Init runs on a bare routine host without an app or a server starter. No frame follows,
    // so the offset must already be set when Start returns.
    routines.Start(t->Init());
    EXPECT_EQ(t->UtcTimeSpanSeconds(), 10'800);
  }
  {
    // Second case: -18,000 is stored, but a value that is not positive is computed again at the
    // next start, so the new zone of -4 h gives -14,400.
    World w;
    w.clock->localOffset = -5 * 3600;
    TimeApp app(w, false);
    w.Step(3);
    EXPECT_EQ(w.prefs->GetInt("UTC_TIME_SPAN", 0), -18'000);
    w.clock->localOffset = -4 * 3600;
    auto root = Platform::SceneObject::Create("Second");
    auto* t = root->AddComponent<TimeManager>();
    t->SetServerStarter(nullptr);
    Platform::RoutineHost routines;
    routines.Start(t->Init());
    EXPECT_EQ(t->UtcTimeSpanSeconds(), -14'400);
  }
}

TEST(TimeManager, OnUpdateRunsEveryFrameFromTheFirst) {
  World w;
  TimeApp app(w, true);
  int updates = 0;
  // The handler is added before the first step and the server never answers, so five calls in five
  // frames show that updates do not wait for initialization.
  app.time->OnUpdate.Add([&] { ++updates; });
  w.Step(5);
  EXPECT_FALSE(app.time->IsInitialized());
  EXPECT_EQ(updates, 5);
}

TEST(TimeManager, OneTickPerSecondWithNoCatchUpAfterASuspension) {
  World w;
  TimeApp app(w, false);
  int ticks = 0;
  // The event is static and the handler refers to a local counter, so it must be removed before
  // the test returns; otherwise a later tick would write to a dead variable.
  auto id = TimeManager::SecondPassedEvent().Add([&] { ++ticks; });
  w.Step(3);
  ASSERT_TRUE(app.time->IsInitialized());
  w.Step(121);  // a little over two seconds
  EXPECT_EQ(ticks, 2);
  ticks = 0;
  // A single frame of 600 seconds raises one tick and not 600. Listeners therefore cannot measure
  // elapsed time by counting ticks.
  w.Step(1, 600.0f);  // ten minutes away
  EXPECT_EQ(ticks, 1);
  TimeManager::SecondPassedEvent().Remove(id);
}

TEST(TimeManager, FocusGainedRaisesTimeSkipped) {
  World w;
  TimeApp app(w, false);
  int skipped = 0;
  auto id = TimeManager::TimeSkippedEvent().Add([&] { ++skipped; });
  // Losing focus raises nothing; the event comes when focus returns, as that is when time may have
  // jumped.
  w.engine.SetFocus(false);
  w.Step();
  EXPECT_EQ(skipped, 0);
  w.engine.SetFocus(true);
  w.Step();
  EXPECT_EQ(skipped, 1);
  // A changed hour shift is a jump in time too, and it raises the same event directly, without
  // waiting for a frame.
  TimeManager::OnHoursShiftChanged();
  EXPECT_EQ(skipped, 2);
  TimeManager::TimeSkippedEvent().Remove(id);
}

TEST(TimeManager, SecondsFromPlaySession) {
  World w;
  auto root = Platform::SceneObject::Create("T");
  auto* t = root->AddComponent<TimeManager>();
  // Until a session start is recorded the start counts as zero, so the result is the whole current
  // Unix time in seconds.
  EXPECT_DOUBLE_EQ(t->GetSecondsFromPlaySessionStart(), static_cast<double>(TimeManager::NowInSeconds()));
  t->OnStartPlaySession();
  w.clock->AdvanceMs(90'000);
  EXPECT_DOUBLE_EQ(t->GetSecondsFromPlaySessionStart(), 90.0);
}

// The accepted form is day/month/year hour:minute with two-digit days and a real date. A one-digit
// day, hour 24, February 30, a trailing space and empty text are all refused.
TEST(TimeManager, FakeTimeFormatIsExact) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"31/12/2024 23:59", true},  {"01/01/2000 00:00", true}, {"2024-12-31", false},        {"31/12/2024 24:00", false},
               {"30/02/2024 10:00", false}, {"1/12/2024 23:59", false}, {"31/12/2024 23:59 ", false}, {"", false}};
  for (const auto& c : cases) {
    // The flag starts as true, so a refused text passes only if the parser itself sets it to
    // false.
    bool ok = true;
    TimeManager::ParseFakeTime(c.text, ok);
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

#ifdef TILLBROOK_DEV_TOOLS
TEST(TimeManager, FakeServerTimeIsStoredEvenWhenWrongAndOnlyShownWhenItParses) {
  World w;
  Platform::LogCapture log;
  TimeApp app(w, false);
  w.Step(3);
  TimeManager::SetFakeServerTime("31/12/2024 23:59");
  EXPECT_EQ(TimeManager::GetFakeServerTimeString(), "31/12/2024 23:59");
  EXPECT_EQ(app.time->ServerUtcTime(), DateTime::FromParts(2024, 12, 31, 23, 59));
  // The wrong text replaces the good one in the preferences as well. From then on the server time
  // reads as zero and does not fall back to the earlier fake time.
  TimeManager::SetFakeServerTime("2024-12-31");
  EXPECT_TRUE(log.Contains("TimeManager.SetFakeServerTime: wrong fake time format : 2024-12-31"));
  EXPECT_EQ(w.prefs->GetString("FakeServerTime", ""), "2024-12-31");
  EXPECT_TRUE(app.time->ServerUtcTime().IsZero());
  EXPECT_TRUE(log.Contains("TimeManager.GetFakeServerTime :  wrong fake time format : 2024-12-31"));
  // The clock never follows it.
  EXPECT_EQ(TimeManager::NowInTicks(), w.clock->utcTicks);
}
#endif

// The game's time scales, one table: the shift of an install time, calendar and real time, UTC
// days, play days (09:00 UTC), seconds left and local time.
TEST(TimeTools, TheTimeScalesOfTheGame) {
  // Builds Unix milliseconds from UTC calendar parts, so that the tables below can be read as
  // dates.
  const auto ms = [](int y, int mo, int d, int h, int mi = 0, int s = 0, int milli = 0) {
    return TimeTools::GetUnixMilliseconds(DateTime::FromParts(y, mo, d, h, mi, s, milli));
  };
  constexpr int64_t kHour = TimeTools::kMsPerHour;
  constexpr int64_t kDay = TimeTools::kMsPerDay;
  const int64_t june1 = ms(2026, 6, 1, 0);

  struct Shift {
    int64_t install;
    int64_t shift;
  };
  const Shift shifts[] = {
      {ms(2026, 6, 1, 13, 47), 13 * kHour + 30 * 60'000},  // 13:47 -> 13:30 (48,600,000)
      {ms(2026, 6, 1, 13, 30), 13 * kHour + 30 * 60'000}, {ms(2026, 6, 1, 13, 29, 59, 999), 13 * kHour}, {ms(2026, 6, 1, 0), 0},
      {ms(2026, 6, 1, 23, 59), 23 * kHour + 30 * 60'000}, {ms(1969, 12, 31, 22, 10), 22 * kHour},  // before 1970: still within
                                                                                                   // its own day
  };
  // The shift is the time of day at install, cut down to the half hour: 13:29:59.999 gives 13:00,
  // and 13:30 stays 13:30.
  for (const auto& c : shifts) EXPECT_EQ(TimeTools::PlayerShift(c.install), c.shift) << c.install;
  EXPECT_EQ(TimeTools::PlayerShift(ms(2026, 6, 1, 13, 47)), 48'600'000);
  // A stored shift with a marker millisecond, or a whole day too many, is the same shift.
  EXPECT_EQ(TimeTools::NormalizeShift(48'600'001), 48'600'000);
  // Whole days are taken off and negative values wrap into the day, so -30 minutes becomes 23:30.
  // Two stored forms of one shift therefore compare equal.
  EXPECT_EQ(TimeTools::NormalizeShift(kDay + 48'600'000), 48'600'000);
  EXPECT_EQ(TimeTools::NormalizeShift(-30 * 60'000), 23 * kHour + 30 * 60'000);

  // A calendar run from 09:00 to 09:00 of the next day plays at 22:30 to 22:30 for that player.
  const int64_t shift = TimeTools::PlayerShift(ms(2026, 6, 1, 13, 47));
  // Real time is calendar time plus the shift: 09:00 + 13:30 = 22:30. ToCalendarTime takes the
  // same shift off again.
  EXPECT_EQ(TimeTools::ToRealTime(ms(2026, 6, 1, 9), shift), ms(2026, 6, 1, 22, 30));
  EXPECT_EQ(TimeTools::ToCalendarTime(ms(2026, 6, 2, 22, 30), shift), ms(2026, 6, 2, 9));

  // One instant with its expected UTC day and play day. Between 00:00 and 09:00 UTC the play day
  // is still the one before, so the two indexes differ by one.
  struct Day {
    int64_t t;
    int64_t utcDayStart;
    int64_t utcDayIndex;
    int64_t playDayIndex;
  };
  const int64_t june1Index = june1 / kDay;
  const Day days[] = {
      {june1, june1, june1Index, june1Index - 1},
      {june1 + 9 * kHour - 1000, june1, june1Index, june1Index - 1},  // 08:59:59
      {june1 + 9 * kHour, june1, june1Index, june1Index},             // 09:00:00
      {june1 + kDay - 1, june1, june1Index, june1Index},
      {june1 + kDay, june1 + kDay, june1Index + 1, june1Index},
      {-1, -kDay, -1, 0},  // 1969-12-31 23:59:59.999 (the play-day index truncates, as the daily index)
  };
  for (const auto& c : days) {
    // The UTC day rounds down even before 1970, so -1 ms belongs to day -1, which starts at
    // -86,400,000.
    EXPECT_EQ(TimeTools::UtcDayStart(c.t), c.utcDayStart) << c.t;
    EXPECT_EQ(TimeTools::UtcDayIndex(c.t), c.utcDayIndex) << c.t;
    EXPECT_EQ(TimeTools::PlayDayIndex(c.t), c.playDayIndex) << c.t;
  }
  // Only full days count: one millisecond short of seven days gives 6.
  EXPECT_EQ(TimeTools::WholeDaysBetween(june1, june1 + 7 * kDay - 1), 6);
  EXPECT_EQ(TimeTools::WholeDaysBetween(june1, june1 + 7 * kDay), 7);

  const int64_t end = june1 + kHour;
  // The end is given in milliseconds but the current time in seconds. Once the end has passed the
  // result stays at 0 and does not turn negative.
  EXPECT_EQ(TimeTools::SecondsLeft(end, end / 1000 - 1), 1);
  EXPECT_EQ(TimeTools::SecondsLeft(end, end / 1000), 0);
  EXPECT_EQ(TimeTools::SecondsLeft(end, end / 1000 + 50), 0);

  // 23:30 UTC with an offset of two hours is 01:30 on the next day, so the date has to carry as
  // well as the hour.
  const DateTime local = TimeTools::ToLocal(ms(2026, 6, 1, 23, 30), 2 * 3600);
  EXPECT_EQ(local.Day(), 2);
  EXPECT_EQ(local.Hour(), 1);
  EXPECT_EQ(local.Minute(), 30);
}
