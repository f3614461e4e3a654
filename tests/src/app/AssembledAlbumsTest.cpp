// The album event in the game as `tillbrook` starts it: in a run of the packaged calendar the album
// runs with the shipped balance; packs come from a reward granted by the game's granters and from the
// pack shop (its price charged once), each pack opens once, the cards fill album 0 until its reward
// waits, the reward is paid once, and a restart over the same data folder reads the album back as
// it was and pays nothing again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/SimpleRewardManager.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/PackOpening.h"
#include "liveops/LiveOpsManager.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

constexpr uint32_t kAlbumsSeed = 1;

std::shared_ptr<CollectionManager> AlbumsManager() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.size() != 1) return nullptr;
  return std::dynamic_pointer_cast<CollectionManager>(modules.front()->ManagerOfType("Collection"));
}

bool OpenOldest(CollectionManager& albums) {
  auto opening = PackOpening::FirstPending(albums);
  if (!opening) return false;
  opening->Prepare();
  opening->AppearFinished();
  return opening->Open() && opening->Claim();
}

TEST(AssembledAlbums, PacksGrantedAndBoughtOpenOnceFillAnAlbumAndItsRewardIsPaidOnceAcrossARestart) {
  ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start(kAlbumsSeed));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(AlbumsManager(), nullptr) << "the album event is a registered event of the game";
  // The albums start for a player past twenty levels.
  game.Profile()->SetPlayedLevelsAmount(20);
  ASSERT_TRUE(ClockIntoARun(clock, LiveOpsEventType::Collection, 48)) << "the packaged calendar has no album run ahead";
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kAlbumsSeed));
  auto albums = AlbumsManager();
  ASSERT_NE(albums, nullptr);
  ASSERT_TRUE(albums->IsCurrentMetaGameEventActive())
      << "bundles " << albums->AreResourcesAvailable() << ", balance " << (albums->Balance() != nullptr);
  ASSERT_EQ(albums->AlbumsCount(), 2);

  // Two seed packs from a reward, through the game's own granters (behind the introduction's free
  // pack, when the map has handed it out already).
  std::vector<int32_t> expected = albums->PendingPacks();
  expected.insert(expected.end(), {0, 0});
  SimpleRewardManager granter(RewardServices::Default(), {RewardData{RewardTypes::AlbumPack, 2, "0"}}, "DailyGift");
  granter.ApplyRewards(nullptr, std::string("DailyGift"));
  EXPECT_EQ(albums->PendingPacks(), expected);

  // A harvest pack from the shop, its price charged once.
  const int32_t price = albums->Balance()->PackShopPrices[1];
  game.Profile()->coins = price + 100;
  PackShop shop(*albums);
  auto bought = shop.TryBuyPack(1);
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(game.Profile()->coins, 100);
  bought->Prepare();
  bought->AppearFinished();
  ASSERT_TRUE(bought->Open());
  EXPECT_EQ(albums->PendingPacks(), expected) << "the bought pack opened itself";

  // Seed packs until album 0 is complete (the card boxes deal every card of a rarity before any
  // repeats, so a bounded number of packs fills it).
  for (int i = 0; i < 60 && !albums->IsAlbumPendingCollected(0); ++i) {
    if (albums->PendingPacks().empty()) albums->AddPack(i % 3, "test");
    ASSERT_TRUE(OpenOldest(*albums));
  }
  ASSERT_TRUE(albums->IsAlbumPendingCollected(0));
  const int32_t coins = game.Profile()->coins;
  ASSERT_TRUE(albums->CollectAlbumReward(0, nullptr));
  const int32_t paid = game.Profile()->coins - coins;
  EXPECT_GT(paid, 0) << "the album's coins";
  EXPECT_FALSE(albums->CollectAlbumReward(0, nullptr)) << "paid once";
  const std::vector<AlbumCardStatus> album0 = game.Profile()->CollectionUserData->Albums[0].Cards;
  const std::vector<int32_t> pending = albums->PendingPacks();
  const int32_t coinsBefore = game.Profile()->coins;
  game.player().Step(5);

  // Restarted over the same data folder: the album is read back as it was; nothing is paid again.
  ASSERT_TRUE(game.Restart(kAlbumsSeed));
  albums = AlbumsManager();
  ASSERT_NE(albums, nullptr);
  ASSERT_TRUE(albums->IsCurrentMetaGameEventActive());
  EXPECT_EQ(game.Profile()->CollectionUserData->Albums[0].Cards, album0);
  EXPECT_EQ(albums->PendingPacks(), pending);
  EXPECT_EQ(game.Profile()->coins, coinsBefore);
  EXPECT_FALSE(albums->CollectAlbumReward(0, nullptr));
  EXPECT_EQ(game.Profile()->coins, coinsBefore);
}

}  // namespace
}  // namespace TillbrookTest
