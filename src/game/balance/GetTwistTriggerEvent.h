#pragma once
// "getTwistTrigger": sent when one of the deal's one-time triggers has changed its weights, with
// the weights as they are after the change.
#include "game/table/LevelRecords.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game::Analytics {

class GetTwistTriggerEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  static constexpr const char* kName = "getTwistTrigger";
  explicit GetTwistTriggerEvent(const GameBalanceConfig& config);

  // Builds the event from the config and hands it to the analytics pipeline.
  static void Send(const GameBalanceConfig& config);
};

}  // namespace Tillbrook::Game::Analytics

namespace Tillbrook::Game {
using Analytics::GetTwistTriggerEvent;
}
