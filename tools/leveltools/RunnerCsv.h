#pragma once
// A test run over a level pack: every level × users × iterations bot rounds, spread over worker
// processes, summed up as one CSV row per level (per level and predicted outcome under the planned
// deal), and the reading of such a CSV back for comparing two runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin/bots/LevelBots.h"
#include "admin/bots/LevelsTestRun.h"

namespace Tillbrook::Game {

struct TestRunSettings {
  int32_t users = 1;
  int32_t iterations = 100;  // rounds per user and level
  uint32_t seed = 1;
  bool neutralDeal = false;  // false: the planned deal, each round steered to a predicted outcome
  int32_t jobs = 1;          // worker processes
  // The coins put on field cards (the game's configuration); none puts none.
  std::shared_ptr<CardCoinsBalance> cardCoins;
  // The glade's prices the rounds' coin flow pays by; none: prices made of each level's own.
  std::shared_ptr<const RadevoPrices> gladePrices;
};

struct TestRunOutput {
  std::string csv;    // header and one row per level (and outcome)
  std::string table;  // the same, short, for a terminal
  std::string error;  // why the run failed; empty when it did not
};

// Plays the run. The result depends on the levels, the seed and the counts only, not on the
// number of workers. `progress` (may be empty) is told rounds done and rounds in all, from the
// first worker, which stands for the run.
TestRunOutput RunLevels(const std::vector<BotLevel>& levels, const TestRunSettings& settings,
                        const std::function<void(int64_t, int64_t)>& progress = {});

// One row of a runner CSV: the level, the deal, the rounds, and the win rate with its interval.
struct CsvRow {
  std::string level, deal;
  double rounds = 0, winRate = 0, low = 0, high = 0;
};
// The rows of a runner CSV by "level;deal"; false with `error` on text that is no runner CSV.
bool ReadRunnerCsv(const std::string& text, std::map<std::string, CsvRow>& rows, std::string& error);

}  // namespace Tillbrook::Game
