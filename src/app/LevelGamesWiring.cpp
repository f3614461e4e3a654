/*
 * Fills one struct of callbacks for each of the fireworks, the chest, the vegetables and the
 * squirrel market, and puts each struct into the service bag the events read from. The callbacks
 * keep handles, or look a manager up by type, and resolve them when called, so wiring can run
 * before the managers and configurations are there. A manager that is absent at the call gives a
 * plain default: null, zero, false, an empty list or no action. The last function builds the
 * chest's share of the map for one screen.
 */
#include "app/LevelGamesWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/ServiceWiring.h"
#include "core/ServiceBag.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "events/chest/ChestEventManager.h"
#include "events/chest/ChestEventViews.h"
#include "events/fireworks/FireworksEvent.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "events/vegetables/VegetablesManager.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/progress/LevelContentManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/status/PlayerStatusManager.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"
#include "ui/backgrounds/GameBackgrounds.h"

namespace Tillbrook::Game {

// Each struct is moved into the bag once its last callback is set, so a new callback has to be
// assigned above the matching Provide call.
void WireLevelGames(const AppContext& c, ServiceBag& events) {
  FireworksServices fireworks;
  fireworks.roundPlayedThisSession = [] { return GameStarter::Sessions().GetLastGame() != nullptr; };
  // The level is 0 both when the data module is gone and when its content service is not a
  // LevelContentManager.
  fireworks.learningLevelOf = [data = Platform::SceneObject::HandleOf(c.data)](Mechanics kind) -> int32_t {
    DataManager* d = data.get();
    auto content = d ? std::dynamic_pointer_cast<LevelContentManager>(d->LevelContentManager()) : nullptr;
    return content ? content->GetLearningMechanicLevel(kind) : 0;
  };
  events.Provide(std::move(fireworks));

  ChestEventServices chest;
  // The configuration is asked for at each call and not kept here, so one that is loaded after the
  // wiring is still found.
  chest.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const ChestEventConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<ChestEventConfig>() : nullptr;
  };
  // Without a daily gift manager no puzzle is due; with several, the first one decides.
  chest.dailyPuzzleDue = [] {
    const auto gifts = AppManager::GetInheritorsOf<ProgressiveDailyManager>();
    return !gifts.empty() && gifts.front()->NeedToShowPuzzle();
  };
  events.Provide(std::move(chest));

  VegetablesServices vegetables;
  vegetables.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const VegetablesConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<VegetablesConfig>() : nullptr;
  };
  // XP earned while no status manager exists is dropped, not kept for later.
  vegetables.addPendingXp = [](const std::string& source, int32_t amount) {
    const auto status = AppManager::GetInheritorsOf<PlayerStatusManager>();
    if (!status.empty()) status.front()->AddPendingXp(source, amount);
  };
  // The level start is a module of the application object, made after the events.
  auto levelStart = [root = c.root ? c.root->handle() : Platform::Handle<Platform::SceneObject>{}]() -> LevelStartManager* {
    // Null covers both a context without a root and a root destroyed since. The two callbacks
    // below each carry a copy of this lookup and test its result.
    Platform::SceneObject* r = root.get();
    return r ? r->GetComponent<LevelStartManager>() : nullptr;
  };
  vegetables.levelStartByDialog = [levelStart] {
    LevelStartManager* m = levelStart();
    return m && m->IsLevelStartByDialog();
  };
  vegetables.openLevelStart = [levelStart](const std::string& origin) {
    if (LevelStartManager* m = levelStart()) m->ShowLevelStartDialog(origin, /*autoOpen=*/false);
  };
  events.Provide(std::move(vegetables));
  SquirrelMarketServices squirrel;
  squirrel.config = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const SquirrelMarketConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<SquirrelMarketConfig>() : nullptr;
  };
  squirrel.viewConfig = [game = Platform::SceneObject::HandleOf(c.game)]() -> std::shared_ptr<const SquirrelMarketViewConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<SquirrelMarketViewConfig>() : nullptr;
  };
  // The source is registered only with a RadevoLevelProgressManager; with another progress
  // service, or none, the call does nothing.
  squirrel.addLevelExceptions = [data = Platform::SceneObject::HandleOf(c.data)](std::shared_ptr<IHasExceptionLevelList> source) {
    DataManager* d = data.get();
    if (auto* progress = d ? dynamic_cast<RadevoLevelProgressManager*>(d->LevelProgressManager().get()) : nullptr)
      progress->AddLevelExceptionsManager(source);
  };
  // The run's levels may show backgrounds of their own: only those the game draws, and the glades'
  // own as the balance lists them.
  squirrel.hasLevelBackground = [](int32_t id) {
    // The id becomes part of a name: 12 asks for "Background_12". Without background templates the
    // answer is false.
    const auto backgrounds = GameBackgroundTemplates();
    return backgrounds && backgrounds->HasBackground("Background_" + std::to_string(id));
  };
  // Gives one number per glade in the balance's own order, so glades that share a background
  // repeat it in the list.
  squirrel.gladeBackgrounds = [game = Platform::SceneObject::HandleOf(c.game)] {
    std::vector<int32_t> out;
    GameResourceManager* g = game.get();
    const auto glades = g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<GladesBalanceConfig>() : nullptr;
    if (glades)
      for (const auto& glade : glades->Glades) out.push_back(glade.Background);
    return out;
  };
  events.Provide(std::move(squirrel));
}

// Only a missing live-ops module ends here with null. A chest manager that is not found, or is of
// another type, goes on as a null pointer to MakeChestEventMapFeature.
std::shared_ptr<MapScreenFeature> MakeChestMapFeatureOfTheGame(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  auto chest = std::dynamic_pointer_cast<ChestEventManager>(modules.front()->ManagerOfType("ChestEvent"));
  return MakeChestEventMapFeature(std::move(chest), screen.hud(), [] { return AppManager::mainActionManager.get(); });
}

}  // namespace Tillbrook::Game
