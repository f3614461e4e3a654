// Rewards on screen in the game as it ships: a round given up through the HUD ends with the
// consolation prize shown in its reward dialog (the coin slot with its amount, drawn offscreen and
// checked at its pixels); the coins fly from the slot, the dialog closes itself once they have
// landed, the prize is booked exactly once and is still there after a restart. An old save's
// conversion chest opens on the map as a chest reward dialog: tapped open, its rewards come out into
// its slots and are booked and stored on the collect, before the dialog has gone, and never again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/AppManager.h"
#include "core/StringUtils.h"
#include "data/ConvertRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "economy/rewards/views/RewardFlights.h"
#include "map/ExchangeDialogs.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/hud/RoundEndDialogs.h"
#include "src/app/AssembledGame.h"
#include "src/app/OldMapSave.h"
#include "src/app/RoundDialogs.h"
#include "ui/views/ClipOps.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

float RewardsDistance(Platform::Color a, Platform::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The share of the pixels of the inner half of a rectangle drawn close to the colour.
float RewardsShare(const Platform::OffscreenRenderer& r, const Platform::RectTransform& rect, Platform::Color colour) {
  Platform::Vector3 c[4];
  rect.GetWorldCorners(c);
  const Platform::Vector2 a = Platform::RectTransformUtility::WorldToScreenPoint(rect, c[0]);
  const Platform::Vector2 b = Platform::RectTransformUtility::WorldToScreenPoint(rect, c[2]);
  int near = 0, all = 0;
  for (int x = int(a.x + (b.x - a.x) * 0.3f); x < int(a.x + (b.x - a.x) * 0.7f); x += 2)
    for (int y = int(a.y + (b.y - a.y) * 0.3f); y < int(a.y + (b.y - a.y) * 0.7f); y += 2) {
      if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) continue;
      ++all;
      if (RewardsDistance(r.PixelAt(x, r.height() - 1 - y), colour) < 0.15f) ++near;
    }
  return all ? float(near) / float(all) : 0.0f;
}

TEST(AssembledRewards, TheConsolationPrizeIsShownInItsRewardDialogFliesLandsAndIsBookedOnce) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  // Cards are played until the round holds coins: leaving then asks with the lose dialog.
  AccountantManager& ledger = *AppManager::GetInheritorsOf<AccountantManager>().front();
  for (int i = 0; i < 4000 && ledger.PendingCoins() == 0; ++i) player.PlayStep();
  ASSERT_GT(ledger.PendingCoins(), 0);
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 600));
  const int32_t coinsBefore = game.Profile()->Coins();
  ASSERT_TRUE(TillbrookTest::GiveUpThroughTheHud(player));
  ASSERT_NE(TillbrookTest::WaitForDialog(player, "RadevoGameLoseDialog"), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "OK"));
  auto* dialog = dynamic_cast<CompensationRewardDialog*>(TillbrookTest::WaitForDialog(player, "CompensationRewardDialog"));
  ASSERT_NE(dialog, nullptr) << "the consolation prize comes in its reward dialog";
  int landings = 0;
  dialog->OnItemCollision.Add([&] { ++landings; });

  // One slot: the coins, with the prize's amount under the coin picture.
  ASSERT_EQ(dialog->SlotsShown(), 1);
  EXPECT_EQ(dialog->revealClip(), "ShowReward_1");
  RewardViewItem* slot = dialog->rewardItems_[0].get();
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->rewardType, RewardTypes::coins);
  const int32_t prize = dialog->data().rewards.at(0).Count;
  EXPECT_GT(prize, 0);
  EXPECT_EQ(slot->text(), Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(prize));

  auto shot = TillbrookTest::SaveFrame(game.engine(), "rewards_consolation_dialog.png");
  ASSERT_NE(shot, nullptr);
  const Platform::Color gold = RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins)->color;
  EXPECT_GT(RewardsShare(*shot, *slot->image->gameObject().GetComponent<Platform::RectTransform>(), gold), 0.5f)
      << "the coin picture is drawn in its slot";
  EXPECT_GT(RewardsShare(*shot, *dialog->gameObject().GetComponent<Platform::RectTransform>(), {1, 0.96f, 0.86f, 1}), 0.2f)
      << "the dialog's panel";

  // The coins fly from the slot to the round's coin counter and land; the dialog then waits for the
  // player's Collect, and the game goes on from there.
  ASSERT_NE(RewardFlights::Shared(), nullptr) << "the main queue's reward flights are there too";
  ASSERT_TRUE(player.StepUntil([&] { return landings > 0; }, 60 * 5)) << "the coin flight lands";
  player.Step(60 * 5);
  EXPECT_EQ(player.TopDialog(), dialog) << "the dialog waits for its tap";
  EXPECT_FALSE(dialog->IsClosed());
  EXPECT_NE(player.Round(), nullptr) << "the round's screen stays under it";
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + prize) << "granted when it appeared";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "APPLY")) << "its Collect";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + prize) << "booked exactly once";
  EXPECT_EQ(landings, 1);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coinsBefore + prize) << "the prize was stored";
}

