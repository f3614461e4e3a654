#include "map/harvest/HarvestAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"

namespace Tillbrook::Game {
namespace {

// The harvest's steps happen on the map, never in a round: nothing of them is undone.
const ActionKind kHarvestActionKinds[] = {
    {.type = HarvestAction::SHOW_HARVEST_PROGRESS, .neverUndone = true},
    {.type = HarvestAction::SHOW_COLLECT_HARVEST, .neverUndone = true},
    {.type = HarvestAction::HARVEST_ANIMATION_COMPLETED, .neverUndone = true},
};
const ActionKindRegistrar kRegisterHarvestActionKinds(kHarvestActionKinds);

}  // namespace

HarvestAction::HarvestAction(std::string type, Priority priority, std::any data)
    : BaseAction(std::move(type), priority, std::move(data)) {}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(HarvestActionKinds)
