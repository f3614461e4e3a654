#pragma once
// What the pattern change needs of the level's door mechanic: its signal that the field must move
// on, and which card action types it still reacts to (the change waits for those).
#include <cstdint>
#include <string>

#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class ICardsPatternMechanic {
 public:
  virtual ~ICardsPatternMechanic() = default;
  Platform::Event<int32_t> OnPatternChange;
  virtual bool CheckActionType(const std::string& actionType) const = 0;
};

}  // namespace Tillbrook::Game
