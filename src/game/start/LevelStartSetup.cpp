#include "game/start/LevelStartSetup.h"

#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/start/GameStarter.h"
#include "game/table/LevelsFactory.h"
#include "map/progress/LevelContentManager.h"
#include "map/progress/RadevoLevelProgressManager.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "tutorial/LearningRules.h"

namespace Tillbrook::Game {

void LevelStartSetup::Install(GameResourceManager& resources, DataManager& data) {
  auto handle = Platform::SceneObject::HandleOf(&data);
  auto profile = [handle]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = handle.get();
    return d ? d->Profile() : nullptr;
  };
  GameStartServices& services = GameStarter::Services();
  services.profile = profile;

  // The level texts and the level packs reach the lookup as their bundles load.
  auto content = std::make_shared<LevelContentManager>();
  if (resources.levelAssetsFactory)
    resources.levelAssetsFactory->SetSink([levels = content->levelsFactory()](const std::string& name, std::string text) {
      levels->AddAsset(name, std::move(text));
    });
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(content->levelContentFactory());

  LevelProgressServices progress;
  progress.profile = profile;
  progress.content = content;
  progress.learningRules = std::make_shared<LearningRules>(profile);
  progress.maps = [handle] {
    DataManager* d = handle.get();
    return d ? d->GetAllMapData() : std::vector<std::shared_ptr<UserLevelMapData>>{};
  };
  progress.currentLevelMap = [handle]() -> std::shared_ptr<UserLevelMapData> {
    DataManager* d = handle.get();
    return d ? d->CurrentLevelMap() : nullptr;
  };
  if (auto configs = resources.gameConfigsFactory) {
    progress.exceptions = [configs] { return configs->GetConfig<LevelExceptionsConfig>(); };
    progress.starsForGlade = [configs](int32_t glade) {
      const auto balance = configs->GetConfig<GladesBalanceConfig>();
      return balance ? balance->GetStarsForGlade(glade) : 0;
    };
    progress.semiRewardsForGlade = [configs](int32_t glade) {
      const auto balance = configs->GetConfig<GladesBalanceConfig>();
      return balance ? balance->GetSemiRewardsByGlade(glade) : SemiRewards{};
    };
    progress.repeatLevel = [configs] {
      const auto repeat = configs->GetConfig<LevelRepeatConfig>();
      return repeat ? repeat->repeatFromLevel : 0;
    };
  }
  auto manager = std::make_shared<RadevoLevelProgressManager>(std::move(progress));
  services.levelProgress = manager;
  services.hasKnowledgeToLearn = [rules = manager->learningRules()](Mechanics m) { return rules->HasKnowledgeToLearn(m); };

  // At the end of the data module's load: the packs delivered so far are taken, then the glade
  // records are repaired.
  std::weak_ptr<RadevoLevelProgressManager> weak = manager;
  data.OnServicesInit.Add([weak](DataManager&) {
    if (auto m = weak.lock()) {
      m->levelContentManager()->Init();
      m->Init();
    }
  });
}

}  // namespace Tillbrook::Game
