#pragma once
// What the composition root hands each feature it wires at start-up: the application object and
// the modules made before the feature. One context for every feature, filled as the start goes on;
// a feature takes what it needs from it and keeps no slot of its own.
#include <filesystem>

namespace Platform {
class SceneObject;
}
namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}
namespace Corvanta::Core::Sessions {
class SessionTracker;
}

namespace Tillbrook::Game {

class AccountantManager;
class BackendServerStarter;
class CoinPricesRewardsManager;
class DataManager;
class GameBoostersManager;
class GameResourceManager;
class MarketManager;
class SceneLockManager;

struct AppContext {
  Platform::SceneObject* root = nullptr;  // the application object: feature modules go under it
  DataManager* data = nullptr;
  GameResourceManager* game = nullptr;
  AccountantManager* ledger = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  SceneLockManager* locks = nullptr;
  BackendServerStarter* starter = nullptr;
  CoinPricesRewardsManager* prices = nullptr;
  GameBoostersManager* boosters = nullptr;
  Corvanta::Core::Sessions::SessionTracker* session = nullptr;
  // The purchase module, once it is made (the features after it pay through it).
  MarketManager* market = nullptr;
  std::filesystem::path dataDir;
};

}  // namespace Tillbrook::Game
