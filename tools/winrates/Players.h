#pragma once
// The two players the level tools measure levels with, and one round of a level by either.
//   greedy        plays the first playable field card in table order, draws when none fits
//   values-aware  reads the open values: plays the card that starts the longest run through the
//                 face-up free cards, preferring one that uncovers more cards, draws when none fits
// A level with mechanics is played on the game screen itself, so that its mechanics' rules play
// too (locks, baskets, bombs, doors...); a plain level on the lighter deal round, which plays the
// same table rules and deal.
#include <cstdint>
#include <string>

#include "game/table/BaseCard.h"
#include "game/table/LevelModel.h"

namespace Tillbrook::Game {
class UnlockedCardManager;
}

namespace Tillbrook::Tools {

enum class Player { Greedy, ValuesAware };

// The values-aware player's card among the playable ones (none when none is playable).
Game::CardPtr ValuesAwareChoice(const Game::CardList& playable, const Game::UnlockedCardManager& unlocked);

// Whether a round of the level needs the mechanics' rules: a mechanic record or a card of a
// mechanic's kind other than the wild and only-suit cards (the table's own rules play those).
bool HasMechanics(const Game::LevelModel& level);

struct RoundOutcome {
  bool won = false;
  bool finished = true;  // false: the tap limit was reached
  std::string error;     // the level could not be played
};

// One round of the level text with the level's own deal (as a round whose predicted outcome is
// Default plays), seeded with `seed`. `withMechanics` chooses the game screen over the deal round.
RoundOutcome PlayRound(const std::string& text, const std::string& name, uint32_t seed, Player player, bool withMechanics);

}  // namespace Tillbrook::Tools
