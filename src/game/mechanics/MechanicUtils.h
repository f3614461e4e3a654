#pragma once
// Analytics names of the mechanic kinds, the kind behind a special card type, and the round
// counters that the mechanic analytics report.
#include <cstdint>
#include <string_view>

#include "game/cards/CardEnums.h"
#include "game/mechanics/Mechanics.h"

namespace Tillbrook::Game {

class MechanicUtils {
 public:
  // "none" for a kind without a name.
  static std::string_view GetNameOfMechanic(Mechanics type);
  // NONE for a card type that is no mechanic card.
  static Mechanics GetMechanicByCardType(CARD_TYPE cardType);
  // The upper-case value name ("LOCK"), used by the block report; "NONE" for unknown values.
  static std::string_view GetValueName(Mechanics type);

  // Round counters; set back to 0 whenever a mechanics manager is built.
  static inline int32_t mechanicIdCounter = 0;
  static inline int32_t tookCardsCounter = 0;
  static inline int32_t dropCardsCounter = 0;
  static inline int32_t undoCounter = 0;
  static void ResetCounters();
};

}  // namespace Tillbrook::Game
