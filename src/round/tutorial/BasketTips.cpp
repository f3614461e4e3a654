// The basket's rules with a light pointer at the tip settings' card.
#include "core/KeepUnit.h"
#include "game/mechanics/BasketMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr BasketTipsRules(Factory& f, const LearningActions& action) {
  return f.MechanicRules(TF::TipOfBasketMechanic, true, action);
}

const TipSteps::Registration kBasketTipsRules(MechanicActionTypes::SHOW_BASKET_RULES, BasketTipsRules);
const TipSteps::Registration kBasketTipsHide(MechanicActionTypes::HIDE_BASKET_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BasketTips)
