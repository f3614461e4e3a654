// The market gift in the game as `tillbrook` starts it: a seasoned player, in a market-gift run of
// the packaged calendar, finds the dialog of the sale's gifts on the map by itself; its button leads
// to the market, where a coin pack is bought through the in-process store; the gift dialog then
// shows its boxes (the first gift is never coins) and a tap opens one. The game is closed before the
// gift is collected: the map offers the same gift again, it is collected and granted once, and a
// restart over the same data folder pays nothing again and shows no gift.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/ProgressivePriceCounter.h"
#include "economy/market/MarketDialog.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/TestPaymentHandlers.h"
#include "economy/sales/MarketGift.h"
#include "economy/sales/SaleManagers.h"
#include "economy/sales/views/MarketGiftViews.h"
#include "liveops/LiveOpsManager.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "src/app/MarketScroll.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

// The same seed goes to the first start and to both restarts, so the three launches are seeded
// alike.
constexpr uint32_t kMarketGiftSeed = 1;

// Gives the manager only when exactly one is registered; none or several both come back as null.
// It looks the manager up on each call, so after a restart the test gets the new launch's object
// and not a stale pointer.
CommonSaleManager* MarketGiftSales() {
  const auto modules = AppManager::GetInheritorsOf<CommonSaleManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}
// Same lookup and same null rule as for the sales. The wait for the coin pack below checks for
// null inside its condition, so a market that is not there yet means more waiting and not a crash.
MarketManager* MarketGiftMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

using Tillbrook::Game::FrameworkTemplates::TextOf;

// A helper the profile does not hold reads as -1, which keeps it apart from one that is held with
// a value of 0.
int32_t HelperValue(AssembledGame& game, RewardTypes type) {
  FreeHelper* helper = FreeHelperOf(*game.Profile(), type);
  return helper ? helper->value : -1;
}

// Finds the first market-gift sale that carries gift data, or null when there is none. The pointer
// leads into the profile's own list of sales, so the test asks again before each group of checks
// and does not hold it over steps or a restart.
const MarketGiftData* GiftRecord(AssembledGame& game) {
  for (const BaseSale& s : game.Profile()->PaymentHistory->showedSales)
    if (s.kind == OfferKind::MarketGift && s.marketGiftData) return &*s.marketGiftData;
  return nullptr;
}

TEST(AssembledMarketGift, APurchaseInTheRunOpensAGiftThatIsTakenOnceAlsoWhenTheGameClosedBeforeItsCollection) {
  // Declared before the game and so destroyed after it: the guard is still there while the game
  // shuts down.
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kMarketGiftSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(MarketGiftSales(), nullptr);
  // The opposite case comes first: with one round played the main sale is something else, so the
  // dialog found later is owed to the raised progress and the moved clock.
  EXPECT_NE(MarketGiftSales()->mainSaleManager().KindOfOffer(), OfferKind::MarketGift)
      << "a new player's first rounds meet no gifts";

  // Progress and clock are both changed before the restart, so the next launch begins as a
  // seasoned player's, already inside the run.
  game.Profile()->SetCompleteLevelsAmount(150);
  game.Profile()->SetPlayedLevelsAmount(150);
  ASSERT_TRUE(ClockIntoARun(clock, LiveOpsEventType::MarketGift, 3)) << "the packaged calendar has no market-gift run ahead";
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kMarketGiftSeed));
  ASSERT_TRUE(game.PlayUntilMap());

  // The map shows the sale's gifts by itself; its button leads to the market.
  const bool shown = AnswerOthersUntilTop(game, MarketGiftDialog::kClassName, OthersAre::Closed);
  // The picture is taken before the assertion, because a failed ASSERT leaves the test at once.
  if (!shown) game.SaveWindow("market_gift_not_shown.png");
  ASSERT_TRUE(shown) << "no gifts' dialog on the map; the main sale is '" << MarketGiftSales()->mainSaleManager().KindOfOffer()
                     << "'";
  auto* info = dynamic_cast<MarketGiftDialog*>(game.player().TopDialog());
  ASSERT_NE(info, nullptr);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("market_gift_dialog.png"));
  ASSERT_EQ(info->placeholders.size(), 4u);
  EXPECT_EQ(TextOf(info->placeholders[0].label), "2 wild cards");
  EXPECT_EQ(TextOf(info->placeholders[1].label), "3 extra cards");
  // Only the wording is checked here; the coin amount is left open, unlike the exact texts of the
  // two helpers above.
  EXPECT_NE(TextOf(info->placeholders[2].label).find(" coins"), std::string::npos);
  EXPECT_FALSE(TextOf(info->timerText).empty());
  EXPECT_TRUE(MarketGiftSales()->mainSaleManager().IsAllowed()) << "the shown sale runs";
  game.player().TapButton(*DialogActionButton(*info, MarketGiftDialog::kYes));
  ASSERT_TRUE(AnswerOthersUntilTop(game, MarketDialog::kClassName, OthersAre::Closed))
      << "the gifts' button did not lead to the market";

  // A coin pack bought there opens a gift; the market tells how many are left and for how long.
  auto* market = dynamic_cast<MarketDialog*>(game.player().TopDialog());
  ASSERT_NE(market, nullptr);
  MarketGiftWidget* widget = market->giftWidget.get();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->gameObject().activeInHierarchy());
  EXPECT_EQ(widget->Text(), "3 gifts left");
  EXPECT_FALSE(widget->TimerText().empty());
  Platform::SceneObject* hand = widget->timerAnimation.get();
  ASSERT_NE(hand, nullptr);
  const float angle = hand->transform().localEulerAngles().z;
  // Any change of the angle will do, so the exact comparison of floats is enough: it asks whether
  // the hand moves, not how far.
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return hand->transform().localEulerAngles().z != angle; }))
      << "the market's gift clock stands still";
  EXPECT_TRUE(game.SaveWindow("market_gift_widget.png"));
  ASSERT_TRUE(StepInRealTimeUntil(game, [] { return MarketGiftMarket() && MarketGiftMarket()->CanSell("coin_pack_s"); }));
