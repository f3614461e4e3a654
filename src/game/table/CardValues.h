#pragma once
// What each card type can do, and random suits.
#include "game/cards/CardEnums.h"

namespace Tillbrook::Game {

class CardValues {
 public:
  // Can be taken from the field by a tap, and is opened when freed.
  static bool IsPlayableCard(CARD_TYPE type);
  // The streak counts a dropped card only when its type carries a suit.
  static bool DoCardHaveSuit(CARD_TYPE type);
  static bool DoCardHaveSuitAndRank(CARD_TYPE type);
  // An event item or coins may be placed on the card.
  static bool IsFreeToBeExtraFeatured(CARD_TYPE type);
  static bool CanBeLockedDependentOnOtherCard(CARD_TYPE type) { return type == CARD_TYPE::KEYLOCK_CARD; }

  static bool IsBlack(CARD_SUIT suit) { return suit == CARD_SUIT::SPADES || suit == CARD_SUIT::CLUBS; }
  // One of SPADES..CLUBS, uniformly, from the global generator.
  static CARD_SUIT GetRandomSuit();
  // BLACK: CLUBS or SPADES; RED: DIAMONDS or HEARTS; NONE: NONE.
  static CARD_SUIT GetRandomSuitByColor(CARD_COLOR color);
};

}  // namespace Tillbrook::Game
