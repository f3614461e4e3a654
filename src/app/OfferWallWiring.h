#pragma once
// The offer wall: its module over our stand-in of the offer-wall service, the reward dialog of the
// coins it pays and the map's entries that refresh it.
#include <cstdint>
#include <functional>

#include "platform/engine/SceneObject.h"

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
enum class Knowledge : std::int32_t;
struct AppContext;
class OfferWallManager;
class ScreenManager;

OfferWallManager* AddOfferWallModule(const AppContext& context,
                                     Corvanta::Core::ResourceManagement::BaseResourceManager* resources, ScreenManager* screens,
                                     std::function<void(const Corvanta::Analytics::HACustomEvent&)> send);
void UnwireOfferWall();
// Queues a first-time hint on the map's main queue: the tip of `templateName` at what `anchor`
// answers when the tip's turn comes (no tip without it), with the localized `text`; `done` runs
// once, with whether the player saw it. `atOnce`: the tip plays now, beside what the queue runs.
void QueueHint(const char* type, Knowledge knowledge, const char* templateName, const char* text,
               std::function<Platform::Handle<Platform::SceneObject>()> anchor, std::function<void(bool)> done,
               bool atOnce = false);
// The running game's offer-wall service (the tests steer it); none before the module is made.
Platform::OfferWall::LocalOfferWall* CurrentOfferWallService();

}  // namespace Tillbrook::Game
