// The bee's tips, at the card the bee holds: its rules when it first lands, and the last card it
// holds.
#include "core/KeepUnit.h"
#include "game/mechanics/BeeMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

// The data must be a bare CardPtr, as the bee behaviours in LearningBehaviors.cpp send it. Data of
// another type, or a card no longer present, gives an empty pointer.
CardPtr HeldCard(const LearningActions& action) {
  const CardPtr* held = action.DataAs<CardPtr>();
  return held && BaseCard::IsPresent(*held) ? *held : CardPtr{};
}

AnimationPtr BeeTipsRules(Factory& f, const LearningActions& action) {
  const CardPtr card = HeldCard(action);
  // The card is tested before the view is asked for, so a step without a card never reaches
  // TipViewOf. No card and no view both end in Nothing.
  auto* tip = card ? f.TipViewOf<TipOfBeeMechanic>(TF::TipOfBeeMechanicStart) : nullptr;
  if (!tip) return f.Nothing(action);
  return std::make_shared<ShowTipOfBeeAnimation>(card, Platform::SceneObject::HandleOf(tip), f.manager(), f.OnOverlay());
}

AnimationPtr LastCard(Factory& f, const LearningActions& action) {
  const CardPtr card = HeldCard(action);
  auto* tip = card ? f.TipViewOf<TipWithLightPointer>(TF::TipOfBeeMechanicLastCard) : nullptr;
  if (!tip) return f.Nothing(action);
  return std::make_shared<ShowTipOfLastBeeCardAnimation>(card, Platform::SceneObject::HandleOf(tip), f.manager(), f.OnOverlay());
}

const TipSteps::Registration kBeeTipsRules(MechanicActionTypes::SHOW_BEE_MECHANIC_RULES, BeeTipsRules);
const TipSteps::Registration kLastCard(MechanicActionTypes::SHOW_BEE_MECHANIC_LAST_CARD, LastCard);
// One hide type closes both tips, since the rules' behaviour and the last card's behaviour each
// send HIDE_BEE_MECHANIC_RULES.
const TipSteps::Registration kBeeTipsHide(MechanicActionTypes::HIDE_BEE_MECHANIC_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BeeTips)
