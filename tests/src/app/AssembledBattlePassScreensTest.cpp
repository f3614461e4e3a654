// The battle pass on screen in the game as `tillbrook` starts it, in its window, played by taps:
// a player in a run finds the battle pass's badge on the map; a tap on it opens the battle pass,
// whose first opening introduces it (the track swept to its end and back, a gift of five points
// collected in the popup, the spotlights on the missions tab and on the missions); won rounds
// complete a mission, the next opening shows the missions tab with the medal's points in the bar
// and the new mission, the goals tab scrolls the track to the stage reached and a tap collects its
// reward, stored with its mark; past the tenth stage the golden ticket reminder comes after a claim
// and buys the ticket. A restart over the same data folder reads it all back. A second story: an
// introduction whose next spotlight was already learned leaves the dialog answering taps, its
// texts in Russian. Neither story meets a battle pass text the game's text table lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/TimeManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/battlepass/AdventureBoxDialog.h"
#include "events/battlepass/AdventureBoxManager.h"
#include "events/battlepass/GoldenTicketMediator.h"
#include "game/table/GameSessionModel.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "services/localization/LMLocalizationManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "tutorial/Tips.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
namespace A = AdventureBoxDialogActions;

std::shared_ptr<AdventureBoxManager> BattlePassScreensBattlePass() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<AdventureBoxManager>(modules.front()->ManagerOfType("AdventureBox"))
                             : nullptr;
}

AdventureBoxBadge* BattlePassScreensBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot =
      GUILevelMapHUD::BadgeSlot<AdventureBoxBadgeContainer>(map ? map->hud() : nullptr, AdventureBoxBadgeContainer::kSlotName);
  return slot ? dynamic_cast<AdventureBoxBadge*>(slot->Badge()) : nullptr;
}

AdventureBoxDialog* MainDialog(AssembledGame& game) {
  auto* d = dynamic_cast<AdventureBoxDialog*>(game.player().TopDialog());
  return d && d->IsStarted() && !d->IsAppearing() && !d->IsClosed() ? d : nullptr;
}

// The battle pass's texts the text table lacks in the language shown, as the localizer logs them.
std::string MissingBattlePassTexts(const Platform::LogCapture& log) {
  std::string missing;
  for (const auto& line : log.Lines()) {
    if (line.message.rfind("Loc not found: ", 0) != 0) continue;
    for (const char* prefix : {"adven_box_", "cards_rank_", "standard_text_win_levels_in_a_row"})
      if (line.message.find(prefix) != std::string::npos) {
        missing += line.message + "\n";
        break;
      }
  }
  return missing;
}

struct BattlePassScreensSystemLanguage {
  explicit BattlePassScreensSystemLanguage(const char* name) {
    LMLocalizationManager::SetSystemLanguageSource([name] { return std::string(name); });
  }
  ~BattlePassScreensSystemLanguage() { LMLocalizationManager::SetSystemLanguageSource({}); }
};

bool BattlePassScreensTap(AssembledGame& game, const std::string& action) {
  return TillbrookTest::TapDialogAction(game.player(), action);
}

// The golden ticket's offer that follows a closed battle pass is refused by its close.
void RefuseTheTicketOffer(AssembledGame& game) {
  game.player().StepUntil([&] { return dynamic_cast<GoldenTicketDialog*>(game.player().TopDialog()) != nullptr; }, 60 * 3);
  if (auto* offer = dynamic_cast<GoldenTicketDialog*>(game.player().TopDialog())) {
    game.player().StepUntil([&] { return offer->IsStarted() && !offer->IsAppearing(); }, 60 * 3);
    BattlePassScreensTap(game, "CANCEL");
    game.player().Step(60);
  }
}

// Answers the map as a player going on does until the battle pass shows or the map rests; the
// golden ticket's offer on the way is refused (the story buys the ticket through the reminder).
void AnswerTheMap(AssembledGame& game) {
  for (int i = 0; i < 6; ++i) {
    game.AnswerStartDialogsUntil([&] {
      BaseDialog* top = game.player().TopDialog();
      return dynamic_cast<AdventureBoxDialog*>(top) != nullptr || dynamic_cast<GoldenTicketDialog*>(top) != nullptr;
    });
    if (!dynamic_cast<GoldenTicketDialog*>(game.player().TopDialog())) return;
    RefuseTheTicketOffer(game);
  }
}

TipWithHint* BattlePassScreensTipOnShow() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && !tip->IsPlaying()) return tip;
  return nullptr;
}

