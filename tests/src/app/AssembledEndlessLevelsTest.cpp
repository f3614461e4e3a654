// The endless levels in the game as `tillbrook` starts it: a player brought to the last glade of
// the map through the developer panel meets the contest; the map unlocks its badge, two rounds the
// bot plays raise the round's stars on the leaderboard and the progress chest's bar, the dialog
// confirms them, and a restart over the same data folder reads the contest back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "data/Knowledge.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/endless/EndlessLevelsDialog.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/endless/EndlessLevelsMap.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/LevelStartManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutCheck.h"
#include "src/app/AssembledGame.h"
#include "src/app/StarContestPlay.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr int32_t kLastGlade = 12;

std::shared_ptr<EndlessLevelsManager> Endless() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<EndlessLevelsManager>(modules.front()->ManagerOfType("EndlessLevels"))
                             : nullptr;
}

// The badge of the map's slot that the contest knows (the visit's own).
EndlessLevelsBadge* EndlessLevelsMapBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  auto* slot =
      GUILevelMapHUD::BadgeSlot<EndlessLevelsBadgeContainer>(map ? map->hud() : nullptr, EndlessLevelsBadgeContainer::kSlotName);
  auto* badge = Endless() ? dynamic_cast<EndlessLevelsBadge*>(Endless()->Badge()) : nullptr;
  return slot && badge && badge->gameObject().parent() == &slot->gameObject() ? badge : nullptr;
}

EndlessLevelsDialog* OpenDialog() {
  auto* dialogs = AppManager::dialogsManager.get();
  auto* dialog = dynamic_cast<EndlessLevelsDialog*>(dialogs ? dialogs->GetCurrentDialog() : nullptr);
  return dialog && !dialog->IsAppearing() ? dialog : nullptr;
}

// Waits for the endless dialog and plays it as a player does (see StarContestPlay.h).
TillbrookTest::ContestDialogRun PlayDialog(AssembledGame& game, const std::string& picture) {
  GamePlayer& player = game.player();
  if (!player.StepUntil([] { return OpenDialog() != nullptr; }, 60 * 5)) return {};
  return TillbrookTest::PlayContestDialog(game, *OpenDialog(), picture);
}

bool EndlessLevelsHas(const std::vector<std::string>& actions, const std::string& action) {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// The endless levels' introduction at the badge, on show.
TipWithHint* FtueTip() {
  for (TipWithHint* tip : TillbrookTest::MapTips())
    if (tip->gameObject().activeInHierarchy() && tip->gameObject().name() == TipTemplates::kEndlessLevelsFtueHint &&
        !tip->IsPlaying())
      return tip;
  return nullptr;
}

// The layout check finds nothing in the HUD's badge column: no badge covers another's taps or
// texts (the contest's badge at the column's foot covered the main sale's timer once).
::testing::AssertionResult EndlessLevelsBadgesClearOfOneAnother(AssembledGame& game) {
  std::string found;
  for (const auto& f : Platform::CheckLayout(game.engine()))
    if (f.element.find("/Badges/") != std::string::npos && f.other.find("/Badges/") != std::string::npos)
      found += f.ToString() + "\n";
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << found;
}

// Play pressed as a player does, who takes along a booster the level start introduces (its lesson
// waits for that tap).
bool StartARound(AssembledGame& game) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (game.PressPlay() || game.player().Round()) return true;
    auto* dialog = dynamic_cast<LevelStartDialog*>(game.player().TopDialog());
    DialogButton* introduced = dialog ? dialog->IntroducedBoosterButton() : nullptr;
    if (!introduced) return false;
    game.player().Step(30);
    game.player().TapButton(*introduced->button());
    game.player().StepUntil([] { return TillbrookTest::MapTips().empty(); }, 60 * 2);
  }
  return false;
}

