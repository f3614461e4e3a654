/*
 * Feeds events to the listeners and keeps them waiting until the initialization of the listeners
 * has ended. Init starts one routine per configured listener, each counting pending_ down; when
 * the count reaches zero it opens the service and replays the queue through the ordinary Send. The
 * debugger below is a listener too, and the adapters use its redaction for their own debug lines.
 */
#include "services/analytics/HalvernAnalyticsService.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Corvanta::Analytics {
namespace {
constexpr const char* kHalvernAnalyticsServiceArea = "AN:";
}

HalvernAnalyticsService::HalvernAnalyticsService() = default;
// The routines on the host use pending_ and the listeners, so the host goes before them.
HalvernAnalyticsService::~HalvernAnalyticsService() { host_.reset(); }

void HalvernAnalyticsService::AddListener(std::shared_ptr<IAnalyticsListener> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

Platform::Routine HalvernAnalyticsService::RunListener(Platform::Routine init) {
  co_await init;
  --pending_;
}

Platform::Routine HalvernAnalyticsService::Init(const HalvernAnalyticsConfig& config,
                                                std::shared_ptr<const HACategoryFilter> categoryFilter) {
  categoryFilter_ = std::move(categoryFilter);
  host_ = std::make_unique<Platform::RoutineHost>();
  // Counted in full before the first start. With three listeners, one missing from the table, the
  // count goes from 3 to 2 in the loop and to 0 when the other two routines end.
  pending_ = static_cast<int>(listeners_.size());
  for (const auto& listener : listeners_) {
    const auto it = config.map.find(listener->Id());
    if (it == config.map.end()) {
      Platform::Log::Error(kHalvernAnalyticsServiceArea,
                           "HalvernAnalyticsService : analytics listener config not found. id : " + listener->Id());
      // A listener without table columns counts as done so that it cannot hold up the others. It
      // stays in the list and is still handed events, which an adapter that was never initialized
      // drops.
      --pending_;
      continue;
    }
    host_->Start(RunListener(listener->Init(it->second, categoryFilter_.get())), "AnalyticsListener." + listener->Id());
  }
  auto ready = [this] { return pending_ <= 0; };
  co_await Platform::Until{ready};
  // Set before the replay, or Send would put each early event back into the queue.
  isInitialized_ = true;
  std::vector<HACustomEvent> early;
  early.swap(preInitQueue_);
  for (const auto& e : early) Send(e);
}

void HalvernAnalyticsService::Send(const HalvernAnalyticsEvent& event) {
  if (!isInitialized_) {
    // The warning carries its own "AN:" mark.
    Platform::Log::Warning("", "AN: Service hasn't been initialized yet! Putting event " + event.name() + " into preInitQueue");
    HACustomEvent copy(event.name());
    for (const auto& [k, v] : event.map()) copy.AddParams(k, v);
    preInitQueue_.push_back(std::move(copy));
    return;
  }
  for (const auto& listener : listeners_) listener->Send(event);
}

void HalvernAnalyticsService::SetUserId(const std::string& id) {
  for (const auto& listener : listeners_) listener->SetUserId(id);
}

bool HalvernAnalyticsDebugger::IsSecretKey(const std::string& key) {
  std::string k = key;
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
  // A match anywhere in the key is enough, so "accessToken" is hidden by "token", and "blinkCount"
  // too, by "link".
  for (const char* word :
       {"token", "userid", "user_id", "socialid", "deviceid", "email", "receipt", "password", "secret", "url", "link", "address"})
    if (k.find(word) != std::string::npos) return true;
  return false;
}

std::string HalvernAnalyticsDebugger::Redacted(const HAEventParameters& parameters) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [k, v] : parameters)
    if (IsSecretKey(k))
      out[k] = "<redacted>";
    else
      WriteJson(v, out[k]);
  // A value with broken UTF-8 would make dump throw by default; the replace handler writes a
  // replacement character instead.
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void HalvernAnalyticsDebugger::Send(const HalvernAnalyticsEvent& event) {
  if (!filter.empty() && std::find(filter.begin(), filter.end(), event.name()) == filter.end()) return;
  Platform::Log::Debug(kHalvernAnalyticsServiceArea, event.name() + ": " + Redacted(event.map()));
}

}  // namespace Corvanta::Analytics
