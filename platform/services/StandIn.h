#pragma once
// What every stand-in of an outside service shares: a record of the calls made to it (for the
// developer tools and the tests, which may also watch each call as it comes), and answers delivered
// as the real services deliver theirs: after the service's delay of real time, on the main thread at
// the start of a frame (the engine's timer queue). Without an engine the answer comes at once. A
// stand-in that is gone by then drops its answer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Services {

// A typed event parameter as the analytics services take them.
using ParamValue = std::variant<int64_t, double, std::string>;
using ParamMap = std::map<std::string, ParamValue>;
std::string ParamText(const ParamValue& value);

class StandInService {
 public:
  virtual ~StandInService() = default;
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  // Every call made to the service, in order ("SendEvent af_purchase", "SetUserId", ...): names
  // only, never the values (they may be ids and tokens).
  const std::vector<std::string>& calls() const { return calls_; }
  // Told of each call as it is made (a test that must see no call before the player's consent).
  std::function<void(const std::string& call)> onCall;

 protected:
  StandInService() = default;
  void Record(const std::string& call);
  // Runs `answer` on the main thread after `delayMs` of real time.
  void Later(int delayMs, std::function<void()> answer);

 private:
  std::vector<std::string> calls_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Platform::Services
