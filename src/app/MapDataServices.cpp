/*
 * Builds the three services the data module asks for and joins them over one shared LevelsFactory.
 * Level texts flow from the resource module's asset factory into that LevelsFactory, where the
 * level content looks them up; the level progress then takes the content and the learning rules as
 * inputs, so it is created after them. Player records are read through callbacks that resolve the
 * data module at each call, so they follow a profile that is replaced later.
 */
#include "app/MapDataServices.h"

#include <string>

#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/learning/LearningRules.h"
#include "game/progress/LevelContentManager.h"
#include "game/progress/LevelExceptionsConfig.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

// The resource module is held by handle and may go first; the LevelsFactory is shared with the
// content service and the asset sink.
MapDataServices::MapDataServices(GameResourceManager& resources)
    : resources_(Platform::SceneObject::HandleOf(&resources)), levels_(std::make_shared<LevelsFactory>()) {}

// The sink captures the shared LevelsFactory and not this object, so texts can still arrive after
// the services factory is gone. Without an asset factory no sink is set, and the content starts
// without that source.
std::shared_ptr<ILevelContentService> MapDataServices::CreateLevelContentManager() {
  auto content = std::make_shared<LevelContentManager>(levels_);
  GameResourceManager* resources = resources_.get();
  if (resources && resources->levelAssetsFactory)
    resources->levelAssetsFactory->SetSink([levels = levels_](const std::string& name, LevelAssetsFactory::TextSource text) {
      levels->AddAssetSource(name, std::move(text));
    });
  // The level packs and the tutorial links reach the lookup as their bundles load.
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(content->levelContentFactory());
  return content;
}

// The rules get a way to reach the profile, not the profile itself; it gives null once the data
// module is destroyed.
std::shared_ptr<ILearningRulesService> MapDataServices::CreateLearningRules(DataManager& data) {
  return std::make_shared<LearningRules>([handle = Platform::SceneObject::HandleOf(&data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = handle.get();
    return d ? d->Profile() : nullptr;
  });
}

std::shared_ptr<ILevelProgressService> MapDataServices::CreateLevelProgressManager(DataManager& data,
                                                                                   std::shared_ptr<ILevelContentService> content,
                                                                                   std::shared_ptr<ILearningRulesService> rules) {
  // The progress needs the concrete LevelContentManager. Another implementation, or null, ends in
  // the error and a null result, which the caller has to handle.
  auto levelContent = std::dynamic_pointer_cast<LevelContentManager>(content);
  if (!levelContent) {
    Platform::Log::Error("MapDataServices:", "the level content is not the map's; no level progress");
    return nullptr;
  }
  auto handle = Platform::SceneObject::HandleOf(&data);
  LevelProgressServices services;
  services.profile = [handle]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = handle.get();
    return d ? d->Profile() : nullptr;
  };
  services.content = std::move(levelContent);
  // Rules of another type turn into null here and do not stop the creation.
  services.learningRules = std::dynamic_pointer_cast<LearningRules>(rules);
  services.maps = [handle] {
    DataManager* d = handle.get();
    // A destroyed data module gives an empty list, so the progress sees no maps rather than a
    // null.
    return d ? d->GetAllMapData() : std::vector<std::shared_ptr<UserLevelMapData>>{};
  };
  services.currentLevelMap = [handle]() -> std::shared_ptr<UserLevelMapData> {
    DataManager* d = handle.get();
    return d ? d->CurrentLevelMap() : nullptr;
  };
  // These four callbacks are set only when the configurations factory exists at this moment. They
  // capture the factory itself, so they don't go back through the resource module's handle.
  if (GameResourceManager* resources = resources_.get(); resources && resources->gameConfigsFactory) {
    auto configs = resources->gameConfigsFactory;
    services.exceptions = [configs] { return configs->GetConfig<LevelExceptionsConfig>(); };
    // The balance is fetched per call; until it is loaded a glade has 0 stars, and below it
    // default semi-rewards.
    services.starsForGlade = [configs](int32_t glade) {
      const auto balance = configs->GetConfig<GladesBalanceConfig>();
      return balance ? balance->GetStarsForGlade(glade) : 0;
    };
    services.semiRewardsForGlade = [configs](int32_t glade) {
      const auto balance = configs->GetConfig<GladesBalanceConfig>();
      return balance ? balance->GetSemiRewardsByGlade(glade) : SemiRewards{};
    };
    services.repeatLevel = [configs] {
      const auto repeat = configs->GetConfig<LevelRepeatConfig>();
      // 0 stands for a repeat configuration that is not loaded.
      return repeat ? repeat->repeatFromLevel : 0;
    };
  }
  // The services are moved in, so all callbacks have to be set by now; Init then reads the records
  // through them.
  auto progress = std::make_shared<RadevoLevelProgressManager>(std::move(services));
  // The start-up repair of the glade records, over the records just loaded.
  progress->Init();
  return progress;
}

}  // namespace Tillbrook::Game
