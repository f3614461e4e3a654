/*
 * Takes the session's balancer type from the duel bag; without a bag the model keeps the type it
 * has.
 */
#include "events/pvp/PvpRibbonBalancer.h"

#include "events/pvp/PvpBagManager.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game {

void PvpRibbonBalancer::UpdateBalance(GameSessionModel& model, const WinRateConfig&, UserProfileData&) {
  if (PvpBagManager* bag = bag_ ? bag_() : nullptr) model.TypeOfBalancer = bag->PopGameBalancerFromBag();
}

}  // namespace Tillbrook::Game
