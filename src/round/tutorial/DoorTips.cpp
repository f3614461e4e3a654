// The door and key's rules, with a light pointer at nothing: the tip speaks of the door itself.
#include "core/KeepUnit.h"
#include "game/mechanics/DoorMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr DoorTipsRules(Factory& f, const LearningActions& action) {
  return f.MechanicRules(TF::TipOfDoorAndKeyMechanic, false, action);
}

const TipSteps::Registration kDoorTipsRules(MechanicActionTypes::SHOW_DOOR_AND_KEY_MECHANIC_RULES, DoorTipsRules);
const TipSteps::Registration kDoorTipsHide(MechanicActionTypes::HIDE_DOOR_AND_KEY_MECHANIC_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DoorTips)
