// The only-suit card's rules, at the tip settings' card.
#include "core/KeepUnit.h"
#include "game/mechanics/OnlysuitCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr OnlysuitCardTipsRules(Factory& f, const LearningActions& action) {
  // No ending is named here, so the factory's default one applies, unlike the net card's removal
  // tip, which passes Ending::Never and waits for its hide action.
  return f.AtSettingsCard(TF::TipOfOnlysuitCard, action, true);
}

const TipSteps::Registration kOnlysuitCardTipsRules(MechanicActionTypes::SHOW_ONLYSUIT_CARD_RULES, OnlysuitCardTipsRules);
const TipSteps::Registration kOnlysuitCardTipsHide(MechanicActionTypes::HIDE_ONLYSUIT_CARD_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(OnlysuitCardTips)