// An old save: the next start converts it and the map then shows the conversion's chest first.
void StartFromAnOldSave(AssembledGame& game) {
  TillbrookTest::WriteOldMapSave(*game.Profile());
  game.Profile()->SetCoins(100);
}

using TillbrookTest::GoOnUntilTheDialog;

TEST(AssembledRewards, AnOldSavesChestOpensOnATapAndItsRewardsAreStoredOnTheCollectBeforeItCloses) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  StartFromAnOldSave(game);
  ASSERT_TRUE(game.Restart());
  GamePlayer& player = game.player();
  auto* chest = dynamic_cast<ChestRewardDialog*>(GoOnUntilTheDialog(player, "RadevoChestRewardDialog", 60 * 30));
  ASSERT_NE(chest, nullptr) << "the conversion's chest comes as a chest reward dialog";
  auto p = game.Profile();
  const int32_t coinsBefore = p->Coins();
  const int32_t freeLevelsBefore = p->FreeHelpers->GetCountByType(RewardTypes::freeLevels);
  const int32_t freeUndoBefore = p->FreeHelpers->GetCountByType(RewardTypes::freeUndo);
  const std::vector<RewardData> rewards = chest->data().rewards;
  ASSERT_EQ(rewards.size(), 3u) << "the conversion table's three rewards";

  // Shut until tapped: no slot and no collect button while the chest waits.
  ASSERT_TRUE(player.StepUntil([&] { return chest->state() == ChestRewardDialog::State::WaitingForTap; }, 60 * 5));
  EXPECT_FALSE(chest->collectButton->activeSelf());
  for (const auto& slot : chest->rewardItems_) EXPECT_FALSE(slot->gameObject().activeSelf());
  Platform::Button* tap = chest->TapToOpenButton->GetComponent<Platform::Button>();
  ASSERT_NE(tap, nullptr);
  ASSERT_TRUE(player.TapButton(*tap)) << "the chest takes the tap";
  // The chest jumps at once and bursts open half a second later; the header, the description and
  // the collect button make way for the rewards.
  auto* radevo = dynamic_cast<RadevoRewardsDialog*>(chest);
  ASSERT_NE(radevo, nullptr);
  ASSERT_NE(radevo->clips.get(), nullptr);
  EXPECT_TRUE(ClipOps::IsPlaying(radevo->clips.get())) << "the jump plays";
  Platform::SkeletonPlayer* skeleton = chest->chestAnimation.get();
  ASSERT_NE(skeleton, nullptr);
  const auto track = [&] {
    const auto entry = skeleton->GetCurrent(0);
    return entry ? entry->animationName() : std::string();
  };
  const float rest = chest->chestAnimation->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition().y;
  float highest = rest;
  for (int frame = 0; frame < 24; ++frame) {  // 0.4 s
    player.Step();
    highest =
        std::max(highest, chest->chestAnimation->gameObject().GetComponent<Platform::RectTransform>()->anchoredPosition().y);
  }
  EXPECT_GT(highest, rest + 30) << "the chest rises in its jump";
  EXPECT_EQ(track(), "Idle") << "no burst before half a second";
  EXPECT_FALSE(radevo->header->activeSelf());
  EXPECT_FALSE(radevo->content->activeSelf());
  EXPECT_FALSE(chest->collectButton->activeSelf());
  player.Step(9);
  EXPECT_EQ(track(), "Finish") << "the burst half a second after the tap";
  ASSERT_TRUE(player.StepUntil([&] { return chest->state() == ChestRewardDialog::State::ReadyToCollect; }, 60 * 10));
  EXPECT_TRUE(radevo->tapToCollect->activeSelf()) << "the tap to collect takes the collect button's place";
  EXPECT_FALSE(chest->collectButton->activeSelf());
  EXPECT_GT(chest->TimeBeforeTapOnChest(), 0);
  EXPECT_EQ(chest->revealClip(), "ShowReward_3");
  for (size_t i = 0; i < rewards.size(); ++i) {
    RewardViewItem* slot = chest->rewardItems_[i].get();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->gameObject().activeInHierarchy()) << "slot " << i;
    EXPECT_EQ(slot->rewardType, rewards[i].RewardType) << "slot " << i;
  }
  EXPECT_EQ(p->Coins(), coinsBefore) << "nothing booked before the collect";
  // Drawn: the coin slot's picture out of the chest.
  player.Step(30);
  auto shot = TillbrookTest::SaveFrame(game.engine(), "rewards_conversion_chest.png");
  ASSERT_NE(shot, nullptr);
  for (const auto& h : chest->rewardItems_) {
    RewardViewItem* slot = h.get();
    if (!slot || !slot->gameObject().activeSelf() || slot->rewardType != RewardTypes::coins) continue;
    EXPECT_GT(RewardsShare(*shot, *slot->image->gameObject().GetComponent<Platform::RectTransform>(),
                           RewardImageMapConfig::Placeholder()->TryGetSprite(RewardTypes::coins)->color),
              0.5f)
        << "the coin picture is drawn in its slot";
  }

  // Collected: booked and stored at once, while the dialog still shows (the coins fly from its slot).
  ASSERT_TRUE(TillbrookTest::TapDialogAction(player, "APPLY"));
  const int32_t coinsAfter = p->Coins();
  TillbrookTest::TapDialogAction(player, "APPLY");
  EXPECT_EQ(p->Coins(), coinsAfter) << "a second collect grants nothing";
  EXPECT_GT(coinsAfter, coinsBefore);
  EXPECT_EQ(p->FreeHelpers->GetCountByType(RewardTypes::freeLevels), freeLevelsBefore + 2);
  EXPECT_EQ(p->FreeHelpers->GetCountByType(RewardTypes::freeUndo), freeUndoBefore + 3);
  const nlohmann::json stored = game.StoredProfile();
  EXPECT_EQ(stored["coins"], coinsAfter) << "stored before the dialog has gone";
  EXPECT_TRUE(stored["RadevoConvertResultsData"]["rewardsApplied"].get<bool>());
  EXPECT_NE(player.TopDialog(), nullptr);

  // The exchange comes next; after a restart neither the chest nor its rewards come again.
  ASSERT_NE(GoOnUntilTheDialog(player, "ExchangeProgressDialog", 60 * 30), nullptr);
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coinsAfter);
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeUndo), freeUndoBefore + 3);
  EXPECT_EQ(GoOnUntilTheDialog(game.player(), "RadevoChestRewardDialog", 60 * 10), nullptr) << "the chest came again";
  EXPECT_EQ(game.Profile()->FreeHelpers->GetCountByType(RewardTypes::freeUndo), freeUndoBefore + 3) << "granted once";
}

}  // namespace
