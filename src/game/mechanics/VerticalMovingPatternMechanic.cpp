/*
 * Ties the level-file field list of VerticalMovingPatternMechanicsModel to a mechanic instance,
 * which is registered by a namespace-scope object during initialisation rather than by a call.
 */
#include "game/mechanics/VerticalMovingPatternMechanic.h"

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

class VerticalMovingPatternMechanic final
    : public MechanicOf<VerticalMovingPatternMechanicsModel, VerticalMovingPatternMechanic> {
 public:
  // M is a template parameter, so one list can take a const model as well as a mutable one.
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("FieldSize", m.FieldSize);
  }
};

const MechanicRegistration kRegistration(VerticalMovingPatternMechanic::Instance());

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(VerticalMovingPatternMechanic)
