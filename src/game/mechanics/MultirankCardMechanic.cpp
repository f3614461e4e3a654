/*
 * Registers the multirank card mechanic, its trigger list and the descriptors of its two rules
 * actions. Registration happens through constructors of namespace-scope constants while the
 * program starts, and the trigger list is built later, when it is first asked for.
 */
#include "game/mechanics/MultirankCardMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& MultirankCardMechanicModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // Apart from cards leaving the field, the list holds the move from the deck to the open deck and
  // two actions of other mechanics, OPEN_KEYLOCK and DROP_SECOND_MAGNET_CARD. Those are matched as
  // strings, so the constants must be used and not retyped.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                          CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, MechanicActionTypes::OPEN_KEYLOCK,
                          MechanicActionTypes::DROP_SECOND_MAGNET_CARD};
  return t;
}

namespace {

class MultirankCardMechanic final : public MechanicOf<MultirankCardMechanicModel, MultirankCardMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    // The key and the field share the name, but the string is what the data has to match.
    v("originCards", m.originCards);
  }
};

const MechanicRegistration kMultirankCardMechanicRegistration(MultirankCardMechanic::Instance());

const ActionKind kMultirankCardMechanicActionKinds[] = {
    {.type = MechanicActionTypes::SHOW_MULTIRANK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_MULTIRANK_CARD_RULES, .neverUndone = true},
};
const ActionKindRegistrar kMultirankCardMechanicRegisterActionKinds(kMultirankCardMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MultirankCardMechanic)
