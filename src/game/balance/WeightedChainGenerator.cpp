/*
 * Splits the field cards into runs, one entry per deck card, where 0 means a deck card without a
 * run. GetChains reads the card counts, draws the number of runs by weight and passes both to
 * GetSegments, which draws the lengths, sorts them and lets PlaceEmptyChains add the zeros.
 */
#include "game/balance/WeightedChainGenerator.h"

#include <algorithm>
#include <utility>

#include "game/balance/ChainGenerator.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

WeightedChainGenerator::WeightedChainGenerator(std::shared_ptr<CardStorage> cardStorage, ChainGeneratorConfig config)
    : cardStorage_(std::move(cardStorage)), config_(config), weights_{{9, 17}, {10, 17}, {11, 49}, {12, 17}} {
  // The order decides which draw gives which count, so it must be stable: the table becomes 9, 10,
  // 12, 11.
  std::stable_sort(weights_.begin(), weights_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

std::vector<int32_t> WeightedChainGenerator::GetChains() {
  if (!cardStorage_) return {};
  const int32_t field = cardStorage_->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t deck = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
  const int32_t inDeck = config_.fixedCardsInDeck >= 1 ? config_.fixedCardsInDeck : deck;
  if (inDeck <= 0) return {};
  const int32_t segments = std::min(inDeck, GetNumberOfSegments());
  const int32_t target = field - config_.numberCardsOnFieldInTheEnd;
  return GetSegments(target, segments, inDeck, ChainGenerator::MaxLength(config_.coefOfAvgChainLength, target, inDeck));
}

// Draws 1 to 17 give 9 runs, 18 to 34 give 10, 35 to 51 give 12 and 52 to 99 give 11.
int32_t WeightedChainGenerator::GetNumberOfSegments() const {
  const int32_t r = Platform::Random::Range(1, 100);
  int32_t running = 0;
  for (const auto& [count, weight] : weights_) {
    running += weight;
    if (running >= r) return count;
  }
  return 9;
}

std::vector<int32_t> WeightedChainGenerator::GetSegments(int32_t targetValue, int32_t segments, int32_t cardsInDeck,
                                                         int32_t maxLength) {
  std::vector<int32_t> list;
  for (int32_t k = 0; k < segments - 1; ++k) {
    // An empty range gives its lower bound: once the target is used up every further run is 1.
    const int32_t a = Platform::Random::Range(1, std::min(targetValue, maxLength));
    if (a > 0) list.push_back(a);
    targetValue -= a;
  }
  if (targetValue > maxLength)
    ChainGenerator::SpreadRemainder(targetValue, list);
  else if (targetValue > 0)
    list.push_back(targetValue);
  const int32_t remaining = cardsInDeck - static_cast<int32_t>(list.size());
  // Sorting must come before the zeros go in, or they would all move to the front.
  std::sort(list.begin(), list.end());
  PlaceEmptyChains(list, remaining);
  return list;
}

// For example, {2, 3, 5} with 4 remaining becomes {2, 0, 3, 0, 5, 0, 0}. An empty list gets only
// zeros.
void WeightedChainGenerator::PlaceEmptyChains(std::vector<int32_t>& list, int32_t remaining) {
  size_t pos = 0;
  while (remaining > 0) {
    --remaining;
    if (pos + 1 < list.size())
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos + 1), 0);
    else
      list.push_back(0);
    pos += 2;
  }
}

}  // namespace Tillbrook::Game
