#include "app/LevelGamesWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ServiceBag.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "events/chest/ChestEventManager.h"
#include "events/chest/ChestEventViews.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "game/progress/LevelContentManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"

namespace Tillbrook::Game {

void WireLevelGames(const AppContext& c, ServiceBag& events) {
  FireworksServices fireworks;
  fireworks.roundPlayedThisSession = [] { return GameStarter::Sessions().GetLastGame() != nullptr; };
  fireworks.learningLevelOf = [data = Platform::SceneObject::HandleOf(c.data)](Mechanics kind) -> int32_t {
    DataManager* d = data.get();
    auto content = d ? std::dynamic_pointer_cast<LevelContentManager>(d->LevelContentManager()) : nullptr;
    return content ? content->GetLearningMechanicLevel(kind) : 0;
  };
  events.Provide(std::move(fireworks));

  ChestEventServices chest;
  chest.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const ChestEventConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<ChestEventConfig>() : nullptr;
  };
  chest.dailyPuzzleDue = [] {
    const auto gifts = AppManager::GetInheritorsOf<ProgressiveDailyManager>();
    return !gifts.empty() && gifts.front()->NeedToShowPuzzle();
  };
  events.Provide(std::move(chest));

  SquirrelMarketServices squirrel;
  squirrel.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const SquirrelMarketConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<SquirrelMarketConfig>() : nullptr;
  };
  squirrel.viewConfig = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const SquirrelMarketViewConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<SquirrelMarketViewConfig>() : nullptr;
  };
  squirrel.addLevelExceptions = [data = Platform::SceneObject::HandleOf(c.data)](std::shared_ptr<IHasExceptionLevelList> source) {
    DataManager* d = data.get();
    if (auto* progress = d ? dynamic_cast<RadevoLevelProgressManager*>(d->LevelProgressManager().get()) : nullptr)
      progress->AddLevelExceptionsManager(source);
  };
  events.Provide(std::move(squirrel));
}

std::shared_ptr<MapScreenFeature> MakeChestMapFeatureOfTheGame(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  auto chest = std::dynamic_pointer_cast<ChestEventManager>(modules.front()->ManagerOfType("ChestEvent"));
  return MakeChestEventMapFeature(std::move(chest), screen.hud(), [] { return AppManager::mainActionManager.get(); });
}

}  // namespace Tillbrook::Game
