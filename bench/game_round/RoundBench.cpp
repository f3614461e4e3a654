// Round figures: building a round, one tap with its deal and queue work, a whole greedy round.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/ActionManager.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"

namespace {

using namespace Tillbrook::Game;

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LevelText(int n) {
  return ReadText(std::string(TB_SOURCE_DIR) + "/assets/levels/level_" + std::to_string(n) + ".json");
}

// The classic layout with every value preset so that the field clears in one chain of drops.
std::string ChainLevel() {
  auto level = nlohmann::json::parse(LevelText(1));
  std::vector<int> order, removed;
  std::vector<nlohmann::json*> pending;
  for (auto& c : level["cards"]) pending.push_back(&c);
  while (!pending.empty()) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      bool free = true;
      for (int cover : (**it).value("lockedBy", std::vector<int>{}))
        if (std::find(removed.begin(), removed.end(), cover) == removed.end()) free = false;
      if (!free) continue;
      const int rank = static_cast<int>(removed.size()) % 13 + 2;
      (**it)["cardValue"] = {{"suit", static_cast<int>(removed.size()) % 4 + 1}, {"rank", (rank - 1) % 13 + 1}};
      removed.push_back((**it)["id"].get<int>());
      pending.erase(it);
      break;
    }
  }
  level["deck"].back()["cardValue"] = {{"suit", 1}, {"rank", 1}};
  return level.dump();
}

// Times building a round of `source` alone: the screen's set-up and teardown stay outside the clock.
void TimeRoundBuilds(benchmark::State& state, Platform::Engine& engine, const LevelModel& source) {
  ActionManager log;
  for (auto _ : state) {
    state.PauseTiming();
    auto level = source.Clone();
    auto session = std::make_shared<GameSessionModel>(GameType::Regular, level, nullptr);
    auto object = Platform::SceneObject::Create("GameScreen");
    auto* screen = object->AddComponent<GameScreen>();
    GameScreenServices services;
    services.actionManager = &log;
    services.gameSessionModel = session;
    screen->SetServices(services);
    state.ResumeTiming();
    benchmark::DoNotOptimize(screen->BuildRound());
    state.PauseTiming();
    screen->Destroy();
    Platform::SceneObject::Destroy(object.get());
    object.reset();
    engine.Step(0.01f);
    state.ResumeTiming();
  }
}

// Building the round of a 60-card level: the registry, field, deck, deal, queues and the card
// views, and the first values (what the game screen does before its first frame).
void BM_BuildRound60(benchmark::State& state) {
  Platform::Engine engine;
  const auto loaded = LevelLoader::Load(LevelText(16), "level_16");
  TimeRoundBuilds(state, engine, *loaded.level);
}
BENCHMARK(BM_BuildRound60)->Unit(benchmark::kMicrosecond);

// The largest level the level check allows: 2,500 field cards, a brick wall of 50 rows of 50 in
// which each card is covered by the two nearest cards of the row below (`covered`), or all side by
// side and open at once (the most open cards a round can start with).
std::string LargestLevel(bool covered) {
  constexpr int kRows = 50, kWide = 50;
  nlohmann::json level = nlohmann::json::parse(LevelText(1));
  level["cards"] = nlohmann::json::array();
  level["layers"] = nlohmann::json::array();
  level["animation"] = nlohmann::json::array();
  auto id = [](int row, int col) { return row * kWide + col + 1; };
  for (int row = 0; row < kRows; ++row) {
    const int layer = covered ? row + 1 : 1;
    if (covered || row == 0) level["layers"].push_back({{"id", layer}, {"cardIds", nlohmann::json::array()}});
    for (int col = 0; col < kWide; ++col) {
      nlohmann::json card = {{"id", id(row, col)}, {"layerId", layer}, {"x", col * 1.2 - 30.0}, {"y", 20.0 - row * 0.8}};
      if (covered) {
        nlohmann::json by = nlohmann::json::array(), locks = nlohmann::json::array();
        if (row + 1 < kRows) {
          by.push_back(id(row + 1, col));
          if (col + 1 < kWide) by.push_back(id(row + 1, col + 1));
        }
        if (row > 0) {
          locks.push_back(id(row - 1, col));
          if (col > 0) locks.push_back(id(row - 1, col - 1));
        }
        if (!by.empty()) card["lockedBy"] = by;
        if (!locks.empty()) card["locks"] = locks;
      }
      level["layers"].back()["cardIds"].push_back(id(row, col));
      level["animation"].push_back({{"cardId", id(row, col)}, {"index", id(row, col) - 1}});
      level["cards"].push_back(std::move(card));
    }
  }
  return level.dump();
}

