/*
 * Names the action the basket model reacts to, lists the model's level-file members, and registers
 * the mechanic and its two rules actions during static initialization.
 */
#include "game/mechanics/BasketMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& BasketMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD};
  return t;
}

namespace {

class BasketMechanic final : public MechanicOf<BasketMechanicsModel, BasketMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("baskets", m.baskets);
    v("CardsIds", m.CardsIds);
  }
};

const MechanicRegistration kBasketMechanicRegistration(BasketMechanic::Instance());

const ActionKind kBasketMechanicActionKinds[] = {
    {.type = MechanicActionTypes::SHOW_BASKET_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BASKET_RULES, .neverUndone = true},
};
const ActionKindRegistrar kBasketMechanicRegisterActionKinds(kBasketMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// The registrations above have no name outside this file, and a linker takes an object file from a
// static library only when something refers to it.
TB_KEEP_UNIT(BasketMechanic)
