/*
 * Describes to the action system how undo and the end of the round treat the streak's actions,
 * through a table registered during static initialization.
 */
#include "round/endround/StreakAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"

namespace Tillbrook::Game {
namespace {

// A flag left out keeps ActionKind's default. The three purpose changes share one pattern: they
// are undone with the previous action, and the round's end waits for them. The popups, the star
// and the new streak are never undone.
const ActionKind kStreakActionKinds[] = {
    {.type = StreakActionTypes::PREPARE_STREAK},
    {.type = StreakActionTypes::SHOW_POINT, .undoWithPrevious = true},
    {.type = StreakActionTypes::CLEAN_ALL, .undoWithPrevious = true},
    {.type = StreakActionTypes::SHOW_STREAK_CONGRATS_POPUP, .neverUndone = true},
    {.type = StreakActionTypes::SHOW_STREAK_COMPLETE_POPUP, .neverUndone = true},
    {.type = StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE,
     .undoWithPrevious = true,
     .roundEndWaitsForIt = true,
     .roundEndNote = "a streak action: the win is checked after the card action that completed the purpose"},
    {.type = StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE,
     .undoWithPrevious = true,
     .roundEndWaitsForIt = true,
     .roundEndNote = "a streak action: the win is checked after the card action that completed the purpose"},
    {.type = StreakActionTypes::CHANGE_PURPOSE,
     .undoWithPrevious = true,
     .roundEndWaitsForIt = true,
     .roundEndNote = "a streak action: the win is checked after the card action that completed the purpose"},
    {.type = StreakActionTypes::SHOW_STREAK_LENGTH_POPUP, .neverUndone = true},
    {.type = StreakActionTypes::SHOW_STREAK_STAR, .neverUndone = true},
    {.type = StreakActionTypes::SHOW_NEW_STREAK, .neverUndone = true},
};
const ActionKindRegistrar kRegisterStreakActionKinds(kStreakActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// The names above are local to this unit, so a linker taking objects from a static library may see
// no reason to include it, and the kinds would then go unregistered.
TB_KEEP_UNIT(StreakActionKinds)
