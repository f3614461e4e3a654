#pragma once
// The value hook through which the in-level part of a live-ops event changes the values the deal
// gives: before the deal (IsAfterBalancer false) or after it.
#include <vector>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

class ICanOverrideCards {
 public:
  virtual ~ICanOverrideCards() = default;
  virtual bool IsAfterBalancer() const = 0;
  // Field cards that have just opened.
  virtual void TryOverrideCardOnField(const CardList& cards) = 0;
  // A card that has just been drawn onto the open deck.
  virtual void TryOverrideCardInHand(const CardPtr& card) = 0;
};

using OverrideCardsList = std::vector<std::shared_ptr<ICanOverrideCards>>;

}  // namespace Tillbrook::Game
