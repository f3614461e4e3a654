/*
 * Registers, during static initialisation, a factory that makes a new wild card rules object on
 * each call.
 */
#include "round/mechanics/WildCardMechanicRules.h"

#include "core/KeepUnit.h"
#include "game/mechanics/Mechanic.h"

namespace Tillbrook::Game {

namespace {
const MechanicRulesRegistration kRules(Mechanics::WILD_CARD, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<WildCardMechanicRules>();
});
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(WildCardMechanicRules)
