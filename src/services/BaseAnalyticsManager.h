#pragma once
// The analytics module as the application frame uses it: Send hands an event on and raises the
// event-logged notification; callers never wait and never hear of failures. Until the analytics
// pipeline is built the events are kept in the module (the last kKeptEvents of them) and passed to
// the sinks that are attached.
#include <deque>
#include <memory>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Analytics {

class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void Deliver(const HACustomEvent& event) = 0;
};

class BaseAnalyticsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr size_t kKeptEvents = 1000;

  void Send(const HACustomEvent& event);
  Platform::Event<const HACustomEvent&> eventLogged;

  void AddSink(std::shared_ptr<IAnalyticsSink> sink);
  void RemoveSink(const std::shared_ptr<IAnalyticsSink>& sink);
  // The events sent so far, oldest first.
  const std::deque<HACustomEvent>& SentEvents() const { return sent_; }

  std::string ClassName() const override { return "BaseAnalyticsManager"; }

 private:
  std::vector<std::shared_ptr<IAnalyticsSink>> sinks_;
  std::deque<HACustomEvent> sent_;
};

}  // namespace Corvanta::Analytics
