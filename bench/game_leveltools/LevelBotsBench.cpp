// The level designer's bench: whole bot rounds of the shipped 60-card level under the planned
// deal (the rounds spread over the predicted outcomes, stuck-round replays included; target at
// least 10,000 rounds per CPU second in a release build), the set-up of one round alone, the
// chain search by open-card count, the statistics over many results, the covering and depth
// tools by card count, and a test run with one worker against a worker on every core.
//
// What limits a bot round (instructions of 200 planned rounds of level_16 by the runner, about
// 0.78 million a round, half of them stuck; bench/bot_instructions.sh counts them, which a busy
// machine does not blur as it does these timings): the bot's play 53 %: the taps 36 % (a drop 24 %, of
// which the deal's plan for the field cards it opens 14 %; a draw 9 %), the bot's chain search
// 5 %, its walk over the field for candidates; the start of a round 26 % (the deal's first plan
// 18 %, building the table 12 %); the copy of a stuck table for the wild-card replay 10 %;
// dropping the tables 5 %; the level copies 4 %. What is left is the cost of a round held as
// shared heap objects (a card object and a record per card, shared values, managers that hold
// each other, an action per tap). Allocation is about 1 %: the runner and this benchmark take
// small blocks from per-size free lists (tools/leveltools/RoundAllocation.cpp); the bot's round
// log keeps no history and posts no game events or hints nobody hears. The stuck round's wild-card replay plays on a copy
// of the stuck table (its state copied, not its taps replayed). Tried and measured no faster: a
// walk of the run search through each class's slots, a bound on the bot's chain from the ranks it
// can reach, the shoe's 52 values in one block, rank counts kept beside the shoe (a card of a
// suit only rewrites its value in place while it may still be in the shoe), more past answers
// kept for the run count (its misses are real changes), a spare table reused across rounds
// (copying a table's state costs about what building it does).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "admin/bots/LevelBots.h"
#include "admin/bots/Statistics.h"
#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "game/table/LevelLoader.h"
#include "platform/engine/Random.h"
#include "round/table/DealSimulation.h"
#include "tools/leveltools/LevelChecks.h"
#include "tools/leveltools/RunnerCsv.h"

