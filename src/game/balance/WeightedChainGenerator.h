#pragma once
// Draws first how many runs the round gets (9 to 12, 11 most often), then their lengths, and
// alternates the runs with empty entries from the top of the deck down.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/balance/IChainGenerator.h"

namespace Tillbrook::Game {

class CardStorage;

class WeightedChainGenerator : public IChainGenerator {
 public:
  // (run count, weight), ordered by weight with ties in declaration order.
  using WeightTable = std::vector<std::pair<int32_t, int32_t>>;

  WeightedChainGenerator(std::shared_ptr<CardStorage> cardStorage, ChainGeneratorConfig config);

  std::vector<int32_t> GetChains() override;
  std::unique_ptr<IChainGenerator> CopyFor(std::shared_ptr<CardStorage> cardStorage) const override {
    auto copy = std::make_unique<WeightedChainGenerator>(*this);
    copy->cardStorage_ = std::move(cardStorage);
    return copy;
  }

  // r in [1, 100); the run count at which the running sum of the weights first reaches r.
  int32_t GetNumberOfSegments() const;
  // segments - 1 drawn runs in [1, min(target, maxLength)), the remainder appended (when above 0)
  // or spread; sorted ascending; then one empty entry after each run from the front and the
  // rest of the deck's empty entries at the end.
  static std::vector<int32_t> GetSegments(int32_t targetValue, int32_t segments, int32_t cardsInDeck, int32_t maxLength);
  // The empty entries of GetSegments: `remaining` zeros into a sorted list.
  static void PlaceEmptyChains(std::vector<int32_t>& list, int32_t remaining);

  const WeightTable& Weights() const { return weights_; }
  const ChainGeneratorConfig& config() const { return config_; }

 private:
  std::shared_ptr<CardStorage> cardStorage_;
  ChainGeneratorConfig config_;
  WeightTable weights_;
};

}  // namespace Tillbrook::Game
