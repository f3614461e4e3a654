#pragma once
// The outside services in the assembled game: our stand-ins for them (steered in developer builds
// by the data folder's "OutsideServices.json"), the analytics adapters that reach them, the
// platform's start-up and remote configuration, push messages, the support desk and the app rater.
// Everything waits for the player's consent; the keys and addresses come from the deployment.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/AnalyticsEvent.h"

namespace Platform::Attribution {
class LocalAttribution;
}
namespace Platform::Social {
class LocalAppEvents;
}
namespace Platform::Ads {
class LocalAdMediation;
}
namespace Platform::AppServices {
class LocalAppPlatform;
}
namespace Platform::EngineAnalytics {
class LocalEngineAnalytics;
}
namespace Corvanta::Analytics {
class LmAnalyticsManager;
class OutsideHAAdapter;
class AppsFlyerConversionCallback;
}  // namespace Corvanta::Analytics
namespace Corvanta::Privacy {
class GDPRManager;
}
namespace Corvanta::Firebase {
class FirebaseManager;
class RemoteConfigManager;
}  // namespace Corvanta::Firebase
namespace Corvanta::Notifications {
class FirebaseCloudMessageManager;
}
namespace Corvanta::Support {
class ZenDeskUpdater;
}
namespace Corvanta::Rater {
class AppRaterManager;
}

namespace Tillbrook::Game {

class IBaseDialogMediator;
struct AppContext;

struct OutsideServices {
  std::shared_ptr<Platform::Attribution::LocalAttribution> attribution;
  std::shared_ptr<Platform::Social::LocalAppEvents> appEvents;
  std::shared_ptr<Platform::AppServices::LocalAppPlatform> platform;
  std::shared_ptr<Platform::EngineAnalytics::LocalEngineAnalytics> engineAnalytics;
  std::shared_ptr<Corvanta::Analytics::AppsFlyerConversionCallback> conversion;
  std::vector<std::shared_ptr<Corvanta::Analytics::OutsideHAAdapter>> adapters;
  Corvanta::Firebase::FirebaseManager* firebase = nullptr;
  Corvanta::Firebase::RemoteConfigManager* remoteConfig = nullptr;
  Corvanta::Notifications::FirebaseCloudMessageManager* push = nullptr;
  Corvanta::Support::ZenDeskUpdater* desk = nullptr;
  Corvanta::Rater::AppRaterManager* rater = nullptr;
  // The ad-mediation service's stand-in (the ads module starts it once the player agreed).
  std::shared_ptr<Platform::Ads::LocalAdMediation> ads;
};

// The running game's (empty between runs).
OutsideServices& CurrentOutsideServices();

// The file in the data folder where the platform's stand-in keeps its remote values.
std::filesystem::path AppPlatformFile(const std::filesystem::path& dataDir);
// The developer builds' steering file of the stand-ins.
std::filesystem::path OutsideServicesSteeringFile(const std::filesystem::path& dataDir);

// Before the analytics service starts (its listeners are fixed then).
void WireOutsideServices(const AppContext& context, Corvanta::Privacy::GDPRManager& consent,
                         Corvanta::Analytics::LmAnalyticsManager& analytics,
                         std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);
void UnwireOutsideServices();
// The app rater's dialog: opened by itself (`autoOpen`) or by the player, with the rater's context.
std::shared_ptr<IBaseDialogMediator> MakeAppRaterMediator(bool autoOpen, const std::string& context);
// Asks the running game's app rater to ask the player (by its own rules; it may queue its dialog on
// the main action queue): after the wheel, its paid prize and a mission's reward.
void AskTheAppRater();

}  // namespace Tillbrook::Game
