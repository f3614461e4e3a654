#pragma once
// The market on screen in the started game: what its screens reach of the application (the
// purchase module, the scene lock, the server, analytics, the profile, the routine host, the main
// queue, the market's configuration), its templates, and the map's effects queue that plays the
// main queue's effects ("SHOW_MARKET", "SHOW_DIALOG") while the map is the active screen.
#include <functional>
#include <string>

namespace Platform {
class SceneObject;
}
namespace Corvanta::Analytics {
class BaseAnalyticsManager;
}

namespace Tillbrook::Game {

class AccountantManager;
class BackendServerStarter;
class CoinPricesRewardsManager;
class DataManager;
class GameResourceManager;
class MarketManager;
class SceneLockManager;
class ScreenManager;

struct MarketWiring {
  Platform::SceneObject* root = nullptr;  // the application object: the piggy bank's module goes under it
  MarketManager* market = nullptr;
  SceneLockManager* locks = nullptr;
  BackendServerStarter* starter = nullptr;
  DataManager* data = nullptr;
  GameResourceManager* game = nullptr;
  CoinPricesRewardsManager* prices = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  AccountantManager* ledger = nullptr;
};

// Fills the market's services; run in the first scene once the purchase module exists.
void WireMarket(const MarketWiring& wiring);
// Runs the screen hooks on the screen module; run once the screen module exists.
void WireMapEffects(ScreenManager& screens);
// Runs the hook with the active scene's name at every change of screen.
void AddScreenHook(std::function<void(const std::string& scene)> hook);
// Clears what WireMarket and WireMapEffects set (the session ends).
void UnwireMarket();

}  // namespace Tillbrook::Game
