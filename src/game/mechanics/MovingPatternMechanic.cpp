/*
 * Connects the moving pattern model to the shared mechanic machinery: the action types that
 * trigger it, its data member, and the descriptors of its two rules actions. The registration
 * objects at namespace scope do their work in their constructors, during static initialization, so
 * no call from elsewhere starts it.
 */
#include "game/mechanics/MovingPatternMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& MovingPatternMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // Built on the first call and kept until exit, so the returned reference stays valid.
  // DROP_SECOND_MAGNET_CARD is not declared in this mechanic's own header, hence the magnet header
  // above.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                          MechanicActionTypes::DROP_SECOND_MAGNET_CARD};
  return t;
}

namespace {

class MovingPatternMechanic final : public MechanicOf<MovingPatternMechanicsModel, MovingPatternMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("FieldSize", m.FieldSize);
  }
};

const MechanicRegistration kMovingPatternMechanicRegistration(MovingPatternMechanic::Instance());

const ActionKind kMovingPatternMechanicActionKinds[] = {
    {.type = MechanicActionTypes::SHOW_MOVING_PATTERN_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_MOVING_PATTERN_MECHANIC_RULES, .neverUndone = true},
};
// Must stay below the array, because objects in one source file are initialized from top to
// bottom.
const ActionKindRegistrar kMovingPatternMechanicRegisterActionKinds(kMovingPatternMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MovingPatternMechanic)
