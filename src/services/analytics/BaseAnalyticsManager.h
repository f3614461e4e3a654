#pragma once
// The single entry of all analytics: features build an event and call Send. The manager hands it
// to the analytics service, which holds it until start-up has initialized every adapter and then
// fans it out to each. Callers never wait and never hear of failures.
//
// The analytics tables come with the bundles: every table of asset type "AnalyticsCSV" merges into
// the one configuration; tables that arrive after initialization no longer change the adapters.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/analytics/AnalyticsConfig.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/analytics/HalvernAnalyticsService.h"

namespace Tillbrook::Game {
class BackendServer;
}

namespace Corvanta::Analytics {

// An observer of every event sent (the tests' and the developer tools' tap).
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void Deliver(const HACustomEvent& event) = 0;
};

class BaseAnalyticsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr size_t kKeptEvents = 1000;
  static constexpr const char* kAssetType = "AnalyticsCSV";

  virtual void Send(const HACustomEvent& event);
  // Raised after each send.
  Platform::Event<const HACustomEvent&> eventLogged;

  // Merges the texts of a bundle's analytics tables into the configuration, in order.
  void AddPackage(const std::vector<std::string>& tables);
  HalvernAnalyticsService& service() { return service_; }
  const HalvernAnalyticsConfig& config() const { return config_; }
  virtual std::shared_ptr<const HACategoryFilter> CreateHACategoryFilter();

  void Prepare() override;
  Platform::Routine Init() override;

  void AddSink(std::shared_ptr<IAnalyticsSink> sink);
  void RemoveSink(const std::shared_ptr<IAnalyticsSink>& sink);
  // The events sent so far, oldest first (the last kKeptEvents).
  const std::deque<HACustomEvent>& SentEvents() const { return sent_; }

  std::string ClassName() const override { return "BaseAnalyticsManager"; }

 protected:
  // After the service has initialized.
  virtual void OnServiceInitialized() {}

 private:
  static Platform::Routine InitRoutine(BaseAnalyticsManager* self);

  HalvernAnalyticsService service_;
  HalvernAnalyticsConfig config_;
  std::vector<std::shared_ptr<IAnalyticsSink>> sinks_;
  std::deque<HACustomEvent> sent_;
};

// The game's manager: it starts once the server starter, the data and the resources are ready, and
// a player who has played no level yet gets no event of category "firstSession" for the whole run.
class LmAnalyticsManager : public BaseAnalyticsManager {
 public:
  static constexpr const char* kFirstSessionCategory = "firstSession";

  struct Services {
    std::vector<Corvanta::Core::Structure::IAppModule*> dependencies;  // starter, data, resources
    std::function<bool()> isNewUser;
    std::function<std::string()> userId;
    // The server facade, asked for once the manager has started (the facade is made by the server
    // starter, a dependency, after this wiring): its registration event hands a new user id to the
    // adapters.
    std::function<Tillbrook::Game::BackendServer*()> server;
  };
  void SetServices(Services services) { services_ = std::move(services); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return services_.dependencies; }
  std::shared_ptr<const HACategoryFilter> CreateHACategoryFilter() override;
  std::string ClassName() const override { return "LmAnalyticsManager"; }

 protected:
  void OnServiceInitialized() override;
  void OnDestroy() override { auth_.Reset(); }

 private:
  Services services_;
  Platform::Subscription auth_;
};

// Drops everything.
class DummyAnalyticsManager : public LmAnalyticsManager {
 public:
  void Send(const HACustomEvent&) override {}
  std::string ClassName() const override { return "DummyAnalyticsManager"; }
};

}  // namespace Corvanta::Analytics
