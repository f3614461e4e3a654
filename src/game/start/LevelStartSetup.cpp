#include "game/start/LevelStartSetup.h"

#include "game/start/GameStarter.h"
#include "map/progress/RadevoLevelProgressManager.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

void LevelStartSetup::Install(GameResourceManager& resources, DataManager& data) {
  auto handle = Platform::SceneObject::HandleOf(&data);
  auto profile = [handle]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = handle.get();
    return d ? d->Profile() : nullptr;
  };
  GameStartServices& services = GameStarter::Services();
  services.profile = profile;
  services.levelProgress = RadevoLevelProgressManager::FromResources(resources, profile);
}

}  // namespace Tillbrook::Game
