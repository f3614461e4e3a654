#include "app/GameLaunch.h"

#include "app/AppManager.h"
#include "app/MapExtras.h"
#include "app/ServiceWiring.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "game/table/round/PickController.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/start/GameStarter.h"
#include "game/start/RadevoStartGameManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/RadevoGameScreen.h"
#include "game/table/round/CardView.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelMapConfig.h"
#include "map/RadevoLevelMapLoader.h"
#include "map/RadevoLevelMapScreen.h"
#include "resources/ExtensibleResourceManager.h"
#include "map/progress/GladeCompleteEvent.h"
#include "map/progress/RadevoLevelProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "services/BaseAnalyticsManager.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "GameLaunch:";

std::shared_ptr<UserProfileData> Profile() {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  return data.empty() ? nullptr : data.front()->Profile();
}

std::shared_ptr<const GladesBalanceConfig> GladesConfig() {
  if (GameResourceManager* game = AppManager::gameResourceManager.get())
    if (game->gameConfigsFactory) return game->gameConfigsFactory->GetConfig<GladesBalanceConfig>();
  return nullptr;
}

// The map's play button: the next regular level through the regular level start.
RadevoLevelMapScreen::Services MapServices(std::shared_ptr<LevelMapsFactory> mapsFactory) {
  RadevoLevelMapScreen::Services services;
  auto starter = std::make_shared<std::shared_ptr<RadevoStartGameManager>>();
  services.playNextLevel = [starter] {
    // A starter starts one round; every press of a new map screen gets its own.
    *starter = std::make_shared<RadevoStartGameManager>(AppManager::mainActionManager.get(), nullptr, GladesConfig(),
                                                        std::vector<std::shared_ptr<ISkippableLevelMechanics>>{},
                                                        &LiveOpsManager::Instance());
    const StartGameResult result = (*starter)->StartGame(RadevoLevelMapScreen::kSceneName, nullptr);
    if (result == StartGameResult::Started) return true;
    Platform::Log::Warning(kArea, std::string("the map's level start was refused (") + StartGameResultName(result) +
                                      "): " + (*starter)->LastError());
    return false;
  };
  services.nextLevelNumber = [] {
    const auto profile = Profile();
    return profile ? profile->CompleteLevelsAmount() + 1 : 1;
  };
  services.setUpProgress = []() -> std::shared_ptr<UserGladeData> {
    const auto progress = GameStarter::Services().levelProgress;
    const auto profile = Profile();
    if (!progress || !profile) return nullptr;
    // Each glade completed now is reported once; the stars that ran past the last glade go.
    const auto completed = progress->TryCompleteGlade();
    if (completed)
      if (auto* analytics = AppManager::analyticsManager.get())
        analytics->Send(GladeCompleteEvent(profile->LevelsOnGlade(), completed->Id));
    profile->SetPendingStars(0);
    return completed;
  };
  services.progressText = []() -> std::string {
    const auto progress = GameStarter::Services().levelProgress;
    const auto glade = progress ? progress->GetCurrentGLade() : nullptr;
    if (!glade) return "The map has no glade to fill";
    return "Glade " + std::to_string(glade->Id) + ": " + std::to_string(glade->StarsProgress()) + " / " +
           std::to_string(glade->StarsToComplete()) + " stars";
  };
  services.profile = [] { return Profile(); };
  services.levelMaps = [] {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    return data.empty() ? std::vector<std::shared_ptr<UserLevelMapData>>{} : data.front()->GetAllMapData();
  };
  services.currentLevelMap = []() -> std::shared_ptr<UserLevelMapData> {
    const auto data = AppManager::GetInheritorsOf<DataManager>();
    return data.empty() ? nullptr : data.front()->CurrentLevelMap();
  };
  services.ledger = []() -> AccountantManager* {
    const auto ledgers = AppManager::GetInheritorsOf<AccountantManager>();
    return ledgers.empty() ? nullptr : ledgers.front();
  };
  services.pickController = []() -> PickController* {
    const auto picks = AppManager::GetInheritorsOf<PickController>();
    return picks.empty() ? nullptr : picks.front();
  };
  services.mapsFactory = mapsFactory;
  services.makeLoader = [] {
    RadevoLevelMapLoader::Sources sources;
    sources.isAvailableResourcePack = [](const std::string& name) {
      auto* resources = AppManager::resourcesManager.get();
      return resources && resources->IsAvailableResourcePack(name);
    };
    // This build has no start-up summary of the server: the catalog's map records count the maps.
    sources.mapRecordsCount = [] {
      const auto data = AppManager::GetInheritorsOf<DataManager>();
      return data.empty() ? 0 : static_cast<int32_t>(data.front()->GetAllMapData().size());
    };
    // The map catalog and every configuration of a map are read from the packaged resources, not from
    // the map's bundles: a map that comes later needs nothing reloaded (its template reaches the map
    // factory with its bundle).
    return std::make_shared<RadevoLevelMapLoader>(AppManager::resourcesManager.get(), std::move(sources));
  };
  services.extend = [](RadevoLevelMapScreen& screen) { return MakeMapExtension(screen); };
  return services;
}

}  // namespace

std::unique_ptr<GameSession> LaunchGame(Platform::Engine& engine, const GameLaunchOptions& options) {
  CardViewLayer::SetLooksShown(options.looksShown);
  // The game's own screens first: the start chain keeps a scene that is registered already.
  if (!engine.Scenes().IsRegistered(GameScreen::kSceneName)) RegisterRoundScene(engine.Scenes(), options.cohorts);
  RadevoLevelMapScreen::ResetRunState();
  // The map templates come with the map bundles the resource module loads at start.
  auto mapsFactory = std::make_shared<LevelMapsFactory>();
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(mapsFactory);
  WireSettings(engine);
  RadevoLevelMapScreen::RegisterScene(MapServices(mapsFactory));
  return StartGame(engine, options.start);
}

}  // namespace Tillbrook::Game
