#pragma once
// The data module's services as this build has them: the level content over the level texts the
// bundles deliver (the game resource module's level assets feed them), the map's level progress
// over that content and the player's profile. The tutorial rules are not part of the build yet:
// the data module has none.
#include <memory>

#include "platform/engine/SceneObject.h"
#include "resources/DataServices.h"

namespace Tillbrook::Game {

class GameConfigsFactory;
class GameResourceManager;
class LevelsFactory;

class MapDataServices : public IDataServicesFactory {
 public:
  explicit MapDataServices(GameResourceManager& resources);

  // Becomes the sink of the level assets: made once, before the bundles deliver a level.
  std::shared_ptr<ILevelContentService> CreateLevelContentManager() override;
  std::shared_ptr<ILearningRulesService> CreateLearningRules(DataManager& data) override;
  std::shared_ptr<ILevelProgressService> CreateLevelProgressManager(DataManager& data,
                                                                    std::shared_ptr<ILevelContentService> content,
                                                                    std::shared_ptr<ILearningRulesService> rules) override;

 private:
  Platform::Handle<GameResourceManager> resources_;
  std::shared_ptr<LevelsFactory> levels_;
};

}  // namespace Tillbrook::Game
