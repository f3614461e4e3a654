#pragma once
// "getTwistTrigger": sent when one of the deal's one-time triggers has changed its weights, with
// the weights as they are after the change.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/table/LevelRecords.h"

namespace Tillbrook::Game::Analytics {

struct GetTwistTriggerEvent {
  static constexpr const char* kName = "getTwistTrigger";

  explicit GetTwistTriggerEvent(const GameBalanceConfig& config);

  std::string name = kName;
  std::vector<std::pair<std::string, int32_t>> parameters;

  // Builds the event from the config and hands it to the analytics pipeline.
  static void Send(const GameBalanceConfig& config);
};

}  // namespace Tillbrook::Game::Analytics

namespace Tillbrook::Game {
using Analytics::GetTwistTriggerEvent;
}
