/*
 * Serves the game's clock and runs the startup exchange that asks the server for its time. Clock
 * readings start from a replaceable device clock, get the hour shift in NowDateTime and are
 * converted by TimeTools. Init sends the request and then polls once a frame until an answer, a
 * failure or the time limit marks the module initialized, after which the one-second signal
 * starts. The server time is kept apart from the device clock and is moved on by the engine's
 * unscaled time.
 */
#include "core/TimeManager.h"

#include <chrono>
#include <ctime>

#include "core/ClockShift.h"
#include "core/Preferences.h"
#include "core/ServerConnectionModule.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

// The slot is never null: it starts with a real clock, and SetDeviceClock turns nullptr into a new
// one, so Clock() can dereference it unchecked.
std::shared_ptr<DeviceClock>& ClockSlot() {
  static std::shared_ptr<DeviceClock> clock = std::make_shared<DeviceClock>();
  return clock;
}

double GameTimeNow() { return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().time : 0.0; }

// Leaves `out` untouched on failure, so a caller must check the result before reading it.
bool TimeManagerTwoDigits(const std::string& s, size_t at, int& out) {
  if (at + 2 > s.size()) return false;
  const char a = s[at], b = s[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  out = (a - '0') * 10 + (b - '0');
  return true;
}

}  // namespace

int64_t DeviceClock::UtcNowTicks() const {
  using namespace std::chrono;
  const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // One microsecond is ten 100-ns ticks.
  return DateTime::kEpochTicks + us * 10;
}

int64_t DeviceClock::LocalOffsetSeconds() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff);
}

TimeManager::TimeManager() = default;
TimeManager::~TimeManager() = default;

void TimeManager::SetDeviceClock(std::shared_ptr<DeviceClock> clock) {
  ClockSlot() = clock ? std::move(clock) : std::make_shared<DeviceClock>();
}

const DeviceClock& TimeManager::Clock() { return *ClockSlot(); }

// The hour shift is added here alone; Now, NowInSeconds, NowInTicks and LocalNowDateTime all
// inherit it by going through this method.
DateTime TimeManager::NowDateTime() { return DateTime{Clock().UtcNowTicks()}.AddHours(ClockShift::Hours()); }
int64_t TimeManager::Now() { return TimeTools::GetUnixMilliseconds(NowDateTime()); }
int64_t TimeManager::NowInSeconds() { return TimeTools::GetUnixSeconds(NowDateTime()); }
TimeManager::DateTime TimeManager::LocalNowDateTime() {
  return Corvanta::Core::Utils::TimeTools::ToLocal(Now(), Clock().LocalOffsetSeconds());
}

int64_t TimeManager::NowInTicks() { return NowDateTime().Ticks; }

Platform::Event<>& TimeManager::TimeSkippedEvent() {
  static Platform::Event<> e;
  return e;
}

Platform::Event<>& TimeManager::SecondPassedEvent() {
  static Platform::Event<> e;
  return e;
}

void TimeManager::OnHoursShiftChanged() { TimeSkippedEvent().Invoke(); }

DateTime TimeManager::ParseFakeTime(const std::string& text, bool& ok) {
  ok = false;
  // dd/MM/yyyy HH:mm, exactly 16 characters.
  if (text.size() != 16 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':') return {};
  int day, month, y1, y2, hour, minute;
  if (!TimeManagerTwoDigits(text, 0, day) || !TimeManagerTwoDigits(text, 3, month) || !TimeManagerTwoDigits(text, 6, y1) ||
      !TimeManagerTwoDigits(text, 8, y2) || !TimeManagerTwoDigits(text, 11, hour) || !TimeManagerTwoDigits(text, 14, minute))
    return {};
  if (hour > 23 || minute > 59) return {};
  // The year comes from two pairs of digits: "2024" gives 20 and 24, so 20 * 100 + 24. Day and
  // month are not range-checked above; FromParts answers an impossible date such as 31/02 with the
  // zero date-time, which is refused below.
  DateTime d = DateTime::FromParts(y1 * 100 + y2, month, day, hour, minute, 0, 0);
  if (d.IsZero()) return {};
  ok = true;
  return d;
}

#ifdef TILLBROOK_DEV_TOOLS
std::string TimeManager::GetFakeServerTimeString() { return Preferences::GetString(kFakeServerTimeKey, ""); }

void TimeManager::SetFakeServerTime(const std::string& value) {
  bool ok = false;
  ParseFakeTime(value, ok);
  if (!ok) Platform::Log::Error("TimeManager:", "TimeManager.SetFakeServerTime: wrong fake time format : " + value);
  Preferences::SetString(kFakeServerTimeKey, value);
}
#endif

DateTime TimeManager::ServerUtcTime() const {
#ifdef TILLBROOK_DEV_TOOLS
  const std::string fake = GetFakeServerTimeString();
  if (!fake.empty()) {
    bool ok = false;
    DateTime d = ParseFakeTime(fake, ok);
    // A stored text that does not parse is logged at each call and the received server time is
    // used instead.
    if (ok) return d;
    Platform::Log::Error("TimeManager:", "TimeManager.GetFakeServerTime :  wrong fake time format : " + fake);
  }
#endif
  return serverUtcTime_;
}

