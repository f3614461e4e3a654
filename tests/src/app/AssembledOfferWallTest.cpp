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
#include "economy/market/MarketAdCard.h"
#include "economy/market/MarketDialog.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/OfferWallBadge.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/services/OfferWall.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "tutorial/Tips.h"
#include "ui/framework/IStartViewPresenter.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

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
  ASSERT_TRUE(game.StartPastTheFirstRound());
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

// A payment left unclaimed by an earlier run waits when the map comes up: the map's start-of-screen
// queue shows it in its chest in the presenter's turn, once; collected, the coins are booked and no
// reward waits, in the stored profile too.
TEST(AssembledOfferWall, ARewardWaitingWhenTheMapComesUpIsShownOnceInTheStartQueue) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound());
  {
    const auto profile = game.Profile();
    profile->SetTotalPlayedLevelsAmount(100);
    profile->OfferWallData->StoredTransactionId = "standIn-t-left";
    profile->OfferWallData->StoredReward = 900;
    profile->NotifyAboutUpdating();
  }

  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  OfferWallManager* wall = Wall();
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(wall->IsRewardPending());
  GamePlayer& player = game.player();
  StartViewManager* queue = UiServices::mainStartViewManager.get();
  ASSERT_NE(queue, nullptr);
  // The presenters before it (the mission's reward) are answered as a player going on does.
  const auto wallsTurn = [&] {
    IStartViewPresenter* current = queue->IsShowing() ? queue->CurrentPresenter() : nullptr;
    return current && current->ClassName() == "OfferWallRewardPresenter";
  };
  for (int frame = 0; frame < 60 * 30 && !wallsTurn(); frame += 10) {
    BaseDialog* top = player.TopDialog();
    if (top && !top->IsAppearing())
      if (Platform::Button* going = GamePlayer::GoingOnButton(*top)) player.TapButton(*going);
    player.Step(10);
  }
  ASSERT_TRUE(wallsTurn()) << "the waiting coins in the start queue's turn";
  ASSERT_TRUE(player.StepUntil([&] { return dynamic_cast<ChestRewardDialog*>(player.TopDialog()) != nullptr; }, 60 * 10))
      << "the waiting coins' chest";
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(CollectTheChest(game));
  EXPECT_EQ(game.Profile()->Coins(), coins + 900);
  EXPECT_FALSE(wall->IsRewardPending());
  EXPECT_EQ(game.StoredProfile()["OfferWallData"]["LastTransactionId"], "standIn-t-left");
  EXPECT_EQ(game.StoredProfile()["OfferWallData"]["StoredReward"], 0);
  player.Step(120);
  EXPECT_EQ(dynamic_cast<ChestRewardDialog*>(player.TopDialog()), nullptr) << "shown once";
  EXPECT_EQ(game.Profile()->Coins(), coins + 900);
}

// The tip of that template on show (appeared) over the map or its dialogs, or none.
TipWithHint* TipOnShow(const char* name) {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == name && !tip->IsPlaying()) return tip;
  return nullptr;
}

// Touches the tip away: on its shade, or, where the shade lets touches through, in the screen's
// corner clear of every button.
void TouchTheTip(AssembledGame& game, TipWithHint& tip) {
  LightPointer* pointer = tip.lightPointer.get();
  Platform::RectTransform* shade = pointer ? pointer->LeftTop.get() : nullptr;
  if (Platform::Button* button = shade ? shade->gameObject().GetComponent<Platform::Button>() : nullptr)
    game.player().TapButton(*button);
  else
    game.player().TapAt({10, 10});
}

OfferWallBadgeContainer* BadgeSlot(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  return hud ? dynamic_cast<OfferWallBadgeContainer*>(hud->GetBadgeContainer(OfferWallBadgeContainer::kSlotName)) : nullptr;
}

