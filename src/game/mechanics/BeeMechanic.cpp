/*
 * Ties the bee model to its triggers and its level-file member, and registers the mechanic and the
 * undo behaviour of its actions during static initialization.
 */
#include "game/mechanics/BeeMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& BeeMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // Taking a wild card is not a trigger here, while the curtains model does list GET_WILD_CARD.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK};
  return t;
}

namespace {

// The class hands itself to its base as a template argument, so the base can reach the static
// Members; a member template cannot be virtual.
class BeeMechanic final : public MechanicOf<BeeMechanicsModel, BeeMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("PatienceRange", m.PatienceRange);
  }
};

const MechanicRegistration kBeeMechanicRegistration(BeeMechanic::Instance());

// The bee's own steps go back together with the action logged before them, so an undo does not
// stop between a card move and the bee's answer to it. The rules and last-card tips stay out of
// undo.
const ActionKind kBeeMechanicActionKinds[] = {
    {.type = MechanicActionTypes::BEE_HIDDEN, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_FLY_AWAY_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_FLY_ON_CARD_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_READY_TO_FLY_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_IDLE_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BEE_CARD_TOUCH_ANIMATION, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_BEE_MECHANIC_LAST_CARD, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BEE_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BEE_MECHANIC_RULES, .neverUndone = true},
};
const ActionKindRegistrar kBeeMechanicRegisterActionKinds(kBeeMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BeeMechanic)
