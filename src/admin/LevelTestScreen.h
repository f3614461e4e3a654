#pragma once
// The level-testing screen of the developer panel: the instant bot plays a level (or every packaged
// level) over throw-away test players, a few rounds a frame, behind a progress overlay (BotLocker)
// that then shows the statistics of the rounds (ResultWindow), one line per row, with a button that
// copies the row to the system clipboard. The models here hold what is shown and where; the panel
// draws them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/bots/LevelsTestRun.h"
#include "admin/bots/Statistics.h"
#include "admin/bots/TestingLevelsConfig.h"

namespace Tillbrook::Game {

class LevelModel;

// One line of the result list: its title and value, and its place under the list's content.
struct ResultLineOfTestingLevel {
  std::string Title;
  std::string Text;
  float x = 0, y = 0;
  float width = 0, height = 0;  // the line's layout rectangle
};

class ResultWindow {
 public:
  static constexpr float kLineHeight = 26;
  static constexpr float kLineWidth = 520;

  ResultWindow();

  // One line per row of the calculator, in order, and the copyable row of their values (which is
  // the calculator's GetResultInRow). A window shows one result: a second call starts afresh.
  void SetResult(const CalculatorOfResult& calculator);
  // Copies the row to the system clipboard (the copy button).
  void OnClick() const;

  const std::vector<ResultLineOfTestingLevel>& lines() const { return _linesOfResult; }
  const std::string& row() const { return resultInRow; }
  // The list content's rectangle: as wide as a line, as high as the lines together.
  float contentWidth() const { return contentWidth_; }
  float contentHeight() const { return contentHeight_; }

 private:
  void AddLine(const std::string& title, const std::string& text);

  ResultLineOfTestingLevel resultTemplate;
  std::vector<ResultLineOfTestingLevel> _linesOfResult;
  std::string resultInRow;
  float contentWidth_ = 0, contentHeight_ = 0;
};

class BotLocker {
 public:
  enum class State { Running, Completed, ShowingResults };

  // The bar's fill is current / max; the text says "{0} out of {1}" with the two numbers.
  void SetProgress(int32_t current, int32_t max);
  // The bar, the text and the title give way to the result window, filled with the calculator.
  void ShowResult(const CalculatorOfResult& calculator);
  // A run over a pack ends here: the bar goes and the text says so.
  void ShowTestingPackComplete();
  void SetTitle(std::string title) { Title = std::move(title); }

  State state() const { return state_; }
  float barFill() const { return barFill_; }
  bool barShown() const { return barShown_; }
  bool textShown() const { return textShown_; }
  bool titleShown() const { return titleShown_; }
  bool resultShown() const { return state_ == State::ShowingResults; }
  const std::string& title() const { return Title; }
  const std::string& text() const { return text_; }
  ResultWindow& resultWindow() { return resultWindow_; }
  const ResultWindow& resultWindow() const { return resultWindow_; }

 private:
  State state_ = State::Running;
  float barFill_ = 0;
  bool barShown_ = true, textShown_ = true, titleShown_ = true;
  std::string Title;
  std::string text_;
  ResultWindow resultWindow_;
};

// A text of the testing screen in the player's language; the English text without a text table.
std::string BotTestText(const std::string& key, const std::vector<std::string>& insert = {});

// Where the testing screen finds levels and the game's balance.
struct LevelTestSources {
  // The regular layout of a level number (none where there is none).
  std::function<std::shared_ptr<LevelModel>(int32_t id)> level;
  // The game's balance configurations and the player's glade, read only.
  std::function<LevelsTestRunSources()> balance;
  // The number of the player's next level (the field's first value).
  std::function<int32_t()> nextLevel;
};

// The screen's state: the settings, the run and its overlay.
class LevelTestScreen {
 public:
  static constexpr int32_t kPackLevels = 2000;
  // One frame plays rounds for about this long (at least one round), so that the bar moves.
  static constexpr double kFrameBudgetSeconds = 0.012;

  explicit LevelTestScreen(LevelTestSources sources);

  TestingLevelsConfig config;
  // Rounds played each frame; 0: as many as fit in the frame's budget (at least one).
  int32_t roundsPerFrame = 0;
  int32_t levelId = 0;     // the level to test (0: the player's next one)
  bool wholePack = false;  // every packaged level instead of one

  // Reads the chosen levels and starts the run behind the overlay; false (error()) when no level
  // could be read or the counts are not above 0.
  bool Start();
  // One frame of the run: `rounds` rounds (`roundsPerFrame` when 0, and the frame's budget when that
  // is 0 too), then the overlay's progress, and at the end its result.
  void Tick(int32_t rounds = 0);
  bool running() const { return run_ && !run_->finished(); }
  // The overlay closed; a running run is dropped.
  void Close();

  const BotLocker* locker() const { return locker_.get(); }
  BotLocker* locker() { return locker_.get(); }
  const LevelsTestRun* run() const { return run_.get(); }
  const std::string& error() const { return error_; }
  // A pack run's table: the header and one row per level, the level's name first.
  std::string PackTable() const;
  // Copies the pack table to the system clipboard.
  void CopyPackTable() const;

 private:
  void Finish();
  LevelTestSources sources_;
  std::unique_ptr<LevelsTestRun> run_;
  std::unique_ptr<BotLocker> locker_;
  std::string error_;
};

}  // namespace Tillbrook::Game
