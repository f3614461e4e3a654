/*
 * Gives the reward card model its trigger list, its teardown and a factory that prefers the
 * registered rules over the plain model.
 */
#include "game/mechanics/RewardCardMechanic.h"

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/Mechanic.h"

namespace Tillbrook::Game {

const std::vector<std::string>& RewardCardMechanicModel::ActionTypesTriggers() const {
  static const std::vector<std::string> t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                                          MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE,
                                          MechanicActionTypes::DROP_SECOND_MAGNET_CARD};
  return t;
}

// The handle is emptied once the icon is destroyed, so the model does not keep hold of a destroyed
// object.
void RewardCardMechanicModel::Destroy() {
  if (Platform::SceneObject* icon = currentViewItem_.get()) Platform::SceneObject::Destroy(icon);
  currentViewItem_ = {};
  BaseMechanicsModel::Destroy();
}

std::shared_ptr<RewardCardMechanicModel> RewardCardMechanicModel::Create() {
  // A missing maker and a maker whose product has another type both end at the plain model below,
  // so the result is never null.
  if (Mechanic::RulesMaker make = Mechanic::RulesOf(Mechanics::REWARD_CARD))
    if (auto model = std::dynamic_pointer_cast<RewardCardMechanicModel>(make())) return model;
  return std::make_shared<RewardCardMechanicModel>();
}

}  // namespace Tillbrook::Game
