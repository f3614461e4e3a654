#pragma once
// Spreads the field cards to be planned over the deck cards: random run lengths up to a bound of
// a few times the average run, at most one run per deck card, empty entries placed at random.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/balance/IChainGenerator.h"

namespace Tillbrook::Game {

class CardStorage;

class ChainGenerator : public IChainGenerator {
 public:
  ChainGenerator(std::shared_ptr<CardStorage> cardStorage, ChainGeneratorConfig config);

  std::vector<int32_t> GetChains() override;
  std::unique_ptr<IChainGenerator> CopyFor(std::shared_ptr<CardStorage> cardStorage) const override {
    auto copy = std::make_unique<ChainGenerator>(*this);
    copy->cardStorage_ = std::move(cardStorage);
    return copy;
  }

  // segments - 1 drawn runs in [0, min(target, maxLength)), then the remainder (appended, or
  // spread over the runs when it is above maxLength); sorted ascending; the drawn zeros are put
  // back at random places.
  static std::vector<int32_t> GetSegments(int32_t targetValue, int32_t segments, int32_t maxLength);
  // Adds ceiling(remainder / count) to each run from the first until the remainder is used up; the
  // step is added before it is compared with what is left, so the runs may get a little more.
  static void SpreadRemainder(int32_t targetValue, std::vector<int32_t>& list);
  // ceiling(coef * (target / cards)) in single precision; cards must be above 0.
  static int32_t MaxLength(float coef, int32_t target, int32_t cards);

  const ChainGeneratorConfig& config() const { return config_; }

 private:
  std::shared_ptr<CardStorage> cardStorage_;
  ChainGeneratorConfig config_;
};

}  // namespace Tillbrook::Game
