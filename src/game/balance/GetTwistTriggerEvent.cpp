/*
 * Packs five hand and field weights of the balance config into an analytics event under fixed
 * keys; Send builds it as a temporary and passes it straight to SendBalanceEvent.
 */
#include "game/balance/GetTwistTriggerEvent.h"

#include "game/balance/BalanceAnalytics.h"

namespace Tillbrook::Game::Analytics {

GetTwistTriggerEvent::GetTwistTriggerEvent(const GameBalanceConfig& config) : HACustomEvent(kName) {
  AddParams("handProbField", config.HAND_PROB_FIELD);
  AddParams("handProbRandom", config.HAND_PROB_RANDOM);
  AddParams("fieldProbField", config.FIELD_PROB_FIELD);
  AddParams("fieldProbHand", config.FIELD_PROB_HAND);
  AddParams("fieldProbRandom", config.FIELD_PROB_RANDOM);
}

void GetTwistTriggerEvent::Send(const GameBalanceConfig& config) { SendBalanceEvent(GetTwistTriggerEvent(config)); }

}  // namespace Tillbrook::Game::Analytics
