// The resource, game-resource and data modules under the application object, with the game's
// packaged data: they start in dependency order and the player's data loads over the bundles.
#include <gtest/gtest.h>

#include "ResourceTestSupport.h"
#include "core/BaseAppManager.h"
#include "core/PlatformPreferencesStore.h"
#include "game/table/LevelLoader.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Testing {

using namespace Corvanta::Core::ResourceManagement;
using Corvanta::Core::Structure::BaseAppManager;

// Builds one application object that carries the resource, game-resource and data managers, then
// steps the engine until BaseAppManager reports that initialising is complete. Folders, factories,
// dependencies and preferences are all set before the first step. Level texts flow from the
// bundles through the level asset factory's sink into a LevelsFactory, whose count is then
// compared with the source folder. Preferences and factory registrations are global, so the test
// sets them up at the start and clears them at the end.
TEST(AppStartup, ResourcesThenDataUnderTheApplicationObject) {
  Platform::Engine engine;
  engine.Scenes().LoadScene("Start");
  TempDir dir;
  std::shared_ptr<Platform::Prefs> prefs(Platform::Prefs::OpenInMemory());
  Tillbrook::Game::Preferences::Use(std::make_shared<Tillbrook::Game::PlatformPreferencesStore>(*prefs));
  BaseResourceManager::ClearFactories();
  const fs::path assets = TB_PACKAGED_DATA_DIR;
  Tillbrook::Game::LevelsFactory levels;

  auto root = Platform::SceneObject::Create("AppManager");
  auto* resources = root->AddComponent<ExtensibleResourceManager>();
  resources->OverrideBuildSettings(Corvanta::Core::Build::AssetPacking::localBundles, false, "1.0.0");
  resources->SetFolders(assets, assets / "Resources", dir.path());
  auto* gameResources = root->AddComponent<Tillbrook::Game::GameResourceManager>();
  gameResources->SetResourceManager(resources);
  gameResources->RegisterFactories();
  // The sink holds `levels` by reference; `levels` is declared before the root object and so
  // outlives it.
  gameResources->levelAssetsFactory->SetSink([&](const std::string& name, Tillbrook::Game::LevelAssetsFactory::TextSource text) {
    levels.AddAssetSource(name, std::move(text));
  });
  auto* data = root->AddComponent<Tillbrook::Game::DataManager>();
  data->SetDependencies(nullptr, resources);
  data->SetPrefs(*prefs);
  data->SetFolders(assets / "Resources", dir.path());
  auto* app = root->AddComponent<BaseAppManager>();

  ASSERT_TRUE(StepUntil(engine, [] { return BaseAppManager::IsInitialisingComplete(); }));
  EXPECT_TRUE(resources->IsInitialized());
  EXPECT_TRUE(gameResources->IsInitialized());
  ASSERT_TRUE(data->IsInitialized());
  // A dependent may start in the very frame its dependency finishes, but no earlier: with
  // resources finished at frame 12, data may start at 12 or later.
  EXPECT_GE(app->FramesOf(data).initStarted, app->FramesOf(resources).finished);
  EXPECT_GE(app->FramesOf(gameResources).initStarted, app->FramesOf(resources).finished);
  EXPECT_EQ(levels.Count(),
            Tillbrook::Game::LevelLoader::ReadFolder(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels").levels.size())
      << "every shipped level file reaches the level factory";
  EXPECT_EQ(data->Profile()->Id, 1);
  // The packaged catalog's new-player coins, owed until the ledger books them.
  EXPECT_EQ(data->Profile()->OpeningBalanceDue(), 1000);
  // The in-memory store began empty, so the key can only come from the start itself.
  EXPECT_TRUE(prefs->HasKey("UserProfile1"));
  ASSERT_NE(data->CurrentLevelMap(), nullptr);
  EXPECT_EQ(data->CurrentLevelMap()->Data->Glades.size(), data->CurrentLevelMap()->Glades.size())
      << "every catalog glade has its linked record";
  EXPECT_FALSE(data->CurrentLevelMap()->Glades.empty());

  // The object is destroyed and one more frame runs while the factories and the preferences are
  // still in place; only then are they cleared.
  Platform::SceneObject::Destroy(root.get());
  engine.Step(1.0f / 60.0f);
  BaseResourceManager::ClearFactories();
  Tillbrook::Game::Preferences::Use(nullptr);
}

}  // namespace Tillbrook::Testing
