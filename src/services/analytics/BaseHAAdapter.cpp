/*
 * Turns the table's event entries into ready handlers at initialization, then routes each sent
 * event through the handler found under its name. BuildHandlers settles names, value rules and the
 * send method up front, so a send only looks up, filters and calls. Nothing is delivered until
 * Init has finished. The category filter is kept as a plain pointer, so its owner must keep it
 * alive as long as events are sent.
 */
#include "services/analytics/BaseHAAdapter.h"

#include "platform/engine/Log.h"

namespace Corvanta::Analytics {

void BaseHAAdapter::BuildHandlers(const HalvernAnalyticsAdapterConfig& config, const HACategoryFilter* categoryFilter) {
  eventHandlers_.clear();
  categoryFilter_ = categoryFilter;
  const auto parametersMap = GetParametersMap();
  const auto eventsMap = GetEventsMap();
  const auto standard = GetStandardMethods();
  for (const auto& [eventName, c] : config.eventConfigs) {
    HAEventHandler h;
    h.service = ObjectName();
    h.category = c.category;
    h.name = c.name.empty() ? eventName : c.name;
    // The final name is settled before the standard methods are looked up by it: an event "a" that
    // the table names "b" and the events map turns into "c" finds a standard method only under
    // "c".
    if (auto it = eventsMap.find(h.name); it != eventsMap.end()) h.name = it->second;
    h.allowObjects = objectSupport() == ObjectSupport::yes;
    h.allowNullValue = allowNullValues();
    h.allowEmptyStringValue = allowEmptyStringValues();
    for (const auto& [field, spec] : c.fields) {
      const auto mapped = parametersMap.find(field);
      h.fieldsMap.emplace_back(mapped == parametersMap.end() ? field : mapped->second, spec);
    }
    if (auto it = standard.find(h.name); it != standard.end())
      h.call = it->second;
    else
      h.call = [this](const std::string& category, const std::string& name, const HAEventParameters& p) {
        DefaultMethod(category, name, p);
      };
    // The key stays the event's name in the table, because Send looks up by event.name() and not
    // by the renamed handler.
    eventHandlers_[eventName] = std::move(h);
  }
}

Platform::Routine BaseHAAdapter::Init(HalvernAnalyticsAdapterConfig config, const HACategoryFilter* categoryFilter) {
  BuildHandlers(config, categoryFilter);
  co_await Platform::NextFrame{};
  isInitialized_ = true;
}

void BaseHAAdapter::Send(const HalvernAnalyticsEvent& event) {
  if (!isInitialized_ || !enabled) return;
  const auto it = eventHandlers_.find(event.name());
  if (it == eventHandlers_.end()) return;
  const HAEventHandler& handler = it->second;
  if (categoryFilter_ && categoryFilter_->CheckIgnore(handler.category)) return;
  parameters_.Clear();
  parameters_ = event.CopyParameters(&parameters_, [&handler](const HAEventParameters& source, HAEventParameters& target) {
    handler.FilterParams(source, target);
  });
  PreSendProcessing(event);
  if (debug)
    Platform::Log::Debug("AN:", ObjectName() + " [" + handler.name + "]:" + HalvernAnalyticsDebugger::Redacted(parameters_));
  if (handler.call) handler.call(handler.category, handler.name, parameters_);
}

}  // namespace Corvanta::Analytics
