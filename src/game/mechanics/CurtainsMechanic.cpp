/*
 * Registers the curtains mechanic and its actions, and holds the turn counting of a single
 * curtain. DoCount moves a curtain one turn forward and DoUncount one turn back, both on the same
 * flag and pair of counters. Only the counter of the current state runs; the other stays at zero.
 */
#include "game/mechanics/CurtainsMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& CurtainsMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD,
                          CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                          CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                          CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK,
                          CardActionTypes::GET_WILD_CARD,
                          MechanicActionTypes::REMOVE_CURTAIN};
  return t;
}

// The state flips when its counter passes the limit, not when it reaches it: with
// MaxTurnsActiveState 2 an open curtain counts 1, 2 and closes on the third call. Both counters
// are then zero, so with limits of zero or more one call flips at most once.
void CurtainModel::DoCount() {
  if (IsActive)
    ++OpenCounter;
  else
    ++CloseCounter;
  if (OpenCounter > MaxTurnsActiveState) {
    IsActive = false;
    OpenCounter = CloseCounter = 0;
  }
  if (CloseCounter > MaxTurnsDeactiveState) {
    IsActive = true;
    OpenCounter = CloseCounter = 0;
  }
}

// Steps back over a flip by restoring the full count of the earlier state: in the same example, a
// curtain just closed with both counters at 0 becomes open again with OpenCounter 2.
void CurtainModel::DoUncount() {
  if (IsActive) {
    if (--OpenCounter < 0) {
      IsActive = false;
      OpenCounter = 0;
      CloseCounter = MaxTurnsDeactiveState;
    }
  } else if (--CloseCounter < 0) {
    IsActive = true;
    OpenCounter = MaxTurnsActiveState;
    CloseCounter = 0;
  }
}

// The counts it replaces are not kept, so a later DoUncount steps back from a freshly opened
// curtain and does not restore the state before this call.
void CurtainModel::ForceOpen() {
  IsActive = true;
  OpenCounter = CloseCounter = 0;
}

namespace {

class CurtainsMechanic final : public MechanicOf<CurtainsMechanicsModel, CurtainsMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("Models", m.Models);
  }
};

const MechanicRegistration kCurtainsMechanicRegistration(CurtainsMechanic::Instance());

const ActionKind kCurtainsMechanicActionKinds[] = {
    {.type = MechanicActionTypes::REMOVE_CURTAIN},
    {.type = MechanicActionTypes::SHOW_CURTAIN_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_CURTAIN_MECHANIC_RULES, .neverUndone = true},
};
const ActionKindRegistrar kCurtainsMechanicRegisterActionKinds(kCurtainsMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CurtainsMechanic)