// In the window: the map's badge of the unlocked wall, tapped, opens the wall; the offer the
// stand-in completes comes back as a chest of coins, booked once; the market's tile opens it as
// well; after a restart a payment of the last transaction sent again pays nothing.
TEST(AssembledOfferWall, TheMapsBadgeOpensTheWallAndItsPaymentIsBookedOnceAcrossARestart) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  game.SetWindowed(true);
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));
  OfferWallManager* wall = Wall();
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return wall->IsOnline() && wall->IsOwLoaded(); }));
  EXPECT_EQ(BadgeSlot(game) ? BadgeSlot(game)->Badge() : nullptr, nullptr) << "locked for a new player";
  EXPECT_FALSE(wall->IsBadgeFtuePassed());

  // Unlocked by the segment's levels: the next map entry shows the badge and introduces it once.
  game.Profile()->SetTotalPlayedLevelsAmount(100);
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  // The map's start is answered up to the badge's introduction, which the story looks at itself.
  ASSERT_TRUE(game.AnswerStartDialogsUntil([&] { return TipOnShow(TipTemplates::kOfferWallBadgeHint); }));
  ASSERT_TRUE(game.player().StepUntil([&] { return BadgeSlot(game) && BadgeSlot(game)->offerWallBadge(); }, 60 * 5));
  OfferWallBadge* badge = BadgeSlot(game)->offerWallBadge();
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return wall->CanOpenNow(); }));
  // The badge's introduction: a tip at the badge, which a touch closes; only then is it learned.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return TipOnShow(TipTemplates::kOfferWallBadgeHint); }))
      << "the badge's introduction shows; learned " << wall->IsBadgeFtuePassed() << ", tips " << TillbrookTest::MapTips().size()
      << (TillbrookTest::MapTips().empty() ? "" : TillbrookTest::MapTips().front()->gameObject().name());
  EXPECT_FALSE(wall->IsBadgeFtuePassed()) << "not learned before it is seen";
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("offerwall_map_badge_intro.png"));
  TouchTheTip(game, *TipOnShow(TipTemplates::kOfferWallBadgeHint));
  ASSERT_TRUE(game.player().StepUntil([&] { return wall->IsBadgeFtuePassed(); }, 60 * 5)) << "the introduction is recorded";
  ASSERT_TRUE(game.player().StepUntil([&] { return TipOnShow(TipTemplates::kOfferWallBadgeHint) == nullptr; }, 60 * 5));
  game.player().Step(30);
  EXPECT_TRUE(badge->IsActiveLook()) << "online with a wall loaded";
  EXPECT_TRUE(game.SaveWindow("offerwall_map_badge.png"));

  const int32_t coins = game.Profile()->Coins();
  Platform::Button* tap = badge->GetComponent<Platform::Button>();
  ASSERT_NE(tap, nullptr);
  ASSERT_TRUE(game.player().TapButton(*tap));
  ASSERT_TRUE(CollectTheChest(game)) << "the completed offer's coins";
  EXPECT_EQ(game.Profile()->Coins(), coins + 800);
  const std::string id = game.StoredProfile()["OfferWallData"]["LastTransactionId"];
  EXPECT_FALSE(id.empty());

  // The market lists the wall as a tile too; a tap on it opens the wall, whose next offer is paid.
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return wall->CanOpenNow(); }));
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_TRUE(map && map->hud() && map->hud()->coinsCounter.get());
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return game.player().MapWaitsForPlayer(); }));
  game.player().Step(120);
  ASSERT_TRUE(game.player().TapButton(*map->hud()->coinsCounter.get()->button.get()));
  MarketDialog* market = nullptr;
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] {
    market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
    return market && !market->IsAppearing();
  }));
  // The tile's introduction over the market, once: a touch closes it and it is learned.
  TipWithHint* hint = nullptr;
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] {
    hint = TipOnShow(TipTemplates::kOfferWallMarketHint);
    if (!hint) hint = TipOnShow(TipTemplates::kOfferWallMarketSmallHint);
    return hint != nullptr;
  })) << "the market tile's introduction shows";
  EXPECT_FALSE(wall->IsMarketFtuePassed());
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("offerwall_market_intro.png"));
  TouchTheTip(game, *hint);
  ASSERT_TRUE(game.player().StepUntil([&] { return wall->IsMarketFtuePassed(); }, 60 * 5)) << "the market's hint is recorded";
  game.player().Step(240);
  EXPECT_EQ(TipOnShow(TipTemplates::kOfferWallMarketHint), nullptr);
  EXPECT_EQ(TipOnShow(TipTemplates::kOfferWallMarketSmallHint), nullptr);
  auto* tile = dynamic_cast<OfferWallProductView*>(market->Card(OfferWallProductView::kCardId));
  ASSERT_NE(tile, nullptr);
  const auto listed = market->ShownProducts();
  ASSERT_NE(std::find(listed.begin(), listed.end(), OfferWallProductView::kCardId), listed.end());
  EXPECT_TRUE(tile->IsEnabledLook());
  EXPECT_TRUE(game.SaveWindow("offerwall_market_tile.png"));
  ASSERT_TRUE(game.player().TapButton(*tile->buyButton.get()->button()));
  game.player().Step(30);
  // The chest comes once the market is left (the market holds the map's queue while it is open).
  if (game.player().TopDialog() == market) {
    ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CANCEL"));
  }
  ASSERT_TRUE(CollectTheChest(game)) << "the offer completed from the market's tile";
  EXPECT_EQ(game.Profile()->Coins(), coins + 1600);
  const std::string id2 = game.StoredProfile()["OfferWallData"]["LastTransactionId"];
  EXPECT_NE(id2, id);

  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  ASSERT_TRUE(game.AnswerDialogs()) << "what the start shows (a mission's reward) answered";
  wall = Wall();
  ASSERT_NE(wall, nullptr);
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [&] { return wall->CanOpenNow(); }));
  // The service (new in this run) pays the last transaction again.
  CurrentOfferWallService()->AddPayment(800, id2);
  wall->RequestVirtualCurrency();
  game.player().Step(120);
  EXPECT_EQ(game.player().TopDialog(), nullptr) << "no second chest";
  EXPECT_EQ(game.Profile()->Coins(), coins + 1600);
  EXPECT_EQ(game.StoredProfile()["OfferWallData"]["LastTransactionId"], id2);
  EXPECT_TRUE(wall->IsBadgeFtuePassed());
  EXPECT_TRUE(game.SaveWindow("offerwall_map_badge_after_restart.png"));
}

#endif

}  // namespace