// Building the round of the largest allowed level, as the game screen does before its first frame;
// its time should grow with the cards, not with their square.
void BM_BuildRound2500(benchmark::State& state) {
  Platform::Engine engine;
  const bool covered = state.range(0) != 0;
  const auto loaded = LevelLoader::Load(LargestLevel(covered), "largest");
  if (!loaded.ok()) {
    state.SkipWithError(loaded.ErrorText().c_str());
    return;
  }
  TimeRoundBuilds(state, engine, *loaded.level);
  state.SetLabel(covered ? "wall, 50 open" : "flat, 2500 open");
}
BENCHMARK(BM_BuildRound2500)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One tap on a fitting field card: the drop, the freed cards opened and dealt, the four game
// events, and the card queue's work for each.
void BM_TapDrop(benchmark::State& state) {
  const std::string text = ChainLevel();
  Platform::Engine engine;
  std::unique_ptr<RoundDriver> driver;
  auto fresh = [&] {
    driver.reset();
    driver = std::make_unique<RoundDriver>();
    driver->LoadLevelText(text, "chain");
    driver->Start();
  };
  fresh();
  for (auto _ : state) {
    state.PauseTiming();
    CardList playable = driver->screen()->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    if (playable.empty()) {
      fresh();
      playable = driver->screen()->unlockedCardManager()->GetAvailableNeighborCardsForHand();
    }
    const CardPtr card = playable.front();
    state.ResumeTiming();
    driver->screen()->TouchCard(card);
    state.PauseTiming();
    driver->StepFrames(2);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TapDrop)->Unit(benchmark::kMicrosecond);

// One tap on the deck: the draw, its deal, the hint and the queue work.
void BM_TapDraw(benchmark::State& state) {
  const std::string text = LevelText(16);
  Platform::Engine engine;
  std::unique_ptr<RoundDriver> driver;
  auto fresh = [&] {
    driver.reset();
    driver = std::make_unique<RoundDriver>();
    driver->LoadLevelText(text, "level_16");
    driver->Start();
  };
  fresh();
  for (auto _ : state) {
    state.PauseTiming();
    CardPtr top;
    if (!driver->screen()->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top)) {
      fresh();
      driver->screen()->cardStorage()->TryGetLastCard(TypesOfCardPlaces::DECK, top);
    }
    state.ResumeTiming();
    driver->screen()->TouchCard(top);
    state.PauseTiming();
    driver->StepFrames(1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TapDraw)->Unit(benchmark::kMicrosecond);

// A whole round of the classic layout played by the greedy player: level start, every tap and
// every frame until the queues are quiet after each.
void BM_GreedyClassicRound(benchmark::State& state) {
  const std::string text = LevelText(1);
  Platform::Engine engine;
  uint32_t seed = 1;
  int64_t moves = 0;
  for (auto _ : state) {
    RoundDriverOptions options;
    options.seed = seed++;
    RoundDriver driver(options);
    driver.LoadLevelText(text, "level_1");
    driver.Start();
    while (driver.PlayGreedyStep()) ++moves;
    benchmark::DoNotOptimize(driver.Table().field.size());
  }
  state.counters["moves/round"] = benchmark::Counter(double(moves) / double(state.iterations()));
}
BENCHMARK(BM_GreedyClassicRound)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
