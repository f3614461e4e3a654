/*
 * Static objects register the lock mechanic and describe its action types to the action-kind
 * registry at start-up. Its models are triggered by ordinary and bonus cards leaving the field,
 * and the locked areas are the one member it adds to the level-file element.
 */
#include "game/mechanics/LockMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& LockMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD};
  return t;
}

namespace {

class LockMechanic final : public MechanicOf<LockMechanicsModel, LockMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("lockedAreas", m.lockedAreas);
  }
};

// Instance() finishes building the mechanic before this object is complete, so at exit the
// mechanic is destroyed after it and Unregister still has a live object to ask for its kind.
const MechanicRegistration kLockMechanicRegistration(LockMechanic::Instance());

// Removing a lock is undone along with the action before it, while dropping an extra lock makes
// undo available by itself. DROP_CARD_FROM_FIELD is in the extra lock's playing list but not in
// its undo list.
const ActionKind kLockMechanicActionKinds[] = {
    {.type = MechanicActionTypes::LOCK_REMOVED, .undoWithPrevious = true},
    {.type = MechanicActionTypes::DROP_EXTRA_LOCK,
     .makesUndoAvailable = true,
     .stopsPlaying = {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK,
                      CardActionTypes::DROP_CARD_FROM_FIELD},
     .stopsPlayingOnUndo = {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                            CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK}},
    {.type = MechanicActionTypes::SHOW_LOCK_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_LOCK_MECHANIC_RULES, .neverUndone = true},
};
const ActionKindRegistrar kLockMechanicRegisterActionKinds(kLockMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(LockMechanic)
