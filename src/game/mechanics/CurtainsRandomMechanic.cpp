/*
 * Registers the random curtains mechanic, its level-file member and its two rules actions during
 * static initialization.
 */
#include "game/mechanics/CurtainsRandomMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

namespace {

class CurtainsRandomMechanic final : public MechanicOf<CurtainsRandomMechanicsModel, CurtainsRandomMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    // The key is the same as in the plain curtains mechanic, so the two kinds are not told apart
    // by their member names.
    v("Models", m.Models);
  }
};

const MechanicRegistration kCurtainsRandomMechanicRegistration(CurtainsRandomMechanic::Instance());

// Both entries concern the rules tip, so neither takes part in undo.
const ActionKind kCurtainsRandomMechanicActionKinds[] = {
    {.type = MechanicActionTypes::SHOW_CURTAIN_RANDOM_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_CURTAIN_RANDOM_MECHANIC_RULES, .neverUndone = true},
};
const ActionKindRegistrar kCurtainsRandomMechanicRegisterActionKinds(kCurtainsRandomMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CurtainsRandomMechanic)
