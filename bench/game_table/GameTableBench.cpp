// Reading and validating level files, the fit rule, the shoe and registry moves.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/table/CardStorage.h"
#include "game/table/CardValueManager.h"
#include "game/table/GameRules.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelLoader.h"
#include "game/table/LevelValidator.h"
#include "platform/engine/Random.h"

namespace {

using namespace Tillbrook::Game;

// The largest starter level: 60 field cards, a deck of 30.
const std::string& LevelText() {
  // The file is read once, on the first call; later calls hand back the same string. The
  // benchmarks call this before their loops, so disk time stays out of the figures. A file that
  // cannot be opened gives an empty text here, not an error.
  static const std::string text = [] {
    std::ifstream file(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / "level_16.json");
    std::ostringstream s;
    s << file.rdbuf();
    return s.str();
  }();
  return text;
}

void BM_ReadAndValidateLevel60(benchmark::State& state) {
  const std::string& text = LevelText();
  for (auto _ : state) {
    auto loaded = LevelLoader::Load(text, "level_16");
    // The size is looked at only after ok(), since a failed load may have no level to look into.
    // The count of 60 ties the level file to the benchmark's name: a level of another size ends
    // the run with an error instead of giving a misleading time.
    if (!loaded.ok() || loaded.level->cards.size() != 60) state.SkipWithError("level_16 did not load");
    benchmark::DoNotOptimize(loaded.level);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndValidateLevel60)->Unit(benchmark::kMicrosecond);

void BM_ReadLevel60(benchmark::State& state) {
  const std::string& text = LevelText();
  for (auto _ : state) benchmark::DoNotOptimize(LevelReader::Read(text, "level_16"));
}
BENCHMARK(BM_ReadLevel60)->Unit(benchmark::kMicrosecond);

void BM_ParseJsonOnly60(benchmark::State& state) {
  const std::string& text = LevelText();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseJsonOnly60)->Unit(benchmark::kMicrosecond);

void BM_ValidateLevel60(benchmark::State& state) {
  // The level is read once, ahead of the loop, so only the validation is timed. The loop
  // dereferences it without a check, so the file must be readable.
  const auto level = LevelReader::Read(LevelText(), "level_16").level;
  for (auto _ : state) benchmark::DoNotOptimize(LevelValidator::Validate(*level));
}
BENCHMARK(BM_ValidateLevel60)->Unit(benchmark::kMicrosecond);

// Pairs of cards with random complete values, a wild card and an only-suit card among them.
std::vector<CardModel> RandomCards(size_t n) {
  // A fixed seed makes the same cards, and so the same mix of fits and misfits, on every run.
  Platform::Random::InitState(42);
  std::vector<CardModel> cards;
  for (size_t i = 0; i < n; ++i) {
    CardModel c(static_cast<int32_t>(i) + 1);
    c.cardValue = std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(Platform::Random::Range(1, 5)),
                                                   static_cast<CARD_RANK>(Platform::Random::Range(1, 14)));
    // With 64 cards the wild ones are at 29 and 58 and the only-suit ones at 0, 31 and 62. Index 0
    // meets both conditions, and the later one wins.
    if (i % 29 == 0) c.cardType = CARD_TYPE::WILD_CARD;
    if (i % 31 == 0) {
      c.cardType = CARD_TYPE::ONLY_SUIT_CARD;
      // An only-suit card carries no rank, so the random one is cleared and the rule replaced.
      // Each card has its own value object, so no other card changes.
      c.cardValue->rank = CARD_RANK::NONE;
      c.cardValue->rule = OnlySuiteCardValueRule::Instance();
    }
    cards.push_back(std::move(c));
  }
  return cards;
}

// A field's worth of cards, each asked against another as the field and the deal do.
void BM_AreNeighbors(benchmark::State& state) {
  const auto cards = RandomCards(64);
  size_t i = 0;
  int fits = 0;
  for (auto _ : state) {
    // The mask wraps indexes at 64, which works because 64 is a power of two and equals the number
    // of cards. The second index pairs 0 with 3, 1 with 10 and 2 with 17. As 7 is odd, 64 passes
    // use each card once on either side, and no card meets itself.
    fits += GameRules::AreNeighbors(cards[i & 63], cards[(i * 7 + 3) & 63]);
    ++i;
  }
  benchmark::DoNotOptimize(fits);
}
BENCHMARK(BM_AreNeighbors);

void BM_ShoeDealAndUse(benchmark::State& state) {
  Platform::Random::InitState(7);
  CardValueManager shoe;
  int r = 1;
  for (auto _ : state) {
    auto v = shoe.GetCardValue(static_cast<CARD_RANK>(r));
    shoe.UseCardValue(v);
    // Ranks run from 1 to 13 and round again: 12 gives 13, and 13 gives 13 % 13 + 1 = 1.
    r = r % 13 + 1;
  }
}
BENCHMARK(BM_ShoeDealAndUse);

void BM_RegistryDrawFromDeck(benchmark::State& state) {
  CardStorage storage(std::make_shared<HeadlessCardsFactory>());
  storage.RegisterCardPlace(TypesOfCardPlaces::DECK);
  storage.RegisterCardPlace(TypesOfCardPlaces::OPEN_DECK);
  CardList cards;
  for (int id = 1; id <= 30; ++id) cards.push_back(storage.CreateCard(std::make_shared<CardModel>(id), nullptr));
  storage.PopCards(cards, TypesOfCardPlaces::DECK);
  for (auto _ : state) {
    // Thirty draws empty the deck; the next pass first moves the open cards back. The reported
    // time therefore includes a thirtieth of one such move, and the loop can run for any number of
    // iterations.
    if (!storage.HasAnyCards(TypesOfCardPlaces::DECK)) storage.Replace(TypesOfCardPlaces::OPEN_DECK, TypesOfCardPlaces::DECK);
    storage.PopCard(storage.GetLastCard(TypesOfCardPlaces::DECK), TypesOfCardPlaces::OPEN_DECK);
  }
}
BENCHMARK(BM_RegistryDrawFromDeck);

}  // namespace

BENCHMARK_MAIN();
