#pragma once
// The data module's services: the level content lookup over the level texts and level packs the
// bundles deliver, the learning rules over the profile's learning progress, and the map's level
// progress over both, the map records and the glade balance (its start-up repair runs as it is
// made, at the end of every load).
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
