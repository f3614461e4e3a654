/*
 * Plays rounds of every starter level under each simulated outcome and prints one Markdown table
 * row per outcome. Results are first added up in a tally per outcome, across all levels, and the
 * table is written only after the last round, so a level that fails to play leaves an error line
 * and no table. The same outcome list drives both the playing and the printing, which keeps rows
 * and tallies matched.
 */
#include "DealSimulationTable.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/balance/GameBalancersName.h"
#include "game/table/LevelLoader.h"
#include "round/table/DealSimulation.h"

namespace DealBench {

using namespace Tillbrook::Game;

namespace {

// The number of cards each outcome aims at: deck cards left after a victory, field cards left
// after a defeat (the behaviours' own ranges).
struct Target {
  int32_t low, high;  // high < 0: no upper end
};
// An outcome without a case gets 0 with no upper end, so any count of cards left is on target and
// the column shows "0+".
Target TargetOf(GameBalancers b) {
  switch (b) {
    case GameBalancers::VictoryWith0Cards: return {0, 0};
    case GameBalancers::VictoryWith1Or2Cards: return {1, 2};  // the hand limit is 2 or 3
    case GameBalancers::VictoryWith3Or4Cards: return {3, 4};
    case GameBalancers::VictoryWith4OrMoreCards: return {4, -1};
    case GameBalancers::DefeatWith1Card: return {1, 1};
    case GameBalancers::DefeatWith1Or2Cards: return {1, 2};
    case GameBalancers::DefeatWith3OrMoreCards: return {3, -1};
    case GameBalancers::DefeatWith5OrMoreCards: return {5, -1};
    default: return {0, -1};
  }
}
// With {1, 2} a count of 2 passes and 3 fails; with {4, -1} a count of 9 passes, since a negative
// high skips the upper check.
bool InTarget(Target t, int32_t n) { return n >= t.low && (t.high < 0 || n <= t.high); }
std::string TargetText(Target t) {
  if (t.high < 0) return std::to_string(t.low) + "+";
  if (t.low == t.high) return std::to_string(t.low);
  return std::to_string(t.low) + "-" + std::to_string(t.high);
}

// leftSum, leftCount and onTarget cover only rounds that ended on the side the outcome predicts,
// so onTarget never exceeds leftCount, while rounds counts unfinished ones too.
struct Tally {
  int32_t rounds = 0, cameTrue = 0, victories = 0, defeats = 0, onTarget = 0, unfinished = 0;
  int64_t leftSum = 0;  // deck left after victories (victory outcomes) or field left after defeats
  int32_t leftCount = 0;
  int64_t replans = 0, skipped = 0, mistakes = 0;
};

}  // namespace

bool RunSimulation(const SimulationSettings& settings, std::ostream& out) {
  const LevelTexts levels = LevelLoader::ReadFolder(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels");
  if (!levels.errors.empty() || levels.levels.empty()) {
    out << "no starter levels\n";
    return false;
  }
  std::map<GameBalancers, Tally> tallies;
  for (const auto& [name, text] : levels.levels) {
    for (GameBalancers outcome : SimulatedOutcomes()) {
      Tally& t = tallies[outcome];
      for (int32_t i = 0; i < settings.rounds; ++i) {
        DealSimulationOptions options;
        options.outcome = outcome;
        // Runs are repeatable, and outcomes share no seeds up to 7919 rounds: an outcome of value
        // 2 starts at 1 + 0 + 15838 = 15839. Each level gets the same seeds.
        options.seed = static_cast<uint32_t>(1 + i + 7919 * static_cast<int32_t>(outcome));
        options.mistakeRate = settings.mistakeRate;
        options.moreTruthfulBalanceCohort = settings.truthfulCohort;
        options.newChainGeneratorCohort = settings.generatorCohort;
        const DealRoundResult r = PlayDealRound(text, name, options);
        // Only an error before the first tap ends the whole run; a round that stops later without
        // a result is counted as unfinished.
        if (r.result == GameResultTypes::NONE && !r.error.empty() && r.taps == 0) {
          out << name << ": " << r.error << "\n";
          return false;
        }
        ++t.rounds;
        if (r.result == GameResultTypes::NONE) ++t.unfinished;
        if (PredictionCameTrue(outcome, r.result)) ++t.cameTrue;
        // A defeat under a victory outcome raises defeats but leaves the sums alone, because deck
        // cards and field cards must not mix in one mean.
        const bool positive = GameResult::IsPositivePrediction(outcome);
        if (GameResult::IsVictory(r.result)) {
          ++t.victories;
          if (positive) {
            t.leftSum += r.deckLeft;
            ++t.leftCount;
            if (InTarget(TargetOf(outcome), r.deckLeft)) ++t.onTarget;
          }
        } else if (GameResult::IsDefeat(r.result)) {
          ++t.defeats;
          if (!positive) {
            t.leftSum += r.fieldLeft;
            ++t.leftCount;
            if (InTarget(TargetOf(outcome), r.fieldLeft)) ++t.onTarget;
          }
        }
        t.replans += r.Replans();
        t.skipped += r.skippedTurns;
        t.mistakes += r.mistakes;
      }
    }
  }

  char line[256];
  std::snprintf(line, sizeof line, "%d levels x %d rounds per outcome; mistake rate %.2f; cohorts truthful=%d generator=%d\n",
                static_cast<int>(levels.levels.size()), settings.rounds, static_cast<double>(settings.mistakeRate),
                settings.truthfulCohort, settings.generatorCohort);
  out << line;
  out << "| outcome | rounds | came true | target | mean left (deck after win / field after loss) | on target | re-plans per "
         "round | changes by mistake per round |\n";
  out << "|---|---|---|---|---|---|---|---|\n";
  for (GameBalancers outcome : SimulatedOutcomes()) {
    const Tally& t = tallies[outcome];
    // With zero rounds the divisor becomes 1 and the row prints zeros. Being a double, it also
    // keeps the fractions of the integer sums.
    const double n = t.rounds ? t.rounds : 1;
    const double left = t.leftCount ? static_cast<double>(t.leftSum) / t.leftCount : 0;
    // The share is of the rounds in leftCount, not of all rounds: 100 played, 80 won as predicted
    // and 60 of those in range gives 75.0%.
    const double onTarget = t.leftCount ? 100.0 * t.onTarget / t.leftCount : 0;
    std::snprintf(line, sizeof line, "| %s | %d | %.1f%% | %s | %.2f | %.1f%% | %.2f | %.2f |\n",
                  std::string(GameBalancersName(outcome)).c_str(), t.rounds, 100.0 * t.cameTrue / n,
                  TargetText(TargetOf(outcome)).c_str(), left, onTarget, t.replans / n, t.skipped / n);
    out << line;
    if (t.unfinished) out << "  (" << t.unfinished << " rounds did not end)\n";
  }
  return true;
}

}  // namespace DealBench
