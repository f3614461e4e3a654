#include "server/ConnectionChecker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

void ConnectionChecker::Init(std::string connectionCheckerUrl) {
  url_ = std::move(connectionCheckerUrl);
  debugStatus = false;
}

void ConnectionChecker::StartProbe(float timeWaitResponse, float maxWaitTime) {
  if (probe_) probe_.Cancel();
  idle = false;
  ++started_;
  elapsed_ = 0;
  startedAt_ = std::chrono::steady_clock::now();
  firstLimit_ = timeWaitResponse;
  lastLimit_ = maxWaitTime;
  Platform::HttpRequest get;
  get.url = url_;
  // The frames decide when to give up; the transport's own limit is only a backstop past that.
  get.connectTimeout = std::chrono::milliseconds(static_cast<int64_t>(maxWaitTime * 1000) + 1000);
  get.timeout = get.connectTimeout + std::chrono::milliseconds(1000);
  probe_ = http_.Send(std::move(get));
}

void ConnectionChecker::Update(float dt, double now) {
  now_ = now;
  if (probe_) {
    if (probe_.IsDone()) {
      const Platform::HttpResponse* r = probe_.Response();
      std::string why;
      if (!r) {
        why = "no response";
      } else if (r->error != Platform::HttpError::None) {
        // The transport's own words: a refused certificate says what was wrong with it.
        why = r->errorText.empty() ? Platform::HttpErrorName(r->error) : r->errorText;
      } else if (r->status <= 0 || r->status >= 400) {
        why = "HTTP " + std::to_string(r->status);
      }
      Finish(why.empty(), now, why);
    } else {
      elapsed_ += dt;
      // Frames that run faster than real time (headless runs, a test's fixed steps) still give the
      // network some real time before a limit counts as passed.
      const float real = std::chrono::duration<float>(std::chrono::steady_clock::now() - startedAt_).count();
      const auto passed = [&](float limit) { return elapsed_ >= limit && real >= std::min(limit, kRealTimeFloor); };
      if (passed(lastLimit_) || (passed(firstLimit_) && !(probe_.Progress() > 0.5f))) {
        probe_.Cancel();
        const float limit = passed(lastLimit_) ? lastLimit_ : firstLimit_;
        Finish(false, now, "no answer within " + std::to_string(static_cast<int>(limit)) + " s");
      }
    }
    return;
  }
  if (!idle || now <= lastCheckTime + checkInterval) return;
  if (debugStatus) {
    connected = overidenStatus;
    lastCheckTime = now;
    if (connected) {
      ConnectionGotEvent.Invoke();
    } else {
      ConnectionLostEvent.Invoke();
    }
    return;
  }
  StartProbe(10, 20);
}

void ConnectionChecker::Finish(bool reached, double now, const std::string& why) {
  probe_ = {};
  idle = true;
  const auto seconds = static_cast<int32_t>(std::trunc(now - lastCheckTime));
  (connected ? OnlineTimeSec : OfflineTimeSec) += seconds;
  lastCheckTime = now;
  initialized = true;
  ++finished_;
  if (reached) {
    if (!connected) {
      connected = true;
      ++NumberOfStateChanges;
      ConnectionGotEvent.Invoke();
    }
    return;
  }
  Platform::Log::Warning("Server", "Connection lost: " + why);
  if (connected) {
    connected = false;
    ++NumberOfStateChanges;
    ConnectionLostEvent.Invoke();
  }
}

}  // namespace Tillbrook::Game
