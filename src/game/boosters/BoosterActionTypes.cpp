/*
 * Describes the boosters' actions for undo and round end and registers them when the program's
 * static objects are built.
 */
#include "game/boosters/BoosterActionTypes.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kBoosterActionKinds[] = {
    {.type = BoosterActionTypes::ADD_BOOSTER_DICE_CARD, .neverUndone = true, .undoEdge = true},
    {.type = BoosterActionTypes::ADD_BOOSTER_TORNADO, .neverUndone = true, .undoEdge = true},
    {.type = BoosterActionTypes::APPLY_BOOSTER_TORNADO,
     .neverUndone = true,
     .undoEdge = true,
     .finishesRound = true,
     .roundEndWaitsForIt = true},
    {.type = BoosterActionTypes::APPLY_BOOSTER_EXTRA_CARDS, .neverUndone = true, .undoEdge = true},
    {.type = BoosterActionTypes::APPLY_BOOSTER_WILDCARD, .neverUndone = true, .undoEdge = true},
};
// Stays below the array it takes: objects in one source file are initialised in the order of their
// definitions.
const ActionKindRegistrar kRegisterBoosterActionKinds(kBoosterActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BoosterActionKinds)
