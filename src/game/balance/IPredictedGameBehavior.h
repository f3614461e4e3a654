#pragma once
// The outcome behaviour of the predicted-result deal: it decides the value of every card that
// opens (a drawn card, field cards that become free) so that the round ends as predicted.
#include <cstdint>
#include <memory>
#include <span>

#include "data/GameBalancers.h"
#include "game/balance/IChainGenerator.h"
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

class IPredictedGameBehavior {
 public:
  virtual ~IPredictedGameBehavior() = default;
  // The chain generator whose plan fits this outcome.
  virtual std::unique_ptr<IChainGenerator> CreateCainGenerator() = 0;
  // A card just drawn onto the open deck (or the deck top while the deal plans).
  virtual void OpenCardInDeck(const CardPtr& targetCard) = 0;
  // Field cards that have just become open.
  virtual void OpenCardsOnField(std::span<const CardPtr> targetCards) = 0;
  // At the start of every plan and after a change by added cards, with the number of cards in the
  // level layout; draws the behaviour's random limits anew.
  virtual void Prepare(int32_t startFieldCards) = 0;
  virtual GameBalancers GetPredictionType() const = 0;
  // Whether the behaviour may help a player who drew three unplayable cards in a row.
  virtual bool IsSuitableCardsMatter() const = 0;
  // Takes the state of a behaviour of the same class on another table of the level; false when
  // the classes differ or the state is not one a copy takes.
  virtual bool CopyStateFrom(const IPredictedGameBehavior& /*source*/) { return false; }
};

}  // namespace Tillbrook::Game
