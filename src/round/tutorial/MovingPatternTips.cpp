// The moving pattern's rules, shown at the free card furthest left (then lowest) on the field.
#include <algorithm>

#include "core/KeepUnit.h"
#include "game/mechanics/MovingPatternMechanic.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr MovingPatternTipsRules(Factory& f, const LearningActions& action) {
  CardList free = f.FieldCards([](const BaseCard& card) { return Factory::FreeValued(card); });
  // Orders by x and uses y only when the x values are exactly equal: of (-2, 1), (-2, -3) and (0,
  // -5) the card at (-2, -3) comes first. Cards at the same position keep their field order.
  std::stable_sort(free.begin(), free.end(), [](const CardPtr& a, const CardPtr& b) {
    const auto pa = a->WorldPosition(), pb = b->WorldPosition();
    return pa.x != pb.x ? pa.x < pb.x : pa.y < pb.y;
  });
  // With no free card an empty pointer goes to AtCard, since front() on an empty list is
  // undefined. The target data may be null too, when the action carries none.
  return f.AtCard(TF::TipOfMovingPattern, free.empty() ? CardPtr{} : free.front(), action.DataAs<ShowTipToTargetData>(),
                  action.type, true);
}

const TipSteps::Registration kMovingPatternTipsRules(MechanicActionTypes::SHOW_MOVING_PATTERN_MECHANIC_RULES,
                                                     MovingPatternTipsRules);
const TipSteps::Registration kMovingPatternTipsHide(MechanicActionTypes::HIDE_MOVING_PATTERN_MECHANIC_RULES, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MovingPatternTips)
