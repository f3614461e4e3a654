/*
 * Registers the only-suit card's rules factory and its kind through two constants set up during
 * static initialisation.
 */
#include "round/mechanics/OnlysuitCardMechanicRules.h"

#include "core/KeepUnit.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"

namespace Tillbrook::Game {

namespace {
const MechanicRulesRegistration kOnlysuitCardMechanicRulesRules(Mechanics::ONLYSUIT_CARD,
                                                                []() -> std::shared_ptr<BaseMechanicsModel> {
                                                                  // Each call makes a fresh object with its own
                                                                  // analytics member, so binding one leaves the others
                                                                  // untouched.
                                                                  return std::make_shared<OnlysuitCardMechanicRules>();
                                                                });
const MechanicClasses::Registration kRuns(Mechanics::ONLYSUIT_CARD);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(OnlysuitCardMechanicRules)
