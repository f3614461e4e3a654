#pragma once
// Where the deal's analytics events go: the application's analytics module, once the game
// screen has named it (SetAnalyticsManager), and an observer tests may attach.
#include <functional>

#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"

namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game::Analytics {

void SendBalanceEvent(const Corvanta::Analytics::HACustomEvent& event);

void SetAnalyticsManager(Corvanta::Analytics::BaseAnalyticsManager* manager);

using BalanceEventObserver = std::function<void(const Corvanta::Analytics::HACustomEvent&)>;
void SetBalanceEventObserver(BalanceEventObserver observer);

}  // namespace Tillbrook::Game::Analytics
