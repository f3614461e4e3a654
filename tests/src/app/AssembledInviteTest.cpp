// The invite event in the game as tillbrook starts it, against the stand-in game server over real
// HTTP: the server's referral key makes the event run, the invite shares the player's own link
// through the share sheet, and a friend registered under the key opens the chest of the first
// stage on the next map opening.
#include <gtest/gtest.h>

#include "AssembledGame.h"
#include "RoundDialogs.h"
#include "StandInServer.h"
#include "app/AppManager.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "economy/rewards/views/ChestRewardDialog.h"
#include "events/viral/ViralDialogs.h"
#include "events/viral/ViralEvent.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/services/ShareSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "server/standin/GameServerStandIn.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "ui/components/Tooltips.h"

namespace Tillbrook::Game {
namespace {
using TillbrookTest::AssembledGame;
using TillbrookTest::StepInRealTimeUntil;

std::shared_ptr<ViralManager> Viral() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  const auto events = modules.front()->GetManagersOfType<ViralManager>(false);
  return events.empty() ? nullptr : events.front();
}

// How many prize previews went to analytics.
int TapPrizeBoxes() {
  int count = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "tapPrizeBox") ++count;
  return count;
}

bool ToTheMap(AssembledGame& game) {
  if (!game.player().Map() && !game.PlayRoundToItsEnd()) return false;
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

TEST(AssembledInvite, TheServersKeyRunsTheEventWhoseInviteSharesThePlayersLinkAndAFriendOpensAChest) {
  TillbrookTest::StandInServer standIn;
  standIn.server.SetSummary({{"actions",
                              {{{"action", "ClientVersions"},
                                {"data", {{"minVersion", "0.0.1"}, {"inviteUrl", "https://tillbrook.example/i/{0}"}}}}}}});
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << game.windowProblem();
  ASSERT_TRUE(ToTheMap(game));
  auto viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->IsCurrentMetaGameEventActive(); }));
  const std::string key = game.Profile()->ViralData->ReferralKey;
  EXPECT_EQ(standIn.server.ReferralKeyOfToken(Preferences::GetString("Token")), key);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["ReferralKey"], key);

  viral->Inviter()->Share();
  auto share = std::dynamic_pointer_cast<Platform::Share::ShareSheetStandIn>(ViralServices::Default().share);
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return !share->shared().empty(); }, 60));
  EXPECT_NE(share->shared().front().find("https://tillbrook.example/i/" + key), std::string::npos) << share->shared().front();
  EXPECT_EQ(game.StoredProfile()["ViralData"]["InvitationAmount"], 1);

  // A friend registers under the key on another device; the next start asks the count, and the
  // map shows the event's dialog, whose chest pays the first stage.
  EXPECT_FALSE(viral->NeedToShowDialog());
  standIn.server.AddFriend(key, "a-friend");
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->Inviter()->GetPendingFiendsAmount() == 1; }));
  BaseDialog* dialog = nullptr;
  StepInRealTimeUntil(
      game,
      [&] {
        BaseDialog* d = game.player().TopDialog();
        if (!d) {
          if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
          return false;
        }
        if (!d->IsStarted() || d->IsAppearing()) return false;
        if (d->ClassName() == ViralDialog::kClassName) return (dialog = d) != nullptr;
        if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) game.player().TapButton(*b);
        return false;
      },
      15000);
  ASSERT_NE(dialog, nullptr);
  auto* event = dynamic_cast<ViralDialog*>(dialog);
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(event->_stageViews.size(), 5u) << "a mark per stage of the row";
  EXPECT_EQ(event->_stageViews[0]->state(), ViralDialogStageView::AVAILABLE);
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("invite_event_dialog.png"));
  // The dialog plays the waiting friend's stage by itself: its bar fills, its mark opens and the
  // stage's chest follows; the prize is collected there, once.
  const int32_t coins = game.Profile()->Coins();
  BaseDialog* chest = TillbrookTest::WaitForDialog(game.player(), ChestRewardDialog::kClassName, 60 * 10);
  ASSERT_NE(chest, nullptr) << "the waiting stage opened no chest";
  EXPECT_EQ(game.Profile()->ViralData->FriendsAmount, 0) << "nothing is granted before the chest is opened";
  game.player().Step(30);
  EXPECT_TRUE(game.SaveWindow("invite_stage_chest.png"));
  ASSERT_TRUE(StepInRealTimeUntil(
      game,
      [&] {
        BaseDialog* top = game.player().TopDialog();
        if (top && top->ClassName() == ChestRewardDialog::kClassName && !top->IsAppearing())
          if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
        return game.Profile()->ViralData->FriendsAmount == 1;
      },
      15000));
  EXPECT_GT(game.Profile()->Coins(), coins);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["FriendsAmount"], 1);
  // The event dialog comes again with the stage done; a tap on the next stage previews its prize.
  ASSERT_TRUE(TillbrookTest::AnswerOthersUntilTop(game, ViralDialog::kClassName, TillbrookTest::OthersAre::Closed))
      << "the event dialog did not come back after the chest";
  auto* again = dynamic_cast<ViralDialog*>(game.player().TopDialog());
  ASSERT_NE(again, nullptr);
  game.player().Step(90);
  EXPECT_EQ(again->_stageViews[0]->state(), ViralDialogStageView::COMPLETED);
  EXPECT_EQ(again->_stageViews[1]->state(), ViralDialogStageView::AVAILABLE);
  const int sentBefore = TapPrizeBoxes();
  ASSERT_TRUE(game.player().TapButton(*again->_stageViews[1]->gameObject().GetComponent<Platform::Button>()));
  game.player().Step(20);
  ASSERT_NE(again->_rewardTooltip.get(), nullptr);
  EXPECT_TRUE(again->_rewardTooltip->IsShowing());
  EXPECT_FALSE(again->_rewardTooltip->text_->text().empty()) << "the preview names the stage's prize";
  EXPECT_EQ(TapPrizeBoxes(), sentBefore + 1);
  EXPECT_TRUE(game.SaveWindow("invite_event_dialog_after.png"));
  EXPECT_FALSE(viral->NeedToShowDialog());

  // Closed, the dialog leaves the event's badge on the map, with the stage collected; a tap on it
  // opens the dialog again. The badge stands clear of the map's other badges and buttons.
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), ViralDialogActionName(ViralDialogActions::Quit)));
  ASSERT_TRUE(game.AnswerDialogs());
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  auto* slot = GUILevelMapHUD::BadgeSlot<ViralBadgeContainer>(map->hud(), ViralBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  auto* badge = dynamic_cast<ViralBadge*>(slot->Badge());
  ASSERT_NE(badge, nullptr) << "the running event has no badge on the map";
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  ASSERT_TRUE(game.player().StepUntil([&] { return badge->Text() == "1/5"; }, 60 * 3)) << badge->Text();
  for (const Platform::LayoutFinding& f : Platform::CheckLayout(game.engine()))
    EXPECT_TRUE(f.element.find("ViralBadge") == std::string::npos && f.other.find("ViralBadge") == std::string::npos)
        << f.ToString();
  EXPECT_TRUE(game.SaveWindow("invite_badge.png"));
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  EXPECT_NE(TillbrookTest::WaitForDialog(game.player(), ViralDialog::kClassName, 60 * 5), nullptr)
      << "the badge's tap opened no event dialog";
}

}  // namespace
}  // namespace Tillbrook::Game