int64_t TimeManager::ServerNowInSeconds() const {
  const DateTime server = ServerUtcTime();
  if (server.IsZero()) return 0;
  const double since = Platform::Engine::Current().time().unscaledTime - serverTimeReceivedAt_;
  // An answer received at engine time 5.0 and read at 12.7 adds 7 whole seconds. A fake time moves
  // on by the same span, since serverTimeReceivedAt_ does not depend on it.
  return TimeTools::GetUnixSeconds(server) + static_cast<int64_t>(since > 0 ? since : 0);
}

void TimeManager::OnStartPlaySession() { playSessionStart_ = static_cast<double>(NowInSeconds()); }

// Measured on the shifted device clock, so a changed clock or hour shift changes the result, which
// can even be negative. Before OnStartPlaySession the start is 0 and the result is the full Unix
// time.
double TimeManager::GetSecondsFromPlaySessionStart() const { return static_cast<double>(NowInSeconds()) - playSessionStart_; }

void TimeManager::SetServerStarter(ServerConnectionModule* starter) {
  serverStarter_ = Platform::SceneObject::HandleOf(starter);
  hasServerStarter_ = starter != nullptr;
}

std::vector<Corvanta::Core::Structure::IAppModule*> TimeManager::dependencies() const {
  // One dependency, the server starter; an unwired one reads as a null link.
  return {serverStarter_.get()};
}

void TimeManager::Awake() {
  // The handler touches only the class-wide event and captures no instance; the subscription is
  // held until OnDestroy resets it.
  focusSubscription_ = Platform::Engine::Current().focusChanged.Subscribe([](bool focused) {
    if (focused) TimeSkippedEvent().Invoke();
  });
}

void TimeManager::Update() {
  if (!OnUpdate.Empty()) OnUpdate.Invoke();
}

void TimeManager::OnDestroy() {
  focusSubscription_.Reset();
  DropRequest();
}

void TimeManager::RecordUtcOffset() {
  utcTimeSpanSeconds_ = Preferences::GetInt(kUtcTimeSpanKey, 0);
  if (utcTimeSpanSeconds_ > 0) return;  // a positive offset is kept from the first start on
  utcTimeSpanSeconds_ = static_cast<int32_t>(Clock().LocalOffsetSeconds());
  Preferences::SetInt(kUtcTimeSpanKey, utcTimeSpanSeconds_);
  Preferences::Save();
}

void TimeManager::DropRequest() {
  if (request_) request_->Cancel();
  request_.reset();
}

void TimeManager::SendTimeRequest() {
  DropRequest();
  ServerConnectionModule* starter = serverStarter_.get();
  if (!starter || !starter->backendServer()) {
    Platform::Log::Error("TimeManager:", "no server facade to ask for the time");
    // This marks the module initialized at once, so Init leaves its loop on the first check
    // instead of waiting out the limit.
    FailurePath();
    return;
  }
  // The callback holds a bare `this`, which is why OnDestroy drops a request that is still
  // pending.
  request_ = starter->RequestServerTime([this](std::optional<int64_t> timestamp) {
    if (timestamp) {
      OnTimeResponse(*timestamp);
    } else {
      FailurePath();
    }
  });
}

void TimeManager::OnTimeResponse(int64_t timestamp) {
  serverUtcTime_ = TimeTools::FromUnixMilliseconds(timestamp);
  serverTimeReceivedAt_ = Platform::Engine::Current().time().unscaledTime;
  DropRequest();
  // Set last, because Init and whatever waits on this module may go on once it is true and should
  // find the server time in place.
  SetIsInitialized(true);
}

void TimeManager::FailurePath() {
  serverUtcTime_ = DateTime{};
  DropRequest();
  SetIsInitialized(true);
}

Platform::Routine TimeManager::Init() {
  RecordUtcOffset();
  SendTimeRequest();
  requestStartTime_ = GameTimeNow();
  bool firstCheck = true;
  for (;;) {
    // Checked before the time limit, so an answer that came during the last frame still counts.
    // With a start at 10.0, the wait goes on while the game time is below 13.0.
    if (IsInitialized()) break;
    const bool waiting = GameTimeNow() < requestStartTime_ + kServerWaitSeconds;
    if (!waiting) {
      if (!firstCheck) FailurePath();
      break;
    }
    firstCheck = false;
    co_await Platform::NextFrame{};
  }
  // Guards against a second ticker, which would raise SecondPassedEvent twice a second if Init ran
  // again.
  if (!tickStarted_) {
    tickStarted_ = true;
    StartRoutine(SecondTick(), "TimeManager.SecondTick");
  }
  SetIsInitialized(true);
}

Platform::Routine TimeManager::SecondTick() {
  for (;;) {
    // Waiting comes first, so the first signal is raised a second after the start, not at once.
    co_await Platform::RealSeconds{1.0f};
    SecondPassedEvent().Invoke();
  }
}

}  // namespace Tillbrook::Game
