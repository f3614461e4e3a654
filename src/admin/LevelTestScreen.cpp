/*
 * Drives a bot test run frame by frame and keeps the overlay's state in step with it. Start
 * gathers the levels and creates the run and its overlay together; each Tick then plays rounds and
 * copies the run's counts into the overlay. The Tick that completes the run calls Finish, which
 * picks between a statistics list and a plain completion text. Run and overlay live until Close or
 * the next successful Start, so the results stay readable after the last round.
 */
#include "admin/LevelTestScreen.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "game/table/LevelModel.h"
#include "platform/services/SystemShell.h"
#include "services/localization/LocalizationManager.h"

namespace Tillbrook::Game {

// Falls back to the key itself when neither the text table nor the English list has it. Inserts
// fill numbered marks: "{0} out of {1}" with 3 and 10 gives "3 out of 10".
std::string BotTestText(const std::string& key, const std::vector<std::string>& insert) {
  if (auto text = Loc::Str(LocalizationKey{key}, insert)) return *text;
  // Headless runs without a text table (tools, tests) read the English texts.
  static const std::map<std::string, std::string> kEnglish = {
      {"admin_bot_test_progress", "{0} out of {1}"},
      {"admin_bot_test_completed", "COMPLETED"},
      {"admin_bot_test_title", "Bot test: {0}"},
      {"admin_bot_test_pack", "every packaged level"},
  };
  const auto it = kEnglish.find(key);
  std::string text = it == kEnglish.end() ? key : it->second;
  for (size_t i = 0; i < insert.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search resumes behind the inserted text, so an insert that contains its own mark cannot
    // loop forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + insert[i].size()))
      text.replace(at, mark.size(), insert[i]);
  }
  return text;
}

ResultWindow::ResultWindow() {
  resultTemplate.width = kLineWidth;
  resultTemplate.height = kLineHeight;
  contentWidth_ = kLineWidth;
}

// Lines stack downwards with negative y: at height 26 the third line sits at y -52 and the content
// height becomes 78.
void ResultWindow::AddLine(const std::string& title, const std::string& text) {
  ResultLineOfTestingLevel line = resultTemplate;
  line.Title = title;
  line.Text = text;
  const float h = line.height;
  const float k = static_cast<float>(_linesOfResult.size());
  line.x = 0;
  line.y = -h * k;
  _linesOfResult.push_back(std::move(line));
  contentHeight_ = h * (k + 1);
}

void ResultWindow::SetResult(const CalculatorOfResult& calculator) {
  _linesOfResult.clear();
  resultInRow.clear();
  contentHeight_ = 0;
  for (const auto& [key, value] : calculator.GetResultAsMappedTitles()) {
    const std::string text = FloatText(value);
    AddLine(key, text);
    resultInRow += text + ";";
  }
  // Drops the separator after the last value, so "1;2;" becomes "1;2"; with no rows there is
  // nothing to drop.
  if (!resultInRow.empty()) resultInRow.pop_back();
}

void ResultWindow::OnClick() const { Platform::SystemShell::Current().SetClipboardText(resultInRow); }

void BotLocker::SetProgress(int32_t current, int32_t max) {
  // A max of 0 gives an empty bar instead of a division by zero.
  barFill_ = max > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(max), 0.0f, 1.0f) : 0.0f;
  text_ = BotTestText("admin_bot_test_progress", {std::to_string(current), std::to_string(max)});
}

void BotLocker::ShowResult(const CalculatorOfResult& calculator) {
  state_ = State::ShowingResults;
  barShown_ = textShown_ = titleShown_ = false;
  resultWindow_.SetResult(calculator);
}

void BotLocker::ShowTestingPackComplete() {
  state_ = State::Completed;
  barShown_ = false;
  text_ = BotTestText("admin_bot_test_completed");
}

LevelTestScreen::LevelTestScreen(LevelTestSources sources) : sources_(std::move(sources)) {
  config.targetIterations = 10;
  config.numberOfUsers = 1;
  config.CurrentMode = TestModeTypes::SingleTryingTester;
  config.testingOfLevels = true;
}

// A failed start returns before run_ and locker_ are replaced, so an earlier run and its overlay
// stay as they were.
bool LevelTestScreen::Start() {
  error_.clear();
  if (config.targetIterations <= 0 || config.numberOfUsers <= 0) {
    error_ = "rounds and players must be above 0";
    return false;
  }
  std::vector<BotLevel> levels;
  const auto read = [this, &levels](int32_t id) {
    std::shared_ptr<LevelModel> level = sources_.level ? sources_.level(id) : nullptr;
    if (level) levels.push_back({"level_" + std::to_string(id), level, id});
    return level != nullptr;
  };
  int32_t id = levelId > 0 ? levelId : (sources_.nextLevel ? sources_.nextLevel() : 1);
  if (wholePack) {
    // The regular levels from the first, up to the first number without a layout.
    for (int32_t n = 1; n <= kPackLevels && read(n); ++n) {}
  } else if (!read(id)) {
    error_ = "level " + std::to_string(id) + " has no layout";
    return false;
  }
  if (levels.empty()) {
    error_ = "no packaged level could be read";
    return false;
  }
  config.CurrentMode = wholePack ? TestModeTypes::MultyTryingTester : TestModeTypes::SingleTryingTester;
  LevelsTestRunSources balance = sources_.balance ? sources_.balance() : LevelsTestRunSources{};
  run_ = std::make_unique<LevelsTestRun>(std::move(levels), config, std::move(balance));
  locker_ = std::make_unique<BotLocker>();
  // The levels were moved into the run, so the name has to come from there.
  locker_->SetTitle(
      BotTestText("admin_bot_test_title", {wholePack ? BotTestText("admin_bot_test_pack") : run_->levels()[0].name}));
  locker_->SetProgress(0, static_cast<int32_t>(run_->total()));
  return true;
}

// Does nothing without a run or once it has finished, so Finish is not repeated by later frames.
void LevelTestScreen::Tick(int32_t rounds) {
  if (!running()) return;
  if (rounds <= 0) rounds = roundsPerFrame;
  if (rounds > 0) {
    run_->Step(rounds);
  } else {
    const auto start = std::chrono::steady_clock::now();
    do {
      run_->Step(1);
    } while (running() && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < kFrameBudgetSeconds);
  }
  locker_->SetProgress(static_cast<int32_t>(run_->done()), static_cast<int32_t>(run_->total()));
  if (run_->finished()) Finish();
}

void LevelTestScreen::Finish() {
  if (!run_->error().empty()) error_ = run_->error();
  // Goes by the number of levels read, not by wholePack: a pack that yielded a single level shows
  // its statistics too.
  if (run_->levels().size() == 1)
    locker_->ShowResult(run_->Calculate(0));
  else
    locker_->ShowTestingPackComplete();
}

// Settings and the last error survive; the statistics go with the run, so PackTable is empty
// afterwards.
void LevelTestScreen::Close() {
  run_.reset();
  locker_.reset();
}

std::string LevelTestScreen::PackTable() const {
  if (!run_ || run_->levels().empty()) return {};
  std::string out = run_->Calculate(0).GetTitles() + "\n";
  for (size_t i = 0; i < run_->levels().size(); ++i)
    out += run_->levels()[i].name + ";" + run_->Calculate(i).GetResultInRow() + "\n";
  return out;
}

void LevelTestScreen::CopyPackTable() const { Platform::SystemShell::Current().SetClipboardText(PackTable()); }

}  // namespace Tillbrook::Game
