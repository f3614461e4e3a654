// The offer wall in the game as it ships, online against the stand-in game server and over our
// stand-in of the offer-wall service: a payment comes back as a chest of coins on the map, is booked
// once when collected, and a service that sends the same payment again (also after a restart) pays
// nothing more.
#include <gtest/gtest.h>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "StandInServer.h"
#include "ads/OfferWallManager.h"
#include "app/AppManager.h"
#include "app/OfferWallWiring.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "platform/services/OfferWall.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"

namespace {
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

OfferWallManager* Wall() {
  const auto modules = AppManager::GetInheritorsOf<OfferWallManager>();
  return modules.empty() ? nullptr : modules.front();
}

// Opens the chest on top and collects it; false when no chest came or it could not be collected.
bool CollectTheChest(AssembledGame& game) {
  GamePlayer& player = game.player();
  if (!player.StepUntil([&] { return dynamic_cast<ChestRewardDialog*>(player.TopDialog()) != nullptr; }, 60 * 10)) return false;
  auto* chest = dynamic_cast<ChestRewardDialog*>(player.TopDialog());
  if (!player.StepUntil([&] { return chest->state() == ChestRewardDialog::State::WaitingForTap; }, 60 * 5)) return false;
  Platform::Button* tap = chest->TapToOpenButton->GetComponent<Platform::Button>();
  if (!tap || !player.TapButton(*tap)) return false;
  if (!player.StepUntil([&] { return TillbrookTest::TapDialogAction(player, "APPLY"); }, 60 * 5)) return false;
  return player.StepUntil([&] { return player.TopDialog() == nullptr; }, 60 * 10);
}

TEST(AssembledOfferWall, APaymentIsCollectedFromItsChestOnceAndARepeatedPaymentPaysNothing) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap() && game.AnswerStartDialogs());
  OfferWallManager* wall = Wall();
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->IsActive()) << "its pack ships with the game";
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return wall->IsOnline() && wall->IsOwLoaded(); }));
  game.Profile()->SetTotalPlayedLevelsAmount(100);
  EXPECT_TRUE(wall->IsOwUnlocked());

  Platform::OfferWall::LocalOfferWall* service = CurrentOfferWallService();
  ASSERT_NE(service, nullptr);
  const int32_t coins = game.Profile()->Coins();
  service->AddPayment(799.6, "standIn-t-1");
  wall->RequestVirtualCurrency();
  ASSERT_TRUE(CollectTheChest(game));
  EXPECT_EQ(game.Profile()->Coins(), coins + 800);
  EXPECT_FALSE(wall->IsRewardPending());
  EXPECT_EQ(game.StoredProfile()["OfferWallData"]["LastTransactionId"], "standIn-t-1");
  EXPECT_EQ(game.StoredProfile()["OfferWallData"]["StoredReward"], 0);

  // The service sends the payment again: no chest, no coins.
  service->RepeatLastAnswer();
  wall->RequestVirtualCurrency();
  game.player().Step(120);
  EXPECT_EQ(game.player().TopDialog(), nullptr);
  EXPECT_EQ(game.Profile()->Coins(), coins + 800);

  // And after a restart over the same data.
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  wall = Wall();
  ASSERT_NE(wall, nullptr);
  EXPECT_FALSE(wall->IsRewardPending());
  EXPECT_EQ(game.Profile()->Coins(), coins + 800);
}

#endif

}  // namespace
