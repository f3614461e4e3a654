#pragma once
// A level test run: every level of a set, for each simulated player, a number of instant-bot
// rounds. Each player is a throw-away test profile placed just before the tested level, and the
// game's balance module over it chooses each round's predicted outcome as it would for such a
// player; the player's own records are never read or written. The run is played a few rounds at a
// time (Step), so that a screen can show its progress between them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "admin/bots/LevelBots.h"
#include "admin/bots/Statistics.h"
#include "admin/bots/TestProfile.h"
#include "admin/bots/TestingLevelsConfig.h"

namespace Tillbrook::Game {

class GladesBalanceConfig;
class HardLevelsConfig;
class RibbonStrategyConfig;

// The seed of one round, from the run's seed and the round's place in the run.
uint32_t RoundSeed(uint32_t runSeed, int32_t level, int32_t user, int32_t iteration);

struct LevelsTestRunSources {
  // The game's balance configurations; none: the default ones.
  std::shared_ptr<GladesBalanceConfig> glades;
  std::shared_ptr<RibbonStrategyConfig> ribbon;
  std::shared_ptr<HardLevelsConfig> hard;
  // The glade the test players stand on (0: the record's first).
  int32_t gladeId = 0;
  uint32_t seed = 1;
  // The coins the rounds put on field cards (the game's configuration); none puts none.
  std::shared_ptr<CardCoinsBalance> cardCoins;
};

class LevelsTestRun {
 public:
  LevelsTestRun(std::vector<BotLevel> levels, TestingLevelsConfig config, LevelsTestRunSources sources = {});
  ~LevelsTestRun();
  LevelsTestRun(const LevelsTestRun&) = delete;
  LevelsTestRun& operator=(const LevelsTestRun&) = delete;

  // Plays up to `rounds` more rounds; false once the run has ended (all played, or a round that
  // could not be built: error()).
  bool Step(int32_t rounds);
  bool finished() const { return done_ >= total_ || !error_.empty(); }
  int64_t done() const { return done_; }
  int64_t total() const { return total_; }
  const std::string& error() const { return error_; }

  const std::vector<BotLevel>& levels() const { return levels_; }
  const TestingLevelsConfig& config() const { return config_; }
  // Every round of a level so far, in the order played.
  const std::vector<ResultOfTestGame>& Results(size_t level) const { return bots_.at(level).GetResults(); }
  CalculatorOfResult Calculate(size_t level) const { return CalculatorOfResult(Results(level)); }
  // The player who plays now, and its balance module (none before the first round and after the last).
  const std::shared_ptr<TestProfile>& currentProfile() const { return profile_; }
  const std::shared_ptr<TestEconomicManager>& currentEconomics() const { return economics_; }

 private:
  void StartPlayer();

  std::vector<BotLevel> levels_;
  TestingLevelsConfig config_;
  LevelsTestRunSources sources_;
  std::vector<BotManager> bots_;
  int64_t total_ = 0, done_ = 0;
  int32_t level_ = 0, user_ = 0, iteration_ = 0;
  std::shared_ptr<TestProfile> profile_;
  std::shared_ptr<TestEconomicManager> economics_;
  std::string error_;
};

}  // namespace Tillbrook::Game
