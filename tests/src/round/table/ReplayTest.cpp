// Stored rounds: each file of tests/data/replays names a level, a seed and the taps to play;
// below them it keeps what the round did (each tap's outcome and logged actions, the table after
// it, then the whole log). The test plays the round again and compares, so a change of the rules
// or of the order of effects shows as a diff of these files.
//
// To record them again after an intended change, run the test with TILLBROOK_RECORD_REPLAYS=1:
// the expected parts of every file are rewritten from the round as it plays now (the level, seed
// and taps stay), and the diff is reviewed like code. A new file needs only its three header
// lines before its first recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "round/table/RoundDriver.h"

namespace Tillbrook::Game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordVariable = "TILLBROOK_RECORD_REPLAYS";
constexpr const char* kPlayed = "== played";
constexpr const char* kLog = "== log";

fs::path ReplayFolder() { return fs::path(TB_SOURCE_DIR) / "tests" / "data" / "replays"; }

std::vector<std::string> ReplayNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ReplayFolder(), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".replay") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Replay {
  std::vector<std::string> header;  // the comment, level, seed and taps lines, kept as written
  std::string level;
  uint32_t seed = 1;
  std::vector<std::string> taps;
  std::vector<std::string> expected;  // everything from the first section mark on
};

bool ReadReplay(const fs::path& path, Replay& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path.string();
    return false;
  }
  std::string line;
  bool body = false;
  while (std::getline(in, line)) {
    if (!body && line.rfind("== ", 0) == 0) body = true;
    if (body) {
      out.expected.push_back(line);
      continue;
    }
    out.header.push_back(line);
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "level") {
      words >> out.level;
    } else if (key == "seed") {
      words >> out.seed;
    } else if (key == "taps") {
      for (std::string tap; words >> tap;) out.taps.push_back(tap);
    } else if (!key.empty() && key[0] != '#') {
      error = path.filename().string() + ": unknown line \"" + line + "\"";
      return false;
    }
  }
  if (out.level.empty()) error = path.filename().string() + ": no level line";
  return error.empty();
}

std::string OutcomeText(const TapResult& r) {
  switch (r.outcome) {
    case TapOutcome::Delivered: return "delivered";
    case TapOutcome::NoRound: return "no round";
    case TapOutcome::TouchLocked: return "touch locked";
    case TapOutcome::UnknownCard: return "no such card";
    case TapOutcome::NotTouchable: return "takes no touch";
    case TapOutcome::Busy: return "did not settle";
  }
  return "?";
}

// Plays the replay's taps and writes what happened, in the stored form.
std::vector<std::string> ReplayPlay(const Replay& replay, std::string& error) {
  std::vector<std::string> out;
  RoundDriverOptions options;
  options.seed = replay.seed;
  RoundDriver driver(options);
  const fs::path level = fs::path(TB_SOURCE_DIR) / "assets" / "levels" / (replay.level + ".json");
  if (!driver.LoadLevelFile(level, &error)) return out;
  if (!driver.Start()) {
    error = "the level start did not settle";
    return out;
  }
  auto table = [&] {
    std::istringstream lines(driver.DescribeTable());
    for (std::string line; std::getline(lines, line);) out.push_back("  " + line);
  };
  auto report = [&](const std::string& step, const TapResult& r) {
    std::string line = "> " + step + ": " + OutcomeText(r);
    for (const auto& a : r.actions) line += " " + a;
    out.push_back(line);
    table();
  };
  out.push_back(kPlayed);
  out.push_back("> start");
  table();
  for (const std::string& tap : replay.taps) {
    if (tap == "greedy") {
      int moves = 0;
      while (auto r = driver.PlayGreedyStep()) {
        report("greedy " + std::to_string(++moves), *r);
        if (!r->delivered()) break;
      }
    } else if (tap == "deck") {
      report("deck", driver.TapDeck());
    } else {
      report("card " + tap, driver.TapCard(std::stoi(tap)));
    }
  }
  out.push_back(driver.Table().Cleared() ? "field cleared" : "field not cleared");
  out.push_back(kLog);
  for (const auto& line : driver.LogLines()) out.push_back(line);
  return out;
}

class ReplayTest : public ::testing::TestWithParam<std::string> {
 protected:
  Platform::Engine engine;
};

TEST_P(ReplayTest, PlaysAsStored) {
  const fs::path path = ReplayFolder() / (GetParam() + ".replay");
  Replay replay;
  std::string error;
  ASSERT_TRUE(ReadReplay(path, replay, error)) << error;
  const std::vector<std::string> played = ReplayPlay(replay, error);
  ASSERT_TRUE(error.empty()) << error;

  const char* record = std::getenv(kRecordVariable);
  if (record && std::string(record) == "1") {
    std::ofstream file(path, std::ios::trunc);
    for (const auto& line : replay.header) file << line << "\n";
    for (const auto& line : played) file << line << "\n";
    ASSERT_TRUE(file.good()) << "cannot write " << path;
    GTEST_SKIP() << "recorded " << path.filename();
  }

  ASSERT_FALSE(replay.expected.empty()) << path.filename() << " has not been recorded; run with " << kRecordVariable << "=1";
  // The first differing line, with its neighbours, says more than two whole files.
  const size_t n = std::min(played.size(), replay.expected.size());
  size_t first = 0;
  while (first < n && played[first] == replay.expected[first]) ++first;
  if (first == n && played.size() == replay.expected.size()) return;
  std::ostringstream diff;
  diff << path.filename().string() << " differs from line " << (replay.header.size() + first + 1) << " on:\n";
  for (size_t i = first; i < std::min(first + 6, std::max(played.size(), replay.expected.size())); ++i) {
    diff << "  stored: " << (i < replay.expected.size() ? replay.expected[i] : "(end)") << "\n";
    diff << "  played: " << (i < played.size() ? played[i] : "(end)") << "\n";
  }
  diff << "(record again with " << kRecordVariable << "=1 if the change is intended)";
  ADD_FAILURE() << diff.str();
}

INSTANTIATE_TEST_SUITE_P(Stored, ReplayTest, ::testing::ValuesIn(ReplayNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayTest);

// The folder is not empty: a lost folder must not pass as "nothing to compare".
TEST(ReplayFolder, HoldsStoredRounds) { EXPECT_FALSE(ReplayNames().empty()) << ReplayFolder(); }

}  // namespace
}  // namespace Tillbrook::Game
