/*
 * Registers the net card mechanic together with its triggers, its data member and the undo flags
 * of its actions. Unlike a mechanic with just rules actions, it has actions that differ in their
 * undo flags, so the descriptor table is the part to change with most care. Registration runs in
 * constructors at program start.
 */
#include "game/mechanics/NetCardMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& NetCardMechanicsModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // The list includes this mechanic's own actions for removing and adding nets next to the card
  // actions, so the model is triggered by net changes too.
  static const Triggers t{
      CardActionTypes::PREPARING_IS_COMPLETED,         CardActionTypes::DROP_CARD_FROM_FIELD,
      CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE, CardActionTypes::OPEN_CARDS,
      MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, MechanicActionTypes::REMOVE_NET,
      MechanicActionTypes::ADD_NET_TO_FIELD_CARD,      CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE};
  return t;
}

namespace {

class NetCardMechanic final : public MechanicOf<NetCardMechanicsModel, NetCardMechanic> {
 public:
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("originCards", m.originCards);
  }
};

const MechanicRegistration kNetCardMechanicRegistration(NetCardMechanic::Instance());

// Flags not named in an entry keep their defaults, so REMOVE_NET and REMOVE_NET_BY_FIREWORK are
// plain entries. Cutting a net is flagged as making undo available, adding one as undone with the
// action before it, and the SHOW and HIDE entries as never undone.
const ActionKind kNetCardMechanicActionKinds[] = {
    {.type = MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, .makesUndoAvailable = true},
    {.type = MechanicActionTypes::REMOVE_NET},
    {.type = MechanicActionTypes::REMOVE_NET_BY_FIREWORK},
    {.type = MechanicActionTypes::ADD_NET_TO_FIELD_CARD, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_NET_CARD, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_NET_CARD_REMOVING, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_NET_CARD_REMOVING, .neverUndone = true},
};
const ActionKindRegistrar kNetCardMechanicRegisterActionKinds(kNetCardMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(NetCardMechanic)
