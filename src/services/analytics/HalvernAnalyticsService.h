#pragma once
// Between the analytics manager and the adapters: the service initializes every listener with its
// share of the table, holds events back until all are ready, then hands every event to every
// listener in turn, on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "services/analytics/AnalyticsConfig.h"

namespace Corvanta::Analytics {

class IAnalyticsListener {
 public:
  virtual ~IAnalyticsListener() = default;
  // The service id that names the listener's columns in the table.
  virtual std::string Id() const = 0;
  virtual void SetUserId(const std::string& id) = 0;
  // A routine over frames, or an empty one when the listener is ready at once.
  virtual Platform::Routine Init(HalvernAnalyticsAdapterConfig config, const HACategoryFilter* categoryFilter) = 0;
  virtual void Send(const HalvernAnalyticsEvent& event) = 0;
};

class HalvernAnalyticsService {
 public:
  HalvernAnalyticsService();
  ~HalvernAnalyticsService();

  // Listeners are fixed before Init: one added later is never fed.
  void AddListener(std::shared_ptr<IAnalyticsListener> listener);
  const std::vector<std::shared_ptr<IAnalyticsListener>>& listeners() const { return listeners_; }

  // Runs every listener's Init side by side and ends when all have ended; then the early events
  // go out, in the order they were sent.
  Platform::Routine Init(const HalvernAnalyticsConfig& config, std::shared_ptr<const HACategoryFilter> categoryFilter);
  // Before Init has ended the event waits (a copy: the caller's event may go at once).
  void Send(const HalvernAnalyticsEvent& event);
  void SetUserId(const std::string& id);

  bool isInitialized() const { return isInitialized_; }
  size_t preInitQueueSize() const { return preInitQueue_.size(); }

 private:
  Platform::Routine RunListener(Platform::Routine init);

  std::vector<std::shared_ptr<IAnalyticsListener>> listeners_;
  std::shared_ptr<const HACategoryFilter> categoryFilter_;
  std::vector<HACustomEvent> preInitQueue_;
  bool isInitialized_ = false;
  int pending_ = 0;
  std::unique_ptr<Platform::RoutineHost> host_;
};

// Logs every event (or those of its filter) with all its parameters, for developers. Values under
// keys that name tokens, ids or addresses are shown as "<redacted>": a log is read and shipped by
// people who must not see them.
class HalvernAnalyticsDebugger : public IAnalyticsListener {
 public:
  std::vector<std::string> filter;  // event names; empty: all

  std::string Id() const override { return "debug"; }
  void SetUserId(const std::string&) override {}
  Platform::Routine Init(HalvernAnalyticsAdapterConfig, const HACategoryFilter*) override { return {}; }
  void Send(const HalvernAnalyticsEvent& event) override;

  // The parameters as a log line shows them.
  static std::string Redacted(const HAEventParameters& parameters);
  static bool IsSecretKey(const std::string& key);
};

}  // namespace Corvanta::Analytics
