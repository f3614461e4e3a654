#pragma once
// Checks a level before it is played: a level that fails is refused with every fault listed.
//
// It checks card ids (unique, field cards numbered from 1), layers (ids from 1, unique, named by
// every field card), covering (lockedBy and locks, extraLockedBy and extraLocks mirror each
// other, name existing cards of the same pattern, no duplicates, no cycle), enumeration values,
// patterns (numbered 1, 2, ... in list order, every card in one, later patterns only with a door
// mechanic whose doors match them), the deck, the start-animation entries, streak purposes
// (positive steps), prices (helpers that can be bought), and the card references and settings
// of the mechanics, that every mechanic and card type has a class in this build, that the screen
// its round is played in is built (RoundScenes), and that the level
// stays within the size bounds below (a level beyond them is refused on that alone, with the
// numbers, before anything costly is looked at).
#include <cstdint>
#include <string>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

// What a level may hold. The shipped levels lay out at most 60 field cards in 9 layers over a deck
// of 30, with 2 patterns; a phone screen shows little more than 150 cards. Each bound is far above
// that, so no designed level meets it, yet small enough that a round of the largest allowed level
// is built in milliseconds and nothing a level lists can exhaust memory.
struct LevelBounds {
  static constexpr size_t kFieldCards = 2500;
  static constexpr size_t kLayers = 256;
  static constexpr size_t kDeckCards = 1000;
  static constexpr size_t kPatterns = 64;
  static constexpr size_t kMechanics = 32;  // there are 19 kinds, one of each in a round
  static constexpr size_t kPurposes = 64;
  static constexpr size_t kCoverPerCard = 64;  // each of lockedBy, locks, extraLockedBy, extraLocks
  // Cards without an id get the next id above the highest one during the round (deck cards,
  // reward and bonus cards): a level's ids stay low enough to leave room for them.
  static constexpr int32_t kHighestCardId = 1 << 24;
};

class LevelValidator {
 public:
  // Every fault found, in a stable order; empty for a sound level.
  static std::vector<std::string> Validate(const LevelModel& level);
};

}  // namespace Tillbrook::Game
