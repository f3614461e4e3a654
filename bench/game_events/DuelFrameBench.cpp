// Cost of one frame of a duel with both tables busy: the player drops a card from his field and the
// simulated opponent, with no waits between its steps, searches its chain and drops or draws on its
// own table, both on the round's one action queue, with the score manager following both sides
// (scores, lead, pop-ups). A frame of the duel's model should stay far under a millisecond; the
// tables are dealt again, outside the timing, whenever one of them is cleared.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "events/pvp/round/PvpScoreManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/IUndoManager.h"
#include "platform/engine/Log.h"
#include "tests/src/events/pvp/DuelTableSupport.h"

namespace {

using namespace Tillbrook::Game;
using namespace Tillbrook::Game::DuelTesting;

// Three peaks of 28 cards (rows of 3, 6, 9 and 10, each card covered by the two under it) and a
// deck of 24: the shape of a regular level.
LevelModelPtr Peaks() {
  std::vector<Spec> field;
  const int rows[] = {3, 6, 9, 10};
  int32_t id = 1;
  std::vector<std::vector<int32_t>> ids;
  for (int r = 0; r < 4; ++r) {
    ids.emplace_back();
    for (int i = 0; i < rows[r]; ++i) {
      Spec s{.id = id,
             .x = static_cast<float>(i),
             .y = static_cast<float>(-r),
             .rank = 1 + (id * 5) % 13,
             .suit = 1 + id % 4,
             .layer = 4 - r};
      ids.back().push_back(id++);
      field.push_back(s);
    }
  }
  // A card of a row is covered by the nearest cards of the row under it.
  for (int r = 0; r < 3; ++r)
    for (size_t i = 0; i < ids[r].size(); ++i) {
      const size_t below = ids[r + 1].size();
      const size_t a = i * below / ids[r].size();
      for (size_t b : {a, a + 1})
        if (b < below) field[static_cast<size_t>(ids[r][i] - 1)].lockedBy.push_back(ids[r + 1][b]);
    }
  std::vector<std::pair<int, int>> deck;
  for (int i = 0; i < 24; ++i) deck.emplace_back(1 + (i * 7) % 13, 1 + i % 4);
  return Level(field, deck);
}

struct Duel {
  DuelTable table;
  std::shared_ptr<DummyUndoManager> undo = std::make_shared<DummyUndoManager>();
  std::unique_ptr<PvpScoreManager> scores;

  Duel() {
    table.Build(Peaks(), Skill(0, 0), 28);
    scores = std::make_unique<PvpScoreManager>();
    scores->Prepare(table.playerStorage, table.storage, table.session, undo, &table.log);
    table.StartOpponent();
  }
  bool Busy() const {
    return table.opponent->IsRunning() && table.playerStorage->CountCards(TypesOfCardPlaces::FIELD) > 0 &&
           table.storage->CountCards(TypesOfCardPlaces::FIELD) > 0;
  }
  void Frame() {
    const CardPtr card = table.playerStorage->GetCards(TypesOfCardPlaces::FIELD).back();
    table.playerStorage->RemoveCard(card);
    table.log.AddAction(std::make_shared<CardAction>(card, CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR));
    table.log.Update();
    table.engine.Step(1.0f / 60);
  }
};

void BM_DuelFrameBothTablesBusy(benchmark::State& state) {
  Platform::Log::SetLevel(Platform::LogLevel::Error);
  auto duel = std::make_unique<Duel>();
  for (auto _ : state) {
    if (!duel->Busy()) {
      state.PauseTiming();
      duel.reset();
      duel = std::make_unique<Duel>();
      state.ResumeTiming();
    }
    duel->Frame();
  }
}
BENCHMARK(BM_DuelFrameBothTablesBusy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
