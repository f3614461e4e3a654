/*
 * Looks card types up in compile-time bit sets, where an invalid type belongs to no set, and draws
 * random suits.
 */
#include "game/table/CardValues.h"

#include "platform/engine/Random.h"

namespace Tillbrook::Game {

bool CardValues::DoCardHaveSuit(CARD_TYPE type) { return CardTypeSets::Has(CardTypeSets::kSuit, type); }
bool CardValues::DoCardHaveSuitAndRank(CARD_TYPE type) { return CardTypeSets::Has(CardTypeSets::kSuitAndRank, type); }
bool CardValues::IsFreeToBeExtraFeatured(CARD_TYPE type) { return CardTypeSets::Has(CardTypeSets::kExtraFeatured, type); }

// The upper bound is excluded: the draw gives 1 to 4, the four suits.
CARD_SUIT CardValues::GetRandomSuit() { return static_cast<CARD_SUIT>(Platform::Random::Range(1, 5)); }

CARD_SUIT CardValues::GetRandomSuitByColor(CARD_COLOR color) {
  switch (color) {
    case CARD_COLOR::BLACK: return Platform::Random::Range(0, 2) == 0 ? CARD_SUIT::CLUBS : CARD_SUIT::SPADES;
    case CARD_COLOR::RED: return Platform::Random::Range(0, 2) == 0 ? CARD_SUIT::DIAMONDS : CARD_SUIT::HEARTS;
    // No number is drawn here, so the generator's sequence does not advance.
    default: return CARD_SUIT::NONE;
  }
}

}  // namespace Tillbrook::Game
