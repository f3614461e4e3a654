/*
 * Declares how the action queue treats the wheel's steps and recognises those steps by type. One
 * table serves both uses.
 */
#include "map/progress/RouletteActions.h"

#include <cstring>

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kRouletteActionKinds[] = {
    {.type = RouletteActionTypes::SHOW_ROULETTE_BADGE_PROGRESS, .neverUndone = true},
    {.type = RouletteActionTypes::SHOW_ROULETTE_BADGE_COMPLETE, .neverUndone = true},
    {.type = RouletteActionTypes::SHOW_ROULETTE_BADGE_APPEAR, .neverUndone = true},
    {.type = RouletteActionTypes::SHOW_RADEVO_ROULETTE_DIALOG, .neverUndone = true},
    {.type = RouletteActionTypes::SHOW_RADEVO_PAID_ROULETTE_DIALOG, .neverUndone = true},
};
// Must stay below the table it is given. Objects in one source file are initialised in the order
// they are defined.
const ActionKindRegistrar kRegisterRouletteActionKinds(kRouletteActionKinds);

}  // namespace

bool RouletteActionTypes::IsWheelStep(const char* type) {
  if (!type) return false;
  for (const auto& kind : kRouletteActionKinds)
    if (kind.type == type) return true;
  return false;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(RouletteActionKinds)
