/*
 * Registers the kinds of the dice board's actions and of its tips, all marked as never undone,
 * while the program's static objects are built.
 */
#include "events/dice/DicesActionTypes.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "tutorial/LearningActions.h"

namespace Tillbrook::Game {
namespace {

// The flag is needed here as well as in DicesFieldAction: the board also queues some of these
// types as FXAction or OverlayAction, which do not have that class's TakesPartInUndo.
const ActionKind kDicesActionKinds[] = {
    {.type = DicesActionTypes::COUNT_TOURNAMENT_CURRENCY, .neverUndone = true},
    {.type = DicesActionTypes::DICES_POINTER_STEP, .neverUndone = true},
    {.type = DicesActionTypes::DICES_STEP_REWARD, .neverUndone = true},
    {.type = DicesActionTypes::DICES_CELL_REWARD, .neverUndone = true},
    {.type = DicesActionTypes::DICES_ROUND_REWARD, .neverUndone = true},
    {.type = DicesActionTypes::DICES_BETS_HINT_POPUP, .neverUndone = true},
    {.type = DicesActionTypes::SHOW_LEADERBOARD_UPDATE, .neverUndone = true},
    {.type = DicesActionTypes::POINTS_ARE_CHANGED, .neverUndone = true},
    // The board's first-time tips (learning actions): at the throw button, the strip, the bet.
    {.type = LearningActionTypes::SHOW_THROW_HINT, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_LEADERBOARD_HINT, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_BET_HINT, .neverUndone = true},
};
// Must stay below the table, because static objects of one source file are initialised in the
// order they are declared.
const ActionKindRegistrar kRegisterDicesActionKinds(kDicesActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DicesActionKinds)
