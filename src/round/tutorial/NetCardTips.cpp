// The net card's tips, at the tip settings' card: the net's opening, and its removal, which stays
// until the removal takes it away.
#include "core/KeepUnit.h"
#include "game/mechanics/NetCardMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr Net(Factory& f, const LearningActions& action) { return f.AtSettingsCard(TF::TipOfNetCardOpen, action, false); }

AnimationPtr Removing(Factory& f, const LearningActions& action) {
  return f.AtSettingsCard(TF::TipOfNetRemoving, action, false, ShowTipToTarget::Ending::Never);
}

const TipSteps::Registration kNet(MechanicActionTypes::SHOW_NET_CARD, Net);
const TipSteps::Registration kRemoving(MechanicActionTypes::SHOW_NET_CARD_REMOVING, Removing);
const TipSteps::Registration kNetCardTipsHide(MechanicActionTypes::HIDE_NET_CARD_REMOVING, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(NetCardTips)
