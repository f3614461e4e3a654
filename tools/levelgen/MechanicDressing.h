#pragma once
// Puts a mechanic on a built level: the mechanic's record and the marks on the cards it works on.
// The cards are picked from the level's open cards, spread over the field, so that a player meets
// the mechanic at once and sees it among the cards it acts on.
#include <cstdint>

#include "game/mechanics/Mechanics.h"
#include "game/table/LevelModel.h"

namespace Tillbrook::Tools {

// The mechanics a level can be dressed with here (every kind with a record or a card of its own
// that the player learns; the wild and only-suit cards are placed by card type in the design).
bool CanDress(Game::Mechanics mechanic);

// Dresses the level with `cards` of the mechanic (its cards, locks, baskets' items, curtains;
// ignored for the record-only kinds). The door needs a level of two patterns. False when the level
// has too few open cards for it.
bool Dress(Game::LevelModel& level, Game::Mechanics mechanic, int32_t cards);

}  // namespace Tillbrook::Tools
