/*
 * Describes to the action-kind registry, at start-up, the action types that several mechanics
 * share. The table says how each type takes part in undo; a flag that is not named keeps its
 * default.
 */
#include "game/mechanics/MechanicAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kMechanicActionKinds[] = {
    {.type = MechanicActionTypes::RUN_MECHANIC_ON_GAME_START},
    // The fireworks fly before the player's first move and are not taken back: undo stops there.
    {.type = MechanicActionTypes::FIREWORKS_SHOW_BOX, .neverUndone = true, .undoEdge = true},
    {.type = MechanicActionTypes::FIREWORKS_LAUNCH_TO_CARD, .neverUndone = true, .undoEdge = true},
    {.type = MechanicActionTypes::LIVEOPS_FEATURE_OPENED, .neverUndone = true, .undoWithPrevious = true},
    {.type = MechanicActionTypes::LIVEOPS_FEATURE_LAST_CHANCE_TO_COLLECT, .neverUndone = true, .undoWithPrevious = true},
    {.type = MechanicActionTypes::LIVEOPS_FEATURE_DROPPED},
    {.type = MechanicActionTypes::SHOW_REWARD_CARD_HIDING, .undoEdge = true},
    {.type = MechanicActionTypes::SHOW_REWARD_CARD_OPENING, .neverUndone = true},
    {.type = MechanicActionTypes::SHOW_WILD_CARD_MECHANIC_RULES, .neverUndone = true},
    {.type = MechanicActionTypes::HIDE_WILD_CARD_MECHANIC_RULES, .neverUndone = true},
};
// Objects of one source file are initialised from top to bottom, so the table must stay above the
// registrar that reads it.
const ActionKindRegistrar kRegisterMechanicActionKinds(kMechanicActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// The action class is defined wholly in its header, so code can use it without calling into this
// file; this line keeps the linker from dropping the descriptors.
TB_KEEP_UNIT(MechanicActionKinds)
