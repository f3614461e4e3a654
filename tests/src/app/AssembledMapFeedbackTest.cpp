// What the map says back to the player in the game as it ships: a tap on a locked level step says
// which level to finish first; the piggy bank's introduction reads its title and text, and its one
// button acknowledges ("OK") and closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/market/PiggyBankDialogs.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

bool WinTheFirstRound(AssembledGame& game) {
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  if (!game.player().StepUntil(waits, 60 * 60)) return false;
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap() && game.AnswerStartDialogs();
}

TEST(AssembledMapFeedback, ATapOnALockedStepSaysWhichLevelToFinishFirstAndGoesAway) {
  AssembledGame game;
  // Two rounds won: the map's first lessons, whose shades cover the map, are behind the player.
  std::shared_ptr<GameSessionModel> session;
  ASSERT_TRUE(game.StartPastTheFirstRound(7, &session));
  ASSERT_TRUE(game.PlayAndWinTheNextRound(session));
  ASSERT_TRUE(game.AnswerStartDialogs());
  game.player().Step(60 * 3);
  RadevoLevelMapScreen* map = game.player().Map();
  ASSERT_NE(map, nullptr);
  Glade* glade = map->map()->GladeById(game.Profile()->CurrentGladeId());
  ASSERT_NE(glade, nullptr);
  // A locked step of the glade in view, not under the HUD; the next level (3) is the one to finish.
  Platform::RectTransform* step = nullptr;
  for (int32_t level = 4; level <= 30 && !step; ++level) {
    Platform::RectTransform* marker = glade->StepMarker(level);
    if (!marker || glade->StepStateOf(level) != StepButtonState::Locked) continue;
    const auto hits = Platform::EventSystem::Current().RaycastUi(GamePlayer::ScreenPointOf(*marker));
    if (!hits.empty() && hits.front().object == &marker->gameObject()) step = marker;
  }
  ASSERT_NE(step, nullptr) << "a locked step the player can reach";
  game.player().TapAt(GamePlayer::ScreenPointOf(*step));
  game.player().Step(3);
  EXPECT_EQ(glade->LockedNote(), "Finish level 3 first");
  ASSERT_TRUE(game.player().StepUntil([&] { return glade->LockedNote().empty(); }, 60 * 4)) << "the note goes by itself";
  // The next level's step is not locked: it says nothing.
  Platform::RectTransform* next = glade->StepMarker(3);
  ASSERT_NE(next, nullptr);
  game.player().TapAt(GamePlayer::ScreenPointOf(*next));
  game.player().Step(3);
  EXPECT_EQ(glade->LockedNote(), "");
}

TEST(AssembledMapFeedback, ThePiggyBanksIntroductionReadsItsTitleAndTextAndItsButtonSaysOK) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  // As the piggy bank's presenter shows it on the map.
  auto intro = std::make_shared<PiggyBankInfoDialogMediator>(true, true, nullptr);
  intro->ShowDialog();
  game.player().Step(30);
  auto* dialog = dynamic_cast<PiggyBankInfoDialog*>(intro->GetDialog());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->title.get(), nullptr);
  ASSERT_NE(dialog->text.get(), nullptr);
  EXPECT_EQ(dialog->title.get()->text(), "Your piggy bank");
  EXPECT_NE(dialog->text.get()->text().find("piggy bank"), std::string::npos) << dialog->text.get()->text();
  DialogButton* button = dialog->buttonOk.get();
  ASSERT_NE(button, nullptr);
  const auto* label = button->gameObject().GetComponentInChildren<Platform::TextLabel>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "OK") << "an information dialog's one button acknowledges";
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "YES"));
  ASSERT_TRUE(
      game.player().StepUntil([&] { return intro->GetDialog() == nullptr || !dialog->gameObject().activeInHierarchy(); }, 60 * 3))
      << "and closes it";
  intro->Destroy();
}

#endif

}  // namespace
