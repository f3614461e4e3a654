#pragma once
// What each card type can do, and random suits.
#include <cstdint>

#include "game/cards/CardEnums.h"

namespace Tillbrook::Game {

namespace CardTypeSets {
// Bit i set: the property holds for CARD_TYPE i.
constexpr unsigned Bit(CARD_TYPE t) { return 1u << static_cast<unsigned>(t); }
constexpr unsigned kPlayable = Bit(CARD_TYPE::REGULAR_CARD) | Bit(CARD_TYPE::WILD_CARD) | Bit(CARD_TYPE::MULTIRANK_CARD) |
                               Bit(CARD_TYPE::MAGNET_CARD) | Bit(CARD_TYPE::BEE_CARD) | Bit(CARD_TYPE::ONLY_SUIT_CARD) |
                               Bit(CARD_TYPE::BOMB_CARD) | Bit(CARD_TYPE::KEYLOCK_CARD) | Bit(CARD_TYPE::NET_CARD);
constexpr unsigned kSuitAndRank = Bit(CARD_TYPE::REGULAR_CARD) | Bit(CARD_TYPE::MULTIRANK_CARD) | Bit(CARD_TYPE::MAGNET_CARD) |
                                  Bit(CARD_TYPE::BEE_CARD) | Bit(CARD_TYPE::BOMB_CARD) | Bit(CARD_TYPE::NET_CARD);
constexpr unsigned kSuit = kSuitAndRank | Bit(CARD_TYPE::ONLY_SUIT_CARD);
constexpr unsigned kExtraFeatured = Bit(CARD_TYPE::REGULAR_CARD) | Bit(CARD_TYPE::ONLY_SUIT_CARD) | Bit(CARD_TYPE::BOMB_CARD);

constexpr bool Has(unsigned set, CARD_TYPE t) {
  const auto i = static_cast<int32_t>(t);
  return IsValidCardType(i) && (set & (1u << static_cast<unsigned>(i))) != 0;
}
}  // namespace CardTypeSets

class CardValues {
 public:
  // Can be taken from the field by a tap, and is opened when freed. Inline: every tap and every
  // freed card asks it.
  static bool IsPlayableCard(CARD_TYPE type) { return CardTypeSets::Has(CardTypeSets::kPlayable, type); }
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
