// The invite event in the game as tillbrook starts it, against the stand-in game server over real
// HTTP: the server's referral key makes the event run; on the first meeting a spotlight points at
// its badge, whose tap opens the event dialog with its two tips (the main prize, the invite button,
// whose tap shares the player's own link); a friend registered under the key opens the chest of the
// first stage on the next start, where no tip comes again. An invited player meets the welcome
// dialog with the level goal, and at the goal the welcome reward, each once.
#include <gtest/gtest.h>

#include "AssembledGame.h"
#include "BadgeSpotlight.h"
#include "RoundDialogs.h"
#include "StandInServer.h"
#include "app/AppManager.h"
#include "core/Preferences.h"
#include "core/SceneLockManager.h"
#include "core/TimeManager.h"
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
#include "services/OutsideAdapters.h"
#include "services/analytics/BaseAnalyticsManager.h"
#include "src/app/SentReports.h"
#include "tutorial/Tips.h"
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

// The invite event's services as the game provided them to the live-ops module.
ViralServices ProvidedViralServices() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.empty() ? ViralServices{} : modules.front()->Context().Services<ViralServices>();
}

// How many prize previews went to analytics.
int TapPrizeBoxes() {
  int count = 0;
  for (const auto& e : AppManager::analyticsManager->SentEvents())
    if (e.name() == "tapPrizeBox") ++count;
  return count;
}

// The invite event's tip on show, settled (appeared, not playing); none while it is not.
TipWithHint* ViralTipOnShow(const char* name) {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == name && !tip->IsPlaying()) return tip;
  return nullptr;
}

// Any tip of the invite event on the screen.
bool AnyViralTip() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && tip->gameObject().name().rfind("Viral", 0) == 0) return true;
  return false;
}

bool DialogOnTopNamed(AssembledGame& game, const std::string& name) {
  BaseDialog* top = game.player().TopDialog();
  return top && top->ClassName() == name && !top->IsClosed();
}

bool InviteLearned(AssembledGame& game, Knowledge knowledge) {
  const auto stored = game.StoredProfile();
  for (const auto& k : stored["learningProgressData"]["haveGotKnowledge"])
    if (k.get<int>() == static_cast<int>(knowledge)) return true;
  return false;
}

// The map's start answered as a player going on does (dialogs gone on, the harvest's lesson
// gathered, other tips touched away) until the invite event's tip of that name shows.
TipWithHint* AnswerTheMapUntilTip(AssembledGame& game, const char* name, int frames = 60 * 60) {
  GamePlayer& player = game.player();
  for (int frame = 0; frame < frames; frame += 5) {
    if (TipWithHint* tip = ViralTipOnShow(name)) return tip;
    BaseDialog* top = player.TopDialog();
    if (top && top->IsStarted() && !top->IsAppearing() && top->ClassName() != ViralDialog::kClassName) {
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) player.TapButton(*b);
    } else if (!top && !AnyViralTip()) {
      if (Platform::Button* shade = GamePlayer::ShownTipShade()) {
        player.TapButton(*shade);
      } else if (Platform::Button* harvest = player.HarvestLessonButton()) {
        player.TapButton(*harvest);
      } else if (RadevoLevelMapScreen* map = player.Map(); map && map->hud() && map->hud()->Overlay.get()) {
        // The map's own lessons (the play button's) sit on the HUD's overlay.
        for (auto* pointer : map->hud()->Overlay.get()->GetComponentsInChildren<LightPointer>())
          if (auto* shade = pointer->LeftTop.get(); shade && shade->gameObject().activeInHierarchy())
            if (auto* button = shade->gameObject().GetComponent<Platform::Button>()) player.TapButton(*button);
      }
    }
    player.Step(5);
  }
  return nullptr;
}

using TillbrookTest::TipPointsAt;

