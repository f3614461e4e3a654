#pragma once
// The ads: the hang guard and the ads module over the ad service's stand-in, the placements they
// bind, and the placeholder the window shows for an ad.
#include <functional>
#include <memory>
#include <vector>

namespace Corvanta::Ads {
class AdsManager;
struct AdsAttribution;
}  // namespace Corvanta::Ads
namespace Platform::Ads {
class WindowAdScreen;
}
namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Corvanta::Privacy {
class GDPRManager;
}
namespace Corvanta::Core::ResourceManagement {
class BaseResourceManager;
}
namespace Corvanta::Core::Logs {
class BaseAppStateTracker;
}

namespace Tillbrook::Game {
struct AppContext;
class BaseAdMediator;
class ScreenManager;

struct AdsWiring {
  Corvanta::Privacy::GDPRManager* consent = nullptr;
  Corvanta::Core::ResourceManagement::BaseResourceManager* resources = nullptr;
  ScreenManager* screens = nullptr;
  // What the ads' events carry as their context.
  Corvanta::Core::Logs::BaseAppStateTracker* state = nullptr;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  std::vector<std::shared_ptr<BaseAdMediator>> placements;
  bool window = false;  // ads are drawn in the game's window
};

// The install's campaign and media source as the attribution service delivered them.
Corvanta::Ads::AdsAttribution AttributionOf();

// After the outside services are wired (the ad service's stand-in is theirs).
Corvanta::Ads::AdsManager* AddAdsModules(const AppContext& context, AdsWiring wiring);
void UnwireAds();
// A feature's rewarded placement, bound by the ads module: at once when the module is there, else
// when it is made. The module keeps it only while the feature does.
void RegisterAdPlacement(const std::shared_ptr<BaseAdMediator>& placement);
// The window's ad screen of the running game; none without a window.
Platform::Ads::WindowAdScreen* CurrentAdScreen();

}  // namespace Tillbrook::Game