namespace {

using namespace Tillbrook::Game;

BotLevel ShippedLevel(const std::string& name) {
  std::ifstream file(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / (name + ".json"));
  std::ostringstream s;
  s << file.rdbuf();
  const LevelLoadResult loaded = LevelLoader::Load(s.str(), name);
  return {name, loaded.level, 16};
}

void BM_BotRound60(benchmark::State& state) {
  const BotLevel level = ShippedLevel("level_16");
  if (!level.level) {
    state.SkipWithError("level_16 did not load");
    return;
  }
  BotManager bot;
  const auto& outcomes = SimulatedOutcomes();
  uint32_t round = 0;
  for (auto _ : state) {
    BotRoundSettings settings;
    settings.seed = ++round;
    settings.neutralDeal = state.range(0) != 0;
    settings.outcome = outcomes[round % outcomes.size()];
    if (!bot.StartNext(level, settings)) state.SkipWithError("the round could not be built");
    if (bot.GetResults().size() > 4096) bot.Clear();
  }
  state.SetItemsProcessed(state.iterations());  // items per second: rounds per CPU second
}
BENCHMARK(BM_BotRound60)->ArgName("neutral")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Rounds steered to a win: plain play with no stuck-round replay, against the same rounds played
// from the level text, read and checked for every round.
void BM_BotRound60Won(benchmark::State& state) {
  const BotLevel level = ShippedLevel("level_16");
  std::ifstream file(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / "level_16.json");
  std::ostringstream text;
  text << file.rdbuf();
  BotManager bot;
  uint32_t round = 0;
  for (auto _ : state) {
    BotRoundSettings settings;
    settings.seed = ++round;
    settings.outcome = GameBalancers::VictoryWith0Cards;
    if (state.range(0)) {
      const LevelLoadResult loaded = LevelLoader::Load(text.str(), "level_16");
      bot.StartNext({"level_16", loaded.level, 16}, settings);
    } else {
      bot.StartNext(level, settings);
    }
    if (bot.GetResults().size() > 4096) bot.Clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BotRound60Won)->ArgName("read_each_round")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Building a round alone: the layout copied, the managers made, the deal's first plan.
void BM_RoundSetup60(benchmark::State& state) {
  const BotLevel level = ShippedLevel("level_16");
  uint32_t seed = 0;
  for (auto _ : state) {
    DealSimulationOptions options;
    options.seed = ++seed;
    DealRound round(level.CopyForRound(), level.name, options);
    benchmark::DoNotOptimize(round.Start());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoundSetup60)->Unit(benchmark::kMicrosecond);

// Open cards of a dense run of ranks around the open 7, so that most cards fit several others.
void BM_ChainSearch(benchmark::State& state) {
  Platform::RandomGenerator random(7);
  std::vector<std::shared_ptr<CardModel>> cards;
  std::vector<const CardModel*> candidates;
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto m = std::make_shared<CardModel>(static_cast<int32_t>(i + 1));
    m->SetCardValue(
        std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(1 + i % 4), static_cast<CARD_RANK>(random.Range(3, 12))));
    cards.push_back(m);
    candidates.push_back(m.get());
  }
  CardModel open(100);
  open.SetCardValue(std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, static_cast<CARD_RANK>(7)));
  for (auto _ : state) benchmark::DoNotOptimize(FindFirstOfLongestChain(open, candidates, BotManager::MAX_ITERATION_FOR_CHAIN));
}
BENCHMARK(BM_ChainSearch)->ArgName("open")->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_CalculatorOfResult(benchmark::State& state) {
  Platform::RandomGenerator random(3);
  std::vector<ResultOfTestGame> results(static_cast<size_t>(state.range(0)));
  for (auto& r : results) {
    r.won = random.Value() < 0.5f;
    r.countOfTurns = random.Range(20, 90);
    r.countOfCardsOnField = random.Range(0, 20);
    for (int c = random.Range(1, 8); c > 0; --c) r.chains.push_back(static_cast<float>(random.Range(1, 12)));
    r.countOfChains = static_cast<int32_t>(r.chains.size());
  }
  for (auto _ : state) {
    CalculatorOfResult calc(results);
    benchmark::DoNotOptimize(calc.GetResultInRow());
  }
}
BENCHMARK(BM_CalculatorOfResult)->ArgName("results")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A field of overlapping rows: each row half a card to the side of the one under it, a layer up.
LevelModel Rows(int64_t count) {
  LevelModel level;
  const int32_t perRow = std::max<int32_t>(4, static_cast<int32_t>(std::sqrt(static_cast<double>(count))));
  for (int32_t i = 0; i < count; ++i) {
    auto c = std::make_shared<CardModel>(i + 1);
    const int32_t row = i / perRow, col = i % perRow;
    c->x = static_cast<float>(col) * 1.6f + (row % 2 ? 0.8f : 0.0f);
    c->y = -static_cast<float>(row) * 1.1f;
    c->layerId = row + 1;
    level.cards.push_back(c);
  }
  return level;
}

void BM_Covering(benchmark::State& state) {
  LevelModel level = Rows(state.range(0));
  for (auto _ : state) ComputeCovering(level, nullptr);
}
BENCHMARK(BM_Covering)->ArgName("cards")->Arg(28)->Arg(200)->Arg(2500)->Unit(benchmark::kMicrosecond);

void BM_Depths(benchmark::State& state) {
  LevelModel level = Rows(state.range(0));
  ComputeCovering(level, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(GetCardsByLayers(level));
}
BENCHMARK(BM_Depths)->ArgName("cards")->Arg(28)->Arg(200)->Arg(2500)->Unit(benchmark::kMicrosecond);

// A test run of two shipped levels, 2,000 rounds each, with 1 worker and with one per core (wall time).
void BM_TestRun(benchmark::State& state) {
  const std::vector<BotLevel> levels = {ShippedLevel("level_16"), ShippedLevel("level_5")};
  TestRunSettings settings;
  settings.users = 16;
  settings.iterations = 125;
  settings.jobs = state.range(0) ? static_cast<int32_t>(std::thread::hardware_concurrency()) : 1;
  for (auto _ : state) benchmark::DoNotOptimize(RunLevels(levels, settings));
  state.SetItemsProcessed(state.iterations() * 2 * settings.users * settings.iterations);
  state.counters["workers"] = settings.jobs;
}
BENCHMARK(BM_TestRun)->ArgName("every_core")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
