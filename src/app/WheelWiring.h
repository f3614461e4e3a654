#pragma once
// The star wheel in the first scene: its module with what it books through, and its part of the
// round's end (the stars of a round into the wheel).
#include <memory>
#include <vector>

namespace Platform {
class SceneObject;
}
namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class AccountantManager;
class CollectionManager;
class DataManager;
class GameBoostersManager;
class GameResourceManager;
class IHasLevelEndBadge;
class MarketManager;
class RadevoConvertManager;
class RouletteManager;

struct WheelWiring {
  Platform::SceneObject* root = nullptr;
  DataManager* data = nullptr;
  GameResourceManager* game = nullptr;
  AccountantManager* accountant = nullptr;
  GameBoostersManager* boosters = nullptr;
  CollectionManager* collections = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  MarketManager* market = nullptr;
};

// Adds the wheel's module under the root and wires it.
RouletteManager* AddWheelModule(const WheelWiring& wiring);
// The features with a badge in the round's win dialog (the wheel's, while its module lives).
std::vector<std::shared_ptr<IHasLevelEndBadge>> LevelEndBadgeProviders();
// Adds the module that converts an old-map player's progress once, at start-up.
RadevoConvertManager* AddConvertModule(const WheelWiring& wiring);

}  // namespace Tillbrook::Game
