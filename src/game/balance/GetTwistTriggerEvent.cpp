#include "game/balance/GetTwistTriggerEvent.h"

#include "game/balance/BalanceAnalytics.h"

namespace Tillbrook::Game::Analytics {

GetTwistTriggerEvent::GetTwistTriggerEvent(const GameBalanceConfig& config) {
  parameters = {{"handProbField", config.HAND_PROB_FIELD},
                {"handProbRandom", config.HAND_PROB_RANDOM},
                {"fieldProbField", config.FIELD_PROB_FIELD},
                {"fieldProbHand", config.FIELD_PROB_HAND},
                {"fieldProbRandom", config.FIELD_PROB_RANDOM}};
}

void GetTwistTriggerEvent::Send(const GameBalanceConfig& config) { SendBalanceEvent(GetTwistTriggerEvent(config)); }

}  // namespace Tillbrook::Game::Analytics
