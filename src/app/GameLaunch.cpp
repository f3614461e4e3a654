#include "app/GameLaunch.h"

#include "app/AppManager.h"
#include "app/ServiceWiring.h"
#include "data/UserProfileData.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/start/GameStarter.h"
#include "game/start/RadevoStartGameManager.h"
#include "game/table/GameSessionModel.h"
#include "game/table/endround/RadevoGameScreen.h"
#include "game/table/round/CardView.h"
#include "liveops/LiveOpsManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/progress/RadevoLevelProgressManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/DataManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"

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
RadevoLevelMapScreen::Services MapServices() {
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
  return services;
}

}  // namespace

std::unique_ptr<GameSession> LaunchGame(Platform::Engine& engine, const GameLaunchOptions& options) {
  CardViewLayer::SetLooksShown(options.looksShown);
  // The game's own screens first: the start chain keeps a scene that is registered already.
  if (!engine.Scenes().IsRegistered(GameScreen::kSceneName)) RegisterRoundScene(engine.Scenes(), options.cohorts);
  RadevoLevelMapScreen::RegisterScene(MapServices());
  return StartGame(engine, options.start);
}

}  // namespace Tillbrook::Game
