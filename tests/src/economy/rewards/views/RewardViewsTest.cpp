// Reward view items and the picture lookups: a key's own picture wins over its type's, an album
// pack outside its event is shown as the coins it pays, the chest configuration's own map comes
// first, and the items' texts and claimed mark.
#include <gtest/gtest.h>

#include "core/StringUtils.h"
#include "platform/engine/Log.h"
#include "src/economy/rewards/views/RewardsTestSupport.h"

namespace {

using namespace RewardsTest;

// The four pictures differ in colour and glyph, so a result tells which map and which key it was
// found under.
const RewardSprite kPack3{Platform::SpriteShape::RoundedRectangle, {0.1f, 0.2f, 0.3f, 1}, "3"};
const RewardSprite kPack{Platform::SpriteShape::RoundedRectangle, {0.4f, 0.2f, 0.3f, 1}, "P"};
const RewardSprite kCoinsKey{Platform::SpriteShape::Ellipse, {0.9f, 0.9f, 0.1f, 1}, "c"};
const RewardSprite kCoins{Platform::SpriteShape::Ellipse, {0.8f, 0.7f, 0.1f, 1}, "$"};

// Two flags give four cases. The name becomes the test's suffix, so it has to be unique and made
// of letters, digits or underscores.
struct AlbumCase {
  std::string name;
  bool eventRuns;
  bool keyPicture;  // the string map has "AlbumPack 3" / "coins"
  RewardSprite expected;
};

class AlbumPackPictureTest : public ::testing::TestWithParam<AlbumCase> {
 protected:
  // The services are set statically and would outlive the test; TearDown also runs after a failed
  // ASSERT, so the next test never meets these lambdas.
  void TearDown() override { Tillbrook::Utils::StringUtils::SetRewardTextServices({}); }
};

TEST_P(AlbumPackPictureTest, FollowsTheEventAndTheKey) {
  const AlbumCase& c = GetParam();
  Tillbrook::Utils::RewardTextServices albums;
  albums.isAlbumEventActive = [running = c.eventRuns] { return running; };
  // Any pack has a coin value here (pack 3 pays 300), so outside the event there is always a coins
  // reward to show in its place.
  albums.packGoldEquivalent = [](int32_t id) -> std::optional<int32_t> { return id * 100; };
  Tillbrook::Utils::StringUtils::SetRewardTextServices(albums);
  RewardImageMapConfig config;
  config.map = {{RewardTypes::AlbumPack, kPack}, {RewardTypes::coins, kCoins}};
  // Keys are the type's name, followed by the id if there is one. With no event running, pack 3 is
  // looked up as "coins" and gives kCoinsKey, although "AlbumPack 3" is in the same map: the swap
  // to coins comes before the lookup.
  if (c.keyPicture) config.stringSpriteMap_ = {{"AlbumPack 3", kPack3}, {"coins", kCoinsKey}};
  const auto sprite = config.TryGetSprite(RewardData{RewardTypes::AlbumPack, 1, "3"});
  // ASSERT rather than EXPECT, because the next line dereferences the result.
  ASSERT_TRUE(sprite);
  EXPECT_EQ(*sprite, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlbumPackPictureTest,
                         ::testing::Values(AlbumCase{"EventRunsKeyPicture", true, true, kPack3},
                                           AlbumCase{"EventRunsTypePicture", true, false, kPack},
                                           AlbumCase{"NoEventCoinsKeyPicture", false, true, kCoinsKey},
                                           AlbumCase{"NoEventCoinsPicture", false, false, kCoins}),
                         [](const auto& info) { return info.param.name; });

TEST(ChestConfigTest, ItsOwnMapWinsOverTheImageConfigAndAMissingTypeHasNoPicture) {
  auto images = std::make_shared<RewardImageMapConfig>();
  // kPack stands under freeUndo only as a marker: it can have come from nowhere but the image
  // configuration.
  images->map = {{RewardTypes::coins, kCoins}, {RewardTypes::freeUndo, kPack}};
  ChestConfig chest;
  chest.rewardImageMapConfig_ = images;
  // Coins are now in both maps with different pictures, so the own map has to win; freeUndo is
  // only in the shared one and falls through to it; NoAds is in neither and gives an empty result.
  chest.rewardImageMap_ = {{RewardTypes::coins, kCoinsKey}};
  EXPECT_EQ(*chest.GetRewardSprite(RewardData{RewardTypes::coins, 5, ""}), kCoinsKey);
  EXPECT_EQ(*chest.GetRewardSprite(RewardTypes::freeUndo), kPack);
  EXPECT_FALSE(chest.GetRewardSprite(RewardTypes::NoAds));
  // With neither map nor image configuration set, the lookup has to come back empty rather than
  // fail.
  ChestConfig bare;
  EXPECT_FALSE(bare.GetRewardSprite(RewardTypes::coins));
  // Every reward type the game knows has a placeholder picture.
  for (int t = 0; t <= int(RewardTypes::AlbumCard); ++t)
    EXPECT_TRUE(RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes(t))) << RewardTypeName(RewardTypes(t));
  // A free round shows the play sign, not a letter of one language's word.
  const auto freeRound = RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::freeLevels);
  ASSERT_TRUE(freeRound);
  EXPECT_EQ(freeRound->glyph, "\u25B6");
}

TEST(RewardViewItemTest, TextsClaimedMarkAndTheSpriteItemsMissingPicture) {
  AppTest::World world;
  auto root = Platform::SceneObject::Create("Root");
  RewardViewItem* item = RewardViewLooks::Item(*root, {180, 200});
  // Coins are written with a thousands separator and no prefix, other counts as "x" and the
  // number. The second SetData on the same item replaces both text and type.
  item->SetData({RewardTypes::coins, 1500, ""});
  EXPECT_EQ(item->text(), "1,500");
  EXPECT_EQ(item->rewardType, RewardTypes::coins);
  item->SetData({RewardTypes::freeUndo, 3, ""});
  EXPECT_EQ(item->text(), "x3");

  RewardTooltipViewItem* tip = RewardViewLooks::Item<RewardTooltipViewItem>(*root, {100, 120});
  tip->SetData({RewardTypes::coins, 1500, ""});
  EXPECT_EQ(tip->text(), "+1500") << "the plain count, no money format";

  EXPECT_FALSE(item->claimedIcon_->activeSelf());
  item->SetAlpha(0.3f);
  // SetClaimed works one way: true switches the mark on, and the false that follows leaves it on.
  // Code that calls it with false to reset an item would see no change.
  item->SetClaimed(true);
  item->SetClaimed(false);
  EXPECT_TRUE(item->claimedIcon_->activeSelf()) << "false never takes the mark away";

  auto* sprites = RewardViewLooks::Item<RewardViewItemWithSprites>(*root, {100, 120});
  // This item looks in its own map, which holds coins alone, so freeSpin below is sure to miss.
  sprites->typeSpriteMap_ = {{RewardTypes::coins, kCoins}};
  sprites->SetData({RewardTypes::coins, 5, ""});
  EXPECT_EQ(*sprites->sprite(), kCoins);
  Platform::LogCapture log;
  // A miss is logged with the type's name and changes nothing: the item keeps the coins picture
  // from the call before instead of going blank.
  sprites->SetData({RewardTypes::freeSpin, 1, ""});
  EXPECT_TRUE(log.Contains("No sprite for rewardType: freeSpin"));
  EXPECT_EQ(*sprites->sprite(), kCoins) << "the picture stays";
  // Destroyed by hand before world goes out of scope; item, tip and sprites point into this tree
  // and are not used after it.
  Platform::SceneObject::Destroy(root.get());
}

}  // namespace
