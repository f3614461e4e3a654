#pragma once
// Data records the round's card actions carry for their animations: the level-start deal, and
// the two steps of a pattern change.
#include <functional>
#include <memory>

#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

class CardStorage;

// "PREPARE_LOCATION_CARDS" and "PREPARE_OPENED_CARDS".
struct PrepareCardsAnimationModel {
  CardPtr lastCardInHand;  // the deck's top card at the start; it becomes the first open card
  CardList cardsInHand;    // the deck as it was at the start, top card included
  CardList cardsOnField;   // the field as it was at the start
};

// "APPEAR_CARDS_PATTERN_ANIMATION": the new table cards come in; the opened ones turn face up.
struct AppearsCardsPatternAnimationData {
  CardList Cards;
  CardList OpenedCards;
  std::function<void()> OnAppearCardsCompleted;
};

// "DISAPPEAR_CARDS_PATTERN_ANIMATION": the old table cards leave.
struct DisappearCardsPatternAnimationData {
  CardList Cards;
  std::weak_ptr<CardStorage> cardStorage;
};

}  // namespace Tillbrook::Game
