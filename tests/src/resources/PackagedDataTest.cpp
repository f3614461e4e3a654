// The game's own packaged data, as the build made it: every bundle loads and checks out, the level
// texts reach the round's level factory and load as levels, the templates and texts are there, and
// the embedded mode serves the same assets.
#include <gtest/gtest.h>

#include <set>

#include "ResourceTestSupport.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"
#include "resources/Asset.h"
#include "resources/GameResourceManager.h"
#include "src/game/mechanics/HeldGameMechanics.h"

namespace Tillbrook::Testing {

using namespace Corvanta::Core::ResourceManagement;
using Corvanta::Core::Build::AssetPacking;

// Takes its folder from the constructor, so templates of a given kind can be looked up by name
// without a class for each folder.
class TemplateNames : public MapFactory<ObjectTemplate> {
 public:
  explicit TemplateNames(std::string key) : key_(std::move(key)) {}
  std::string AssetType() const override { return key_; }

 private:
  std::string key_;
};

// The same for plain texts; the fixture uses it for two folders, one with the translations and one
// with the analytics table.
class TextNames : public MapFactory<TextAsset> {
 public:
  explicit TextNames(std::string key) : key_(std::move(key)) {}
  std::string AssetType() const override { return key_; }

 private:
  std::string key_;
};

// The parameter is the packing mode, so the whole check runs once for each mode against the same
// expectations, apart from those about bundles.
class PackagedDataTest : public ::testing::TestWithParam<AssetPacking>, public ResourceModuleFixture {
 protected:
  PackagedDataTest() {
    // Replaces the fixture's own packaged folder with the data the build produced, so the test
    // sees what the game would ship and not sources packed on the fly.
    packaged = PackagedData(TB_PACKAGED_DATA_DIR);
    game = std::make_shared<Tillbrook::Game::GameResourceManager>();
    // All factories are registered in the constructor, ahead of StartModule in the test body, so
    // that they are there when the start hands out the bundles.
    game->RegisterFactories();
    BaseResourceManager::AddFactory(dialogs);
    BaseResourceManager::AddFactory(texts);
    BaseResourceManager::AddFactory(analytics);
    // The sink is set before any bundle is loaded, so each level is passed on as it arrives. Only
    // the source function is stored in the level factory, which takes it over by move.
    game->levelAssetsFactory->SetSink([this](const std::string& name, Tillbrook::Game::LevelAssetsFactory::TextSource text) {
      levels.AddAssetSource(name, std::move(text));
    });
  }

  // Reads the names from the source tree and not from the packaged data, which gives the test an
  // independent list to compare with. Files with another extension are skipped, and "level_1.json"
  // becomes "level_1".
  std::set<std::string> LevelFiles() const {
    // A set, because a directory iterator returns its entries in no particular order; this way
    // failures are listed in the same order on every machine.
    std::set<std::string> out;
    // This form of the iterator throws if the folder doesn't exist, so a wrong source path ends
    // the test with an error.
    for (const auto& e : fs::directory_iterator(fs::path(TB_SOURCE_DIR) / "assets" / "levels"))
      if (e.path().extension() == ".json") out.insert(e.path().stem().string());
    return out;
  }

