// Asset components name their type and key; the asset scale configuration keeps its defaults
// until a stored form replaces them.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "resources/AssetScaleConfig.h"
#include "resources/BaseAssetComponent.h"

namespace Tillbrook::Game {
namespace {

using Corvanta::Core::ResourceManagement::CustomAssetItem;

// Checks two separate pieces: a component whose type is given at creation while its key is read
// from its object's name, and a scale configuration read from JSON text. The configuration must
// hold its starting values before any read, and its written form must read back to the same value.
TEST(AssetComponent, TheKeyIsTheObjectsNameAndACustomItemNamesItsType) {
  Platform::Engine engine;
  auto o = Platform::SceneObject::Create("CoinBadge");
  auto* item = o->AddComponent<CustomAssetItem>("SaleBadge");
  EXPECT_EQ(item->assetType(), "SaleBadge");
  EXPECT_EQ(item->assetKey(), "CoinBadge");
  o->SetName("GemBadge");
  EXPECT_EQ(item->assetKey(), "GemBadge") << "the key follows the object's name";
}

TEST(AssetScaleConfig, EveryCategoryStartsAtFullSizeAndAStoredFormIsReadOverThem) {
  AssetScaleConfig config;
  EXPECT_EQ(config.categories.Count(), 3u);
  for (const char* name : {"common", "hud", "original"}) EXPECT_EQ(config.categories.At(AssetLabel{name}), 100.0f) << name;
  JsonReadReport report;
  // The categories are stored as two lists paired by index: "hud" with 80 and "map" with 125.5.
  // "map" is no starting category, so a read can add one as well as change one.
  ASSERT_TRUE(config.ReadText(
      R"({"categories": {"m_keys": [{"label": "hud"}, {"label": "map"}], "m_values": [80, 125.5]}, "compatibleScreensProperties": "phone"})",
      report));
  EXPECT_TRUE(report.Clean()) << report.problems;
  EXPECT_EQ(config.categories.At(AssetLabel{"hud"}), 80.0f);
  EXPECT_EQ(config.categories.At(AssetLabel{"map"}), 125.5f);
  EXPECT_EQ(config.compatibleScreensProperties, "phone");
  // What it writes reads back the same.
  AssetScaleConfig again;
  ASSERT_TRUE(again.ReadText(config.WriteText(), report));
  EXPECT_EQ(again.categories.At(AssetLabel{"map"}), 125.5f);
  // A top-level array is not the object the configuration is read from, so the read fails.
  EXPECT_FALSE(again.ReadText("[1, 2]", report));
}

}  // namespace
}  // namespace Tillbrook::Game
