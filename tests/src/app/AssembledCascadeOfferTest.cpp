// The cascade offer in the game as `tillbrook` starts it: a new player's first rounds meet no cascade;
// a player past his twelfth level, with the clock in a run of the packaged calendar, finds the chain's
// dialog on the map by itself; its first free step is taken with a tap (its coins once), stray actions
// and the locked cards buy nothing, the first paid step is bought through the in-process store (its
// coins once, one purchase), and a restart over the same data folder keeps the chain where it was
// and grants nothing again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "AssembledGame.h"
#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/purchases/MarketManager.h"
#include "economy/purchases/TestPaymentHandlers.h"
#include "economy/purchases/Transaction.h"
#include "events/cascade/CascadeOffer.h"
#include "events/cascade/CascadeOfferDialog.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "tutorial/Tips.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/StartViewManager.h"
#include "ui/framework/UiServices.h"

namespace TillbrookTest {
namespace {
using namespace Tillbrook::Game;

constexpr uint32_t kCascadeOfferSeed = 1;

LiveOpsManager* CascadeOfferLiveOps() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}
std::shared_ptr<CascadeOfferManager> Cascade() {
  LiveOpsManager* m = CascadeOfferLiveOps();
  return m ? std::dynamic_pointer_cast<CascadeOfferManager>(m->ManagerOfType("CascadeOffer")) : nullptr;
}
MarketManager* CascadeOfferMarket() {
  const auto modules = AppManager::GetInheritorsOf<MarketManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

// Steps the frames for a while of real time (the dialog's taps are kept apart on the wall clock).
void WaitRealMs(AssembledGame& game, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  StepInRealTimeUntil(
      game, [&] { return std::chrono::steady_clock::now() >= until; }, ms + 2000);
}

using Tillbrook::Game::FrameworkTemplates::TextOf;

TEST(AssembledCascadeOffer, FromItsFreeStepToItsFirstPaidStepThroughTheStoreEachGrantedOnceAcrossARestart) {
  ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start(kCascadeOfferSeed)) << game.windowProblem();
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_NE(Cascade(), nullptr) << "the cascade offer is a registered event of the game";
  EXPECT_FALSE(Cascade()->IsCurrentMetaGameEventActive()) << "a new player's first rounds meet no cascade";

  // Twelve levels completed, in a run of the packaged calendar.
  game.Profile()->SetCompleteLevelsAmount(12);
  game.Profile()->SetPlayedLevelsAmount(12);
  ASSERT_TRUE(ClockIntoARun(clock, LiveOpsEventType::CascadeOffer, 30)) << "the packaged calendar has no cascade run ahead";
  game.player().Step(5);
  ASSERT_TRUE(game.Restart(kCascadeOfferSeed));
  ASSERT_NE(Cascade(), nullptr);
  ASSERT_TRUE(Cascade()->IsCurrentMetaGameEventActive())
      << "requirements " << Cascade()->IsRequirementsPassed() << ", bundles " << Cascade()->AreResourcesAvailable() << ", now "
      << TimeManager::Now() << ", shift " << CascadeOfferLiveOps()->Calendar().Shift();
  EXPECT_EQ(Cascade()->ActiveStep(), 0);
  ASSERT_TRUE(game.PlayUntilMap());
  const bool shown = AnswerOthersUntilTop(game, CascadeOfferDialog::kClassName, OthersAre::Closed);
  if (!shown) game.SaveWindow("cascade_offer_not_shown.png");
  ASSERT_TRUE(shown) << "the map did not show the chain by itself: due " << Cascade()->NeedToShowStartingFlow() << ", on top "
                     << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("nothing"));
  auto* dialog = dynamic_cast<CascadeOfferDialog*>(game.player().TopDialog());
  ASSERT_NE(dialog, nullptr);
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("cascade_offer_free_step.png"));
  ASSERT_GE(dialog->cards.size(), 2u);
  EXPECT_EQ(TextOf(dialog->cards[0].buttonText), "Free");
  EXPECT_EQ(TextOf(dialog->cards[0].rewardsText), "1,500 coins");
  EXPECT_EQ(TextOf(dialog->cards[1].buttonText), "1.99 USD");
  // The free head step points itself out a while after the dialog opened, not at once.
  EXPECT_FALSE(dialog->HintShown()) << "half a second in";
  game.player().Step(static_cast<int>(CascadeOfferDialog::kHintDelaySeconds * 60));
  EXPECT_TRUE(dialog->HintShown());

  const auto purchases = [&] { return game.Profile()->PaymentHistory->completedTransactions.size(); };
  const size_t before = purchases();
  const int32_t coins = game.Profile()->Coins();
  game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kTake));
  game.player().Step(10);
  EXPECT_EQ(game.Profile()->Coins(), coins + 1500) << "the free step's coins, booked at the tap";
  EXPECT_EQ(game.Profile()->CascadeOfferData->LastClaimedRewardId, 0);
  // The gifts go and the row moves on inside the dialog; meanwhile the way out is locked.
  EXPECT_TRUE(dialog->Busy());
  EXPECT_TRUE(dialog->CloseLocked()) << "the dialog could be left in the middle of a take";
  EXPECT_EQ(TextOf(dialog->cards[0].buttonText), "Free") << "the row moved before the take played";
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->Busy(); }, 60 * 5)) << "the take never ended";
  EXPECT_FALSE(dialog->CloseLocked());
  EXPECT_EQ(game.Profile()->Coins(), coins + 1500) << "the free step's coins, once";
  ASSERT_EQ(game.player().TopDialog(), dialog);
  EXPECT_EQ(TextOf(dialog->cards[0].buttonText), "1.99 USD") << "the paid step is at the head";
  game.player().Step(static_cast<int>(CascadeOfferDialog::kHintDelaySeconds * 60) + 30);
  EXPECT_FALSE(dialog->HintShown()) << "a paid step gets no hint";
  EXPECT_TRUE(game.SaveWindow("cascade_offer_paid_step.png"));

  // Stray actions and the locked cards buy nothing.
  for (const char* stray : {"YES", "BUY", "cascade_step_1", "OK", "cart_x", "cart_2"}) {
    WaitRealMs(game, 300);
    dialog->InvokeAction(stray);
    game.player().Step(10);
    EXPECT_EQ(game.player().TopDialog(), dialog) << "'" << stray << "' left the chain";
  }
  EXPECT_EQ(TextOf(dialog->tooltipText), "Take the first gift first") << "a locked card tells the player to take the first one";
  {
    // The locked card's tap is sent as the player's choice.
    int locked = 0;
    for (const auto& e : AppManager::analyticsManager->SentEvents())
      if (e.name() == "usersChoice" && e.Find("target") && e.Find("choice") &&
          std::get<std::string>(*e.Find("target")) == CascadeOfferDialog::kClassName &&
          std::get<std::string>(*e.Find("choice")) == "DisabledButton")
        ++locked;
    EXPECT_EQ(locked, 1) << "one tap on a locked card ('cart_2'); 'cart_x' names no card";
  }
  EXPECT_EQ(purchases(), before) << "a stray action bought";
  EXPECT_EQ(game.Profile()->CascadeOfferData->LastClaimedRewardId, 0);

  const int32_t beforePaid = game.Profile()->Coins();
