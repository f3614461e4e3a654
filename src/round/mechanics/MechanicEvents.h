#pragma once
// The mechanic analytics events a round's mechanics send: a mechanic item became active (or
// active again after an undo), was completed, or blocks the player.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tillbrook::Game::MechanicEvents {

// "mechanicActivated": name, index, type (left out when none), repeated.
void SendActivated(std::string_view name, int32_t index, const std::optional<std::string>& type, bool repeated);
// "mechanicCompleted": name, index and the round's took, dropped and undo counters as they are now.
void SendCompleted(std::string_view name, int32_t index);
// "blockByMechanic": the mechanic's value name, the round's local level id, the cards left in the deck.
void SendBlocked(std::string_view mechanic, int32_t levelLoopId, int32_t cardsOnHands);

}  // namespace Tillbrook::Game::MechanicEvents
