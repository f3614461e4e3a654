// The only-suit card's rules, at the tip settings' card.
#include "core/KeepUnit.h"
#include "game/mechanics/OnlysuitCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr Rules(Factory& f, const LearningActions& action) { return f.AtSettingsCard(TF::TipOfOnlysuitCard, action, true); }

AnimationPtr Hide(Factory& f, const LearningActions&) { return f.HideMechanicTip(); }

const TipSteps::Registration kRules(MechanicActionTypes::SHOW_ONLYSUIT_CARD_RULES, Rules);
const TipSteps::Registration kHide(MechanicActionTypes::HIDE_ONLYSUIT_CARD_RULES, Hide);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(OnlysuitCardTips)
