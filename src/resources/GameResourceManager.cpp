/*
 * Takes level texts from bundles and hands them on to a sink, and owns the factories that are
 * registered for this layer. AddAsset turns each link into a source that gives its text on demand,
 * then passes it to the sink or queues it until SetSink delivers the queue in arrival order.
 * GameResourceManager creates its factories on construction, so they can be registered before Init
 * runs.
 */
#include "resources/GameResourceManager.h"

#include "platform/engine/Log.h"
#include "resources/BaseResourceManager.h"
#include "resources/BundleWrapper.h"

namespace Tillbrook::Game {

void LevelAssetsFactory::AddAsset(const std::string& key, const RM::AssetLink<RM::TextAsset>& assetLink) {
  TextSource source;
  const auto* link = dynamic_cast<const RM::BundleAssetLink*>(assetLink.core().get());
  const std::shared_ptr<RM::LoadedBundle> loaded = link && link->Bundle ? link->Bundle->bundle() : nullptr;
  if (loaded && loaded->sharedArchive() && loaded->sharedArchive()->Contains(link->Path)) {
    source = [archive = loaded->sharedArchive(), path = link->Path]() -> std::optional<std::string> {
      auto bytes = archive->Read(path);
      if (!bytes) {
        Platform::Log::Error("Resources::", bytes.error);
        return std::nullopt;
      }
      return std::move(*bytes);
    };
  } else {
    // Not an entry of a loaded archive (a packaged folder, say): read now.
    auto text = assetLink.Get();
    // A text that fails to load is neither counted nor handed on.
    if (!text) return;
    // The first call moves the string out, so this source gives its text only once.
    source = [text = std::make_shared<std::string>(text->text)]() -> std::optional<std::string> { return std::move(*text); };
  }
  // Counts additions, not distinct names: the same key added twice counts as two.
  ++count_;
  if (sink_)
    sink_(key, std::move(source));
  else
    waiting_.emplace_back(key, std::move(source));
}

void LevelAssetsFactory::SetSink(Sink sink) {
  sink_ = std::move(sink);
  if (!sink_) return;
  // The queue is emptied before delivery, so a sink that leads back into AddAsset cannot disturb
  // this loop.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& [name, source] : waiting) sink_(name, std::move(source));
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

// RegisterFactories walks this list, so a new factory must be added here too.
std::vector<std::shared_ptr<RM::BaseFactory>> GameResourceManager::Factories() const {
  return {levelAssetsFactory, gameConfigsFactory, mainHudFactory, permanentHudFactory};
}

void GameResourceManager::RegisterFactories() const {
  for (const auto& f : Factories()) RM::BaseResourceManager::AddFactory(f);
}

}  // namespace Tillbrook::Game