#ifdef TILLBROOK_DEV_TOOLS
  // The store refuses: the failure shows inside the chain's dialog, no other dialog opens, nothing
  // is bought, and the step stays at the head to be bought again.
  WaitRealMs(game, 300);
  CascadeOfferMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Refuse);
  game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kTake));
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return dialog->FailedLayerShown() && !dialog->mainParts->activeSelf(); }))
      << "no failed layer in the dialog";
  EXPECT_EQ(game.player().TopDialog(), dialog) << "a failure dialog of its own opened over the chain";
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("cascade_offer_failed_layer.png"));
  EXPECT_EQ(purchases(), before);
  EXPECT_EQ(game.Profile()->Coins(), beforePaid);
  WaitRealMs(game, 300);
  ASSERT_TRUE(game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kCloseFailedDialog)));
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->Busy(); }, 60 * 5));
  EXPECT_FALSE(dialog->FailedLayerShown());
  EXPECT_TRUE(dialog->mainParts->activeSelf()) << "the row did not come back";
  EXPECT_FALSE(dialog->CloseLocked());
  EXPECT_EQ(TextOf(dialog->cards[0].buttonText), "1.99 USD") << "the refused step is still the head";
  EXPECT_EQ(game.Profile()->CascadeOfferData->LastClaimedRewardId, 0);
  CascadeOfferMarket()->SetTestPurchaseOutcome(TestPurchaseOutcome::Confirm);
