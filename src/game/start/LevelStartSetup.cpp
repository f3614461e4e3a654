#include "game/start/LevelStartSetup.h"

#include "game/start/GameStarter.h"
#include "map/progress/RadevoLevelProgressManager.h"
#include "resources/DataManager.h"

namespace Tillbrook::Game {

void LevelStartSetup::Install(DataManager& data) {
  auto handle = Platform::SceneObject::HandleOf(&data);
  auto profile = [handle]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = handle.get();
    return d ? d->Profile() : nullptr;
  };
  GameStartServices& services = GameStarter::Services();
  services.profile = profile;
  // The data module makes the level progress anew with every load of the player's records.
  data.OnServicesInit.Add([](DataManager& loaded) {
    GameStarter::Services().levelProgress = std::dynamic_pointer_cast<RadevoLevelProgressManager>(loaded.LevelProgressManager());
  });
}

}  // namespace Tillbrook::Game
