/*
 * Passes events to the analytics service, the registered sinks and the listeners, and brings the
 * service up with its configuration and category filter. AddPackage collects tables in the
 * configuration, which InitRoutine hands to the service, so the tables have to be added before
 * that. When the service is ready, OnServiceInitialized lets LmAnalyticsManager set the user id
 * and follow later sign-ins.
 */
#include "services/analytics/BaseAnalyticsManager.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Log.h"
#include "server/BackendServer.h"

namespace Corvanta::Analytics {

void BaseAnalyticsManager::Send(const HACustomEvent& event) {
  service_.Send(event);
  sent_.push_back(event);
  // Drops the oldest event, so at most kKeptEvents remain.
  if (sent_.size() > kKeptEvents) sent_.pop_front();
  // The loop runs over a copy, so a sink may add or remove sinks while it is being called, and a
  // removed one stays alive until the loop ends.
  const auto sinks = sinks_;
  for (const auto& sink : sinks) {
    try {
      sink->Deliver(event);
    } catch (const std::exception& e) {
      Platform::Log::Exception("AN:", "analytics sink failed on " + event.name() + ": " + e.what());
    }
  }
  eventLogged.Invoke(event);
}

void BaseAnalyticsManager::AddPackage(const std::vector<std::string>& tables) {
  for (const auto& text : tables) HalvernAnalyticsCsvParser::Parse(text, config_, true);
}

std::shared_ptr<const HACategoryFilter> BaseAnalyticsManager::CreateHACategoryFilter() {
  return std::make_shared<HACategoryFilter>(std::vector<std::string>{});
}

void BaseAnalyticsManager::Prepare() {}

Platform::Routine BaseAnalyticsManager::Init() { return InitRoutine(this); }

// Works on a raw pointer, so the manager must outlive the routine. The hook comes last and finds
// the manager already marked as initialized.
Platform::Routine BaseAnalyticsManager::InitRoutine(BaseAnalyticsManager* self) {
  co_await self->service_.Init(self->config_, self->CreateHACategoryFilter());
  self->SetIsInitialized(true);
  self->OnServiceInitialized();
}

// A null sink is ignored. One added twice gets events twice, and RemoveSink takes out both
// entries.
void BaseAnalyticsManager::AddSink(std::shared_ptr<IAnalyticsSink> sink) {
  if (sink) sinks_.push_back(std::move(sink));
}

void BaseAnalyticsManager::RemoveSink(const std::shared_ptr<IAnalyticsSink>& sink) {
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

// Only a new user gets the first-session filter; otherwise, or when the check is not set, the
// answer is null.
std::shared_ptr<const HACategoryFilter> LmAnalyticsManager::CreateHACategoryFilter() {
  if (services_.isNewUser && services_.isNewUser())
    return std::make_shared<HACategoryFilter>(std::vector<std::string>{kFirstSessionCategory});
  return nullptr;
}

void LmAnalyticsManager::OnServiceInitialized() {
  if (services_.userId) {
    const std::string id = services_.userId();
    if (!id.empty()) service().SetUserId(id);
  }
  Tillbrook::Game::BackendServer* server = services_.server ? services_.server() : nullptr;
  if (!server) return;
  // The subscription goes with the manager, and does nothing once the facade is gone: neither may
  // outlive the other through it.
  auth_ = server->AuthEvent.Subscribe([this, server] {
    std::string id = server->UserId();
    // The server's id comes first and the local one fills in when it is empty; an empty id is
    // never passed on.
    if (id.empty() && services_.userId) id = services_.userId();
    if (!id.empty()) service().SetUserId(id);
  });
}

}  // namespace Corvanta::Analytics
