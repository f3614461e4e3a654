// The multi-rank card's rules with a light pointer at the tip settings' card.
#include "core/KeepUnit.h"
#include "game/mechanics/MultirankCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr Rules(Factory& f, const LearningActions& action) { return f.MechanicRules(TF::TipOfMuiltirankCard, true, action); }

AnimationPtr Hide(Factory& f, const LearningActions&) { return f.HideMechanicTip(); }

const TipSteps::Registration kRules(MechanicActionTypes::SHOW_MULTIRANK_CARD_RULES, Rules);
const TipSteps::Registration kHide(MechanicActionTypes::HIDE_MULTIRANK_CARD_RULES, Hide);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MultirankCardTips)
