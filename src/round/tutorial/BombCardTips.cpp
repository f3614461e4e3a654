// The bomb card's tips: the bomb and its defusing at the tip settings' card, the wild card's help
// at its button, and the defusing by a wild card pointing at the bombs that fit.
#include "core/KeepUnit.h"
#include "game/mechanics/BombCardMechanic.h"
#include "round/tutorial/LearningBehaviors.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using TF = TutorialFactory;
using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr Bomb(Factory& f, const LearningActions& action) { return f.AtSettingsCard(TF::TipOfBombCard, action, false); }
AnimationPtr Defuse(Factory& f, const LearningActions& action) { return f.AtSettingsCard(TF::TipOfBombDefuse, action, false); }

AnimationPtr UseWild(Factory& f, const LearningActions& action) {
  const auto& places = f.places();
  // The hud lookup may be unset, in which case the button is null and SpotOfObject gets a null
  // object.
  Platform::SceneObject* button = places.hud ? places.hud(RoundTipPlaces::Hud::WildCardButton) : nullptr;
  TipWithHint* tip = f.Tip(TF::TipOfBombUseWild);
  const auto* data = action.DataAs<ShowTipToTargetData>();
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), f.SpotOfObject(button),
                                           data ? *data : ShowTipToTargetData{}, places.touches, f.context().host);
}

AnimationPtr DefuseWild(Factory& f, const LearningActions& action) {
  CardList bombs;
  // The fitting cards come from the open deck's state when the step is built, not from the action,
  // which carries no card here. An empty open deck gives no bombs.
  for (const auto& card : RoundFacts::FittingFieldCards(f.context()))
    if (card && card->Model() && card->Model()->cardType == CARD_TYPE::BOMB_CARD) bombs.push_back(card);
  if (bombs.empty()) {
    Factory::LogNoTargetError(action.type);
    return f.Nothing(action);
  }
  std::vector<std::string> closing = Factory::FieldClosing();
  // The last closing type of the field is left out for this tip. pop_back needs a list with at
  // least one entry, so FieldClosing must never come back empty.
  closing.pop_back();
  return f.Pointing(TF::TipOfBombDefuseWild, std::move(bombs), false, action, std::move(closing));
}

const TipSteps::Registration kBomb(MechanicActionTypes::SHOW_BOMB_CARD, Bomb);
const TipSteps::Registration kDefuse(MechanicActionTypes::SHOW_BOMB_DEFUSE, Defuse);
const TipSteps::Registration kUseWild(MechanicActionTypes::SHOW_BOMB_USE_WILD, UseWild);
const TipSteps::Registration kDefuseWild(MechanicActionTypes::SHOW_BOMB_DEFUSE_WILD, DefuseWild);
const TipSteps::Registration kHideDefuse(MechanicActionTypes::HIDE_BOMB_DEFUSE, HideMechanicTipStep);
// This type has a second listener: LearningOfBombDefuseWildCard takes it as the sign to ask for
// the SHOW_BOMB_DEFUSE_WILD tip, so renaming or dropping it breaks that chain too.
const TipSteps::Registration kHideUseWild(MechanicActionTypes::HIDE_BOMB_USE_WILD, HideMechanicTipStep);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BombCardTips)
