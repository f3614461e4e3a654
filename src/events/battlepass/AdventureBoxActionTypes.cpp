/*
 * Registers the badge's three map steps as action kinds, each marked neverUndone, through a
 * namespace-level object, so no function here has to be called.
 */
#include "events/battlepass/AdventureBoxActionTypes.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kAdventureBoxActionKinds[] = {
    {.type = AdventureBoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_PROGRESS, .neverUndone = true},
    {.type = AdventureBoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_END_EVENT, .neverUndone = true},
    {.type = AdventureBoxActionTypes::SHOW_ADVENTURE_BOX_BADGE_START_MISSION, .neverUndone = true},
};
const ActionKindRegistrar kRegisterAdventureBoxActionKinds(kAdventureBoxActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// A linker may drop a library object that nothing refers to, and the registration would go with
// it.
TB_KEEP_UNIT(AdventureBoxActionTypes)
