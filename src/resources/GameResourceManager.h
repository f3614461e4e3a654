#pragma once
// The game's own factories of this layer and the module that owns them: configurations
// ("GameConfigs"), the HUD templates ("MainHUD", "PermanentHUD") and the level texts ("LevelAsset",
// handed on to the round's level factory).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/BaseAppModule.h"
#include "resources/BaseFactory.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameObjectsFactory.h"
#include "resources/ObjectTemplate.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;

// The asset-type keys of the game (first level of a bundle's content map).
namespace Bundles::AssetType {
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* Dialog = "Dialog";
inline constexpr const char* Background = "Background";
inline constexpr const char* Preloader = "Preloader";
inline constexpr const char* Map = "Map";
inline constexpr const char* MapBuildings = "MapBuildings";
inline constexpr const char* MapConfig = "MapConfig";
inline constexpr const char* MapCommonInformationConfig = "MapCommonInformationConfig";
inline constexpr const char* Crops = "Crops";
inline constexpr const char* Cards = "Cards";
inline constexpr const char* OpponentCards = "OpponentCards";
inline constexpr const char* PermanentHUD = "PermanentHUD";
inline constexpr const char* GameHUD = "GameHUD";
inline constexpr const char* MainHUD = "MainHUD";
inline constexpr const char* SlotsHUD = "SlotsHUD";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* LevelAsset = "LevelAsset";
inline constexpr const char* AnalyticsCSV = "AnalyticsCSV";
inline constexpr const char* SaleList = "SaleList";
inline constexpr const char* TournamentConfigs = "TournamentConfigs";
inline constexpr const char* SaleBadge = "SaleBadge";
inline constexpr const char* OfferBundle = "OfferBundle";
inline constexpr const char* LevelPackConfig = "LevelPackConfig";
inline constexpr const char* Mechanics = "Mechanics";
inline constexpr const char* MissionConfig = "MissionConfig";
inline constexpr const char* AppRaterConfig = "AppRaterConfig";
inline constexpr const char* ChestEventConfig = "ChestEventConfig";
inline constexpr const char* TournamentItems = "TournamentItems";
inline constexpr const char* RadevoItems = "RadevoItems";
inline constexpr const char* GameConfigs = "GameConfigs";
inline constexpr const char* SkinConfigs = "SkinConfigs";
inline constexpr const char* LeaderboardConfig = "LeaderboardConfig";
inline constexpr const char* ProgressiveDailyPuzzles = "ProgressiveDailyPuzzles";
inline constexpr const char* AdventureBoxConfigs = "AdventureBoxConfigs";
inline constexpr const char* CardShirtsConfig = "CardShirtsConfig";
inline constexpr const char* ChestEvent = "chest_event";
inline constexpr const char* DecorationEvent = "DecorationEvent";
inline constexpr const char* LevelStartConfig = "LevelStartConfig";
inline constexpr const char* GameBoosters = "GameBoosters";
}  // namespace Bundles::AssetType

// HUD templates by name.
class HudFactory : public RM::MapFactory<RM::ObjectTemplate> {
 public:
  bool DontDestroyPackage() const override { return true; }
  // The template of the name, or nothing.
  std::shared_ptr<RM::ObjectTemplate> GetHudElement(const std::string& name) const { return Get(name); }
  // False (and nothing) for a name no bundle listed; true otherwise, the template possibly nothing
  // when its asset does not load.
  bool TryGetHudElement(const std::string& name, std::shared_ptr<RM::ObjectTemplate>& element) const {
    element = nullptr;
    if (!Contains(name)) return false;
    element = Get(name);
    return true;
  }
};

class MainHudFactory : public HudFactory {
 public:
  std::string AssetType() const override { return Bundles::AssetType::MainHUD; }
};

class PermanentHudFactory : public HudFactory {
 public:
  std::string AssetType() const override { return Bundles::AssetType::PermanentHUD; }
};

// The level texts: every level file of every bundle goes on to the sink (the round's level
// factory), a later text of a name replacing the earlier one there. A text of a bundle's archive
// goes on as a reader of its entry, which keeps the archive (its checked bytes) after the bundle is
// released at the end of start-up: a start decompresses only the levels it plays. Texts that arrive
// before a sink is set wait and are handed over when it is.
class LevelAssetsFactory : public RM::TypedFactory<RM::TextAsset> {
 public:
  // Gives the text when it is first asked for (at most once); nothing when it cannot be read.
  using TextSource = std::function<std::optional<std::string>()>;
  using Sink = std::function<void(const std::string& name, TextSource text)>;

  std::string AssetType() const override { return Bundles::AssetType::LevelAsset; }
  bool DontDestroyPackage() const override { return true; }
  void AddAsset(const std::string& key, const RM::AssetLink<RM::TextAsset>& assetLink) override;

  void SetSink(Sink sink);
  size_t Count() const { return count_; }

 private:
  Sink sink_;
  std::vector<std::pair<std::string, TextSource>> waiting_;
  size_t count_ = 0;
};

// The module that owns the game's factories of this layer. Its Init marks it ready once the
// resource module is.
class GameResourceManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  GameResourceManager();

  void SetResourceManager(Corvanta::Core::Structure::IAppModule* resourceManager) { resourceManager_ = resourceManager; }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  // Registers its factories with the resource module, in its order (the application object calls
  // this before the resource module starts).
  void RegisterFactories() const;
  // Every factory it owns, in order.
  std::vector<std::shared_ptr<RM::BaseFactory>> Factories() const;

  std::string ClassName() const override { return "GameResourceManager"; }

  // The maker of the game's table objects, handed in by the composition root before start-up.
  void SetObjectsFactory(std::shared_ptr<IGameObjectsFactory> factory) { objectsFactory_ = std::move(factory); }
  // The maker as the factory interface the caller knows (the cards factory, the mechanics
  // factory); none when no maker was handed in or it is not one of those.
  template <class Factory>
  std::shared_ptr<Factory> ObjectsFactoryAs() const {
    return std::dynamic_pointer_cast<Factory>(objectsFactory_);
  }

  std::shared_ptr<GameConfigsFactory> gameConfigsFactory;
  std::shared_ptr<MainHudFactory> mainHudFactory;
  std::shared_ptr<PermanentHudFactory> permanentHudFactory;
  std::shared_ptr<LevelAssetsFactory> levelAssetsFactory;

 private:
  Corvanta::Core::Structure::IAppModule* resourceManager_ = nullptr;
  std::shared_ptr<IGameObjectsFactory> objectsFactory_;
};

}  // namespace Tillbrook::Game