  // Kept as a member because the test reads the HUD and configuration factories through it after
  // the start.
  std::shared_ptr<Tillbrook::Game::GameResourceManager> game;
  std::shared_ptr<TemplateNames> dialogs = std::make_shared<TemplateNames>("Dialog");
  std::shared_ptr<TextNames> texts = std::make_shared<TextNames>("Localization");
  std::shared_ptr<TextNames> analytics = std::make_shared<TextNames>("AnalyticsCSV");
  // Filled by the sink during the start and asked for each level afterwards.
  Tillbrook::Game::LevelsFactory levels;
};

TEST_P(PackagedDataTest, EveryAssetOfTheGameLoads) {
  // Has to exist before the start, since the messages it checks are written while the bundles
  // load.
  Platform::LogCapture log;
  StartModule(GetParam());
  ASSERT_TRUE(module->IsInitialized());
  // Any line of level Warning or above fails the test. This covers assets that loaded but fell
  // back to a default, which a check for mere presence would miss. EXPECT is used so that every
  // such line is shown at once.
  for (const auto& l : log.Lines()) EXPECT_LT(l.level, Platform::LogLevel::Warning) << l.area << " " << l.message;
  // The embedded mode is left out of these two checks, which concern bundles being offered and
  // loaded.
  if (GetParam() != AssetPacking::embeded) {
    // The comparison is exact and in order, so an added, removed or renamed bundle has to be
    // entered here at its sorted place. The order goes by bytes: "squirrel_market_common" comes
    // before "squirrelmarket_skin_turnBased" because "_" is lower than "m".
    EXPECT_EQ(user->offered, (std::vector<std::string>{"adventurebox",
                                                       "advertisements",
                                                       "collection",
                                                       "collection_skin_default",
                                                       "decor",
                                                       "decor_skin_coast",
                                                       "decor_skin_garden",
                                                       "endless_levels",
                                                       "endless_levels_badge",
                                                       "gemhunt_skin_TimerBased",
                                                       "gemhunt_skin_TurnBased",
                                                       "levels",
                                                       "main",
                                                       "master_league_badge",
                                                       "offerwall_map",
                                                       "progressive_daily_puzzles",
                                                       "pvp_competition",
                                                       "racing_common",
                                                       "racing_map",
                                                       "racing_skin_snails",
                                                       "radevo_config_1",
                                                       "radevo_crops_1",
                                                       "radevo_map_1",
                                                       "simplemission_default",
                                                       "simplemission_skin_harvestfair",
                                                       "slotsforgold",
                                                       "squirrel_market_common",
                                                       "squirrelmarket_skin_turnBased",
                                                       "ui",
                                                       "viral_invitee",
                                                       "viral_inviter"}));
    // A null pointer means that no such event was recorded, so no bundle reported a failure during
    // the start.
    EXPECT_EQ(LastEvent("bundleLoadingFailed"), nullptr);
  }

  // Every level file of the sources reaches the level factory and reads as a level.
  const TillbrookTest::HeldGameMechanics mechanics;
  const auto files = LevelFiles();
  // Without this check an empty folder would pass unnoticed: both counts would be 0 and the loop
  // below would have nothing to do.
  ASSERT_FALSE(files.empty());
  // Equal counts together with a successful load of every name mean that the factory holds exactly
  // the source levels, with none missing and none left over.
  EXPECT_EQ(levels.Count(), files.size());
  for (const auto& name : files) {
    // Loading reads the text through the stored source and parses it, so a broken level shows up
    // here and not at the start. The error text is added to the failure along with the level's
    // name.
    auto loaded = levels.LoadLevel(name);
    EXPECT_TRUE(loaded.ok()) << name << ": " << loaded.ErrorText();
  }

  // Templates, texts and tables.
  for (const char* name :
       {"InfoDialog", "QuestionDialog", "AlertDownloadDialog", "DownloadErrorDialog", "LevelMapLoaderDialog", "LevelStartDialog"})
    EXPECT_NE(dialogs->Get(name), nullptr) << name;
  std::shared_ptr<ObjectTemplate> cover;
  ASSERT_TRUE(game->permanentHudFactory->TryGetHudElement("MainLoadingScreen", cover));
  // The default passed here is 0, so a template that lacks the number fails the comparison instead
  // of matching by accident.
  EXPECT_FLOAT_EQ(cover->Float("appearSeconds", 0), 0.35f);
  // The builder field holds the name under which the code that builds the template is looked up.
  // Reading it needs no builder to be registered.
  EXPECT_EQ(game->permanentHudFactory->GetHudElement("NarrativeLoadingScreen")->builder, "NarrativeLoadingScreen");
  EXPECT_NE(game->permanentHudFactory->GetHudElement("PaymentLocker"), nullptr);
  ASSERT_NE(texts->Get("texts"), nullptr);
  // The table must begin with exactly this header, line break included, so an added language or a
  // changed column order fails here.
  EXPECT_EQ(texts->Get("texts")->text.rfind("key,en,de,fr,ru\n", 0), 0u);
  ASSERT_NE(analytics->Get("analytics"), nullptr);
  // Only the presence of the name is checked; its place in the table is left open.
  EXPECT_NE(analytics->Get("analytics")->text.find("d14_retained"), std::string::npos);
  // Configurations whose classes live in the features (not linked here) wait as text for their class;
  // the weight map, which the loading tracker owns, is among them.
  // A class another test of this process made known is made, not kept waiting.
  const std::vector<std::string> featureClasses{"ANRDConfig",
                                                "AdsSettingsConfigContainer",
                                                "AdventureBoxDifficultyConfig",
                                                "AdventureBoxMissionsConfig",
                                                "AvatarsConfig",
                                                "BotsConfig",
                                                "BotsRankConfig",
                                                "BuffsConfig",
                                                "CardAnimationClips",
                                                "CardAnimationConfigsAsset",
                                                "CardCoinsBalance",
                                                "CascadeOfferConfig",
                                                "ChestEventConfig",
                                                "CollectionBalanceConfig",
                                                "CollectionViewConfig",
                                                "CosmeticConfig",
                                                "DecorConfig",
                                                "DecorationLinksConfig",
                                                "DicesConfig",
                                                "DicesGameplayTimerConfig",
                                                "DicesLeaderboardConfig",
                                                "DicesTournamentConfig",
                                                "DicesViewConfig",
                                                "EndlessLevelsBalanceConfig",
                                                "EndlessLevelsConfig",
                                                "EndlessLevelsLeaderboardConfig",
                                                "EventBrowseConfig",
                                                "EventsCalendarConfig",
                                                "EventsCalendarConfigCycled",
                                                "EventsRequirementsConfig",
                                                "GameBoostersConfig",
                                                "GemHuntConfig",
                                                "GemHuntGameplayTimerConfig",
                                                "GemHuntLeaderboardConfig",
                                                "GemHuntViewConfig",
                                                "GladesBalanceConfig",
                                                "HardLevelsConfig",
                                                "LevelMapsRadevoConvertInformation",
                                                "LevelRepeatConfig",
                                                "MapAnimationsConfig",
                                                "MarketConfig",
                                                "MasterLeagueBalanceConfig",
                                                "MasterLeagueConfig",
                                                "MasterLeagueLeaderboardConfig",
                                                "MissionsConfig",
                                                "MissionsViewConfig",
                                                "ModulesLoadingConfig",
                                                "NarrativeCollectionFtue",
                                                "NarrativeWelcomeDialogConfig",
                                                "OfferWallConfig",
                                                "PiggyBankConfig",
                                                "PlayerStatusConfig",
                                                "PoolableObjectsConfig",
                                                "ProductIdsConfig",
                                                "ProductRewardsConfig",
                                                "ProductsConfig",
                                                "ProgressiveDailyConfig",
                                                "PushNotificationSettings",
                                                "PvpCompetitionConfig",
                                                "RacingBotsConfig",
                                                "RacingConfig",
                                                "RemoteConfigValuesListConfig",
                                                "RibbonStrategyConfig",
                                                "RouletteConfig",
                                                "SaleList",
                                                "SlotsConfig",
                                                "SlotsForGoldConfig",
                                                "SlotsForGoldViewConfig",
                                                "SlotsGameplayTimerConfig",
                                                "SlotsLeaderboardConfig",
                                                "SlotsViewConfig",
                                                "SquirrelMarketConfig",
                                                "SquirrelMarketViewConfig",
                                                "StagesConfig",
                                                "StartingLiveopsOrderConfig",
                                                "SwearsConfig",
                                                "VegetablesConfig",
                                                "ViralConfig"};
  std::vector<std::string> expected;
  // Whether a class is known depends on what has already run in this process, so the expectation
  // is worked out at run time. If, say, BotsConfig were known, it would be left out here and
  // should be missing from the pending list too.
  for (const std::string& name : featureClasses)
    if (!Corvanta::Core::ResourceManagement::IsConfigClassKnown(name)) expected.push_back(name);
  // The comparison is ordered, and filtering keeps the order of the list above, so a new name
  // belongs at its sorted place there. Capitals sort before small letters, which puts "ANRDConfig"
  // ahead of "AdsSettingsConfigContainer". A configuration class that is packaged but not listed
  // fails here as well.
  EXPECT_EQ(game->gameConfigsFactory->PendingClassNames(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, PackagedDataTest,
                         ::testing::Values(AssetPacking::localBundles, AssetPacking::remoteBundles, AssetPacking::embeded),
                         [](const ::testing::TestParamInfo<AssetPacking>& info) -> std::string {
                           // These become part of the test names, for which GoogleTest allows only
                           // letters, digits and underscores and requires each to be unique. The
                           // switch has no default: a value without a case falls through to the
                           // return below it, so a mode numbered 7 would be called "Packing7".
                           switch (info.param) {
                             case AssetPacking::localBundles: return "LocalBundles";
                             case AssetPacking::remoteBundles: return "RemoteBundles";
                             case AssetPacking::embeded: return "Embedded";
                           }
                           return "Packing" + std::to_string(static_cast<int>(info.param));
                         });

}  // namespace Tillbrook::Testing
