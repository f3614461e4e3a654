#pragma once
// Questions about the field: which cards are open, which can be played now, whether a move is
// left. Every answer is a new list of FIELD cards in registry order; a list may hold a card twice
// (a fitting net card is both an available card and a mechanic card).
#include <memory>
#include <vector>

#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"

namespace Tillbrook::Game {

class CardStorage;
class OpenDeckManager;

class UnlockedCardManager {
 public:
  UnlockedCardManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<OpenDeckManager> openDeckManager);

  // Unlocked, or of a playable type and flagged open in the layout.
  CardList GetAllOpenedCard() const;
  // Unlocked, no mechanic lock, a complete value.
  CardList GetAvailableOpenedCard() const;
  // Unlocked, a complete value.
  CardList GetAvailableUnlockedCards() const;
  // Records of the field cards a mechanic locks or closes.
  std::vector<CardModelPtr> GetLockedOpenedCardModels() const;
  // The field cards with a value that a tap would drop onto `card` (the field tap's rule), then
  // GetAvailableMechanicCards(card).
  CardList GetAvailableNeighborCards(const CardPtr& card) const;
  // Unlocked net cards that fit `card`; then, while an unlocked lock keylock card without
  // mechanic lock lies on the field, the unlocked key keylock cards without mechanic lock.
  CardList GetAvailableMechanicCards(const CardPtr& card) const;
  // GetAvailableNeighborCards of the open deck's top card.
  CardList GetAvailableNeighborCardsForHand() const;
  // Cards with the extra-lock feature whose last lock is their own.
  CardList GetAvailableLockedCards() const;
  // No field card can be played now.
  bool IsNoCardsOnField() const;
  // No field card can be played now and the draw deck is empty.
  bool IsNoAvailableCards() const;
  void Destroy();

 private:
  const CardList& Field() const;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
};

}  // namespace Tillbrook::Game
