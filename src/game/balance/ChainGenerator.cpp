/*
 * Turns the field and deck card counts into a list of run lengths. GetChains works out the target,
 * the segment count and the length bound; GetSegments then draws the runs, sorts them and scatters
 * the empty ones, advancing the global random generator.
 */
#include "game/balance/ChainGenerator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/balance/ChainMath.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

ChainGenerator::ChainGenerator(std::shared_ptr<CardStorage> cardStorage, ChainGeneratorConfig config)
    : cardStorage_(std::move(cardStorage)), config_(config) {}

std::vector<int32_t> ChainGenerator::GetChains() {
  if (!cardStorage_) return {};
  const int32_t field = cardStorage_->CountCards(TypesOfCardPlaces::FIELD);
  const int32_t deck = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
  // A fixed count of 1 or more replaces the deck's real count.
  const int32_t segments = config_.fixedCardsInDeck >= 1 ? config_.fixedCardsInDeck : deck;
  // No deck to spread the field over: nothing to plan (the quotient below would be infinite).
  if (segments <= 0) return {};
  const int32_t target = field - config_.numberCardsOnFieldInTheEnd;
  return GetSegments(target, segments, MaxLength(config_.coefOfAvgChainLength, target, segments));
}

int32_t ChainGenerator::MaxLength(float coef, int32_t target, int32_t cards) {
  if (cards <= 0) return 0;
  const float average = static_cast<float>(target) / static_cast<float>(cards);
  // With coef 1.5, 30 cards over 12 average 2.5, so the bound is 4.
  return ChainMath::ToInt(std::ceil(coef * average));
}

std::vector<int32_t> ChainGenerator::GetSegments(int32_t targetValue, int32_t segments, int32_t maxLength) {
  // One entry for each segment, the empty ones included: room for all of them at once.
  std::vector<int32_t> list;
  list.reserve(static_cast<size_t>(std::max(segments, 1)));
  // The global generator's draws, made on a local copy that is written back.
  Platform::RandomGenerator random = Platform::Random::Global();
  int32_t zeros = 0;
  for (int32_t k = 0; k < segments - 1; ++k) {
    // The exclusive upper bound shrinks with what is left. Drawn zeros are only counted, which
    // keeps them out of the sort and the spreading.
    const int32_t a = random.Range(0, std::min(targetValue, maxLength));
    if (a != 0)
      list.push_back(a);
    else
      ++zeros;
    targetValue -= a;
  }
  if (targetValue > maxLength)
    SpreadRemainder(targetValue, list);
  else
    list.push_back(targetValue);
  std::sort(list.begin(), list.end());
  for (int32_t k = 0; k < zeros; ++k) {
    const int32_t at = random.Range(0, static_cast<int32_t>(list.size()));
    list.insert(list.begin() + at, 0);
  }
  // Without this write-back the next user of the global generator would repeat these draws.
  Platform::Random::Global() = random;
  return list;
}

void ChainGenerator::SpreadRemainder(int32_t targetValue, std::vector<int32_t>& list) {
  if (list.empty()) return;
  int32_t step = ChainMath::ToInt(std::ceil(static_cast<float>(targetValue) / static_cast<float>(list.size())));
  for (auto& element : list) {
    if (step < 1) break;
    element += step;
    // The last step shrinks to what was left: 5 over four runs starts with step 2, and the runs
    // gain 2, 2, 2 and 1.
    if (targetValue < step) {
      step = targetValue;
      targetValue = 0;
    } else {
      targetValue -= step;
    }
  }
}

}  // namespace Tillbrook::Game
