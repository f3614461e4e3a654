#include "game/table/CardValues.h"

#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

// Bit i set: the property holds for CARD_TYPE i.
constexpr unsigned Bit(CARD_TYPE t) { return 1u << static_cast<unsigned>(t); }
constexpr unsigned kPlayable = Bit(CARD_TYPE::REGULAR_CARD) | Bit(CARD_TYPE::WILD_CARD) | Bit(CARD_TYPE::MULTIRANK_CARD) |
                               Bit(CARD_TYPE::MAGNET_CARD) | Bit(CARD_TYPE::BEE_CARD) | Bit(CARD_TYPE::ONLY_SUIT_CARD) |
                               Bit(CARD_TYPE::BOMB_CARD) | Bit(CARD_TYPE::KEYLOCK_CARD) | Bit(CARD_TYPE::NET_CARD);
constexpr unsigned kSuitAndRank = Bit(CARD_TYPE::REGULAR_CARD) | Bit(CARD_TYPE::MULTIRANK_CARD) | Bit(CARD_TYPE::MAGNET_CARD) |
                                  Bit(CARD_TYPE::BEE_CARD) | Bit(CARD_TYPE::BOMB_CARD) | Bit(CARD_TYPE::NET_CARD);
constexpr unsigned kSuit = kSuitAndRank | Bit(CARD_TYPE::ONLY_SUIT_CARD);
constexpr unsigned kExtraFeatured = Bit(CARD_TYPE::REGULAR_CARD) | Bit(CARD_TYPE::ONLY_SUIT_CARD) | Bit(CARD_TYPE::BOMB_CARD);

bool Has(unsigned set, CARD_TYPE t) {
  const auto i = static_cast<int32_t>(t);
  return IsValidCardType(i) && (set & (1u << static_cast<unsigned>(i))) != 0;
}

}  // namespace

bool CardValues::IsPlayableCard(CARD_TYPE type) { return Has(kPlayable, type); }
bool CardValues::DoCardHaveSuit(CARD_TYPE type) { return Has(kSuit, type); }
bool CardValues::DoCardHaveSuitAndRank(CARD_TYPE type) { return Has(kSuitAndRank, type); }
bool CardValues::IsFreeToBeExtraFeatured(CARD_TYPE type) { return Has(kExtraFeatured, type); }

CARD_SUIT CardValues::GetRandomSuit() { return static_cast<CARD_SUIT>(Platform::Random::Range(1, 5)); }

CARD_SUIT CardValues::GetRandomSuitByColor(CARD_COLOR color) {
  switch (color) {
    case CARD_COLOR::BLACK: return Platform::Random::Range(0, 2) == 0 ? CARD_SUIT::CLUBS : CARD_SUIT::SPADES;
    case CARD_COLOR::RED: return Platform::Random::Range(0, 2) == 0 ? CARD_SUIT::DIAMONDS : CARD_SUIT::HEARTS;
    default: return CARD_SUIT::NONE;
  }
}

}  // namespace Tillbrook::Game
