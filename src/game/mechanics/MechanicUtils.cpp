/*
 * Translates mechanic kinds into two separate sets of strings, maps card types to mechanic kinds,
 * and zeroes a group of shared counters. The three lookups are plain switches without state, and a
 * value they have no case for falls to a "none" result instead of failing. The strings are
 * literals, so the returned views stay valid for the whole run. The counters are static members,
 * one set for the whole process.
 */
#include "game/mechanics/MechanicUtils.h"

namespace Tillbrook::Game {

std::string_view MechanicUtils::GetNameOfMechanic(Mechanics type) {
  switch (type) {
    case Mechanics::NONE: return "none";
    case Mechanics::LOCK: return "lock";
    case Mechanics::BASKET: return "basket";
    // This is the one name here that isn't the enum value in lower case, so building the names
    // from GetValueName would change it.
    case Mechanics::DOOR: return "doorAndKey";
    case Mechanics::MULTIRANK_CARD: return "multirank_card";
    case Mechanics::MAGNET_CARD: return "magnet_card";
    case Mechanics::BEE: return "bee";
    case Mechanics::BOMB_CARD: return "bomb_card";
    case Mechanics::KEYLOCK_CARD: return "keylock_card";
    case Mechanics::ONLYSUIT_CARD: return "onlysuit_card";
    case Mechanics::NET_CARD: return "net_card";
    case Mechanics::GEMHUNT_TIMER: return "gemhunt_timer";
    case Mechanics::WILD_CARD: return "wild_card";
    case Mechanics::CURTAINS: return "curtains";
    case Mechanics::MOVING_PATTERN: return "moving_pattern";
    case Mechanics::CURTAINS_RANDOM: return "curtains_random";
    case Mechanics::REWARD_CARD: return "reward_card";
    default: return "none";  // BONUS_CARD, FIREWORKS, VERTICAL_MOVING_PATTERN have no name
  }
}

// Matches by name, so the numbers of the two enums need not agree. ONLY_SUIT_CARD and
// ONLYSUIT_CARD are the pair spelled differently.
Mechanics MechanicUtils::GetMechanicByCardType(CARD_TYPE cardType) {
  switch (cardType) {
    case CARD_TYPE::NET_CARD: return Mechanics::NET_CARD;
    case CARD_TYPE::BOMB_CARD: return Mechanics::BOMB_CARD;
    case CARD_TYPE::WILD_CARD: return Mechanics::WILD_CARD;
    case CARD_TYPE::BONUS_CARD: return Mechanics::BONUS_CARD;
    case CARD_TYPE::MAGNET_CARD: return Mechanics::MAGNET_CARD;
    case CARD_TYPE::KEYLOCK_CARD: return Mechanics::KEYLOCK_CARD;
    case CARD_TYPE::ONLY_SUIT_CARD: return Mechanics::ONLYSUIT_CARD;
    case CARD_TYPE::MULTIRANK_CARD: return Mechanics::MULTIRANK_CARD;
    case CARD_TYPE::REWARD_CARD: return Mechanics::REWARD_CARD;
    default: return Mechanics::NONE;
  }
}

// Covers each kind from 0 to 18, unlike GetNameOfMechanic: BONUS_CARD gives "BONUS_CARD" here but
// "none" there. A kind added to the enum without a case here would be reported as "NONE".
std::string_view MechanicUtils::GetValueName(Mechanics type) {
  switch (type) {
    case Mechanics::LOCK: return "LOCK";
    case Mechanics::BASKET: return "BASKET";
    case Mechanics::DOOR: return "DOOR";
    case Mechanics::MULTIRANK_CARD: return "MULTIRANK_CARD";
    case Mechanics::MAGNET_CARD: return "MAGNET_CARD";
    case Mechanics::BEE: return "BEE";
    case Mechanics::BONUS_CARD: return "BONUS_CARD";
    case Mechanics::BOMB_CARD: return "BOMB_CARD";
    case Mechanics::KEYLOCK_CARD: return "KEYLOCK_CARD";
    case Mechanics::ONLYSUIT_CARD: return "ONLYSUIT_CARD";
    case Mechanics::NET_CARD: return "NET_CARD";
    case Mechanics::FIREWORKS: return "FIREWORKS";
    case Mechanics::GEMHUNT_TIMER: return "GEMHUNT_TIMER";
    case Mechanics::WILD_CARD: return "WILD_CARD";
    case Mechanics::CURTAINS: return "CURTAINS";
    case Mechanics::MOVING_PATTERN: return "MOVING_PATTERN";
    case Mechanics::CURTAINS_RANDOM: return "CURTAINS_RANDOM";
    case Mechanics::REWARD_CARD: return "REWARD_CARD";
    case Mechanics::VERTICAL_MOVING_PATTERN: return "VERTICAL_MOVING_PATTERN";
    default: return "NONE";
  }
}

void MechanicUtils::ResetCounters() {
  mechanicIdCounter = 0;
  tookCardsCounter = 0;
  dropCardsCounter = 0;
  undoCounter = 0;
}

}  // namespace Tillbrook::Game
