// The wild card's rules, shown at the first free wild card on the field.
#include "core/KeepUnit.h"
#include "game/mechanics/MechanicAction.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr Rules(Factory& f, const LearningActions& action) {
  return f.AtFirstFieldCard(
      TF::TipOfWildCardMechanic,
      [](const BaseCard& card) { return Factory::FreeValued(card) && card.Model()->cardType == CARD_TYPE::WILD_CARD; }, action);
}

const TipSteps::Registration kRules(MechanicActionTypes::SHOW_WILD_CARD_MECHANIC_RULES, Rules);
const TipSteps::Registration kHide(MechanicActionTypes::HIDE_WILD_CARD_MECHANIC_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(WildCardTips)
