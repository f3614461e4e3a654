/*
 * Registers the SHOW_MARKET action kind, flagged neverUndone, through a namespace-scope registrar
 * that is built during static initialization.
 */
#include "economy/ShowMarket.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kShowMarketKind{.type = ShowMarket::SHOW_MARKET, .neverUndone = true};
const ActionKindRegistrar kRegisterShowMarketKind(kShowMarketKind);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(ShowMarketKind)
