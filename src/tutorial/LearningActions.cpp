/*
 * Registers the tutorial tips' action types as kinds that undo passes over. The table pairs type
 * names from LearningActionTypes with the neverUndone flag, and one registrar object takes the
 * table in while the program's static objects are set up, so no call from elsewhere is needed.
 */
#include "tutorial/LearningActions.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

// Tips teach; undo walks over them as if they were not logged.
const ActionKind kLearningActionKinds[] = {
    {.type = LearningActionTypes::SHOW_HINT, .neverUndone = true},
    {.type = LearningActionTypes::LEVEL_START_BET_FTUE, .neverUndone = true},
    {.type = LearningActionTypes::NEW_BOOSTER_AVAILABLE, .neverUndone = true},
    {.type = LearningActionTypes::NEW_BOOSTER_AVAILABLE_SOFT, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_TOURNAMENT_BADGE_HINT, .neverUndone = true},
    {.type = LearningActionTypes::PLAYER_STATUS_RANK_PROGRESS, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_EDIT_PROFILE, .neverUndone = true},
    {.type = LearningActionTypes::OFFERWALL_INTRODUCE_BADGE, .neverUndone = true},
    {.type = LearningActionTypes::OFFERWALL_INTRODUCE_MARKET, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_MASTER_LEAGUE_BADGE_HINT, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_ADVENTURE_BOX_BADGE_HINT, .neverUndone = true},
    {.type = LearningActionTypes::MASTER_LEAGUE_FINAL_SCORE_INTRODUCING, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_ENDLESS_LEVELS_FTUE, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_ENDLESS_LEVELS_NEW_GLADES_HINT, .neverUndone = true},
    {.type = LearningActionTypes::VIRAL_REWARD_INTRODUCING, .neverUndone = true},
    {.type = LearningActionTypes::VIRAL_INVITE_BUTTON_INTRODUCING, .neverUndone = true},
    {.type = LearningActionTypes::SQUIRREL_MARKET_FEATURE_INTRODUCING, .neverUndone = true},
    {.type = LearningActionTypes::SQUIRREL_MARKET_ENDLESS_BOX_INTRODUCING, .neverUndone = true},
    {.type = LearningActionTypes::SQUIRREL_MARKET_FINAL_SCORE_INTRODUCING, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_RACING_BADGE_HIDE_HINT, .neverUndone = true},
    {.type = LearningActionTypes::RACE_LOSE_SPOTLIGHT, .neverUndone = true},
    {.type = LearningActionTypes::RACING_RACER, .neverUndone = true},
    {.type = LearningActionTypes::RACING_REWARDS, .neverUndone = true},
    {.type = LearningActionTypes::RACING_GUARANTEE_REWARDS, .neverUndone = true},
    {.type = LearningActionTypes::COLLECTION_ALBUM, .neverUndone = true},
    {.type = LearningActionTypes::COLLECTION_ALBUM_REWARD, .neverUndone = true},
    {.type = LearningActionTypes::COLLECTION_COLLECTION, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_SPOT_LIGHT_TO_SPIN, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_SPOT_LIGHT_TO_BET, .neverUndone = true},
    {.type = LearningActionTypes::SHOW_SPOT_LIGHT_TO_GEM, .neverUndone = true},
};
// The registrar must stay below the table: objects in one source file are initialized in the order
// they are written, and its constructor is given the table. A type added to the table is passed
// along with it, with no other change here.
const ActionKindRegistrar kRegisterLearningActionKinds(kLearningActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

// The table and the registrar sit in an unnamed namespace, so other code cannot refer to them by
// name. A linker that takes objects from a static library only on reference would find no reason
// here to take this one, and the registration would then silently not happen. The macro stands
// outside the namespaces and gives the unit a name of its own.
TB_KEEP_UNIT(LearningActionKinds)
