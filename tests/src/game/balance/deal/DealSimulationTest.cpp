// Whole rounds of the starter levels with the predicted-result deal and a greedy player: every
// round ends, the same seed plays the same round, and the prediction mostly comes true.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "game/table/LevelLoader.h"
#include "round/table/DealSimulation.h"

namespace Tillbrook::Game {
namespace {

// The shipped levels the deal round plays as the game does: those without mechanic records. A
// level with mechanics (a tutorial level) needs its mechanics' rules, which only the game screen
// plays (tools/winrates measures those levels there).
const LevelTexts& Levels() {
  static const LevelTexts texts = [] {
    LevelTexts all = LevelLoader::ReadFolder(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels");
    LevelTexts plain;
    plain.errors = all.errors;
    for (auto& entry : all.levels) {
      const auto loaded = LevelLoader::Load(entry.second, entry.first);
      if (!loaded.ok() || loaded.level->mechanics.empty()) plain.levels.push_back(std::move(entry));
    }
    return plain;
  }();
  return texts;
}

TEST(DealSimulation, PredictionCameTrueFollowsTheLevelEndRule) {
  EXPECT_TRUE(PredictionCameTrue(GameBalancers::VictoryWith10Cards, GameResultTypes::VICTORY));
  EXPECT_FALSE(PredictionCameTrue(GameBalancers::VictoryWith10Cards, GameResultTypes::DEFEAT));
  EXPECT_TRUE(PredictionCameTrue(GameBalancers::VictoryWith0Cards, GameResultTypes::VICTORY_WITH_BOOSTER));
  EXPECT_TRUE(PredictionCameTrue(GameBalancers::DefeatWith1Card, GameResultTypes::DEFEAT));
  EXPECT_TRUE(PredictionCameTrue(GameBalancers::None, GameResultTypes::DEFEAT_WITH_BOOSTER));
  EXPECT_FALSE(PredictionCameTrue(GameBalancers::DefeatWith1Card, GameResultTypes::VICTORY));
}

TEST(DealSimulation, SameSeedPlaysTheSameRound) {
  ASSERT_FALSE(Levels().levels.empty());
  const auto& [name, text] = Levels().levels.front();
  DealSimulationOptions options;
  options.outcome = GameBalancers::DefeatWith3OrMoreCards;
  options.seed = 42;
  options.mistakeRate = 0.2f;
  options.moreTruthfulBalanceCohort = 2;
  const DealRoundResult a = PlayDealRound(text, name, options);
  const DealRoundResult b = PlayDealRound(text, name, options);
  ASSERT_TRUE(a.error.empty()) << a.error;
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.deckLeft, b.deckLeft);
  EXPECT_EQ(a.fieldLeft, b.fieldLeft);
  EXPECT_EQ(a.taps, b.taps);
  EXPECT_EQ(a.plans, b.plans);
  EXPECT_EQ(a.skippedTurns, b.skippedTurns);
}

// A small sample: one round per outcome on every starter level.
TEST(DealSimulation, SmallSampleEndsEveryRoundAndMostPredictionsComeTrue) {
  std::map<GameBalancers, std::pair<int, int>> cameTrue;  // outcome -> (true, rounds)
  for (const auto& [name, text] : Levels().levels) {
    for (GameBalancers outcome : SimulatedOutcomes()) {
      {
        DealSimulationOptions options;
        options.outcome = outcome;
        options.seed = static_cast<uint32_t>(name.size() * 31 + static_cast<size_t>(outcome));
        const DealRoundResult r = PlayDealRound(text, name, options);
        ASSERT_TRUE(r.error.empty()) << name << ": " << r.error;
        if (r.result == GameResultTypes::VICTORY) {
          EXPECT_EQ(r.fieldLeft, 0) << name;
        } else {
          EXPECT_EQ(r.deckLeft, 0) << name;
        }
        EXPECT_GE(r.plans, r.patterns) << name;
        auto& [hits, rounds] = cameTrue[outcome];
        hits += PredictionCameTrue(outcome, r.result) ? 1 : 0;
        ++rounds;
      }
    }
  }
  for (const auto& [outcome, counts] : cameTrue)
    EXPECT_GT(counts.first * 2, counts.second)
        << "outcome " << static_cast<int>(outcome) << ": " << counts.first << " of " << counts.second;
}

}  // namespace
}  // namespace Tillbrook::Game