TEST(AssembledInvite, TheServersKeyRunsTheEventWhoseTipsShowOnceAndAFriendOpensAChest) {
  TillbrookTest::StandInServer standIn(/*inviteEvent=*/true);
  standIn.server.SetSummary({{"actions",
                              {{{"action", "ClientVersions"},
                                {"data", {{"minVersion", "0.0.1"}, {"inviteUrl", "https://tillbrook.example/i/{0}"}}}}}}});
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << game.windowProblem();
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  auto viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->IsCurrentMetaGameEventActive(); }));
  const std::string key = game.Profile()->ViralData->ReferralKey;
  EXPECT_EQ(standIn.server.ReferralKeyOfToken(Preferences::GetString("Token")), key);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["ReferralKey"], key);

  // The first meeting: a spotlight on the event's badge (the map's visit that found the event not
  // yet running shows it on the next one).
  EXPECT_TRUE(viral->NeedToShowDialog()) << "the badge is not learned yet";
  TipWithHint* badgeTip = AnswerTheMapUntilTip(game, TipTemplates::kViralBadgeHint);
  if (!badgeTip) {
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
    ASSERT_TRUE(game.PlayUntilMap());
    viral = Viral();
    badgeTip = AnswerTheMapUntilTip(game, TipTemplates::kViralBadgeHint);
  }
  ASSERT_NE(badgeTip, nullptr) << "the badge's spotlight did not come";
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  auto* slot = GUILevelMapHUD::BadgeSlot<ViralBadgeContainer>(map->hud(), ViralBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  auto* badge = dynamic_cast<ViralBadge*>(slot->Badge());
  ASSERT_NE(badge, nullptr);
  game.player().Step(20);
  EXPECT_TRUE(TipPointsAt(*badgeTip, badge->gameObject()));
  EXPECT_FALSE(InviteLearned(game, Knowledge::VIRAL_BADGE)) << "learned only once seen";
  EXPECT_TRUE(game.SaveWindow("invite_badge_tip.png"));
  // The badge's tap, through the spotlight's hole, learns it and opens the event dialog.
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  auto* dialog = dynamic_cast<ViralDialog*>(TillbrookTest::WaitForDialog(game.player(), ViralDialog::kClassName, 60 * 5));
  ASSERT_NE(dialog, nullptr) << "the badge's tap under its spotlight opened no event dialog";
  EXPECT_TRUE(InviteLearned(game, Knowledge::VIRAL_BADGE));
  EXPECT_EQ(ViralTipOnShow(TipTemplates::kViralBadgeHint), nullptr);

  // A second later the dialog's tips, one after the other: the main prize, then the invite button.
  TipWithHint* rewardTip = nullptr;
  ASSERT_TRUE(
      game.player().StepUntil([&] { return (rewardTip = ViralTipOnShow(TipTemplates::kViralRewardHint)) != nullptr; }, 60 * 5))
      << "the main prize's tip did not come";
  EXPECT_EQ(ViralTipOnShow(TipTemplates::kViralInviteButtonHint), nullptr) << "one tip at a time";
  game.player().Step(20);
  EXPECT_TRUE(TipPointsAt(*rewardTip, *dialog->_mainRewardAnchor.get()));
  EXPECT_TRUE(game.SaveWindow("invite_reward_tip.png"));
  ASSERT_TRUE(game.player().TapButton(*rewardTip->lightPointer->LeftTop->gameObject().GetComponent<Platform::Button>()));
  TipWithHint* inviteTip = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] { return (inviteTip = ViralTipOnShow(TipTemplates::kViralInviteButtonHint)) != nullptr; }, 60 * 5))
      << "the invite button's tip did not come";
  EXPECT_TRUE(InviteLearned(game, Knowledge::VIRAL_REWARD_INTRODUCING));
  EXPECT_FALSE(InviteLearned(game, Knowledge::VIRAL_INVITE_BUTTON_INTRODUCING));
  game.player().Step(20);
  EXPECT_TRUE(TipPointsAt(*inviteTip, *dialog->_buttonAnchor.get()));
  EXPECT_TRUE(game.SaveWindow("invite_button_tip.png"));
  // The invite button's tap, through its tip's hole, learns the tip and shares the player's link.
  ASSERT_TRUE(game.player().TapButton(*dialog->_inviteButton->button()));
  auto share = std::dynamic_pointer_cast<Platform::Share::ShareSheetStandIn>(ProvidedViralServices().share);
  ASSERT_NE(share, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return !share->shared().empty(); }, 60));
  EXPECT_NE(share->shared().front().find("https://tillbrook.example/i/" + key), std::string::npos) << share->shared().front();
  EXPECT_EQ(game.StoredProfile()["ViralData"]["InvitationAmount"], 1);
  EXPECT_TRUE(InviteLearned(game, Knowledge::VIRAL_INVITE_BUTTON_INTRODUCING));
  ASSERT_TRUE(game.player().StepUntil([] { return !AnyViralTip(); }, 60 * 2));
  // Nothing waits: the dialog stays until it is closed; the event needs no dialog of its own now.
  game.player().Step(60 * 2);
  EXPECT_FALSE(AnyViralTip());
  EXPECT_EQ(game.player().TopDialog(), dialog);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), ViralDialogActionName(ViralDialogActions::Quit)));
  EXPECT_FALSE(viral->NeedToShowDialog());

  // A friend registers under the key on another device; the next start asks the count, and the
  // map shows the event's dialog by itself, with no tip now that all three are learned, and the
  // dialog's chest pays the first stage.
  standIn.server.AddFriend(key, "a-friend");
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->Inviter()->GetPendingFiendsAmount() == 1; }));
  BaseDialog* shown = nullptr;
  bool tipAgain = false;
  StepInRealTimeUntil(
      game,
      [&] {
        tipAgain = tipAgain || AnyViralTip();
        BaseDialog* d = game.player().TopDialog();
        if (!d) {
          if (Platform::Button* harvest = game.player().HarvestLessonButton()) game.player().TapButton(*harvest);
          return false;
        }
        if (!d->IsStarted() || d->IsAppearing()) return false;
        if (d->ClassName() == ViralDialog::kClassName) return (shown = d) != nullptr;
        if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) game.player().TapButton(*b);
        return false;
      },
      15000);
  ASSERT_NE(shown, nullptr) << "the waiting friend's stage did not bring the event dialog";
  EXPECT_FALSE(tipAgain) << "a learned tip came again after the restart";
  auto* event = dynamic_cast<ViralDialog*>(shown);
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(event->_stageViews.size(), 5u) << "a mark per stage of the row";
  EXPECT_EQ(event->_stageViews[0]->state(), ViralDialogStageView::AVAILABLE);
  game.player().Step(20);
  EXPECT_TRUE(game.SaveWindow("invite_event_dialog.png"));
  // The dialog plays the waiting friend's stage by itself: its bar fills, its mark opens and the
  // stage's chest follows; the prize is collected there, once.
  const int32_t coins = game.Profile()->Coins();
  BaseDialog* chest = nullptr;
  game.player().StepUntil(
      [&] {
        tipAgain = tipAgain || AnyViralTip();
        BaseDialog* d = game.player().TopDialog();
        return d && d->ClassName() == ChestRewardDialog::kClassName && d->IsStarted() && !d->IsAppearing() &&
               (chest = d) != nullptr;
      },
      60 * 10);
  ASSERT_NE(chest, nullptr) << "the waiting stage opened no chest";
  EXPECT_FALSE(tipAgain) << "the dialog's tips came again after the restart";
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
  map = game.player().Map();
  ASSERT_NE(map, nullptr);
  slot = GUILevelMapHUD::BadgeSlot<ViralBadgeContainer>(map->hud(), ViralBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  badge = dynamic_cast<ViralBadge*>(slot->Badge());
  ASSERT_NE(badge, nullptr) << "the running event has no badge on the map";
  EXPECT_TRUE(badge->gameObject().activeInHierarchy());
  // Read through a handle: a run that ends meanwhile takes its badge away, which fails here.
  const auto shownBadge = Platform::SceneObject::HandleOf(badge);
  const auto badgeText = [&] { return shownBadge.get() ? shownBadge.get()->Text() : std::string("(no badge)"); };
  ASSERT_TRUE(game.player().StepUntil([&] { return badgeText() == "1/5"; }, 60 * 3)) << badgeText();
  ASSERT_NE(shownBadge.get(), nullptr);
  for (const Platform::LayoutFinding& f : Platform::CheckLayout(game.engine()))
    EXPECT_TRUE(f.element.find("ViralBadge") == std::string::npos && f.other.find("ViralBadge") == std::string::npos)
        << f.ToString();
  EXPECT_TRUE(game.SaveWindow("invite_badge.png"));
  ASSERT_TRUE(game.player().TapButton(*badge->gameObject().GetComponent<Platform::Button>()));
  EXPECT_NE(TillbrookTest::WaitForDialog(game.player(), ViralDialog::kClassName, 60 * 5), nullptr)
      << "the badge's tap opened no event dialog";
  game.player().Step(60 * 2);
  EXPECT_FALSE(AnyViralTip()) << "no tip in a dialog opened after the tips were learned";
}

