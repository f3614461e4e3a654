// The predicted-result deal: a whole plan, one card decision early and late in a round, and the
// run searches on wide fields with wild and multirank cards. With --simulate[=N] the program
// plays N rounds per outcome on every starter level instead and prints the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "DealSimulationTable.h"
#include "game/balance/GameBalanceManager.h"
#include "game/balance/PredictedResultGameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsFactory.h"
#include "game/table/GameSessionModel.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Random.h"
#include "round/table/DealSimulation.h"
#include "round/table/RoundModel.h"

namespace {

using namespace Tillbrook::Game;

const std::string& Level16() {
  static const std::string text = [] {
    std::ifstream file(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / "level_16.json");
    std::ostringstream s;
    s << file.rdbuf();
    return s.str();
  }();
  return text;
}

// ---- a whole plan of the 60-card level ----

void BM_DoPrepareCards60(benchmark::State& state) {
  DealSimulationOptions options;
  options.outcome = static_cast<GameBalancers>(state.range(0));
  options.newChainGeneratorCohort = static_cast<int32_t>(state.range(1));
  DealRound round(Level16(), "level_16", options);
  if (!round.Start()) {
    state.SkipWithError("level_16 did not load");
    return;
  }
  const auto& deal = round.deal();
  for (auto _ : state) deal->DoPrepareCards(false);
  state.counters["field"] = static_cast<double>(round.storage()->CountCards(TypesOfCardPlaces::FIELD));
  state.counters["deck"] = static_cast<double>(round.storage()->CountCards(TypesOfCardPlaces::DECK));
}
BENCHMARK(BM_DoPrepareCards60)
    ->ArgNames({"outcome", "weighted"})
    ->Args({static_cast<int>(GameBalancers::VictoryWith0Cards), 0})
    ->Args({static_cast<int>(GameBalancers::VictoryWith0Cards), 2})
    ->Args({static_cast<int>(GameBalancers::DefeatWith3OrMoreCards), 0})
    ->Unit(benchmark::kMicrosecond);

// ---- one card decision in a round of the 60-card level ----

// The greedy round played until the deck holds at most `deckLeft` cards with the field not clear.
std::unique_ptr<DealRound> RoundAt(GameBalancers outcome, int32_t deckLeft) {
  for (uint32_t seed = 1; seed < 200; ++seed) {
    DealSimulationOptions options;
    options.outcome = outcome;
    options.seed = seed;
    auto round = std::make_unique<DealRound>(Level16(), "level_16", options);
    if (!round->Start()) return nullptr;
    while (round->storage()->CountCards(TypesOfCardPlaces::DECK) > deckLeft && round->Step()) {}
    if (round->result() == GameResultTypes::NONE && round->storage()->CountCards(TypesOfCardPlaces::FIELD) >= 4) return round;
  }
  return nullptr;
}

// Each iteration rebuilds the round at that point, so that the shoe and the table are those of
// a real round (a shoe asked for one rank again and again takes a new pack every few asks and
// would grow without end); only the decision itself is timed (manual time).
template <class Work>
double TimeOnce(Work&& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

void BM_DeckCardDecision(benchmark::State& state) {
  const auto outcome = static_cast<GameBalancers>(state.range(0));
  const auto deckLeft = static_cast<int32_t>(state.range(1));
  double available = 0, longest = 0;
  for (auto _ : state) {
    auto round = RoundAt(outcome, deckLeft);
    CardPtr next;
    if (!round || !round->storage()->TryGetLastCard(TypesOfCardPlaces::DECK, next)) {
      state.SkipWithError("no round reached that deck count");
      break;
    }
    // The draw deck moves the card first; the deal then decides it.
    round->storage()->PopCard(next, TypesOfCardPlaces::OPEN_DECK);
    available = static_cast<double>(round->unlocked()->GetAvailableOpenedCard().size());
    const double seconds = TimeOnce([&] { round->deal()->TryOverrideOpenedCard(next); });
    longest = std::max(longest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["available"] = available;
  state.counters["max_us"] = longest * 1e6;
}

void BM_FieldCardDecision(benchmark::State& state) {
  const auto outcome = static_cast<GameBalancers>(state.range(0));
  const auto deckLeft = static_cast<int32_t>(state.range(1));
  double longest = 0;
  for (auto _ : state) {
    auto round = RoundAt(outcome, deckLeft);
    const CardList open = round ? round->unlocked()->GetAllOpenedCard() : CardList{};
    if (open.empty()) {
      state.SkipWithError("no open field card");
      break;
    }
    // The last card to open is decided again, as if it had just opened.
    const CardList opened{open.back()};
    round->deal()->ForgetForceChangedCards();
    const double seconds = TimeOnce([&] { round->deal()->OpenCardsOnField(opened); });
    longest = std::max(longest, seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["max_us"] = longest * 1e6;
}

// Whole rounds of the 60-card level by the greedy player, level load and plan included.
void BM_WholeRound60(benchmark::State& state) {
  DealSimulationOptions options;
  options.outcome = static_cast<GameBalancers>(state.range(0));
  int64_t taps = 0;
  uint32_t seed = 1;
  for (auto _ : state) {
    options.seed = seed++;
    const DealRoundResult r = PlayDealRound(Level16(), "level_16", options);
    taps += r.taps;
  }
  state.counters["taps"] = benchmark::Counter(static_cast<double>(taps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeRound60)
    ->ArgName("outcome")
    ->Arg(static_cast<int>(GameBalancers::VictoryWith0Cards))
    ->Arg(static_cast<int>(GameBalancers::DefeatWith3OrMoreCards))
    ->Unit(benchmark::kMillisecond);

void DecisionArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"outcome", "deck"});
  for (GameBalancers o :
       {GameBalancers::VictoryWith0Cards, GameBalancers::VictoryWith1Or2Cards, GameBalancers::VictoryWith4OrMoreCards,
        GameBalancers::DefeatWith1Card, GameBalancers::DefeatWith3OrMoreCards})
    for (int deck : {20, 4}) b->Args({static_cast<int>(o), deck});
  b->Unit(benchmark::kMicrosecond)->Iterations(200)->UseManualTime();
}
BENCHMARK(BM_DeckCardDecision)->Apply(DecisionArgs);
BENCHMARK(BM_FieldCardDecision)->Apply(DecisionArgs);

// ---- run searches on a wide field ----

// A field of free, open cards. Shapes: 0 random ranks with `wild` wild cards and a fifth of the
// cards multirank; 1 "two ranks": two fives among sixes, so no run reaches the depth limit; 2
// "wild star": `wild` wild cards among cards of one rank, which fit only through the wild cards;
// 3 as 0, but the wild cards carry a value as dealt ones do, so they are available and take part
// in the runs (in 0 and 2 they are not available); 4 as 3 with three ranks only and one card in
// eight an only-suit card, so that suits matter as well.
struct WideField {
  std::unique_ptr<RoundModel> round;
  std::shared_ptr<CardStorage> storage;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<GameBalanceManager> deal;

  WideField(int cards, int wild, int shape) {
    Platform::Random::InitState(static_cast<uint32_t>(cards * 131 + wild * 7 + shape));
    // The round of an empty level, its field laid out below.
    RoundModelSetup setup;
    setup.session = std::make_shared<GameSessionModel>(GameType::Regular, std::make_shared<LevelModel>(), nullptr);
    round = std::make_unique<RoundModel>(std::move(setup));
    storage = round->cardStorage();
    openDeck = round->openDeckManager();
    unlocked = round->unlockedCardManager();
    deal = round->gameBalanceManager();
    for (int i = 0; i < cards; ++i) {
      auto model = std::make_shared<CardModel>(0);
      CARD_RANK rank = CARD_RANK::FIVE;
      if (shape == 0 || shape == 3) rank = static_cast<CARD_RANK>(Platform::Random::Range(1, 14));
      if (shape == 4) rank = static_cast<CARD_RANK>(Platform::Random::Range(4, 7));
      if (shape == 1) rank = i < 2 ? CARD_RANK::FIVE : CARD_RANK::SIX;
      const auto suit = static_cast<CARD_SUIT>(1 + i % 4);
      if (i < wild) {
        model->cardType = CARD_TYPE::WILD_CARD;
        model->cardValue = shape >= 3 ? std::make_shared<CardValueModel>(suit, rank) : std::make_shared<CardValueModel>();
      } else {
        if ((shape == 0 || shape >= 3) && i % 5 == 4) model->cardType = CARD_TYPE::MULTIRANK_CARD;
        model->cardValue = std::make_shared<CardValueModel>(suit, rank);
        if (shape == 4 && i % 8 == 7) {
          model->cardValue = std::make_shared<CardValueModel>(suit, CARD_RANK::NONE);
          model->cardValue->rule = OnlySuiteCardValueRule::Instance();
        }
      }
      auto card = storage->CreateCard(model, nullptr);
      storage->PopCard(card, TypesOfCardPlaces::FIELD);
    }
    auto top = std::make_shared<CardModel>(0);
    top->cardValue = std::make_shared<CardValueModel>(CARD_SUIT::HEARTS, CARD_RANK::SEVEN);
    storage->PopCard(storage->CreateCard(top, nullptr), TypesOfCardPlaces::OPEN_DECK);
  }
};

void WideArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"cards", "wild", "shape"});
  for (int cards : {12, 20, 30, 40})
    for (int wild : {0, 2, 4}) b->Args({cards, wild, 0});
  for (int cards : {20, 30, 40}) b->Args({cards, 0, 1});
  for (int cards : {20, 30, 40}) b->Args({cards, 2, 2});
  for (int cards : {20, 40, 60})
    for (int wild : {2, 4}) b->Args({cards, wild, 3});
  for (int cards : {20, 40, 60}) b->Args({cards, 2, 4});
  b->Unit(benchmark::kMicrosecond);
}

void BM_ChainsWide(benchmark::State& state) {
  WideField f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  const CardList available = f.unlocked->GetAvailableOpenedCard();
  size_t longest = 0;
  for (auto _ : state) {
    auto chains = f.deal->Chains(available, false, 0);
    longest = chains.empty() ? 0 : chains.back().size();
    benchmark::DoNotOptimize(chains);
  }
  state.counters["longest"] = static_cast<double>(longest);
  state.counters["steps"] = static_cast<double>(f.deal->SearchBudget()->Spent());
  state.counters["cut"] = f.deal->SearchBudget()->Exhausted() ? 1 : 0;
}
BENCHMARK(BM_ChainsWide)->Apply(WideArgs);

void BM_ChainsWithGapWide(benchmark::State& state) {
  WideField f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  const CardList available = f.unlocked->GetAvailableOpenedCard();
  for (auto _ : state) benchmark::DoNotOptimize(f.deal->Chains(available, true, 0));
  state.counters["steps"] = static_cast<double>(f.deal->SearchBudget()->Spent());
}
BENCHMARK(BM_ChainsWithGapWide)->Apply(WideArgs);

void BM_HowManyChainsWide(benchmark::State& state) {
  WideField f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
  int32_t runs = 0;
  for (auto _ : state) benchmark::DoNotOptimize(runs = f.deal->HowManyChains(-1));
  state.counters["runs"] = runs;
  state.counters["steps"] = static_cast<double>(f.deal->SearchBudget()->Spent());
  state.counters["cut"] = f.deal->SearchBudget()->Exhausted() ? 1 : 0;
}
BENCHMARK(BM_HowManyChainsWide)->Apply(WideArgs);

}  // namespace

int main(int argc, char** argv) {
  DealBench::SimulationSettings settings;
  bool simulate = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strncmp(arg, "--simulate", 10) == 0) {
      simulate = true;
      if (arg[10] == '=') settings.rounds = std::atoi(arg + 11);
    } else if (std::strncmp(arg, "--mistakes=", 11) == 0) {
      settings.mistakeRate = static_cast<float>(std::atof(arg + 11));
    } else if (std::strncmp(arg, "--truthful=", 11) == 0) {
      settings.truthfulCohort = std::atoi(arg + 11);
    } else if (std::strncmp(arg, "--generator=", 12) == 0) {
      settings.generatorCohort = std::atoi(arg + 12);
    }
  }
  if (simulate) return DealBench::RunSimulation(settings, std::cout) ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
