/*
 * Sets how three tournament action types behave under undo, and registers them at start-up.
 */
#include "liveops/kits/tournaments/TournamentActionTypes.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kTournamentActionKinds[] = {
    {.type = TournamentActionTypes::TOURNAMENT_POINTS_FOR_DROPPED_CARD, .undoWithPrevious = true},
    {.type = TournamentActionTypes::COUNT_TOURNAMENT_POINTS, .neverUndone = true},
    {.type = TournamentActionTypes::FLYING_TOURNAMENT_POINTS, .neverUndone = true},
};
// Stands below the table it takes, as objects in one file are initialised in order of definition.
const ActionKindRegistrar kRegisterTournamentActionKinds(kTournamentActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(TournamentActionKinds)
