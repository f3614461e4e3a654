#include "app/MapDataServices.h"

#include <string>

#include "game/table/LevelsFactory.h"
#include "map/progress/ILevelContent.h"
#include "map/progress/LevelExceptionsConfig.h"
#include "map/progress/RadevoLevelProgressManager.h"
#include "platform/engine/Log.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

MapDataServices::MapDataServices(GameResourceManager& resources)
    : resources_(Platform::SceneObject::HandleOf(&resources)), levels_(std::make_shared<LevelsFactory>()) {}

std::shared_ptr<ILevelContentService> MapDataServices::CreateLevelContentManager() {
  GameResourceManager* resources = resources_.get();
  if (resources && resources->levelAssetsFactory)
    resources->levelAssetsFactory->SetSink(
        [levels = levels_](const std::string& name, std::string text) { levels->AddAsset(name, std::move(text)); });
  return std::make_shared<LevelFilesContent>(levels_);
}

std::shared_ptr<ILearningRulesService> MapDataServices::CreateLearningRules(DataManager&) { return nullptr; }

std::shared_ptr<ILevelProgressService> MapDataServices::CreateLevelProgressManager(DataManager& data,
                                                                                   std::shared_ptr<ILevelContentService> content,
                                                                                   std::shared_ptr<ILearningRulesService>) {
  auto levelContent = std::dynamic_pointer_cast<const ILevelContent>(std::shared_ptr<const ILevelContentService>(content));
  if (!levelContent) {
    Platform::Log::Error("MapDataServices:", "the level content is not the map's; no level progress");
    return nullptr;
  }
  auto profile = [handle = Platform::SceneObject::HandleOf(&data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = handle.get();
    return d ? d->Profile() : nullptr;
  };
  auto progress = std::make_shared<RadevoLevelProgressManager>(levels_, std::move(levelContent), std::move(profile));
  if (GameResourceManager* resources = resources_.get(); resources && resources->gameConfigsFactory)
    progress->SetLevelExceptionsSource(
        [configs = resources->gameConfigsFactory] { return configs->GetConfig<LevelExceptionsConfig>(); });
  return progress;
}

}  // namespace Tillbrook::Game
