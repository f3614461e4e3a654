/*
 * Maps each booster to the pair of reward types that carry it and back, with no state and no order
 * of calls.
 */
#include "game/boosters/GameBoostersUtils.h"

namespace Tillbrook::Game {

RewardTypes GameBoostersUtils::GetRewardTypeByBoosterType(BoosterType booster, bool time) {
  switch (booster) {
    case BoosterType::BoosterTornado: return time ? RewardTypes::boosterTornadoTime : RewardTypes::boosterTornadoAmount;
    case BoosterType::BoosterWildCards: return time ? RewardTypes::boosterWildCardsTime : RewardTypes::boosterWildCardsAmount;
    case BoosterType::BoosterExtraCards: return time ? RewardTypes::boosterExtraCardsTime : RewardTypes::boosterExtraCardsAmount;
    // The time flag is ignored here, and the trip back differs: None gives boosterTornadoAmount,
    // which maps back to BoosterTornado.
    default: return RewardTypes::boosterTornadoAmount;
  }
}

BoosterType GameBoostersUtils::GetBoosterTypeByRewardType(RewardTypes type) {
  switch (type) {
    case RewardTypes::boosterTornadoTime:
    case RewardTypes::boosterTornadoAmount: return BoosterType::BoosterTornado;
    case RewardTypes::boosterWildCardsTime:
    case RewardTypes::boosterWildCardsAmount: return BoosterType::BoosterWildCards;
    case RewardTypes::boosterExtraCardsTime:
    case RewardTypes::boosterExtraCardsAmount: return BoosterType::BoosterExtraCards;
    default: return BoosterType::None;
  }
}

// The leading :: reaches the namespace function; unqualified, the name would find this member and
// call itself without end.
std::string_view GameBoostersUtils::RewardTypeName(RewardTypes type) { return ::Tillbrook::Game::RewardTypeName(type); }

}  // namespace Tillbrook::Game
