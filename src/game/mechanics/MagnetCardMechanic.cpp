/*
 * Static objects register the magnet mechanic and the descriptors of its action types at start-up.
 * Its models are triggered by a card dropped from the field and also by the mechanic's own drop of
 * the second magnet.
 */
#include "game/mechanics/MagnetCardMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& MagnetCardMechanicModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // The second magnet leaves the field under its own action type, so without the second entry
  // CheckActionType would not match that drop.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, MechanicActionTypes::DROP_SECOND_MAGNET_CARD};
  return t;
}

namespace {

class MagnetCardMechanic final : public MechanicOf<MagnetCardMechanicModel, MagnetCardMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("originCards", m.originCards);
  }
};

const MechanicRegistration kMagnetCardMechanicRegistration(MagnetCardMechanic::Instance());

// The second magnet's drop can finish the round, and the end of the round waits for it; no other
// type here has these flags. The shake is never undone itself, yet is marked to go with the
// previous action.
const ActionKind kMagnetCardMechanicActionKinds[] = {
    {.type = MechanicActionTypes::DROP_SECOND_MAGNET_CARD,
     .makesUndoAvailable = true,
     .finishesRound = true,
     .roundEndWaitsForIt = true},
    {.type = MechanicActionTypes::SHAKE_LOCKED_MAGNET_CARD_ON_FIELD, .neverUndone = true, .undoWithPrevious = true},
    {.type = MechanicActionTypes::MAGNET_CARDS_DROP_COMPLETE, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_MAGNET_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_MAGNET_CARD_RULES, .neverUndone = true},
};
const ActionKindRegistrar kMagnetCardMechanicRegisterActionKinds(kMagnetCardMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MagnetCardMechanic)
