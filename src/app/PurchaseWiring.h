#pragma once
// The purchase module in the first scene: the catalogue from the configuration assets, the
// platform store (the in-process store of this build, its open purchases kept in the data folder),
// the server facade over HTTP when the build allows real payments, and the generic failure dialog.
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
class DataManager;
class GameResourceManager;
class MarketManager;
class SceneLockManager;

struct PurchaseWiring {
  Platform::SceneObject* root = nullptr;
  BackendServerStarter* starter = nullptr;
  DataManager* data = nullptr;
  GameResourceManager* game = nullptr;
  AccountantManager* accountant = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  SceneLockManager* locks = nullptr;
  std::filesystem::path dataDir;
  Corvanta::Core::Sessions::SessionTracker* session = nullptr;
};

// Adds the purchase module under the root and wires it. The in-process store signs its receipts with
// the deployment setting TILLBROOK_STORE_RECEIPT_KEY (the key the confirmation server checks).
MarketManager* AddPurchaseModule(const PurchaseWiring& wiring);

}  // namespace Tillbrook::Game
