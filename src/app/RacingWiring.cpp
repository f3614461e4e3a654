/*
 * Fills the racing event's services and puts them in the shared bag. The player and competitor
 * parts are copied from the tournaments' entry, so that entry must be in the bag first. The
 * configurations, action queue and level start are looked up on each call.
 */
#include "app/RacingWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ServiceBag.h"
#include "events/racing/RacingManager.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "map/LevelStartManager.h"
#include "platform/engine/SceneObject.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {
namespace {
template <class T>
std::function<std::shared_ptr<const T>()> RacingWiringConfigOf(GameResourceManager* game) {
  return [handle = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<const T> {
    GameResourceManager* g = handle.get();
    // Gives null while the resource module or its factory is absent, so a caller can ask again
    // later.
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<T>() : nullptr;
  };
}
}  // namespace

void WireRacing(const AppContext& c, ServiceBag& events) {
  const TournamentServices t = events.Or<TournamentServices>();
  RacingServices s;
  s.profile = t.profile;
  s.config = RacingWiringConfigOf<RacingConfig>(c.game);
  s.bots = RacingWiringConfigOf<RacingBotsConfig>(c.game);
  // The names cross here: the tournaments' bots become the identities, while bots above is the
  // racing configuration.
  s.identities = t.bots;
  s.ranks = t.ranks;
  s.playerRank = t.playerRank;
  s.lastRank = t.lastRank;
  s.userName = t.userName;
  s.userAvatarLink = t.userAvatarLink;
  s.userSocialId = t.userSocialId;
  s.avatars = t.avatars;
  s.actions = [] { return AppManager::mainActionManager.get(); };
  // The level start is a module of the application object, made after the events.
  auto levelStart = [root = c.root ? c.root->handle() : Platform::Handle<Platform::SceneObject>{}]() -> LevelStartManager* {
    // The lookup waits for the call because the component may not exist yet during wiring.
    Platform::SceneObject* r = root.get();
    return r ? r->GetComponent<LevelStartManager>() : nullptr;
  };
  s.levelStartByDialog = [levelStart] {
    LevelStartManager* m = levelStart();
    // Without the module the answer is false, and openLevelStart below does nothing.
    return m && m->IsLevelStartByDialog();
  };
  s.openLevelStart = [levelStart](const std::string& origin) {
    if (LevelStartManager* m = levelStart()) m->ShowLevelStartDialog(origin, /*autoOpen=*/false);
  };
  events.Provide(std::move(s));
}

}  // namespace Tillbrook::Game
