// The magnet card's rules, shown at the first free magnet on the field.
#include "core/KeepUnit.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr MagnetCardTipsRules(Factory& f, const LearningActions& action) {
  return f.AtFirstFieldCard(
      TF::TipOfMagnetCard,
      [](const BaseCard& card) { return Factory::FreeValued(card) && card.Model()->cardType == CARD_TYPE::MAGNET_CARD; }, action);
}

const TipSteps::Registration kMagnetCardTipsRules(MechanicActionTypes::SHOW_MAGNET_CARD_RULES, MagnetCardTipsRules);
const TipSteps::Registration kMagnetCardTipsHide(MechanicActionTypes::HIDE_MAGNET_CARD_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MagnetCardTips)
