#pragma once
// The card enumerations of the table. Level files store them as integers.
#include <cstdint>
#include <string_view>

namespace Tillbrook::Game {

enum class CARD_TYPE : int32_t {
  REGULAR_CARD = 0,
  BONUS_CARD = 1,
  WILD_CARD = 2,
  MULTIRANK_CARD = 3,
  MAGNET_CARD = 4,
  BEE_CARD = 5,
  PHANTOM_CARD = 6,
  ONLY_SUIT_CARD = 7,
  BOMB_CARD = 8,
  KEYLOCK_CARD = 9,
  NET_CARD = 10,
  BOOSTER_TORNADO = 11,
  BOOSTER_DICE = 12,
  REWARD_CARD = 13,
};
inline constexpr int32_t kCardTypeCount = 14;

enum class CARD_RANK : int32_t {
  NONE = 0,
  ACE = 1,
  TWO = 2,
  THREE = 3,
  FOUR = 4,
  FIVE = 5,
  SIX = 6,
  SEVEN = 7,
  EIGHT = 8,
  NINE = 9,
  TEN = 10,
  JACK = 11,
  QUEEN = 12,
  KING = 13,
};

enum class CARD_SUIT : int32_t { NONE = 0, SPADES = 1, HEARTS = 2, DIAMONDS = 3, CLUBS = 4 };

enum class CARD_COLOR : int32_t { NONE = 0, RED = 1, BLACK = 2 };

// Where a card lies: one flag per place; the top of a place is the last card of its pile.
enum class TypesOfCardPlaces : int32_t {
  NONE = 0,
  FIELD = 1,
  DECK = 2,
  OPEN_DECK = 4,
  CLOUD = 8,
  NEXT_PATTERNS = 16,
  ALL = -1,
};

constexpr TypesOfCardPlaces operator|(TypesOfCardPlaces a, TypesOfCardPlaces b) {
  return static_cast<TypesOfCardPlaces>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr TypesOfCardPlaces operator&(TypesOfCardPlaces a, TypesOfCardPlaces b) {
  return static_cast<TypesOfCardPlaces>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Whether the flag set `set` contains every flag of `place` (and `place` is not NONE).
constexpr bool HasPlace(TypesOfCardPlaces set, TypesOfCardPlaces place) {
  return place != TypesOfCardPlaces::NONE && (set & place) == place;
}

constexpr bool IsValidCardType(int32_t v) { return v >= 0 && v < kCardTypeCount; }
constexpr bool IsValidRank(int32_t v) { return v >= 0 && v <= 13; }
constexpr bool IsValidSuit(int32_t v) { return v >= 0 && v <= 4; }
constexpr bool IsValidColor(int32_t v) { return v >= 0 && v <= 2; }

// Value names as the lock conditions spell them ("ACE", "HEARTS", "RED", "NONE").
std::string_view RankName(CARD_RANK rank);
std::string_view SuitName(CARD_SUIT suit);
std::string_view ColorName(CARD_COLOR color);
std::string_view CardTypeName(CARD_TYPE type);
// Reverse lookups; false when the text names no value.
bool TryParseRank(std::string_view name, CARD_RANK& out);
bool TryParseSuit(std::string_view name, CARD_SUIT& out);
bool TryParseColor(std::string_view name, CARD_COLOR& out);

}  // namespace Tillbrook::Game