// The welcome dialog on top, appeared, once the map's other dialogs are closed; none when it did not
// come.
WelcomeFriendDialog* WelcomeOnTop(AssembledGame& game) {
  if (!TillbrookTest::AnswerOthersUntilTop(game, WelcomeFriendDialog::kClassName, TillbrookTest::OthersAre::Closed, 60 * 30))
    return nullptr;
  return dynamic_cast<WelcomeFriendDialog*>(game.player().TopDialog());
}

// The run ends under the player's eyes: its dialog is open with the main prize's tip on it when the
// clock passes the run's end. The event lets go of its dialog, tip and badge without touching them
// once they are gone, the map is left live (its buttons answer, no touch lock is held), and the next
// start finds the event stopped.
TEST(AssembledInvite, ARunThatEndsWhileItsDialogAndTipAreUpLeavesALiveMap) {
  TillbrookTest::ClockGuard clock;
  TillbrookTest::StandInServer standIn(/*inviteEvent=*/true);
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << game.windowProblem();
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  auto viral = Viral();
  ASSERT_NE(viral, nullptr);
  ASSERT_TRUE(StepInRealTimeUntil(game, [&] { return viral->IsCurrentMetaGameEventActive(); }));
  TipWithHint* badgeTip = AnswerTheMapUntilTip(game, TipTemplates::kViralBadgeHint);
  if (!badgeTip) {
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
    ASSERT_TRUE(game.PlayUntilMap());
    viral = Viral();
    badgeTip = AnswerTheMapUntilTip(game, TipTemplates::kViralBadgeHint);
  }
  ASSERT_NE(badgeTip, nullptr) << "the badge's spotlight did not come";
  auto* slot = GUILevelMapHUD::BadgeSlot<ViralBadgeContainer>(game.player().Map()->hud(), ViralBadgeContainer::kSlotName);
  ASSERT_NE(slot, nullptr);
  // Held by a handle, as the badge goes with its run.
  const auto badgeHandle = Platform::SceneObject::HandleOf(dynamic_cast<ViralBadge*>(slot->Badge()));
  game.player().Step(20);
  ASSERT_NE(badgeHandle.get(), nullptr) << "the running event has its badge";
  ASSERT_TRUE(game.player().TapButton(*badgeHandle.get()->gameObject().GetComponent<Platform::Button>()));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), ViralDialog::kClassName, 60 * 5), nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return ViralTipOnShow(TipTemplates::kViralRewardHint) != nullptr; }, 60 * 5))
      << "the main prize's tip did not come";

  // The clock passes the run's end, a minute over.
  const int64_t end = viral->EndTimestamp();
  clock.clock->shiftSeconds += (end - TimeManager::Now()) / 1000 + 60;
  ASSERT_TRUE(game.player().StepUntil([&] { return !viral->IsCurrentMetaGameEventActive(); }, 60 * 5)) << "the run ended";
  game.player().Step(30);
  // The player goes on as the screen asks: the tips touched away, the dialog quit.
  for (int frame = 0; frame < 60 * 20 && (AnyViralTip() || game.player().TopDialog()); frame += 10) {
    TipWithHint* tip = nullptr;
    for (const char* name : {TipTemplates::kViralRewardHint, TipTemplates::kViralInviteButtonHint})
      if (!tip) tip = ViralTipOnShow(name);
    if (tip && tip->lightPointer.get() && tip->lightPointer->LeftTop.get()) {
      game.player().TapButton(*tip->lightPointer->LeftTop->gameObject().GetComponent<Platform::Button>());
    } else if (DialogOnTopNamed(game, ViralDialog::kClassName)) {
      TillbrookTest::TapDialogAction(game.player(), ViralDialogActionName(ViralDialogActions::Quit));
    } else if (BaseDialog* top = game.player().TopDialog(); top && top->IsStarted() && !top->IsAppearing()) {
      if (Platform::Button* b = GamePlayer::GoingOnButton(*top)) game.player().TapButton(*b);
    }
    game.player().Step(10);
  }
  EXPECT_FALSE(AnyViralTip());
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(game.player().StepUntil([&] { return !map->hud()->ButtonsLocked() && !game.player().TopDialog(); }, 60 * 10));
  SceneLockManager* locks = AppManager::sceneLockManager.get();
  EXPECT_FALSE(locks && locks->IsLockedTouch()) << "no touch lock is left held";
  EXPECT_FALSE(badgeHandle.get() && badgeHandle.get()->gameObject().activeInHierarchy()) << "no badge of an ended run";
  EXPECT_TRUE(game.SaveWindow("invite_run_ended.png"));

  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  viral = Viral();
  ASSERT_NE(viral, nullptr);
  game.player().Step(60);
  EXPECT_FALSE(viral->IsCurrentMetaGameEventActive());
}

