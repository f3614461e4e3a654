/*
 * Registers the only-suit card mechanic, its trigger list and its two rules actions, all through
 * constants constructed at program start. It adds no data member of its own.
 */
#include "game/mechanics/OnlysuitCardMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& OnlysuitCardMechanicModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  static const Triggers t{CardActionTypes::PREPARING_IS_COMPLETED, CardActionTypes::DROP_CARD_FROM_FIELD,
                          CardActionTypes::OPEN_CARDS, CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE};
  return t;
}

namespace {

class OnlysuitCardMechanic final : public MechanicOf<OnlysuitCardMechanicModel, OnlysuitCardMechanic> {
 public:
  // Visits nothing, yet has the same shape as in the other mechanics. The casts to void keep the
  // compiler quiet about unused parameters.
  template <class V, class M>
  static void Members(V& v, M& m) {
    (void)v;
    (void)m;
  }
};

const MechanicRegistration kOnlysuitCardMechanicRegistration(OnlysuitCardMechanic::Instance());

const ActionKind kActionKinds[] = {
    {.type = MechanicActionTypes::SHOW_ONLYSUIT_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_ONLYSUIT_CARD_RULES, .neverUndone = true},
};
const ActionKindRegistrar kRegisterActionKinds(kActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// The registrations above run only if this source file is linked in, and linkers drop a static
// library's object file when nothing refers to it.
TB_KEEP_UNIT(OnlysuitCardMechanic)