// The popup cards the badge showed after a round, as the player saw each (its record, its count
// and its clip), and whether the cards beyond the records stayed hidden.
struct CardsSeen {
  std::vector<MissionProgressData> records;
  std::vector<std::string> texts, clips;
  bool othersHidden = true;
  bool picture = false;
};

// Looks at the badge once: the first time its cards play, what they show.
void LookAtTheCards(AssembledGame& game, CardsSeen& seen) {
  AdventureBoxBadge* badge = BattlePassScreensBadge(game);
  if (!badge || !seen.records.empty()) return;
  std::vector<PopupCardView*> shown;
  for (const auto& card : badge->_popupCardViews)
    if (PopupCardView* view = card.get(); view && view->gameObject().activeInHierarchy() && view->IsClipPlaying())
      shown.push_back(view);
  if (shown.empty()) return;
  for (PopupCardView* view : shown) {
    seen.records.push_back(view->Data());
    const Platform::TextLabel* text = view->_textMissionProgress.get();
    seen.texts.push_back(text ? text->text() : std::string());
    seen.clips.push_back(view->LastClip());
  }
  for (size_t i = shown.size(); i < badge->_popupCardViews.size(); ++i)
    if (PopupCardView* view = badge->_popupCardViews[i].get(); view && view->gameObject().activeSelf()) seen.othersHidden = false;
  game.player().Step(20);
  seen.picture = game.SaveWindow("battlepass_badge_cards.png");
}

// An older player in a run of the packaged calendar, on the map; `onTheMap` first looks at the map
// the restart into the run shows.
void IntoARun(AssembledGame& game, TillbrookTest::ClockGuard& clock, const std::function<void()>& onTheMap = nullptr) {
  ASSERT_TRUE(game.Start(3));
  ASSERT_TRUE(game.PlayRoundToItsEnd());
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.Profile()->SetPlayedLevelsAmount(12);
  ASSERT_TRUE(TillbrookTest::ClockIntoARun(clock, LiveOpsEventType::AdventureBox, 48));
  ASSERT_TRUE(game.Restart(3));
  if (onTheMap) onTheMap();
  // The battle pass may open by itself with its new missions: the story takes it from there.
  AnswerTheMap(game);
  ASSERT_TRUE(game.player().StepUntil(
      [] { return BattlePassScreensBattlePass() && BattlePassScreensBattlePass()->IsCurrentMetaGameEventActive(); }, 60 * 5));
}

// Opens the battle pass by a tap on its badge unless it is open already; a tap that lands while a
// closed dialog's backdrop still fades out is tapped again, as a player does.
AdventureBoxDialog* OpenByTheBadge(AssembledGame& game) {
  GamePlayer& player = game.player();
  for (int attempt = 0; attempt < 5 && !dynamic_cast<AdventureBoxDialog*>(player.TopDialog()); ++attempt) {
    player.StepUntil([&] { return BattlePassScreensBadge(game) != nullptr && !player.TopDialog(); }, 60 * 10);
    player.Step(30);
    AdventureBoxBadge* badge = BattlePassScreensBadge(game);
    auto* button = badge ? badge->gameObject().GetComponent<Platform::Button>() : nullptr;
    if (!button || !player.TapButton(*button)) return nullptr;
    player.StepUntil([&] { return player.TopDialog() != nullptr; }, 60 * 2);
  }
  player.StepUntil([&] { return MainDialog(game) != nullptr; }, 60 * 10);
  return MainDialog(game);
}

