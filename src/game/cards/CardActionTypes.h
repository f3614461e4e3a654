#pragma once
// The types of the card actions the round, its start and the deal log. Each kind's descriptor
// (undo, end of the round, animation stop rules) is in CardAction.cpp.
namespace Tillbrook::Game::CardActionTypes {

inline constexpr const char* DROP_CARD_FROM_FIELD = "DROP_CARD_FROM_FIELD";
inline constexpr const char* OPEN_CARDS = "OPEN_CARDS";
inline constexpr const char* DROP_BONUS_CARD_FROM_FIELD = "DROP_BONUS_CARD_FROM_FIELD";
inline constexpr const char* ADD_CARDS_TO_DECK = "ADD_CARDS_TO_DECK";
inline constexpr const char* SHAKE_UNSUITABLE_OPENED_CARD = "SHAKE_UNSUITABLE_OPENED_CARD";
inline constexpr const char* SHAKE_UNSUITABLE_LOCKED_CARD = "SHAKE_UNSUITABLE_LOCKED_CARD";
inline constexpr const char* FIELD_TAP_ON_CARD_WITH_FEATURE = "FIELD_TAP_ON_CARD_WITH_FEATURE";
inline constexpr const char* MOVE_CARD_FROM_DECK_TO_OPEN_DECK = "MOVE_CARD_FROM_DECK_TO_OPEN_DECK";
inline constexpr const char* SHAKE_CARD_ON_FIELD = "SHAKE_CARD_ON_FIELD";
inline constexpr const char* MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK = "MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK";
inline constexpr const char* DISAPPEAR_CARDS_PATTERN_ANIMATION = "DISAPPEAR_CARDS_PATTERN_ANIMATION";
inline constexpr const char* APPEAR_CARDS_PATTERN_ANIMATION = "APPEAR_CARDS_PATTERN_ANIMATION";
inline constexpr const char* APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE = "APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE";
inline constexpr const char* MOVE_CARD_FROM_DECK_END_GAME = "MOVE_CARD_FROM_DECK_END_GAME";
inline constexpr const char* STREAK_CARD_REWARD = "STREAK_CARD_REWARD";

// The level start.
inline constexpr const char* PREPARE_LOCATION_CARDS = "PREPARE_LOCATION_CARDS";
inline constexpr const char* PREPARE_OPENED_CARDS = "PREPARE_OPENED_CARDS";
inline constexpr const char* FIRST_TAKE_CARD_FROM_DECK = "FIRST_TAKE_CARD_FROM_DECK";
inline constexpr const char* PREPARING_IS_COMPLETED = "PREPARING_IS_COMPLETED";
inline constexpr const char* PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED = "PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED";
inline constexpr const char* PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED =
    "PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED";
inline constexpr const char* DROPPING_FIRST_CARD = "DROPPING_FIRST_CARD";
// A tip's demonstration: a phantom of a card flies to the open deck, from the field or the deck.
inline constexpr const char* DROP_PHANTOM_CARD_FROM_FIELD = "DROP_PHANTOM_CARD_FROM_FIELD";
inline constexpr const char* MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK = "MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK";
// A pause of the card queue (no cards; the data is the seconds).
inline constexpr const char* TIME_INTERVAL = "TIME_INTERVAL";

// Cards that helpers and rewards add to the deck, and the field moving.
inline constexpr const char* ADD_CARDS_TO_DECK_FOR_AD = "ADD_CARDS_TO_DECK_FOR_AD";
inline constexpr const char* ADD_CARD_TO_DECK_FROM_STREAK = "ADD_CARD_TO_DECK_FROM_STREAK";
inline constexpr const char* ADD_FROM_STREAK_REWARD = "ADD_FROM_STREAK_REWARD";
inline constexpr const char* GET_WILD_CARD = "GET_WILD_CARD";
inline constexpr const char* MOVE_FIELD = "MOVE_FIELD";
inline constexpr const char* REMOVE_CARD_FROM_FLYING_QUEUE = "REMOVE_CARD_FROM_FLYING_QUEUE";

}  // namespace Tillbrook::Game::CardActionTypes
