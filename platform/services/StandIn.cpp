#include "platform/services/StandIn.h"

#include "platform/engine/Engine.h"

namespace Platform::Services {

std::string ParamText(const ParamValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  std::string text = std::to_string(std::get<double>(value));
  // "2.500000" reads as "2.5".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

void StandInService::Record(const std::string& call) {
  calls_.push_back(call);
  if (onCall) onCall(call);
}

void StandInService::Later(int delayMs, std::function<void()> answer) {
  if (!Engine::HasCurrent()) {
    answer();
    return;
  }
  // The frame's timer queue, not a worker asleep for the delay: nothing waits at exit, and a loop
  // at rest sleeps until the answer is due.
  std::weak_ptr<int> alive = alive_;
  Engine::Current().After(delayMs > 0 ? delayMs / 1000.0 : 0.0, [alive, answer = std::move(answer)] {
    if (!alive.expired()) answer();
  });
}

}  // namespace Platform::Services