TEST(AssembledBattlePassScreens, TheBadgeOpensTheIntroductionMissionsFillTheBarATapCollectsAndTheReminderSellsTheTicket) {
  Platform::LogCapture log;
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  // The first map of the run: the hint at the badge, touched away, teaches the badge and opens
  // nothing.
  IntoARun(game, clock, [&] {
    GamePlayer& player = game.player();
    TipWithHint* tip = nullptr;
    // The start of the map's dialogs answered, the hint comes.
    game.AnswerStartDialogsUntil([&] {
      for (TipWithHint* t : TillbrookTest::MapTips())
        if (t->gameObject().activeInHierarchy()) return true;
      return false;
    });
    player.StepUntil([&] { return (tip = BattlePassScreensTipOnShow()) != nullptr; }, 60 * 5);
    ASSERT_NE(tip, nullptr) << "the badge's hint";
    const auto box = BattlePassScreensBattlePass();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(BattlePassScreensBadge(game), nullptr) << "at the badge";
    EXPECT_NE(tip->gameObject().name().find(TipTemplates::kAdventureBoxBadgeHint), std::string::npos) << "a new player's";
    const auto* text = tip->hint.get() ? tip->hint.get()->GetComponentInChildren<Platform::TextLabel>() : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "New: the Battle Pass! Complete missions, win prizes");
    EXPECT_TRUE(BattlePassScreensBadge(game)->NotificationShown()) << "the badge's mark while the hint is due";
    game.SaveWindow("battlepass_badge_hint.png");
    ASSERT_TRUE(game.TouchTheShownTip());
    ASSERT_TRUE(player.StepUntil([&] { return box->Knows(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET); }, 60 * 3));
    EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_INTRODUCED));
    EXPECT_FALSE(box->NeedToShowStartingFlow());
    // The lesson is stored at once, for a process killed before the profile's next save.
    ASSERT_TRUE(player.StepUntil(
        [&] {
          const auto got = game.StoredProfile()["learningProgressData"]["haveGotKnowledge"];
          const auto has = [&got](Knowledge k) {
            return got.is_array() && std::find(got.begin(), got.end(), static_cast<int>(k)) != got.end();
          };
          return has(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET) && has(Knowledge::ADVENTURE_BOX_INTRODUCED);
        },
        10))
        << "the hint's lesson stored";
    player.Step(60);
    EXPECT_EQ(dynamic_cast<AdventureBoxDialog*>(player.TopDialog()), nullptr) << "a touch beside the badge opens nothing";
  });
  if (HasFatalFailure()) return;
  GamePlayer& player = game.player();
  auto box = BattlePassScreensBattlePass();
  ASSERT_NE(box, nullptr);
  auto profile = game.Profile();

  // The badge on the map, and the introduction at the first opening.
  if (!dynamic_cast<AdventureBoxDialog*>(player.TopDialog())) {
    ASSERT_TRUE(player.StepUntil([&] { return BattlePassScreensBadge(game) != nullptr; }, 60 * 10))
        << "the map's battle pass badge";
    game.SaveWindow("battlepass_badge.png");
  }
  AdventureBoxDialog* dialog = OpenByTheBadge(game);
  ASSERT_NE(dialog, nullptr) << "the badge's tap opens the battle pass";
  auto handle = Platform::SceneObject::HandleOf(dialog);
  EXPECT_TRUE(dialog->data().isFtue);
  EXPECT_EQ(dialog->CurrentTab(), TabType::Goals) << "the introduction opens on the goals";
  EXPECT_FALSE(dialog->canBeClosedByShadowTap());
  game.SaveWindow("battlepass_intro_sweep.png");
  ASSERT_TRUE(player.StepUntil([&] { return handle.get() && handle.get()->RewardPopupShown(); }, 60 * 10)) << "the gift";
  const std::vector<RewardData> gift{{RewardTypes::eventPoints, AdventureBoxDialog::kFtueGiftPoints, ""}};
  EXPECT_EQ(dialog->PopupRewards(), gift);
  EXPECT_TRUE(dialog->TrackShowsWhole(0) && dialog->TrackShowsWhole(1)) << "the sweep came back to the tier's start";
  EXPECT_FALSE(dialog->TrackShowsWhole(AdventureBoxManager::STAGES_PER_TIER + 1)) << "the tier's end out of view";
  game.SaveWindow("battlepass_intro_gift.png");
  const int32_t pointsBefore = profile->AdventureBoxUserData->missionsData.points;
  ASSERT_TRUE(BattlePassScreensTap(game, A::kApply));
  EXPECT_EQ(profile->AdventureBoxUserData->missionsData.points, pointsBefore + AdventureBoxDialog::kFtueGiftPoints);
  EXPECT_EQ(game.StoredProfile()["AdventureBoxUserData"]["missionsData"]["points"],
            pointsBefore + AdventureBoxDialog::kFtueGiftPoints);
  // The spotlights: on the missions tab (tabs do not answer meanwhile), then on the missions.
  ASSERT_TRUE(player.StepUntil([&] { return handle.get() && handle.get()->SpotlightShown(); }, 60 * 10));
  EXPECT_EQ(dialog->SpotlightKnowledge(), Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB);
  game.SaveWindow("battlepass_intro_spotlight_tab.png");
  ASSERT_TRUE(BattlePassScreensTap(game, A::kSpotlight));
  ASSERT_TRUE(player.StepUntil([&] { return dialog->SpotlightShown(); }, 60 * 3));
  EXPECT_EQ(dialog->SpotlightKnowledge(), Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION);
  EXPECT_EQ(dialog->CurrentTab(), TabType::Missions) << "the missions tab opened by itself";
  game.SaveWindow("battlepass_intro_spotlight_missions.png");
  // The spotlight's text lies under the lit mission, over the next one: it reads on a plate of its
  // own, so no text of the dialog shows through it.
  {
    const auto findings = Platform::CheckLayout(game.engine());
    const auto bySpotlight = [](const Platform::LayoutFinding& f, const std::string& end) {
      return f.other.find("/Spotlight/") != std::string::npos && f.other.size() >= end.size() &&
             f.other.compare(f.other.size() - end.size(), end.size(), end) == 0;
    };
    std::set<std::string> underThePlate;
    for (const auto& f : findings)
      if (bySpotlight(f, "/HintPlate")) underThePlate.insert(f.element);
    for (const auto& f : findings)
      if (f.kind == Platform::LayoutFinding::Kind::TextHidden && bySpotlight(f, "/Hint") && !underThePlate.count(f.element))
        ADD_FAILURE() << "shows through the spotlight's text: " << f.ToString();
  }
  ASSERT_TRUE(BattlePassScreensTap(game, A::kSpotlight));
  player.Step(30);
  EXPECT_FALSE(dialog->SpotlightShown());
  EXPECT_FALSE(dialog->Busy()) << "the introduction over, the dialog answers taps";
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED));
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION));
  ASSERT_TRUE(BattlePassScreensTap(game, A::kTabGoals));
  player.Step(10);
  EXPECT_EQ(dialog->CurrentTab(), TabType::Goals) << "a tab's tap";
  ASSERT_TRUE(BattlePassScreensTap(game, "CLOSE"));
  player.StepUntil([&] { return !handle.get() || handle.get()->IsClosed(); }, 60 * 3);
  RefuseTheTicketOffer(game);
  // The offer queued behind the closed battle pass waits its turn among the sales; the rounds below
  // are played by a player going on, who would buy it: it counts as seen for this session.
  box->OnGoldenTicketClosed();

  // Won rounds until the points reach a stage; back on the map the battle pass shows the missions.
  std::shared_ptr<GameSessionModel> session;
  const AdventureBoxUserData& record = *profile->AdventureBoxUserData;
  // Back on the map after a round, the badge pops up a card for each mission that moved.
  CardsSeen cards;
  for (int round = 0; round < 12 && box->RewardsController().GetStageWithPendingPoints() < 0; ++round) {
    ASSERT_TRUE(game.PlayAndWinTheNextRound(session)) << round;
    game.AnswerStartDialogsUntil([&] {
      LookAtTheCards(game, cards);
      BaseDialog* top = game.player().TopDialog();
      return dynamic_cast<AdventureBoxDialog*>(top) != nullptr || dynamic_cast<GoldenTicketDialog*>(top) != nullptr;
    });
    AnswerTheMap(game);
    if (!dynamic_cast<AdventureBoxDialog*>(player.TopDialog())) {
      player.StepUntil(
          [&] {
            LookAtTheCards(game, cards);
            return !cards.records.empty() || player.TopDialog() != nullptr;
          },
          60 * 4);
      AnswerTheMap(game);
    }
  }
  ASSERT_GE(box->RewardsController().GetStageWithPendingPoints(), 0) << "a completed mission's points reach a stage";
  ASSERT_FALSE(cards.records.empty()) << "the badge's popup cards after a round";
  EXPECT_TRUE(cards.othersHidden) << "a card for each mission that moved, no more";
  EXPECT_TRUE(cards.picture);
  for (size_t i = 0; i < cards.records.size(); ++i) {
    const MissionProgressData& r = cards.records[i];
    SCOPED_TRACE(r.missionData.id);
    EXPECT_NE(r.lastProgress, r.missionData.currentProgress) << "it moved";
    EXPECT_EQ(cards.texts[i], PopupProgressText(r.lastProgress, r.missionData.currentProgress));
    EXPECT_EQ(cards.texts[i].front(), '+') << "rounds only add";
    EXPECT_EQ(cards.clips[i], PopupCounterClip(r.missionData.currentProgress, r.missionData.targetProgress));
  }
  // Its goals bar reads the points toward the next stage, with the gift while a reward waits.
  if (AdventureBoxBadge* badge = BattlePassScreensBadge(game); badge && badge->_goals.get()) {
    player.Step(30);
    const BattlePassProgressState state =
        box->RewardsController().GetBattlePassProgressState(box->Missions().GetCurrentExperience());
    ASSERT_TRUE(badge->_goals.get()->LastProgress().has_value());
    EXPECT_FLOAT_EQ(*badge->_goals.get()->LastProgress(), std::clamp(state.NormalizedLevelExperience(), 0.f, 1.f));
    ASSERT_NE(badge->_goals.get()->giftIcon.get(), nullptr);
    EXPECT_EQ(badge->_goals.get()->giftIcon.get()->activeSelf(), state.isRewardPending);
  } else {
    ADD_FAILURE() << "the badge's goals bar";
  }
  dialog = OpenByTheBadge(game);
  ASSERT_NE(dialog, nullptr);
  handle = Platform::SceneObject::HandleOf(dialog);
  EXPECT_FALSE(dialog->data().isFtue) << "a normal opening";
  EXPECT_EQ(dialog->CurrentTab(), TabType::Missions);
  game.SaveWindow("battlepass_missions.png");
  // The missions' sequence hands over to the goals when a reward waits: the track scrolls to the
  // stage reached and the popup offers it; a tap collects it.
  if (dialog->CurrentTab() == TabType::Missions) {
    player.StepUntil([&] { return handle.get() && (handle.get()->CurrentTab() == TabType::Goals || !handle.get()->Busy()); },
                     60 * 10);
    if (dialog->CurrentTab() == TabType::Missions) {
      ASSERT_TRUE(BattlePassScreensTap(game, A::kTabGoals));
    }
  }
  ASSERT_TRUE(player.StepUntil([&] { return handle.get() && handle.get()->RewardPopupShown(); }, 60 * 10));
  const int32_t stage = box->RewardsController().GetCurrentStage();
  ASSERT_GE(stage, 0);
  EXPECT_TRUE(dialog->TrackShowsWhole(GetCappedStage(stage) + 1)) << "the track at the stage reached";
  EXPECT_EQ(dialog->PackState(stage, false), RewardsPackStateType::ReadyToClaim);
  EXPECT_EQ(dialog->PackState(stage, true), RewardsPackStateType::LockedByPremium);
  game.SaveWindow("battlepass_claim.png");
  const int32_t coins = profile->Coins();
  ASSERT_TRUE(BattlePassScreensTap(game, A::kApply));
  player.Step(30);
  EXPECT_EQ(record.battlePassData.claimedRewardsFree.size(), static_cast<size_t>(stage + 1)) << "every reached stage";
  EXPECT_GT(profile->Coins(), coins) << "the stages' coins";
  EXPECT_EQ(dialog->PackState(stage, false), RewardsPackStateType::Claimed);
  const auto stored = game.StoredProfile();
  EXPECT_EQ(stored["AdventureBoxUserData"]["battlePassData"]["claimedRewardsFree"].size(), static_cast<size_t>(stage + 1));
  EXPECT_EQ(stored["coins"].get<int32_t>(), profile->Coins()) << "the coins and the mark in one write";
  game.SaveWindow("battlepass_claimed.png");
  ASSERT_TRUE(BattlePassScreensTap(game, "CLOSE"));
  player.StepUntil([&] { return !handle.get() || handle.get()->IsClosed(); }, 60 * 3);
  RefuseTheTicketOffer(game);

  // Past the tenth stage the reminder follows the next claim; its buy sells the golden ticket.
  box->AddPoints(160 - record.missionsData.points);
  profile->AdventureBoxUserData->lastShownTicketBaitTimestamp = 0;
  box->Save();
  dialog = OpenByTheBadge(game);
  ASSERT_NE(dialog, nullptr);
  handle = Platform::SceneObject::HandleOf(dialog);
  if (dialog->CurrentTab() == TabType::Missions) {
    player.StepUntil([&] { return !handle.get() || !handle.get()->Busy(); }, 60 * 10);
    if (handle.get() && handle.get()->CurrentTab() == TabType::Missions) BattlePassScreensTap(game, A::kTabGoals);
  }
  ASSERT_TRUE(player.StepUntil([&] { return handle.get() && handle.get()->RewardPopupShown(); }, 60 * 15));
  const int32_t far = box->RewardsController().GetCurrentStage();
  ASSERT_GE(far, 9);
  EXPECT_TRUE(dialog->TrackShowsWhole(GetCappedStage(far) + 1)) << "the track scrolled on to the stage reached";
  EXPECT_FALSE(dialog->TrackShowsWhole(1)) << "the tier's start out of view";
  ASSERT_TRUE(BattlePassScreensTap(game, A::kApply));
  ASSERT_TRUE(player.StepUntil([&] { return handle.get() && handle.get()->TicketBaitShown(); }, 60 * 3)) << "the reminder";
  EXPECT_GT(record.lastShownTicketBaitTimestamp, 0);
  EXPECT_EQ(game.StoredProfile()["AdventureBoxUserData"]["lastShownTicketBaitTimestamp"], record.lastShownTicketBaitTimestamp);
  game.SaveWindow("battlepass_ticket_bait.png");
  ASSERT_TRUE(BattlePassScreensTap(game, A::kBuyTicket));
  ASSERT_TRUE(TillbrookTest::AnswerTestStoreSheet(game)) << "the store asks once";
  ASSERT_TRUE(player.StepUntil([&] { return box->HasPremium(); }, 60 * 10)) << "bought";
  player.StepUntil([&] { return !handle.get() || handle.get()->IsClosed(); }, 60 * 5);
  EXPECT_TRUE(!handle.get() || handle.get()->IsClosed()) << "the purchase closes the battle pass";
  EXPECT_TRUE(game.StoredProfile()["AdventureBoxUserData"]["battlePassData"]["hasPremium"].get<bool>());

  // Read back over the same data folder.
  const size_t claimed = record.battlePassData.claimedRewardsFree.size();
  ASSERT_TRUE(game.Restart(3));
  AnswerTheMap(game);
  box = BattlePassScreensBattlePass();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->HasPremium());
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED));
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_WIDGET)) << "the badge's hint once";
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_INTRODUCED)) << "the hint's lesson read back";
  EXPECT_FALSE(box->NeedToShowStartingFlow()) << "no hint again";
  EXPECT_EQ(BattlePassScreensTipOnShow(), nullptr);
  EXPECT_GE(game.Profile()->AdventureBoxUserData->battlePassData.claimedRewardsFree.size(), claimed);
  dialog = OpenByTheBadge(game);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->data().isFtue) << "the introduction once";
  game.SaveWindow("battlepass_after_restart.png");
  EXPECT_EQ(MissingBattlePassTexts(log), "");
}

