#pragma once
// The star wheel in the first scene: its module with what it books through, and its part of the
// round's end (the stars of a round into the wheel).
#include <memory>
#include <vector>

#include "app/AppContext.h"

namespace Tillbrook::Game {

class IHasLevelEndBadge;
class RadevoConvertManager;
class RouletteManager;

// Adds the wheel's module under the root and wires it.
RouletteManager* AddWheelModule(const AppContext& context);
// The features with a badge in the round's win dialog (the wheel's, while its module lives).
std::vector<std::shared_ptr<IHasLevelEndBadge>> LevelEndBadgeProviders();
// Adds the module that converts an old-map player's progress once, at start-up.
RadevoConvertManager* AddConvertModule(const AppContext& context);

}  // namespace Tillbrook::Game