#ifdef TILLBROOK_DEV_TOOLS
  MarketGiftMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Confirm);
#endif
  ASSERT_TRUE(DragIntoTheWindow(game, *market, "coin_pack_s"));
  // Counted before the tap, so the later checks ask for exactly one more transaction, here and
  // again after both restarts.
  const size_t purchases = game.Profile()->PaymentHistory->completedTransactions.size();
  game.player().TapButton(*market->Card("coin_pack_s")->buyButton.get()->gameObject().GetComponent<Platform::Button>());
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  // Waits until another dialog has fully appeared over the market. Until then the market itself is
  // on top, and it would be one of the "others" that the next call closes on its way to the gift.
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] {
    BaseDialog* top = game.player().TopDialog();
    return top && top != market && !top->IsAppearing();
  })) << "no purchase-successful dialog";
  const bool gift = AnswerOthersUntilTop(game, MarketGiftRewardDialog::kClassName, OthersAre::Closed);
  if (!gift) game.SaveWindow("market_gift_no_gift.png");
  ASSERT_TRUE(gift) << "the purchase opened no gift";
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), purchases + 1);
  auto* boxes = dynamic_cast<MarketGiftRewardDialog*>(game.player().TopDialog());
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->lastClip(), "ShowGifts_3");
  // A copy that outlives this launch: the opened box, the stored pick, the dialog after the
  // restart and the final grant are all compared with it.
  const auto drawn = MarketGiftSales()->marketGift().GiftBeingShown();
  ASSERT_TRUE(drawn.has_value());
  EXPECT_NE(drawn->RewardType, RewardTypes::coins) << "the first gift is never coins";
  ASSERT_NE(GiftRecord(game), nullptr);
  // The record moves in steps. Showing the boxes sets rewardShowed, opening one fills
  // pendingReward, and collecting adds to receivedRewards and clears the other two.
  EXPECT_TRUE(GiftRecord(game)->rewardShowed) << "the drawn gift is kept at once";
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("market_gift_boxes.png"));
  ASSERT_GE(boxes->boxes.size(), 3u);
  // Any box would do: the gift was drawn before the tap, and the opened box must show that one.
  GiftBox* chosen = boxes->boxes[1].get();
  ASSERT_NE(chosen, nullptr);
  ASSERT_TRUE(chosen->clickEnabled());
  game.player().TapButton(*chosen->button.get()->button());
  game.player().Step(10);
  EXPECT_EQ(boxes->SelectedBox(), chosen);
  EXPECT_EQ(TextOf(chosen->label), MarketGiftText(*drawn)) << "the box shows the drawn gift";
  EXPECT_EQ(boxes->lastClip(), "ShowCollectButton");
  ASSERT_NE(DialogActionButton(*boxes, MarketGiftRewardDialog::kApply), nullptr);
  ASSERT_TRUE(GiftRecord(game)->pendingReward.has_value()) << "the pick is kept at once";
  EXPECT_EQ(GiftRecord(game)->pendingReward->RewardType, drawn->RewardType);
  EXPECT_TRUE(game.SaveWindow("market_gift_box_open.png"));

  // The game closes before the gift is collected: the map offers the same gift again.
  const int32_t before = HelperValue(game, drawn->RewardType);
  // Collect has not been tapped, so the stored pick alone must bring the gift back.
  ASSERT_TRUE(game.Restart(kMarketGiftSeed));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(AnswerOthersUntilTop(game, MarketGiftRewardDialog::kClassName, OthersAre::Closed))
      << "the uncollected gift was not offered again";
  // The old pointer belonged to the closed launch's dialog, so it is fetched anew; the earlier box
  // pointer is not used again either.
  boxes = dynamic_cast<MarketGiftRewardDialog*>(game.player().TopDialog());
  ASSERT_NE(boxes, nullptr);
  EXPECT_EQ(boxes->lastClip(), "ShowCollectButton") << "the picked gift waits only for its collection";
  ASSERT_NE(boxes->SelectedBox(), nullptr);
  EXPECT_EQ(TextOf(boxes->SelectedBox()->label), MarketGiftText(*drawn));
  EXPECT_EQ(HelperValue(game, drawn->RewardType), before) << "nothing granted before the collection";
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("market_gift_pending.png"));
  // Stray actions grant nothing.
  for (const char* stray : {"YES", "OK", "GiftSelected", "Box1"}) boxes->InvokeAction(stray);
  // Gives a wrongly started grant some frames to reach the profile before the value is compared.
  game.player().Step(10);
  EXPECT_EQ(HelperValue(game, drawn->RewardType), before);
  game.player().TapButton(*DialogActionButton(*boxes, MarketGiftRewardDialog::kApply));
  game.player().Step(60);
  // With 1 helper held and a gift of 2 the value must be 3; a second grant would make it 5.
  EXPECT_EQ(HelperValue(game, drawn->RewardType), before + drawn->Count) << "the gift, once";
  ASSERT_NE(GiftRecord(game), nullptr);
  ASSERT_EQ(GiftRecord(game)->receivedRewards.size(), 1u);
  EXPECT_EQ(GiftRecord(game)->receivedRewards.front().RewardType, drawn->RewardType);
  // With both marks cleared, the record holds no gift still waiting to be offered.
  EXPECT_FALSE(GiftRecord(game)->rewardShowed);
  EXPECT_FALSE(GiftRecord(game)->pendingReward.has_value());

  // A restart over the same data folder pays nothing again and shows no gift.
  const int32_t kept = HelperValue(game, drawn->RewardType);
  ASSERT_TRUE(game.Restart(kMarketGiftSeed));
  ASSERT_TRUE(game.PlayUntilMap());
  // 1200 passes of 5 frames make 6000 frames, or 100 seconds at 60 frames a second. The loop runs
  // its full length, since a gift could also show late.
  for (int i = 0; i < 60 * 20; ++i) {
    BaseDialog* top = game.player().TopDialog();
    ASSERT_FALSE(top && top->ClassName() == MarketGiftRewardDialog::kClassName) << "a gift showed again";
    // Other dialogs are closed once they have appeared, so that they do not hide a gift dialog
    // waiting behind them.
    if (top && !top->IsAppearing())
      if (Platform::Button* close = DialogActionButton(*top, "CLOSE")) game.player().TapButton(*close);
    game.player().Step(5);
  }
  EXPECT_EQ(HelperValue(game, drawn->RewardType), kept);
  EXPECT_EQ(game.Profile()->PaymentHistory->completedTransactions.size(), purchases + 1);
  ASSERT_NE(GiftRecord(game), nullptr);
  EXPECT_EQ(GiftRecord(game)->receivedRewards.size(), 1u);
}

}  // namespace
}  // namespace TillbrookTest
