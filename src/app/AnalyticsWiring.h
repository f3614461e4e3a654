#pragma once
// Analytics in the assembled game: the game's manager with the server adapter under it, the
// analytics tables of the bundles, and what every server record tells of the player and the
// session.
#include <filesystem>

namespace Platform {
class SceneObject;
}
namespace Corvanta::Analytics {
class LmAnalyticsManager;
}
namespace Corvanta::Core::Structure {
class IAppModule;
}
namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}

namespace Tillbrook::Game {

struct AppContext;
class BackendServerStarter;

// The manager, made early so that every module can send from its start; events sent before it has
// initialized wait in its service.
Corvanta::Analytics::LmAnalyticsManager* AddAnalyticsModule(Platform::SceneObject& root);
// Once the modules it starts after exist: its dependencies, the server adapter and its tables.
void WireAnalytics(Corvanta::Analytics::LmAnalyticsManager& analytics, const AppContext& context,
                   Corvanta::Core::Structure::IAppModule* resources, Corvanta::Core::Summary::BundlesSummaryManager* summary,
                   bool debugLog);

}  // namespace Tillbrook::Game
