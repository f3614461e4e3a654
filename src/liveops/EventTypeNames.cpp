/*
 * Converts event types to names and back through one table indexed by the type's number, and sorts
 * the types into duration groups.
 */
#include "liveops/EventTypeNames.h"

#include <array>

namespace Tillbrook::Game {
namespace {
// The position is the enum's number: "Dices" at index 3 names type 3. A new type's name must go at
// its number and the array size must grow with it, or later names shift.
constexpr std::array<std::string_view, 20> kNames = {
    "None",         "Decor",        "SlotsForGold",  "Dices",          "Slots",          "GemHunt",       "Vegetables",
    "Fireworks",    "AdventureBox", "SimpleMission", "Racing",         "SquirrelMarket", "EndlessLevels", "Viral",
    "MasterLeague", "PlayerStatus", "CascadeOffer",  "PvpCompetition", "Collection",     "MarketGift"};
}  // namespace

std::string LiveOpsEventTypeName(LiveOpsEventType type) {
  // The signed number lets the range check reject negatives before the cast to size_t; type 20 is
  // past the table and gives "20".
  const auto i = static_cast<int32_t>(type);
  if (i >= 0 && i < static_cast<int32_t>(kNames.size())) return std::string(kNames[static_cast<size_t>(i)]);
  return std::to_string(i);
}

std::optional<LiveOpsEventType> LiveOpsEventTypeFromName(std::string_view name) {
  // The match is exact and case counts. "None" is found and returns the type None, while a number
  // written as text, such as "20", gives no value.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<LiveOpsEventType>(i);
  return std::nullopt;
}

const std::vector<LiveOpsEventType>& AllLiveOpsEventTypes() {
  static const std::vector<LiveOpsEventType> all = [] {
    std::vector<LiveOpsEventType> out;
    // Starts at 1 to leave out None. The list is built on the first call and shared by reference
    // afterwards.
    for (size_t i = 1; i < kNames.size(); ++i) out.push_back(static_cast<LiveOpsEventType>(i));
    return out;
  }();
  return all;
}

std::string_view EventDurationTypeName(EventDurationType group) {
  switch (group) {
    case EventDurationType::None: return "None";
    case EventDurationType::Short: return "Short";
    case EventDurationType::Average: return "Average";
    case EventDurationType::Long: return "Long";
    case EventDurationType::MarketGift: return "MarketGift";
  }
  return "None";
}

EventDurationType DefaultDurationType(LiveOpsEventType type) {
  switch (type) {
    case LiveOpsEventType::SlotsForGold:
    case LiveOpsEventType::Fireworks:
    case LiveOpsEventType::SimpleMission: return EventDurationType::Short;
    case LiveOpsEventType::Dices:
    case LiveOpsEventType::Slots:
    case LiveOpsEventType::Vegetables:
    case LiveOpsEventType::SquirrelMarket: return EventDurationType::Average;
    case LiveOpsEventType::Decor:
    case LiveOpsEventType::GemHunt:
    case LiveOpsEventType::Racing: return EventDurationType::Long;
    case LiveOpsEventType::MarketGift: return EventDurationType::MarketGift;
    // Types without a group of their own, such as CascadeOffer or Collection, land here.
    default: return EventDurationType::None;
  }
}

}  // namespace Tillbrook::Game
