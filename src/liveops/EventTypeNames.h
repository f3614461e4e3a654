#pragma once
// The names of the live-ops event types as the game writes them (logs, analytics, bundle names),
// and the duration groups the calendars sort the types into.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataTypes.h"

namespace Tillbrook::Game {

// How long a type's runs last, which decides which global runs a starting calendar replaces.
enum class EventDurationType : int32_t { None = 0, Short = 1, Average = 2, Long = 3, MarketGift = 4 };

// "Dices" for Dices; a number outside the named types is written as its number.
std::string LiveOpsEventTypeName(LiveOpsEventType type);
std::optional<LiveOpsEventType> LiveOpsEventTypeFromName(std::string_view name);
// Every named type but None, in number order.
const std::vector<LiveOpsEventType>& AllLiveOpsEventTypes();
std::string_view EventDurationTypeName(EventDurationType group);
// The group each type's event declares (the events' own DurationType answers this by default).
EventDurationType DefaultDurationType(LiveOpsEventType type);

}  // namespace Tillbrook::Game
