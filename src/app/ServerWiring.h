#pragma once
// The start-up summary and the two gates the server holds over a start (a ban, a forced update),
// joined to the application object; and the cohorts the round's deal reads from that summary.
#include "app/ServiceWiring.h"

namespace Platform {
class SceneObject;
}

namespace Corvanta::Core::Structure {
class IAppModule;
}
namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}

namespace Tillbrook::Game {

class MarketManager;
class ServerConnectionModule;
class StartScenesLoader;

struct ServerModules {
  Corvanta::Core::Summary::BundlesSummaryManager* summary = nullptr;
  Corvanta::Core::Structure::IAppModule* ban = nullptr;
  Corvanta::Core::Structure::IAppModule* forceUpdate = nullptr;
};

// `sessionIndex` gives the saved play session's index (or a negative number for none).
ServerModules AddServerModules(Platform::SceneObject& root, ServerConnectionModule* starter,
                               std::function<int64_t()> sessionIndex, Corvanta::Core::Structure::IAppModule* resources);

// Once the outside services and the market exist: the summary's cohorts from the remote
// configuration, its second request when the attribution's data arrives, and the support page the
// player's language or store calls for.
void WireSummarySources(Corvanta::Core::Summary::BundlesSummaryManager& summary, MarketManager* market);

// The group of a cohort in the running application's summary (0, the control group, without one).
CohortSource SummaryCohorts();

}  // namespace Tillbrook::Game
