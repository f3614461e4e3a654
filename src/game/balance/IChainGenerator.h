#pragma once
// The plan of run lengths for the predicted-result deal: for each deck card from the top down,
// how many field cards the player may play one after another once that card is drawn.
#include <cstdint>
#include <memory>
#include <vector>

namespace Tillbrook::Game {

class CardStorage;

// Filled by the outcome behaviour that makes the generator.
struct ChainGeneratorConfig {
  int32_t numberCardsOnFieldInTheEnd = 0;  // field cards the plan leaves out of every run
  float coefOfAvgChainLength = 2.5f;       // factor on the average run that bounds a drawn run
  int32_t fixedCardsInDeck = -1;           // when 1 or more: plan for this many deck cards
};

class IChainGenerator {
 public:
  virtual ~IChainGenerator() = default;
  // Element i: the run planned after the (i + 1)-th deck card from the top; 0 for none. A new draw
  // on every call, from the card counts of that moment. Empty when there is no deck to plan for.
  virtual std::vector<int32_t> GetChains() = 0;
  // The same generator over another table of the level; none when it cannot be copied.
  virtual std::unique_ptr<IChainGenerator> CopyFor(std::shared_ptr<CardStorage> /*cardStorage*/) const { return nullptr; }
};

}  // namespace Tillbrook::Game
