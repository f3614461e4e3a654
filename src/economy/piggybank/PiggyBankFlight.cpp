/*
 * Registers the two coin flight actions, into a jar with room and off a full one, as kinds that
 * are never undone, through static objects.
 */
#include "economy/piggybank/PiggyBankFlight.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kPiggyFlightKinds[] = {
    {.type = PiggyBankFlight::FLYING_PIGGY_BANK_COINS, .neverUndone = true},
    {.type = PiggyBankFlight::FLYING_REBOUND_PIGGY_BANK_COINS, .neverUndone = true},
};
const ActionKindRegistrar kRegisterPiggyFlightKinds(kPiggyFlightKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PiggyBankFlightKinds)
