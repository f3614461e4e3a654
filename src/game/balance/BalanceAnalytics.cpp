#include "game/balance/BalanceAnalytics.h"

#include "game/balance/GetTwistTriggerEvent.h"

namespace Tillbrook::Game::Analytics {

namespace {
BalanceEventObserver& Observer() {
  static BalanceEventObserver observer;
  return observer;
}
}  // namespace

void SetBalanceEventObserver(BalanceEventObserver observer) { Observer() = std::move(observer); }

void SendBalanceEvent(const GetTwistTriggerEvent& event) {
  if (Observer()) Observer()(event);
}

}  // namespace Tillbrook::Game::Analytics
