// The level-testing screen of the developer panel: the result list's lines and copied row, the
// progress overlay's states, and a run spread over frames that never touches the player's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "admin/LevelTestScreen.h"
#include "data/UserProfileData.h"
#include "game/table/LevelLoader.h"
#include "platform/services/SystemShell.h"

namespace Tillbrook::Game {
namespace {

// Reads a level straight from the source tree under TB_SOURCE_DIR. A file that can't be opened and
// a level the loader rejects both come back as null, so callers have a single failure to handle.
std::shared_ptr<LevelModel> ShippedLevel(int32_t id) {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / ("level_" + std::to_string(id) + ".json"));
  if (!in) return nullptr;
  std::ostringstream s;
  s << in.rdbuf();
  const LevelLoadResult loaded = LevelLoader::Load(s.str(), "level_" + std::to_string(id));
  return loaded.ok() ? loaded.level : nullptr;
}

// Three different outcomes: a win in 31 turns with chains, a round with 2 cards left after 40
// turns, and a wild card win with 500 coins spent. The values are fixed, so calculators built from
// separate calls can be compared by their rows.
std::vector<ResultOfTestGame> SomeRounds() {
  std::vector<ResultOfTestGame> rounds(3);
  rounds[0].won = true;
  rounds[0].countOfTurns = 31;
  rounds[0].chains = {3, 1, 4};
  rounds[1].countOfCardsOnField = 2;
  rounds[1].countOfTurns = 40;
  rounds[2].haveWonAfterUsingWildCard = true;
  rounds[2].spentCoinsInGame = 500;
  return rounds;
}

struct LevelTestScreenTest : ::testing::Test {
  // The shell in use is shared by the whole process. Each test installs its own, so the clipboard
  // it reads holds only what that test copied.
  void SetUp() override { Platform::SystemShell::Use(shell); }
  // A new headless shell takes over, so later tests don't find this test's clipboard.
  void TearDown() override { Platform::SystemShell::Use(std::make_shared<Platform::HeadlessSystemShell>()); }
  std::shared_ptr<Platform::HeadlessSystemShell> shell = std::make_shared<Platform::HeadlessSystemShell>();
};

TEST_F(LevelTestScreenTest, TheCopiedRowIsTheCalculatorsRow) {
  const CalculatorOfResult calculator(SomeRounds());
  ResultWindow window;
  window.SetResult(calculator);
  EXPECT_EQ(window.row(), calculator.GetResultInRow());
  window.OnClick();
  EXPECT_EQ(shell->ClipboardText(), calculator.GetResultInRow());
  // Line by line: the row's title and value.
  const auto& rows = calculator.GetResultAsMappedTitles();
  // A fatal check, because the loop below indexes the window's lines by the calculator's row
  // count.
  ASSERT_EQ(window.lines().size(), rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(window.lines()[k].Title, rows[k].first);
    EXPECT_EQ(window.lines()[k].Text, FloatText(rows[k].second));
  }
  // Over no rounds the row is still the calculator's.
  ResultWindow empty;
  empty.SetResult(CalculatorOfResult({}));
  EXPECT_EQ(empty.row(), CalculatorOfResult({}).GetResultInRow());
}

TEST_F(LevelTestScreenTest, LinesStandOneUnderAnotherAndTheContentHoldsThemAll) {
  ResultWindow window;
  window.SetResult(CalculatorOfResult(SomeRounds()));
  const float h = ResultWindow::kLineHeight;
  // First, second, tenth and last line. Index 9 relies on the calculator giving at least ten
  // titles.
  for (size_t k : {size_t{0}, size_t{1}, size_t{9}, window.lines().size() - 1}) {
    EXPECT_FLOAT_EQ(window.lines()[k].y, -h * static_cast<float>(k)) << k;
    EXPECT_FLOAT_EQ(window.lines()[k].x, 0) << k;
    EXPECT_FLOAT_EQ(window.lines()[k].height, h) << k;
  }
  EXPECT_FLOAT_EQ(window.contentHeight(), h * static_cast<float>(window.lines().size()));
  EXPECT_FLOAT_EQ(window.contentWidth(), ResultWindow::kLineWidth);
  // A second result replaces the first.
  const size_t lines = window.lines().size();
  window.SetResult(CalculatorOfResult(SomeRounds()));
  // Had the second call appended its lines, this count would have doubled.
  EXPECT_EQ(window.lines().size(), lines);
  EXPECT_EQ(window.row(), CalculatorOfResult(SomeRounds()).GetResultInRow());
}

TEST_F(LevelTestScreenTest, TheLockerRunsThenShowsTheResultOrThatThePackIsDone) {
  struct Case {
    int32_t current, max;
    float fill;
    const char* text;
  } cases[] = {
      {0, 12, 0.0f, "0 out of 12"}, {3, 12, 0.25f, "3 out of 12"}, {12, 12, 1.0f, "12 out of 12"}, {0, 0, 0.0f, "0 out of 0"}};
  // The fill is current over max, so 3 of 12 gives 0.25. With a max of 0 it has to be 0, since 0/0
  // would be NaN and fail the comparison.
  for (const Case& c : cases) {
    BotLocker locker;
    locker.SetProgress(c.current, c.max);
    EXPECT_FLOAT_EQ(locker.barFill(), c.fill);
    EXPECT_EQ(locker.text(), c.text);
    // Holds for 12 out of 12 too: a full bar alone doesn't end the running state.
    EXPECT_EQ(locker.state(), BotLocker::State::Running);
    EXPECT_TRUE(locker.barShown() && locker.textShown() && locker.titleShown());
  }
  BotLocker result;
  // The title is set first, so its absence below comes from showing the result and not from an
  // empty title.
  result.SetTitle("Bot test: level_5");
  result.ShowResult(CalculatorOfResult(SomeRounds()));
  EXPECT_EQ(result.state(), BotLocker::State::ShowingResults);
  EXPECT_FALSE(result.barShown() || result.textShown() || result.titleShown());
  EXPECT_TRUE(result.resultShown());
  EXPECT_EQ(result.resultWindow().row(), CalculatorOfResult(SomeRounds()).GetResultInRow());

  BotLocker pack;
  pack.SetTitle("Bot test");
  pack.ShowTestingPackComplete();
  EXPECT_EQ(pack.state(), BotLocker::State::Completed);
  EXPECT_FALSE(pack.barShown());
  // The progress text is reused for the closing message, and the title stays up beside it.
  EXPECT_EQ(pack.text(), "COMPLETED");
  EXPECT_TRUE(pack.titleShown());
  EXPECT_FALSE(pack.resultShown());
}

TEST_F(LevelTestScreenTest, ARunMovesFrameByFrameAndLeavesThePlayersRecordAlone) {
  UserProfileData player;
  player.SetCoins(321);
  player.SetCompleteLevelsAmount(4);
  int writes = 0;
  // Subscribed after the two setters above, so the setup's own changes aren't counted.
  player.OnUpdated.Add([&](DataItem&) { ++writes; });
  LevelTestSources sources;
  sources.level = ShippedLevel;
  // With 4 levels complete this gives 5, the level expected once the run starts.
  sources.nextLevel = [&] { return player.CompleteLevelsAmount() + 1; };
  sources.balance = [&] {
    LevelsTestRunSources s;
    s.gladeId = player.CurrentGladeId();
    return s;
  };
  LevelTestScreen screen(sources);
  // 3 iterations for each of 2 users make the 6 rounds in the progress text.
  screen.config.targetIterations = 3;
  screen.config.numberOfUsers = 2;
  ASSERT_TRUE(screen.Start()) << screen.error();
  ASSERT_NE(screen.locker(), nullptr);
  EXPECT_EQ(screen.run()->levels().at(0).globalLevelId, 5) << "the player's next level by default";
  EXPECT_EQ(screen.locker()->text(), "0 out of 6");
  EXPECT_EQ(screen.locker()->title(), "Bot test: level_5");
  // Two rounds are played in this one call, which moves the bar to 2/6.
  screen.Tick(2);
  EXPECT_EQ(screen.locker()->text(), "2 out of 6");
  EXPECT_FLOAT_EQ(screen.locker()->barFill(), 2.0f / 6.0f);
  EXPECT_TRUE(screen.running());
  while (screen.running()) screen.Tick();
  EXPECT_TRUE(screen.locker()->resultShown());
  EXPECT_EQ(screen.locker()->resultWindow().row(), screen.run()->Calculate(0).GetResultInRow());
  EXPECT_EQ(screen.run()->Calculate(0).totalCountOfTrying, 6);
  // The counter would also notice a value changed and then put back, which the final comparisons
  // below can't.
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(player.Coins(), 321);
  EXPECT_EQ(player.CompleteLevelsAmount(), 4);

  screen.Close();
  EXPECT_EQ(screen.locker(), nullptr);
  // An id set here takes precedence over the player's next level. No level loads for this one, so
  // the start is refused and the error names the id.
  screen.levelId = 99999;
  EXPECT_FALSE(screen.Start());
  EXPECT_NE(screen.error().find("99999"), std::string::npos);
  // Level 5 loaded earlier in this test, so this refusal comes from having zero users.
  screen.levelId = 5;
  screen.config.numberOfUsers = 0;
  EXPECT_FALSE(screen.Start());
}

TEST_F(LevelTestScreenTest, APackRunEndsCompletedWithOneRowPerLevel) {
  LevelTestSources sources;
  // Pack ids 1 and 2 are served from level files 5 and 6, and null from id 3 on marks the end of
  // the pack. Two levels with one round each give the total of 2.
  sources.level = [](int32_t id) { return id <= 2 ? ShippedLevel(id + 4) : nullptr; };
  LevelTestScreen screen(sources);
  screen.wholePack = true;
  screen.config.targetIterations = 1;
  screen.config.numberOfUsers = 1;
  ASSERT_TRUE(screen.Start()) << screen.error();
  EXPECT_EQ(screen.run()->total(), 2);
  while (screen.running()) screen.Tick(1);
  EXPECT_EQ(screen.locker()->state(), BotLocker::State::Completed);
  screen.CopyPackTable();
  const std::string table = shell->ClipboardText();
  // One title line, then a row per level, each ending in a newline. Rows carry the pack's ids,
  // level_1 and level_2, not the numbers of the files behind them.
  EXPECT_EQ(table, screen.run()->Calculate(0).GetTitles() + "\nlevel_1;" + screen.run()->Calculate(0).GetResultInRow() +
                       "\nlevel_2;" + screen.run()->Calculate(1).GetResultInRow() + "\n");
}

}  // namespace
}  // namespace Tillbrook::Game