TEST(AssembledInvite, AnInvitedPlayerMeetsTheGoalThenCollectsTheWelcomeRewardEachOnce) {
  TillbrookTest::StandInServer standIn;
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << game.windowProblem();
  ASSERT_TRUE(game.player().Map() || game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap() && game.AnswerStartDialogs());
  EXPECT_FALSE(game.Profile()->ViralData->HasInvitation());
  // The install came through a friend's link: the attribution stored the friend's key.
  Preferences::SetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, R"({"af_invite":"friends-key"})");
  Preferences::Save();
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  EXPECT_EQ(game.Profile()->ViralData->InvitationKey, "friends-key");

  // Below the goal: the welcome with the goal and the levels done, closed by its cross.
  WelcomeFriendDialog* welcome = WelcomeOnTop(game);
  ASSERT_NE(welcome, nullptr) << "the invited player was not welcomed";
  ASSERT_TRUE(welcome->data().IsWelcomeState);
  EXPECT_FALSE(welcome->_reward->activeInHierarchy()) << "no reward before the goal";
  ASSERT_TRUE(welcome->_buttonClose->activeInHierarchy());
  // (Past the dialog's guard against a tap as it opens.)
  game.player().Step(45);
  EXPECT_TRUE(game.SaveWindow("invite_welcome_goal.png"));
  ASSERT_TRUE(game.player().TapButton(*welcome->_buttonClose->GetComponent<Platform::Button>()));
  ASSERT_TRUE(game.player().StepUntil([&] { return game.Profile()->ViralData->WelcomeFriendDialogShown; }, 60 * 3))
      << "the welcome was not noted as shown once it had gone";
  EXPECT_EQ(game.StoredProfile()["ViralData"]["WelcomeFriendDialogShown"], true);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["WelcomeFriendClaimed"], false);

  // At the goal, the next start shows the welcome reward on its items; its button collects it.
  game.Profile()->SetCompleteLevelsAmount(5);
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  WelcomeFriendDialog* reward = WelcomeOnTop(game);
  ASSERT_NE(reward, nullptr) << "the goal's reward did not come";
  ASSERT_FALSE(reward->data().IsWelcomeState);
  EXPECT_TRUE(reward->_reward->activeInHierarchy());
  EXPECT_FALSE(reward->_buttonClose->activeInHierarchy()) << "the reward is not closed away";
  const auto items = reward->RewardItems();
  ASSERT_EQ(items.size(), 2u) << "an item per reward of the welcome";
  for (WelcomeDialogRewardItem* item : items) {
    EXPECT_NE(item->rewardType, RewardTypes::none);
    EXPECT_FALSE(item->text().empty());
  }
  game.player().Step(45);
  EXPECT_TRUE(game.SaveWindow("invite_welcome_reward.png"));
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), ViralDialogActionName(ViralDialogActions::CollectReward)));
  game.player().Step();
  for (WelcomeDialogRewardItem* item : reward->RewardItems())
    EXPECT_TRUE(item->Animation() && item->Animation()->IsPlaying(WelcomeDialogRewardItem::CLAIM)) << "each item plays its claim";
  ASSERT_TRUE(game.player().StepUntil([&] { return game.Profile()->ViralData->WelcomeFriendClaimed; }, 60 * 3))
      << "the reward was not noted as claimed once its dialog had gone";
  EXPECT_FALSE(DialogOnTopNamed(game, WelcomeFriendDialog::kClassName));
  EXPECT_EQ(game.Profile()->Coins(), coins + 300);
  EXPECT_EQ(game.StoredProfile()["ViralData"]["WelcomeFriendClaimed"], true);

  // Paid once: the next start welcomes no more (a reward another feature pays on it, such as the
  // daily mission's for the won first round, is that feature's own).
  ASSERT_TRUE(game.RestartAndComeBackToTheMap());
  EXPECT_EQ(WelcomeOnTop(game), nullptr) << "the welcome came again";
  EXPECT_EQ(TillbrookTest::Booked("WelcomeFriendReward"), 0);
  EXPECT_EQ(game.Profile()->Coins(), coins + 300 + TillbrookTest::Booked("Missions"));
}

}  // namespace
}  // namespace Tillbrook::Game
