/*
 * Ties the bomb model to its triggers and its level-file members, and registers the mechanic and
 * the undo behaviour of its actions during static initialization.
 */
#include "game/mechanics/BombCardMechanic.h"

#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicsJson.h"

namespace Tillbrook::Game {

const std::vector<std::string>& BombCardMechanicModel::ActionTypesTriggers() const {
  using Triggers = std::vector<std::string>;
  // Besides the two card moves the model reacts to the end of the preparing, which is not a move
  // of the player.
  static const Triggers t{CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
                          CardActionTypes::PREPARING_IS_COMPLETED};
  return t;
}

namespace {

class BombCardMechanic final : public MechanicOf<BombCardMechanicModel, BombCardMechanic> {
 public:
  // The model type is a template parameter too, so the same list can serve a visitor that fills
  // the model and one that reads a const model. The quoted keys are separate from the C++ names:
  // renaming a field leaves its key as it was.
  template <class V, class M>
  static void Members(V& v, M& m) {
    v("originCards", m.originCards);
    v("originCounters", m.originCounters);
  }
};

const MechanicRegistration kBombCardMechanicRegistration(BombCardMechanic::Instance());

const ActionKind kBombCardMechanicActionKinds[] = {
    // Logged right after the step that uncovered the bomb or brought it to one: taking either back
    // takes that step back with it.
    {.type = MechanicActionTypes::BOMB_CARD_OPEN_ON_FIELD, .undoWithPrevious = true},
    {.type = MechanicActionTypes::BOMB_CARD_DEFUSE_LAST_CHANCE, .undoWithPrevious = true},
    {.type = MechanicActionTypes::SHOW_BOMB_CARD, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BOMB_DEFUSE, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BOMB_DEFUSE_WILD, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BOMB_DEFUSE, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_BOMB_USE_WILD, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_BOMB_USE_WILD, .neverUndone = true},
};
// Has to stand below the table: objects at namespace scope in one file are initialized in the
// order of their definitions.
const ActionKindRegistrar kBombCardMechanicRegisterActionKinds(kBombCardMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BombCardMechanic)
