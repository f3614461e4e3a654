/*
 * Translates the card enumerations to text and back through one name table each. An enum's integer
 * value is the index into its table, so both directions share the same order. The rank, suit and
 * color functions rely on two common templates, while card types have their own bounds check and
 * fallback name.
 */
#include "game/cards/CardEnums.h"

#include <array>

namespace Tillbrook::Game {
namespace {

// Keep the order of the enum: KING = 13 is the last of 14 names. A larger size without a new name
// would still compile and leave an empty name.
constexpr std::array<std::string_view, 14> kRankNames = {"NONE",  "ACE",   "TWO",  "THREE", "FOUR", "FIVE",  "SIX",
                                                         "SEVEN", "EIGHT", "NINE", "TEN",   "JACK", "QUEEN", "KING"};
constexpr std::array<std::string_view, 5> kSuitNames = {"NONE", "SPADES", "HEARTS", "DIAMONDS", "CLUBS"};
constexpr std::array<std::string_view, 3> kColorNames = {"NONE", "RED", "BLACK"};
constexpr std::array<std::string_view, 14> kTypeNames = {
    "REGULAR_CARD",   "BONUS_CARD", "WILD_CARD",    "MULTIRANK_CARD", "MAGNET_CARD",     "BEE_CARD",     "PHANTOM_CARD",
    "ONLY_SUIT_CARD", "BOMB_CARD",  "KEYLOCK_CARD", "NET_CARD",       "BOOSTER_TORNADO", "BOOSTER_DICE", "REWARD_CARD"};

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // Signed, so that a negative value is rejected before the cast to size_t; suit 5 also gives
  // "NONE".
  const auto i = static_cast<int32_t>(value);
  return (i >= 0 && static_cast<size_t>(i) < N) ? names[static_cast<size_t>(i)] : std::string_view("NONE");
}

// The match is exact, case included. On failure out keeps its old value, while "NONE" succeeds
// with value 0.
template <class E, size_t N>
bool Parse(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) {
      out = static_cast<E>(i);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view RankName(CARD_RANK rank) { return NameOf(kRankNames, rank); }
std::string_view SuitName(CARD_SUIT suit) { return NameOf(kSuitNames, suit); }
std::string_view ColorName(CARD_COLOR color) { return NameOf(kColorNames, color); }
std::string_view CardTypeName(CARD_TYPE type) {
  const auto i = static_cast<int32_t>(type);
  return IsValidCardType(i) ? kTypeNames[static_cast<size_t>(i)] : std::string_view("UNKNOWN");
}
bool TryParseRank(std::string_view name, CARD_RANK& out) { return Parse(kRankNames, name, out); }
bool TryParseSuit(std::string_view name, CARD_SUIT& out) { return Parse(kSuitNames, name, out); }
bool TryParseColor(std::string_view name, CARD_COLOR& out) { return Parse(kColorNames, name, out); }

}  // namespace Tillbrook::Game
