/*
 * Builds one static table with a descriptor for each effect type that FXAction.h names, plus one
 * for result waits, and hands it to a registrar during static initialisation. The flags say how an
 * effect takes part in undo, so a new effect type needs its row here.
 */
#include "ui/views/FXAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

// Designated initialisers must follow the field order of ActionKind, and a flag left out keeps its
// default. The last row is keyed by WaitForAResult's prefix, not by an FXAction constant.
const ActionKind kEffectActionKinds[] = {
    {.type = FXAction::NOTIFY_ABOUT_AVAILABLE_WILD_CARD, .undoWithPrevious = true},
    {.type = FXAction::FINAL_WIN_ANIMATION},
    {.type = FXAction::FINAL_LOSE_ANIMATION},
    {.type = FXAction::TIME_INTERVAL, .neverUndone = true},
    {.type = FXAction::TIME_INTERVAL_CALLBACK},
    {.type = FXAction::SHOW_DIALOG},
    {.type = FXAction::SHOW_UI},
    {.type = FXAction::WAIT_FOR_UI},
    {.type = FXAction::LEAVE_GAME, .neverUndone = true},
    {.type = FXAction::CANCELED_LEAVING_FROM_GAME, .neverUndone = true},
    {.type = FXAction::HIDE_COINS_FROM_CARD, .neverUndone = true},
    {.type = FXAction::FLYING_COINS, .neverUndone = true},
    {.type = FXAction::CARD_FLYING_COINS, .neverUndone = true},
    {.type = FXAction::FLYING_STARS, .neverUndone = true},
    {.type = FXAction::XP_GAIN, .neverUndone = true},
    {.type = FXAction::SHOW_SAFE, .neverUndone = true},
    {.type = FXAction::TO_CHANGE_AMOUNT_OF_COINS, .neverUndone = true, .undoWithPrevious = true},
    {.type = FXAction::SHOW_CARDS, .neverUndone = true},
    {.type = WaitForAResult::kTypePrefix, .neverUndone = true},
};
// Must stay below the table: within one unit, objects are initialised from top to bottom.
const ActionKindRegistrar kRegisterEffectActionKinds(kEffectActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(EffectActionKinds)
