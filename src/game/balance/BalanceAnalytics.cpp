/*
 * Passes each balance event to the attached observer first and then to the analytics manager,
 * skipping whichever is not set. Both sit in function-local statics, so one pair serves the whole
 * process.
 */
#include "game/balance/BalanceAnalytics.h"

#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game::Analytics {

namespace {
BalanceEventObserver& Observer() {
  static BalanceEventObserver observer;
  return observer;
}
Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>& Manager() {
  static Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager> manager;
  return manager;
}
}  // namespace

void SetBalanceEventObserver(BalanceEventObserver observer) { Observer() = std::move(observer); }

void SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* manager) {
  // A null manager resets the handle, after which events reach the observer alone.
  Manager() = manager ? Platform::SceneObject::HandleOf(manager) : Platform::Handle<Corvanta::Analytics::BaseAnalyticsManager>();
}

void SendBalanceEvent(const Corvanta::Analytics::HACustomEvent& event) {
  if (Observer()) Observer()(event);
  if (auto* manager = Manager().get()) manager->Send(event);
}

}  // namespace Tillbrook::Game::Analytics
