/*
 * Measures how often two simulated players win a level and searches the difficulty ladder for the
 * rung that comes closest to a target win rate. WinRate builds a design's level and plays it, Tune
 * calls it on rungs made by AtRung, and TuneAll shares the designs among forked processes that
 * send their results back as text lines through pipes.
 */
#include "Tuning.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Players.h"
#include "game/table/LevelJson.h"

namespace Tillbrook::Tools {

Design AtRung(Design design, int32_t rung) {
  if (rung < 0) return design;
  // at() throws for a rung past the ladder's end. The deck is capped at 30 below, so 28 cards and
  // 4 extra give 30.
  const Rung& r = DifficultyLadder().at(static_cast<size_t>(rung));
  design.kindness = r.kindness;
  design.deckSize = std::min(30, design.deckSize + r.extraDeck);
  return design;
}

double WinRate(const Design& design, int32_t seeds) {
  const auto level = BuildLevel(design);
  const std::string text = Game::LevelWriter::ToJson(*level, true).dump();
  const bool mechanics = HasMechanics(*level);
  int32_t wins = 0;
  for (int32_t i = 0; i < seeds; ++i)
    for (const Player player : {Player::Greedy, Player::ValuesAware}) {
      const auto r = PlayRound(text, design.name, static_cast<uint32_t>(1 + i), player, mechanics);
      if (!r.error.empty()) return -1;
      if (r.won) ++wins;
    }
  // Two rounds are played per seed, so 37 wins over 50 seeds give 0.37. `seeds` must be above 0.
  return static_cast<double>(wins) / (2.0 * seeds);
}

TuningResult Tune(const Design& design, double target, int32_t seeds) {
  // Rungs lo..hi: the win rate falls as the rung rises. Find the last rung still at or above the
  // target, then keep whichever of it and the next lies nearer.
  int32_t lo = 0, hi = static_cast<int32_t>(DifficultyLadder().size()) - 1;
  // -2 marks a rung not yet measured. It must differ from WinRate's -1, which is a result and is
  // kept like the others.
  std::vector<double> measured(DifficultyLadder().size(), -2);
  auto rate = [&](int32_t rung) {
    if (measured[rung] < -1) measured[rung] = WinRate(AtRung(design, rung), seeds);
    return measured[rung];
  };
  if (rate(lo) < target) return {lo, rate(lo), target};
  // Throughout, lo is at or above the target. hi may still be unmeasured when the loop ends; the
  // comparison below then measures it. A tie goes to lo, the easier rung.
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    (rate(mid) >= target ? lo : hi) = mid;
  }
  const int32_t best = std::fabs(rate(lo) - target) <= std::fabs(rate(hi) - target) ? lo : hi;
  return {best, rate(best), target};
}

std::vector<TuningResult> TuneAll(const std::vector<Design>& designs, int32_t seeds, int32_t jobs) {
  std::vector<TuningResult> results(designs.size());
  std::vector<std::pair<pid_t, int>> workers;
  for (int32_t w = 0; w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
      close(fds[0]);
      FILE* out = fdopen(fds[1], "w");
      // Worker w takes every jobs-th design: with 4 jobs, worker 1 tunes the indexes 1, 5 and 9.
      for (size_t i = static_cast<size_t>(w); i < designs.size(); i += static_cast<size_t>(jobs)) {
        const int32_t number = static_cast<int32_t>(i) + 1;
        const double target = TargetWinRate(number, designs[i].teaches != Game::Mechanics::NONE);
        const auto r = designs[i].tuned ? Tune(designs[i], target, seeds) : TuningResult{-1, WinRate(designs[i], seeds), target};
        std::fprintf(out, "%zu %d %.6f %.6f\n", i, r.rung, r.winRate, r.target);
        std::fflush(out);
        std::fprintf(stderr, "tuned %s: rung %d, win %.2f for %.2f\n", designs[i].name.c_str(), r.rung, r.winRate, r.target);
      }
      std::fclose(out);
      // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
      // otherwise be flushed twice.
      _exit(0);
    }
    // The read loop ends at end of file, which comes only once no process holds the write end.
    close(fds[1]);
    workers.emplace_back(pid, fds[0]);
  }
  bool ok = true;
  size_t got = 0;
  for (const auto& [pid, fd] : workers) {
    FILE* in = fdopen(fd, "r");
    size_t i = 0;
    int rung = 0;
    double win = 0, target = 0;
    // Drained before waitpid, since a worker blocked on a full pipe would never exit.
    while (std::fscanf(in, "%zu %d %lf %lf", &i, &rung, &win, &target) == 4)
      if (i < results.size()) results[i] = {rung, win, target}, ++got;
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  if (!ok || got != designs.size()) return {};
  return results;
}

}  // namespace Tillbrook::Tools
