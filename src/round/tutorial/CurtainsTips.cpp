// The curtains' rules, each kind shown at the first card its curtains hold.
#include "core/KeepUnit.h"
#include "game/mechanics/CurtainsMechanic.h"
#include "game/mechanics/CurtainsRandomMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

// A card under the mechanic's curtain, with its locks gone and a value.
std::function<bool(const BaseCard&)> UsedBy(Mechanics mechanic) {
  return [mechanic](const BaseCard& card) {
    const auto& m = card.Model();
    return m->lockedBy.size() == m->removedLocks.size() && m->HasValue() && m->features.UsedByFeature.MechanicsType == mechanic;
  };
}

AnimationPtr CurtainsTipsRules(Factory& f, const LearningActions& action) {
  return f.AtFirstFieldCard(TF::TipOfCurtainMechanic, UsedBy(Mechanics::CURTAINS), action);
}

AnimationPtr RandomRules(Factory& f, const LearningActions& action) {
  return f.AtFirstFieldCard(TF::TipOfCurtainRandomMechanic, UsedBy(Mechanics::CURTAINS_RANDOM), action);
}

const TipSteps::Registration kCurtainsTipsRules(MechanicActionTypes::SHOW_CURTAIN_MECHANIC_RULES, CurtainsTipsRules);
const TipSteps::Registration kRandomRules(MechanicActionTypes::SHOW_CURTAIN_RANDOM_MECHANIC_RULES, RandomRules);
const TipSteps::Registration kCurtainsTipsHide(MechanicActionTypes::HIDE_CURTAIN_MECHANIC_RULES, HideMechanicTipStep);
const TipSteps::Registration kRandomHide(MechanicActionTypes::HIDE_CURTAIN_RANDOM_MECHANIC_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CurtainsTips)
