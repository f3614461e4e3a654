// The bomb's run search on a bomb level's worst field: fifteen open field cards, wild and valueless
// ones among them (each valueless card branches into two ranks), searched seven deep for a bomb at
// the far end of the runs (an ace: reached only through the valueless cards, six cards away) and
// for a bomb beside the run (a king). Target: one decision under 1 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/table/CardModel.h"
#include "game/table/CardValueModel.h"
#include "game/table/Cards.h"
#include "platform/engine/Random.h"
#include "round/mechanics/BombDealSupport.h"

namespace {

using namespace Tillbrook::Game;

CardPtr Make(int32_t id, int rank, int suit, CARD_TYPE type = CARD_TYPE::REGULAR_CARD) {
  auto model = std::make_shared<CardModel>(id);
  model->cardType = type;
  model->SetCardValue(std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(suit), static_cast<CARD_RANK>(rank)));
  CardPtr card = type == CARD_TYPE::WILD_CARD ? CardPtr(std::make_shared<WildCard>()) : CardPtr(std::make_shared<RegularCard>());
  card->SetModel(model);
  return card;
}

// Fifteen candidates: four without a value, two wild, the rest a dense run of ranks around the
// open card, so that nearly every card fits another.
struct Field {
  CardPtr open = Make(100, 7, 1);
  CardList candidates;
  CardPtr bomb;
  explicit Field(bool far) {
    const int ranks[] = {6, 8, 5, 9, 6, 8, 4, 10, 5};
    for (int i = 0; i < 9; ++i) candidates.push_back(Make(i + 1, ranks[i], 1 + i % 4));
    for (int i = 0; i < 4; ++i) {
      CardPtr c = Make(20 + i, 1, 1);
      c->Model()->SetCardValue(std::make_shared<CardValueModel>());
      candidates.push_back(c);
    }
    candidates.push_back(Make(30, 0, 0, CARD_TYPE::WILD_CARD));
    bomb = far ? Make(40, 1, 4, CARD_TYPE::BOMB_CARD) : Make(40, 13, 2, CARD_TYPE::BOMB_CARD);
    candidates.push_back(bomb);
  }
};

void BM_FindChainWorstField(benchmark::State& state) {
  Platform::Random::InitState(3);
  Field field(state.range(0) != 0);
  BombDealSupport::ChainSearchStats stats;
  for (auto _ : state) {
    CardList chain = BombDealSupport::FindChain(field.open, field.candidates, field.bomb, 7, &stats);
    benchmark::DoNotOptimize(chain);
  }
  state.counters["nodes_per_search"] =
      benchmark::Counter(static_cast<double>(stats.nodes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FindChainWorstField)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
