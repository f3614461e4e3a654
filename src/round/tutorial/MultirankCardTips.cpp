// The multi-rank card's rules with a light pointer at the tip settings' card.
#include "core/KeepUnit.h"
#include "game/mechanics/MultirankCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr MultirankCardTipsRules(Factory& f, const LearningActions& action) {
  return f.MechanicRules(TF::TipOfMuiltirankCard, true, action);
}

const TipSteps::Registration kMultirankCardTipsRules(MechanicActionTypes::SHOW_MULTIRANK_CARD_RULES, MultirankCardTipsRules);
const TipSteps::Registration kMultirankCardTipsHide(MechanicActionTypes::HIDE_MULTIRANK_CARD_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MultirankCardTips)
