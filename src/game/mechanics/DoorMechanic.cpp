/*
 * Ties the door model to its triggers and its level-file member, and registers the mechanic and
 * its actions during static initialization.
 */
#include "game/mechanics/DoorMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& DoorMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // The second trigger is the appearance of a card pattern, so the model also reacts when no card
  // is dropped.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION};
  return t;
}

namespace {

class DoorMechanic final : public MechanicOf<DoorMechanicsModel, DoorMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("Doors", m.Doors);
  }
};

const MechanicRegistration kDoorMechanicRegistration(DoorMechanic::Instance());

// All the door's actions are left out of undo, the key's flight included, unlike the bee's steps,
// which go back with the action before them. A field left out of an entry keeps its default.
const ActionKind kDoorMechanicActionKinds[] = {
    // The next door comes in after a pattern change, which undo never goes behind.
    {.type = MechanicActionTypes::SHOW_DOOR_APPEARING_ANIMATION, .neverUndone = true},
    {.type = MechanicActionTypes::DOOR_ANIMATION, .neverUndone = true},
    {.type = MechanicActionTypes::FLYING_KEY, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_DOOR_AND_KEY_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_DOOR_AND_KEY_MECHANIC_RULES, .neverUndone = true},
};
const ActionKindRegistrar kDoorMechanicRegisterActionKinds(kDoorMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DoorMechanic)
