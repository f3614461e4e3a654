// The endless levels in the game as `tillbrook` starts it: a player brought to the last glade of
// the map through the developer panel meets the contest; the map unlocks its badge, two rounds the
// bot plays raise the round's stars on the leaderboard and the progress chest's bar, the dialog
// confirms them, and a restart over the same data folder reads the contest back as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/endless/EndlessLevelsDialog.h"
#include "events/endless/EndlessLevelsManager.h"
#include "events/endless/EndlessLevelsMap.h"
#include "liveops/LiveOpsManager.h"
#include "map/LevelStartDialog.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/LayoutCheck.h"
#include "src/app/AssembledGame.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr int32_t kLastGlade = 12;

AdminTools* Panel() {
  AppManager* app = AppManager::Instance();
  return app ? FindDeveloperPanel(app->gameObject()) : nullptr;
}

std::shared_ptr<EndlessLevelsManager> Endless() {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  return modules.size() == 1 ? std::dynamic_pointer_cast<EndlessLevelsManager>(modules.front()->ManagerOfType("EndlessLevels"))
                             : nullptr;
}

// The badge of the map's slot that the contest knows (the visit's own).
EndlessLevelsBadge* Badge(AssembledGame& game) {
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

// Waits for the endless dialog, keeps what it shows and goes on with its button.
std::string ReadAndCloseDialog(AssembledGame& game, const std::string& picture) {
  GamePlayer& player = game.player();
  if (!player.StepUntil([] { return OpenDialog() != nullptr; }, 60 * 5)) return {};
  player.Step(30);
  if (!picture.empty()) game.SaveWindow(picture);
  EndlessLevelsDialog* dialog = OpenDialog();
  if (!dialog) return {};
  const std::string shown = dialog->Shown();
  if (Platform::Button* button = GamePlayer::GoingOnButton(*dialog)) player.TapButton(*button);
  player.StepUntil([] { return OpenDialog() == nullptr; }, 60 * 5);
  return shown;
}

// The layout check finds nothing in the HUD's badge column: no badge covers another's taps or
// texts (the contest's badge at the column's foot covered the main sale's timer once).
::testing::AssertionResult BadgesClearOfOneAnother(AssembledGame& game) {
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
  Panel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto profile = game.Profile();
  ASSERT_NE(Endless(), nullptr);
  EXPECT_FALSE(Endless()->IsCurrentMetaGameEventActive()) << "not before the last glade";
  ASSERT_NE(Badge(game), nullptr);
  EXPECT_FALSE(Badge(game)->gameObject().activeInHierarchy()) << "no badge for a contest out of reach";

  // The developer panel moves the player on, as far in levels as a player on the last glade is and
  // glade by glade to the last glade of the map.
  Panel()->controller().SetLevel(130);
  ASSERT_TRUE(game.AnswerStartDialogs());
  while (profile->CurrentGladeId() < kLastGlade) {
    const int32_t before = profile->CurrentGladeId();
    Panel()->controller().NextGlade();
    ASSERT_EQ(profile->CurrentGladeId(), before + 1);
    ASSERT_TRUE(game.AnswerStartDialogs());
  }
  // The map's next visit starts the contest and plays the badge's unlock.
  ASSERT_TRUE(player.StepUntil([] { return Endless()->IsCurrentMetaGameEventActive(); }, 60 * 10));
  ASSERT_TRUE(player.StepUntil([&] { return profile->EndlessLevelsData->unlocked; }, 60 * 10));
  ASSERT_NE(Badge(game), nullptr);
  EXPECT_TRUE(Badge(game)->IsActive());
  game.SaveWindow("endless_unlocked.png");
  EXPECT_EQ(profile->EndlessLevelsData->roundNumber, 1);
  const int32_t startStars = profile->EndlessLevelsData->starsAtStart;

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
        shown = ReadAndCloseDialog(game, round == 0 ? "endless_dialog.png" : "");
      } else if (top && top->ClassName() != EndlessLevelsDialog::kClassName && !top->IsAppearing()) {
        if (Platform::Button* button = GamePlayer::GoingOnButton(*top)) player.TapButton(*button);
      } else if (!top && frames > 60 * 5 && !tapped && Badge(game)) {
        Badge(game)->OnClick();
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
  ASSERT_NE(Badge(game), nullptr);
  game.SaveWindow("endless_badge.png");
  EXPECT_TRUE(BadgesClearOfOneAnother(game));
  if (!Endless()->IsAllRewardsGot()) {
    EXPECT_GT(Badge(game)->ShownProgress() + static_cast<float>(chests), 0.0f) << "the chest's bar moved";
  }

  // Read back after a restart over the same data folder.
  const nlohmann::json stored = game.StoredProfile()["EndlessLevelsData"];
  EXPECT_EQ(stored["unlocked"], true);
  EXPECT_EQ(stored["starsAtStart"], startStars);
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  auto again = game.Profile();
  EXPECT_TRUE(again->EndlessLevelsData->unlocked);
  EXPECT_EQ(again->EndlessLevelsData->roundNumber, 1);
  EXPECT_EQ(again->EndlessLevelsData->progressionIndex, chests);
  ASSERT_NE(Endless(), nullptr);
  EXPECT_TRUE(Endless()->IsCurrentMetaGameEventActive());
  EXPECT_EQ(Endless()->CurrentStarsAmount(), roundStars);
}

#endif

}  // namespace
