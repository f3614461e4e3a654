/*
 * Registers undo traits for tutorial, star-meter and timer-introduction action kinds during static
 * initialisation, so no function here has to be called. The table holds the data, the registrar
 * object passes it on as it is constructed, and the last line concerns keeping the unit in the
 * program.
 */
#include "round/endround/PendingActionKinds.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

// Each row sets exactly one of the two flags and leaves the other fields at their defaults. The
// star-meter rows use undoWithPrevious; the tutorial and timer rows use neverUndone.
const ActionKind kPendingActionKinds[] = {
    {.type = TutorialActionTypes::HIDE_RADEVO_BOOSTER, .neverUndone = true},
    {.type = TutorialActionTypes::HIDE_RADEVO_TIP, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_AVAILABLE_WILD_CARD, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_NEXT_CARD, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_EXTRA_CARDS_USING, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_USE_BOOSTERS_MORE, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_USE_BOOSTERS, .neverUndone = true},
    {.type = TutorialActionTypes::GET_RADEVO_CARD_FROM_DECK, .neverUndone = true},
    {.type = TutorialActionTypes::GET_RADEVO_CARD_FROM_DECK_MORE, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_WILD_CARD_USING, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_UNDO_USING, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_RADEVO_DOUBLE_STREAK, .neverUndone = true},
    {.type = TutorialActionTypes::SHOW_AUTO_CLOSE_TIP, .neverUndone = true},
    {.type = TutorialActionTypes::TRY_TO_HIDE_RADEVO_HINT, .neverUndone = true},
    {.type = StarMeterActionTypes::FILL_STAR, .undoWithPrevious = true},
    {.type = StarMeterActionTypes::CLEAN_STAR, .undoWithPrevious = true},
    {.type = StarMeterActionTypes::ADD_STAR_INTO_STAR_METER, .undoWithPrevious = true},
    {.type = StarMeterActionTypes::NEW_PURPOSE, .undoWithPrevious = true},
    {.type = LevelGameActionTypes::SLOTS_TIMER_INTRODUCE, .neverUndone = true},
    {.type = LevelGameActionTypes::SLOTS_TIMER_SPOTLIGHT_BOOSTER, .neverUndone = true},
    {.type = LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE, .neverUndone = true},
    {.type = LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER, .neverUndone = true},
};
// Must stay below the table: within one unit, objects are initialised in order of definition, so
// the rows are ready when this constructor reads them.
const ActionKindRegistrar kRegisterPendingActionKinds(kPendingActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// The table and registrar have internal linkage, so no other unit can refer to them by name. A
// linker may leave such an object file out of a static library's contribution, and the
// registration would then silently never run.
TB_KEEP_UNIT(PendingActionKinds)
