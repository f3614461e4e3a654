// The wild card's rules, shown at the first free wild card on the field.
#include "core/KeepUnit.h"
#include "game/mechanics/MechanicAction.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr Rules(Factory& f, const LearningActions& action) {
  const CardList wild = f.FieldCards(
      [](const BaseCard& card) { return Factory::FreeValued(card) && card.Model()->cardType == CARD_TYPE::WILD_CARD; });
  return f.AtCard(TF::TipOfWildCardMechanic, wild.empty() ? CardPtr{} : wild.front(), action.DataAs<ShowTipToTargetData>(),
                  action.type, true);
}

AnimationPtr Hide(Factory& f, const LearningActions&) { return f.HideMechanicTip(); }

const TipSteps::Registration kRules(MechanicActionTypes::SHOW_WILD_CARD_MECHANIC_RULES, Rules);
const TipSteps::Registration kHide(MechanicActionTypes::HIDE_WILD_CARD_MECHANIC_RULES, Hide);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(WildCardTips)
