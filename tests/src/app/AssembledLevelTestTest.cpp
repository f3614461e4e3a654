// The developer panel's bot test in the game as it ships in a developer build: opened by its key
// over the map, a bot run over the player's next level started by a tap on its button, the progress
// overlay moving over the frames and then the statistics listed line by line, the copy button
// putting their row on the system clipboard; the player's stored profile is the same before and
// after the run, and after a restart.
#include <gtest/gtest.h>

#include "admin/AdminTools.h"
#include "app/AdminWiring.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "platform/services/SystemShell.h"
#include "platform/ui/Input.h"
#include "src/app/AssembledGame.h"

namespace {

#ifdef TILLBROOK_DEV_TOOLS

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

void LevelTestPressToggleKey(AssembledGame& game) {
  Platform::Input::Current().KeyDown(AdminPanel::kToggleKey);
  game.player().Step();
}

// What a round played for the player would change in the stored record: the coins, the progress,
// the deal's bag and the results the balance keeps.
nlohmann::json PlayedFields(const nlohmann::json& record) {
  nlohmann::json out;
  for (const char* field : {"coins", "completeLevelsAmount", "playedLevelsAmount", "stars", "lastBalanceBag", "lastBalanceBagId",
                            "threeLastGames", "victoryStreak", "defeatStreak", "historyOfGamePredictions",
                            "lastAttemptToWinModel", "lastPredictedGameResult", "spentCoinsInTotal"})
    out[field] = record.at(field);
  return out;
}

TEST(AssembledLevelTest, TheBotRunsALevelBehindItsOverlayAndCopiesTheRowLeavingThePlayerAsHeWas) {
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.Start()) << game.windowProblem();
  GamePlayer& player = game.player();
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 60));
  TillbrookTest::DeveloperPanel()->controller().ForceCompleteLevel(true, false);
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.AnswerDialogs());
  const nlohmann::json before = game.StoredProfile();
  const int32_t coins = game.Profile()->Coins(), levels = game.Profile()->CompleteLevelsAmount();

  AdminTools* tools = TillbrookTest::DeveloperPanel();
  ASSERT_NE(tools, nullptr);
  LevelTestPressToggleKey(game);
  ASSERT_TRUE(tools->panel().IsShown());
  // A short run: two players of two rounds each.
  tools->botTest().config.targetIterations = 2;
  tools->botTest().config.numberOfUsers = 2;
  // A round a frame, so that the bar's progress is seen however quickly this build plays a round.
  tools->botTest().roundsPerFrame = 1;
  const auto& pages = tools->panel().pages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i].name == AdminTools::kBotTestPage) {
      ASSERT_TRUE(tools->panel().SelectPage(i));
    }
  player.Step(5);
  const auto run = tools->WhereIs(AdminTools::kRunBotButton);
  ASSERT_TRUE(run) << "the page shows its button";
  EXPECT_TRUE(game.SaveWindow("bot_test_page.png"));
  player.TapAt(*run);
  ASSERT_TRUE(player.StepUntil([&] { return tools->botTest().locker() != nullptr; }, 10)) << tools->botTest().error();
  const BotLocker& locker = *tools->botTest().locker();
  EXPECT_EQ(tools->botTest().run()->levels().at(0).globalLevelId, levels + 1) << "the player's next level";
  EXPECT_EQ(tools->botTest().run()->total(), 4);

  // The rounds are spread over the frames: the bar is seen part way.
  bool seenPartWay = false;
  ASSERT_TRUE(player.StepUntil(
      [&] {
        if (locker.state() == BotLocker::State::Running && locker.barFill() > 0 && locker.barFill() < 1 && !seenPartWay) {
          seenPartWay = true;
          EXPECT_EQ(locker.text(), std::to_string(tools->botTest().run()->done()) + " out of 4");
          EXPECT_TRUE(game.SaveWindow("bot_test_progress.png"));
        }
        return locker.resultShown();
      },
      60 * 20));
  EXPECT_TRUE(seenPartWay) << "the overlay showed the run's progress before its end";
  EXPECT_FALSE(locker.barShown() || locker.textShown() || locker.titleShown());
  const CalculatorOfResult calculator = tools->botTest().run()->Calculate(0);
  EXPECT_EQ(calculator.totalCountOfTrying, 4);
  EXPECT_EQ(locker.resultWindow().lines().size(), calculator.GetResultAsMappedTitles().size());
  player.Step(3);
  EXPECT_TRUE(game.SaveWindow("bot_test_results.png"));

  Platform::SystemShell::Current().SetClipboardText("");
  const auto copy = tools->WhereIs(AdminTools::kCopyRowButton);
  ASSERT_TRUE(copy);
  player.TapAt(*copy);
  player.Step(2);
  EXPECT_EQ(Platform::SystemShell::Current().ClipboardText(), calculator.GetResultInRow());

  const auto close = tools->WhereIs(AdminTools::kCloseBotButton);
  ASSERT_TRUE(close);
  player.TapAt(*close);
  player.Step(2);
  EXPECT_EQ(tools->botTest().locker(), nullptr);
  LevelTestPressToggleKey(game);

  EXPECT_EQ(game.StoredProfile(), before) << "the run played for test players only: not one write of the record";
  game.SetWindowed(false);  // the stored record is read back; nothing more is looked at
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.Profile()->Coins(), coins);
  EXPECT_EQ(game.Profile()->CompleteLevelsAmount(), levels);
  // The new start stamps its day; what a round would change is as it was.
  EXPECT_EQ(PlayedFields(game.StoredProfile()), PlayedFields(before));
}

#endif

}  // namespace
