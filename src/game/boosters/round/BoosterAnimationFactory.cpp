/*
 * Turns a logged card action into its animation, or into null when the action is not one it
 * handles. The type text picks the animation, and the layers and fast flag given at construction
 * are passed on to it.
 */
#include "game/boosters/round/BoosterAnimationFactory.h"

#include "game/animation/CardAnimationConfigs.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"

namespace Tillbrook::Game {

BoosterAnimationFactory::BoosterAnimationFactory(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                                                 bool fastWildCard)
    : cardStorage_(std::move(cardStorage)), layers_(std::move(layers)), fastWildCard_(fastWildCard) {}

AnimationPtr BoosterAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  auto action = std::dynamic_pointer_cast<CardAction>(base);
  // The cast gives null for a null action as well as for another action class, so both end here.
  if (!action) return nullptr;
  const std::string& type = action->type;
  if (type == CardActionTypes::GET_WILD_CARD)
    return std::make_shared<WildCardAnimation>(action->GetFirstCard(), layers_, fastWildCard_,
                                               CardAnimationConfigs::Current().WildCardConfig);
  return nullptr;
}

void BoosterAnimationFactory::Destroy() {
  cardStorage_.reset();
  layers_.reset();
}

}  // namespace Tillbrook::Game