#endif

  // The player cancels in the store's sheet: no failure is told of, the row is back as it was.
  WaitRealMs(game, 300);
  game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kTake));
  ASSERT_TRUE(AnswerTestStoreSheet(game, false)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return !dialog->CloseLocked(); })) << "the way out stayed locked";
  game.player().Step(30);
  EXPECT_FALSE(dialog->FailedLayerShown()) << "a cancel told of a failure";
  EXPECT_EQ(game.player().TopDialog(), dialog);
  EXPECT_EQ(purchases(), before);

  // The paid step, bought through the in-process store: the thanks show inside the dialog.
  WaitRealMs(game, 300);
  game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kTake));
  ASSERT_TRUE(AnswerTestStoreSheet(game)) << "the test store asks before it sells";
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return dialog->SuccessLayerShown() && !dialog->Busy(); }))
      << "no thank-you layer in the dialog";
  EXPECT_EQ(game.player().TopDialog(), dialog) << "a purchase-successful dialog of its own opened over the chain";
  EXPECT_TRUE(dialog->CloseLocked()) << "the bought step's rewards could be left uncollected behind the way out";
  EXPECT_EQ(TextOf(dialog->successRewardsText), "6,000 coins\n1 wild card");
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("cascade_offer_thanks.png"));
  WaitRealMs(game, 300);
  ASSERT_TRUE(game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kCollectPaidReward)));
  ASSERT_TRUE(game.player().StepUntil([&] { return !dialog->Busy(); }, 60 * 5)) << "the collect never ended";
  EXPECT_FALSE(dialog->SuccessLayerShown());
  EXPECT_FALSE(dialog->CloseLocked());
  ASSERT_TRUE(DialogOnTop(game, CascadeOfferDialog::kClassName)) << "the chain's dialog stays after the purchase";
  EXPECT_EQ(purchases(), before + 1);
  EXPECT_EQ(
      Corvanta::Core::Payments::Transaction::FromJson(game.Profile()->PaymentHistory->completedTransactions.back()).productGameId,
      "cascade_step_1");
  EXPECT_EQ(game.Profile()->Coins(), beforePaid + 6000) << "the paid step's coins, once";
  EXPECT_EQ(game.Profile()->CascadeOfferData->LastClaimedRewardId, 1);
  EXPECT_EQ(Cascade()->ActiveStep(), 2);
  EXPECT_EQ(TextOf(dialog->cards[0].buttonText), "Free") << "the next free step is at the head";
  game.player().TapButton(*DialogActionButton(*dialog, CascadeOfferDialog::kQuit));
  game.player().Step(30);

  // The chain's badge on the map shows the run's time left; a tap opens the chain again, once the
  // map's other popups (a mission's chest) are answered.
  ASSERT_TRUE(game.AnswerDialogs());
  ASSERT_NE(game.player().Map(), nullptr);
  auto* slot =
      GUILevelMapHUD::BadgeSlot<CascadeOfferBadgeContainer>(game.player().Map()->hud(), CascadeOfferBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr) << "the HUD has no slot for the chain's badge";
  auto* badge = dynamic_cast<CascadeOfferBadge*>(slot->Badge());
  ASSERT_NE(badge, nullptr) << "no badge of the running chain";
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  game.player().Step(70);
  EXPECT_FALSE(TextOf(badge->timeLabel).empty());
  EXPECT_TRUE(game.SaveWindow("cascade_offer_badge.png"));
  // The battle pass's first-time hint at its own badge comes meanwhile (its shade holds the map's
  // taps): the player touches it away, and taps the chain's badge once the hint has gone and the
  // map's popups are over.
  const auto tipOnShow = [] {
    for (TipWithHint* tip : MapTips())
      if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) return tip;
    return static_cast<TipWithHint*>(nullptr);
  };
  ASSERT_TRUE(game.player().StepUntil([&] { return tipOnShow() != nullptr; }, 60 * 5)) << "the battle pass's hint";
  EXPECT_EQ(tipOnShow()->gameObject().name(), TipTemplates::kAdventureBoxBadgeHint);
  ASSERT_TRUE(game.TouchTheShownTip());
  ASSERT_TRUE(game.player().StepUntil(
      [] {
        const auto tips = MapTips();
        const bool tipGone =
            std::none_of(tips.begin(), tips.end(), [](TipWithHint* t) { return t->gameObject().activeInHierarchy(); });
        const StartViewManager* presenters = UiServices::mainStartViewManager.get();
        return tipGone && !(presenters && presenters->IsShowing());
      },
      60 * 5))
      << "the hint went and the map's popups ended";
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(AnswerOthersUntilTop(game, CascadeOfferDialog::kClassName, OthersAre::Closed, 60 * 10))
      << "the badge's tap opened nothing";
  EXPECT_EQ(TextOf(dynamic_cast<CascadeOfferDialog*>(game.player().TopDialog())->cards[0].buttonText), "Free");
  game.player().TapButton(*DialogActionButton(*game.player().TopDialog(), CascadeOfferDialog::kQuit));
  game.player().Step(30);

  // A restart over the same data folder: the chain stays, nothing is granted again.
  const int32_t kept = game.Profile()->Coins();
  ASSERT_TRUE(game.Restart(kCascadeOfferSeed));
  const auto stored = game.StoredProfile();
  EXPECT_EQ(stored.value("coins", -1), kept);
  EXPECT_EQ(stored["CascadeOfferData"].value("LastClaimedRewardId", -9), 1);
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_NE(Cascade(), nullptr);
  EXPECT_EQ(Cascade()->ActiveStep(), 2);
  EXPECT_EQ(game.Profile()->Coins(), kept);
  EXPECT_EQ(purchases(), before + 1);
}

}  // namespace
}  // namespace TillbrookTest