// The introduction's last step locks the dialog for its spotlight chain; with the missions tab's
// spotlight already learned nothing is shown, and the lock goes at once.
TEST(AssembledBattlePassScreens, AnIntroductionWithNothingLeftToSpotlightLeavesTheDialogAnsweringTaps) {
  BattlePassScreensSystemLanguage russian("Russian");
  Platform::LogCapture log;
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  game.SetWindowed(true);
  IntoARun(game, clock);
  if (HasFatalFailure()) return;
  GamePlayer& player = game.player();
  auto box = BattlePassScreensBattlePass();
  ASSERT_NE(box, nullptr);
  box->TrackLearningProgress(Knowledge::ADVENTURE_BOX_SPOTLIGHT_ON_MISSION_TAB);
  AdventureBoxDialog* dialog = OpenByTheBadge(game);
  ASSERT_NE(dialog, nullptr);
  auto handle = Platform::SceneObject::HandleOf(dialog);
  ASSERT_TRUE(dialog->data().isFtue);
  ASSERT_TRUE(player.StepUntil([&] { return handle.get() && handle.get()->RewardPopupShown(); }, 60 * 10));
  ASSERT_TRUE(BattlePassScreensTap(game, A::kApply));
  player.StepUntil([&] { return handle.get() && box->Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED) && !handle.get()->Busy(); },
                   60 * 10);
  EXPECT_TRUE(box->Knows(Knowledge::ADVENTURE_BOX_FTUE_PASSED));
  EXPECT_FALSE(dialog->SpotlightShown());
  EXPECT_FALSE(dialog->Busy()) << "no spotlight queued: the dialog is not left locked";
  ASSERT_TRUE(BattlePassScreensTap(game, A::kTabMissions));
  player.Step(10);
  EXPECT_EQ(dialog->CurrentTab(), TabType::Missions) << "the tabs answer";
  game.SaveWindow("battlepass_missions_ru.png");
  ASSERT_TRUE(BattlePassScreensTap(game, "CLOSE"));
  ASSERT_TRUE(player.StepUntil([&] { return !handle.get() || handle.get()->IsClosed(); }, 60 * 3)) << "and the close";
  EXPECT_EQ(MissingBattlePassTexts(log), "");
}

#endif

}  // namespace
