/*
 * Keeps an event's parameters in the order they were added, and passes each sent event to a
 * bounded history, then the sinks, then the eventLogged listeners.
 */
#include "services/BaseAnalyticsManager.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"

namespace Corvanta::Analytics {

// A repeated key gets the new value but keeps its first position.
void HalvernAnalyticsEvent::AddParams(const std::string& key, AnalyticsValue value) {
  for (auto& [k, v] : map_)
    if (k == key) {
      v = std::move(value);
      return;
    }
  map_.emplace_back(key, std::move(value));
}

const AnalyticsValue* HalvernAnalyticsEvent::Find(const std::string& key) const {
  for (const auto& [k, v] : map_)
    if (k == key) return &v;
  return nullptr;
}

void BaseAnalyticsManager::Send(const HACustomEvent& event) {
  sent_.push_back(event);
  if (sent_.size() > kKeptEvents) sent_.pop_front();
  // Iterates over a copy, so a sink may add or remove sinks during Deliver; the change counts from
  // the next event.
  const auto sinks = sinks_;
  for (const auto& sink : sinks) {
    try {
      sink->Deliver(event);
    } catch (const std::exception& e) {
      // A failing outside service must not reach the caller.
      Platform::Log::Exception("AN:", "analytics sink failed on " + event.name() + ": " + e.what());
    }
  }
  eventLogged.Invoke(event);
}

void BaseAnalyticsManager::AddSink(std::shared_ptr<IAnalyticsSink> sink) {
  if (sink) sinks_.push_back(std::move(sink));
}

void BaseAnalyticsManager::RemoveSink(const std::shared_ptr<IAnalyticsSink>& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

}  // namespace Corvanta::Analytics
