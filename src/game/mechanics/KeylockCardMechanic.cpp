/*
 * Static objects put the keylock mechanic and the descriptors of its action types into their
 * registries at start-up. The level reader then finds the mechanic by kind, and its models answer
 * taps on cards with a feature.
 */
#include "game/mechanics/KeylockCardMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& KeylockCardMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // Built on the first call and shared by the models of the kind, so the reference outlives any
  // one model.
  static const Triggers t{CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE};
  return t;
}

namespace {

class KeylockCardMechanic final : public MechanicOf<KeylockCardMechanicsModel, KeylockCardMechanic> {
 public:
  // One list serves both directions: ReadMembers passes a reader and WriteMembers a writer with a
  // const model, so the key cannot differ between them.
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("originCards", m.originCards);
  }
};

const MechanicRegistration kKeylockCardMechanicRegistration(KeylockCardMechanic::Instance());

const ActionKind kKeylockCardMechanicActionKinds[] = {
    {.type = MechanicActionTypes::OPEN_KEYLOCK, .makesUndoAvailable = true},
    {.type = MechanicActionTypes::SHOW_LOCK_KEYLOCK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_KEY_KEYLOCK_CARD_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_KEYLOCK_CARD_RULES, .neverUndone = true},
};
const ActionKindRegistrar kKeylockCardMechanicRegisterActionKinds(kKeylockCardMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(KeylockCardMechanic)
