#pragma once
// Where the deal's analytics events go.
#include <functional>

namespace Tillbrook::Game::Analytics {

struct GetTwistTriggerEvent;

void SendBalanceEvent(const GetTwistTriggerEvent& event);

// Tests watch the events here; the pipeline is reached through the analytics sink as well.
using BalanceEventObserver = std::function<void(const GetTwistTriggerEvent&)>;
void SetBalanceEventObserver(BalanceEventObserver observer);

}  // namespace Tillbrook::Game::Analytics
