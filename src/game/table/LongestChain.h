#pragma once
// The chain search the level bots play by: the longest run of field cards that can be played one
// after another from a card, each onto the one before by the table's neighbour rule.
#include <cstdint>
#include <vector>

namespace Tillbrook::Game {

class CardModel;

// The first card of the first longest chain of candidates playable one after another from
// `from`, the chain at most `maxLength` long; -1 when none fits. Candidates are tried in the
// given order and a later chain replaces an earlier one only when strictly longer, so the order
// decides ties; a branch stops as soon as no longer chain is possible.
struct ChainChoice {
  int32_t first = -1;  // index into the candidates
  int32_t length = 0;
};
ChainChoice FindFirstOfLongestChain(const CardModel& from, const std::vector<const CardModel*>& candidates, int32_t maxLength);

}  // namespace Tillbrook::Game