TEST(AssembledEndlessLevels, TheLastGladeUnlocksTheContestWhoseBoardAndChestMoveWithTheRoundsStars) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start());
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto profile = game.Profile();
  ASSERT_NE(Endless(), nullptr);
  EXPECT_FALSE(Endless()->IsCurrentMetaGameEventActive()) << "not before the last glade";
  ASSERT_NE(EndlessLevelsMapBadge(game), nullptr);
  EXPECT_FALSE(EndlessLevelsMapBadge(game)->gameObject().activeInHierarchy()) << "no badge for a contest out of reach";

  // The developer panel moves the player on, as far in levels as a player on the last glade is and
  // glade by glade to the last glade of the map.
  TillbrookTest::DeveloperPanel()->controller().SetLevel(130);
  ASSERT_TRUE(game.AnswerStartDialogs());
  while (profile->CurrentGladeId() < kLastGlade) {
    const int32_t before = profile->CurrentGladeId();
    TillbrookTest::DeveloperPanel()->controller().NextGlade();
    ASSERT_EQ(profile->CurrentGladeId(), before + 1);
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  // The map's next visit starts the contest and plays the badge's unlock.
  ASSERT_TRUE(player.StepUntil([] { return Endless()->IsCurrentMetaGameEventActive(); }, 60 * 10));
  ASSERT_TRUE(player.StepUntil([&] { return profile->EndlessLevelsData->unlocked; }, 60 * 10));
  ASSERT_NE(EndlessLevelsMapBadge(game), nullptr);
  EXPECT_TRUE(EndlessLevelsMapBadge(game)->IsActive());
  game.SaveWindow("endless_unlocked.png");
  EXPECT_EQ(profile->EndlessLevelsData->roundNumber, 1);
  const int32_t startStars = profile->EndlessLevelsData->starsAtStart;
  // The unlock is followed by the introduction at the badge, learned once the player has seen it
  // (a touch takes it away), and then by the dialog.
  EXPECT_FALSE(profile->learningProgressData->Has(Knowledge::ENDLESS_LEVELS_BADGE));
  ASSERT_TRUE(player.StepUntil([] { return FtueTip() != nullptr; }, 60 * 10)) << "the introduction at the badge";
  player.Step(20);
  game.SaveWindow("endless_ftue.png");
  TillbrookTest::TouchTip(game, *FtueTip());
  ASSERT_TRUE(player.StepUntil([&] { return profile->learningProgressData->Has(Knowledge::ENDLESS_LEVELS_BADGE); }, 60 * 5));
  // The harvest's lesson of the same map visit is answered as it comes.
  ASSERT_TRUE(
      TillbrookTest::AnswerOthersUntilTop(game, EndlessLevelsDialog::kClassName, TillbrookTest::OthersAre::Closed, 60 * 30));
  const auto introduced = PlayDialog(game, "endless_intro");
  EXPECT_TRUE(introduced.closed) << "the dialog after the introduction";
  EXPECT_TRUE(EndlessLevelsHas(introduced.actions, "CONTINUE"));
  // Levels start through the level-start dialog here: the dialog's going-on button says "Play", and
  // it opens that dialog, from the endless levels (the player closes it and stays on the map).
  EXPECT_EQ(introduced.goingOnLabel, "Play");
  LevelStartManager* levelStart = AppManager::Instance()->gameObject().GetComponent<LevelStartManager>();
  ASSERT_NE(levelStart, nullptr);
  ASSERT_TRUE(levelStart->IsLevelStartByDialog());
  EXPECT_TRUE(levelStart->DialogPending());
  ASSERT_TRUE(TillbrookTest::AnswerOthersUntilTop(game, LevelStartDialog::kClassName, TillbrookTest::OthersAre::Closed, 60 * 30))
      << "the level start after the dialog";
  EXPECT_EQ(levelStart->dialogOpenedFrom(), "EndlessLevels");
  game.AnswerMapDialog(*player.TopDialog());

  // Two rounds by the bot: their stars count on the board and in the chest's bar.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(game.AnswerStartDialogs());
    if (!StartARound(game)) {
      game.SaveWindow("endless_no_play.png");
      FAIL() << "no round started";
    }
    ASSERT_TRUE(game.PlayRoundToItsEnd());
    ASSERT_TRUE(game.PlayUntilMap());
    // The dialog opens by itself when the place moved or a chest is due; else the badge opens it.
    // The map's other dialogs (the piggy bank's, a sale's) are answered as they come.
    std::string shown;
    bool tapped = false;
    for (int frames = 0; frames < 60 * 40 && shown.empty(); frames += 10) {
      BaseDialog* top = player.TopDialog();
      if (OpenDialog()) {
        const int32_t chestsBefore = profile->EndlessLevelsData->progressionIndex;
        const auto run = TillbrookTest::PlayContestDialog(game, *OpenDialog(), "endless_round" + std::to_string(round));
        shown = run.last;
        EXPECT_TRUE(run.closed);
        // Each chest the stars filled was offered, opened and taken before the player went on.
        const int32_t paid = profile->EndlessLevelsData->progressionIndex - chestsBefore;
        EXPECT_EQ(run.progressChest, paid > 0);
        EXPECT_EQ(std::count(run.actions.begin(), run.actions.end(), "YES"), paid);
        EXPECT_EQ(std::count(run.actions.begin(), run.actions.end(), "COLLECT"), paid);
        EXPECT_TRUE(!run.actions.empty() && run.actions.back() == "CONTINUE");
        EXPECT_EQ(run.lastRow, profile->EndlessLevelsData->lastShownLBPlace) << "the player's row ends at its new place";
      } else if (top && top->ClassName() != EndlessLevelsDialog::kClassName && !top->IsAppearing()) {
        if (Platform::Button* button = GamePlayer::GoingOnButton(*top)) player.TapButton(*button);
      } else if (!top && frames > 60 * 5 && !tapped && EndlessLevelsMapBadge(game)) {
        EndlessLevelsMapBadge(game)->OnClick();
        tapped = true;
      }
      player.Step(10);
    }
    EXPECT_NE(shown.find(std::to_string(Endless()->CurrentStarsAmount())), std::string::npos) << shown;
    ASSERT_TRUE(game.AnswerDialogs());
    EXPECT_EQ(Endless()->CurrentPendingStarsAmount(), 0);
  }
  const int32_t roundStars = profile->stars - startStars;
  EXPECT_EQ(Endless()->CurrentStarsAmount(), roundStars);
  EXPECT_GT(roundStars, 0) << "the bot won stars in two rounds";
  EXPECT_EQ(profile->EndlessLevelsData->currentCollectedPoints, roundStars);
  EXPECT_GT(Endless()->CurrentPlayerPlace(), 0);
  const int32_t chests = profile->EndlessLevelsData->progressionIndex;
  ASSERT_NE(EndlessLevelsMapBadge(game), nullptr);
  game.SaveWindow("endless_badge.png");
  EXPECT_TRUE(EndlessLevelsBadgesClearOfOneAnother(game));
  if (!Endless()->IsAllRewardsGot()) {
    EXPECT_GT(EndlessLevelsMapBadge(game)->ShownProgress() + static_cast<float>(chests), 0.0f) << "the chest's bar moved";
  }

  // The developer panel's stars (a won level's flight on the map) fill the progress chest: the map
  // opens the dialog by itself, whose bar fills, and the chest waits until it is opened and taken.
  {
    const int32_t before = profile->EndlessLevelsData->progressionIndex;
    const int32_t target = Endless()->ProgressMax();
    ASSERT_GT(target, 0);
    ASSERT_TRUE(TillbrookTest::DeveloperPanel()->controller().AddStars(target));
    ASSERT_TRUE(player.StepUntil([] { return OpenDialog() != nullptr; }, 60 * 20)) << "a chest is due";
    const auto filled = TillbrookTest::PlayContestDialog(game, *OpenDialog(), "endless_stars");
    EXPECT_TRUE(filled.progressChest);
    EXPECT_EQ(profile->EndlessLevelsData->progressionIndex, before + 1);
    const auto yes = std::find(filled.actions.begin(), filled.actions.end(), "YES");
    ASSERT_NE(yes, filled.actions.end());
    ASSERT_NE(yes + 1, filled.actions.end());
    EXPECT_EQ(*(yes + 1), "COLLECT") << "opened, then taken";
    EXPECT_EQ(Endless()->CurrentPendingStarsAmount(), 0);
    ASSERT_TRUE(game.AnswerDialogs());
  }

  // The developer panel ends the round: the badge sees its time run out and opens the dialog,
  // which offers the place chest (opened, then taken) and starts the next round in the open dialog.
  // The panel's test move of a row acts on the open dialog.
  const int32_t placeBefore = Endless()->CurrentPlayerPlace();
  const int32_t coinsBefore = profile->Coins();
  const auto placeReward = Endless()->UsersRewardsByPlace();
  EXPECT_EQ(TillbrookTest::DeveloperPanel()->controller().SetEndlessShownPlace("7"), true);
  EXPECT_EQ(profile->EndlessLevelsData->lastShownLBPlace, 5);
  EXPECT_EQ(TillbrookTest::DeveloperPanel()->controller().EndlessShownPlaceField(), "7");
  EXPECT_FALSE(TillbrookTest::DeveloperPanel()->controller().SetEndlessShownPlace("seven"));
  EXPECT_EQ(profile->EndlessLevelsData->lastShownLBPlace, 5) << "a field that is no number changes nothing";
  EXPECT_FALSE(TillbrookTest::DeveloperPanel()->controller().ChangeTwoRandomPlaces()) << "no dialog is open";
  ASSERT_TRUE(TillbrookTest::DeveloperPanel()->controller().EndEndlessRound());
  ASSERT_TRUE(player.StepUntil([] { return OpenDialog() != nullptr; }, 60 * 10)) << "the round's end opens the dialog";
  const auto ended = TillbrookTest::PlayContestDialog(game, *OpenDialog(), "endless_end");
  EXPECT_TRUE(ended.closed);
  EXPECT_TRUE(ended.placeChest) << "the place chest of place " << placeBefore;
  EXPECT_GT(ended.topPlace, 0) << "before the round's end the player stood at " << placeBefore;
  const auto apply = std::find(ended.actions.begin(), ended.actions.end(), "APPLY");
  ASSERT_NE(apply, ended.actions.end());
  ASSERT_NE(apply + 1, ended.actions.end());
  EXPECT_EQ(*(apply + 1), "COLLECT_2") << "opened, then taken";
  EXPECT_EQ(profile->EndlessLevelsData->roundNumber, 2) << "the next round started in the open dialog";
  int32_t paidCoins = 0;
  for (const auto& r : placeReward)
    if (r.RewardType == RewardTypes::coins) paidCoins += r.Count;
  EXPECT_GE(profile->Coins(), coinsBefore + paidCoins) << "the place's coins";
  ASSERT_TRUE(game.AnswerDialogs());
  // The panel's row moves: the dialog from the badge, a move asked while it is open.
  ASSERT_NE(EndlessLevelsMapBadge(game), nullptr);
  ASSERT_TRUE(player.TapButton(*EndlessLevelsMapBadge(game)->gameObject().GetComponent<Platform::Button>()));
  ASSERT_TRUE(player.StepUntil([] { return OpenDialog() && OpenDialog()->IsAnimationsEnded; }, 60 * 10));
  EXPECT_TRUE(TillbrookTest::DeveloperPanel()->controller().ChangeTwoRandomPlaces());
  EXPECT_EQ(OpenDialog()->AdminMoves(), 1);
  player.Step(60);
  game.SaveWindow("endless_admin_move.png");
  const auto moved = TillbrookTest::PlayContestDialog(game, *OpenDialog(), "");
  EXPECT_TRUE(moved.closed);
  const int32_t roundStartStars = profile->EndlessLevelsData->starsAtStart;
  const int32_t chestsNow = profile->EndlessLevelsData->progressionIndex;

  // Read back after a restart over the same data folder.
  const nlohmann::json stored = game.StoredProfile()["EndlessLevelsData"];
  EXPECT_EQ(stored["unlocked"], true);
  EXPECT_EQ(stored["starsAtStart"], roundStartStars);
  EXPECT_GE(roundStartStars, startStars + roundStars);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto again = game.Profile();
  EXPECT_TRUE(again->EndlessLevelsData->unlocked);
  EXPECT_EQ(again->EndlessLevelsData->roundNumber, 2);
  EXPECT_EQ(again->EndlessLevelsData->progressionIndex, chestsNow);
  EXPECT_TRUE(again->learningProgressData->Has(Knowledge::ENDLESS_LEVELS_BADGE)) << "the introduction is learned for good";
  EXPECT_TRUE(TillbrookTest::MapTips().empty() || !FtueTip()) << "and not shown again";
  ASSERT_NE(Endless(), nullptr);
  EXPECT_TRUE(Endless()->IsCurrentMetaGameEventActive());
  EXPECT_EQ(Endless()->CurrentStarsAmount(), 0) << "the new round has no stars yet";
  (void)chests;
}

#endif

}  // namespace
