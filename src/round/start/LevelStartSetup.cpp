#include "round/start/LevelStartSetup.h"

#include "game/learning/LearningRules.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "resources/DataManager.h"
#include "round/start/GameStarter.h"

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
    auto progress = std::dynamic_pointer_cast<RadevoLevelProgressManager>(loaded.LevelProgressManager());
    GameStartServices& s = GameStarter::Services();
    s.levelProgress = progress;
    // Hard levels skip a level whose mechanic is still to be taught.
    s.hasKnowledgeToLearn = {};
    if (progress && progress->learningRules())
      s.hasKnowledgeToLearn = [rules = progress->learningRules()](Mechanics m) { return rules->HasKnowledgeToLearn(m); };
  });
}

}  // namespace Tillbrook::Game
