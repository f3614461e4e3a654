#pragma once
// Whether the game is online, by reading its own server's main address: any answer below status
// 400 is online; an error, a 404 or 500, or a probe that gives up is offline. One probe at start,
// one every checkInterval seconds after the last one finished, and one on demand; a new probe
// replaces a running one. Only flips raise the events. A failed probe logs "Connection lost" with
// its reason: the transport's error (a refused TLS certificate says why), the status, or the limit.
//
// A probe waits the frames' durations (and at least a little real time) up to its first limit; past it, only while more than half
// of the announced reply has arrived, and never past its last limit. Time online and offline and
// the number of flips are counted for the connection score.
//
// Main thread only; Update runs once a frame (the facade's Poll).
#include <chrono>
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"
#include "platform/net/HttpClient.h"

namespace Tillbrook::Game {

class ConnectionChecker {
 public:
  // The real seconds a limit takes at least, however fast the frames run.
  static constexpr float kRealTimeFloor = 0.1f;

  explicit ConnectionChecker(Platform::HttpClient& http) : http_(http) {}

  void Init(std::string connectionCheckerUrl);
  // Starts a probe with these limits (seconds), stopping the one running.
  void StartProbe(float timeWaitResponse, float maxWaitTime);
  // The probe of start-up and of a forced check.
  void StartFirstProbe() { StartProbe(2, 5); }
  // One frame: `dt` and `now` are the game clock's (seconds).
  void Update(float dt, double now);

  bool connected = false;
  bool initialized = false;
  bool idle = false;
  double lastCheckTime = 0;
  int32_t NumberOfStateChanges = 0;
  int32_t OnlineTimeSec = 1;
  int32_t OfflineTimeSec = 0;
  int32_t checkInterval = 30;
  bool debugStatus = false;
  bool overidenStatus = false;  // spelled so

  Platform::Event<> ConnectionLostEvent;
  Platform::Event<> ConnectionGotEvent;

  bool Probing() const { return static_cast<bool>(probe_); }
  // A probe of start-up's or a forced check's limits is running.
  bool ProbingForced() const { return Probing() && lastLimit_ <= 5; }
  // Counts finished probes: a routine waits for the count to move past the one it started.
  uint64_t ProbesFinished() const { return finished_; }
  uint64_t ProbesStarted() const { return started_; }
  const std::string& url() const { return url_; }

 private:
  // `why` says what failed (the transport's error, the status, or the limit that passed).
  void Finish(bool reached, double now, const std::string& why);

  Platform::HttpClient& http_;
  std::string url_;
  Platform::HttpRequestHandle probe_;
  std::chrono::steady_clock::time_point startedAt_;
  float elapsed_ = 0, firstLimit_ = 0, lastLimit_ = 0;
  uint64_t started_ = 0, finished_ = 0;
  double now_ = 0;
};

}  // namespace Tillbrook::Game
