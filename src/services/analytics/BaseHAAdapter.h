#pragma once
// The base of every adapter: a listener of the analytics service that delivers events to one
// destination. At initialization it builds one handler per event that its table columns list; an
// event without a handler, or of a category the filter ignores, is dropped.
#include <map>
#include <string>

#include "services/analytics/HalvernAnalyticsService.h"

namespace Corvanta::Analytics {

enum class ObjectSupport { no = 0, json = 1, yes = 2 };

class BaseHAAdapter : public IAnalyticsListener {
 public:
  bool debug = false;   // log every send (keys that name secrets redacted)
  bool enabled = true;  // a disabled adapter drops every event

  void SetUserId(const std::string&) override {}
  Platform::Routine Init(HalvernAnalyticsAdapterConfig config, const HACategoryFilter* categoryFilter) override;
  void Send(const HalvernAnalyticsEvent& event) final;

  bool IsInitialized() const { return isInitialized_; }
  const std::map<std::string, HAEventHandler>& eventHandlers() const { return eventHandlers_; }

 protected:
  // The send method of every event without a standard method.
  virtual void DefaultMethod(const std::string& eventCategory, const std::string& eventName,
                             const HAEventParameters& parameters) = 0;
  virtual ObjectSupport objectSupport() const { return ObjectSupport::no; }
  virtual bool allowNullValues() const { return false; }
  virtual bool allowEmptyStringValues() const { return false; }
  // Service event name -> a send method replacing DefaultMethod for it.
  virtual std::map<std::string, HAEventHandler::Call> GetStandardMethods() { return {}; }
  // Table field name -> the service's own field name.
  virtual std::map<std::string, std::string> GetParametersMap() { return {}; }
  // Event name after the table's naming -> the service's own event name.
  virtual std::map<std::string, std::string> GetEventsMap() { return {}; }
  virtual void PreSendProcessing(const HalvernAnalyticsEvent&) {}
  // The adapter's name in log lines.
  virtual std::string ObjectName() const { return Id(); }

  // The handlers only, without the frame's wait.
  void BuildHandlers(const HalvernAnalyticsAdapterConfig& config, const HACategoryFilter* categoryFilter);

 private:
  std::map<std::string, HAEventHandler> eventHandlers_;
  const HACategoryFilter* categoryFilter_ = nullptr;
  HAEventParameters parameters_;
  bool isInitialized_ = false;
};

}  // namespace Corvanta::Analytics
