#pragma once
// The single clock of the game and its periodic signals: OnUpdate once a frame, SecondPassedEvent once
// per real-time second (no catch-up after a suspension), TimeSkippedEvent when the application gains
// focus. At start it asks the server for the time and waits at most 3 seconds of game time; no game
// logic reads the answer.
//
// Every clock reading is the device's UTC clock plus the developer hour shift (always 0 without the
// developer tools). The fake server time of the developer tools exists only in builds with them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "core/TimeTools.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class ServerConnectionModule;
class PendingServerTime;

// Where the device's clocks come from; tests put a fixed clock in place.
class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  // The device's UTC now, 100-ns ticks since 0001-01-01.
  virtual int64_t UtcNowTicks() const;
  // The device's local time minus UTC now, in seconds.
  virtual int64_t LocalOffsetSeconds() const;
};

class TimeManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using DateTime = Corvanta::Core::Utils::DateTime;

  static constexpr float kServerWaitSeconds = 3.0f;
  static constexpr const char* kUtcTimeSpanKey = "UTC_TIME_SPAN";
  static constexpr const char* kFakeServerTimeKey = "FakeServerTime";

  TimeManager();
  ~TimeManager() override;

  // The clock, class-wide.
  static DateTime NowDateTime();
  static int64_t Now();
  static int64_t NowInSeconds();
  static int64_t NowInTicks();
  // The device's local date and time now (the clock at the device's offset from UTC).
  static DateTime LocalNowDateTime();

  // nullptr puts the real device clock back.
  static void SetDeviceClock(std::shared_ptr<DeviceClock> clock);
  static const DeviceClock& Clock();

  // Class-wide events.
  static Platform::Event<>& TimeSkippedEvent();
  static Platform::Event<>& SecondPassedEvent();
  // Per instance, raised once a frame.
  Platform::Event<> OnUpdate;

  // The developer's fake server time when one is stored and parses (developer builds only), else
  // the server time received at start (zero when that request failed).
  DateTime ServerUtcTime() const;
  int32_t UtcTimeSpanSeconds() const { return utcTimeSpanSeconds_; }
  // The server's clock now, in Unix seconds: the server time received at start moved on by the real
  // time passed since it came; 0 when no server time is known. Unlike the device's clock, the
  // player cannot set it.
  int64_t ServerNowInSeconds() const;

  void OnStartPlaySession();
  double GetSecondsFromPlaySessionStart() const;

  // Raises TimeSkippedEvent; the developer panel calls it when it applies an hour shift.
  static void OnHoursShiftChanged();

#ifdef TILLBROOK_DEV_TOOLS
  static std::string GetFakeServerTimeString();
  // Validates "dd/MM/yyyy HH:mm" (an error is logged when it does not parse) and stores it anyway.
  static void SetFakeServerTime(const std::string& value);
#endif
  // Exact "dd/MM/yyyy HH:mm"; the zero date-time when the text is not of that form.
  static DateTime ParseFakeTime(const std::string& text, bool& ok);

  // The server starter module the clock asks for the time, and its only dependency.
  void SetServerStarter(ServerConnectionModule* starter);
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  std::string ClassName() const override { return "TimeManager"; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RecordUtcOffset();
  void SendTimeRequest();
  void OnTimeResponse(int64_t timestamp);
  void FailurePath();
  void DropRequest();
  Platform::Routine SecondTick();

  Platform::Handle<ServerConnectionModule> serverStarter_;
  bool hasServerStarter_ = false;
  int32_t utcTimeSpanSeconds_ = 0;
  DateTime serverUtcTime_{};
  double serverTimeReceivedAt_ = 0;  // the engine's real time when it came
  std::shared_ptr<PendingServerTime> request_;
  double requestStartTime_ = 0;
  double playSessionStart_ = 0;
  Platform::Subscription focusSubscription_;
  bool tickStarted_ = false;
};

// Seconds since 1970 of a date-time, truncated toward zero.
struct DateTimeExtensions {
  static int64_t TotalSeconds(Corvanta::Core::Utils::DateTime date) {
    return Corvanta::Core::Utils::TimeTools::GetUnixSeconds(date);
  }
};

}  // namespace Tillbrook::Game
