#pragma once
// The offer wall: its module over our stand-in of the offer-wall service, the reward dialog of the
// coins it pays and the map's entries that refresh it.
#include <functional>

namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Corvanta::Core::ResourceManagement {
class BaseResourceManager;
}
namespace Platform::OfferWall {
class LocalOfferWall;
}

namespace Tillbrook::Game {
struct AppContext;
class OfferWallManager;
class ScreenManager;

OfferWallManager* AddOfferWallModule(const AppContext& context,
                                     Corvanta::Core::ResourceManagement::BaseResourceManager* resources, ScreenManager* screens,
                                     std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);
void UnwireOfferWall();
// The running game's offer-wall service (the tests steer it); none before the module is made.
Platform::OfferWall::LocalOfferWall* CurrentOfferWallService();

}  // namespace Tillbrook::Game
