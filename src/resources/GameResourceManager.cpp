#include "resources/GameResourceManager.h"

#include "resources/BaseResourceManager.h"

namespace Tillbrook::Game {

void LevelAssetsFactory::AddAsset(const std::string& key, const RM::AssetLink<RM::TextAsset>& assetLink) {
  auto text = assetLink.Get();
  if (!text) return;
  ++count_;
  if (sink_)
    sink_(key, text->text);
  else
    waiting_.emplace_back(key, text->text);
}

void LevelAssetsFactory::SetSink(Sink sink) {
  sink_ = std::move(sink);
  if (!sink_) return;
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [name, text] : waiting) sink_(name, std::move(text));
}

GameResourceManager::GameResourceManager()
    : gameConfigsFactory(std::make_shared<GameConfigsFactory>()),
      mainHudFactory(std::make_shared<MainHudFactory>()),
      permanentHudFactory(std::make_shared<PermanentHudFactory>()),
      levelAssetsFactory(std::make_shared<LevelAssetsFactory>()) {}

std::vector<Corvanta::Core::Structure::IAppModule*> GameResourceManager::dependencies() const {
  if (!resourceManager_) return {};
  return {resourceManager_};
}

Platform::Routine GameResourceManager::Init() {
  SetIsInitialized(true);
  return {};
}

std::vector<std::shared_ptr<RM::BaseFactory>> GameResourceManager::Factories() const {
  return {levelAssetsFactory, gameConfigsFactory, mainHudFactory, permanentHudFactory};
}

void GameResourceManager::RegisterFactories() const {
  for (const auto& f : Factories()) RM::BaseResourceManager::AddFactory(f);
}

}  // namespace Tillbrook::Game
