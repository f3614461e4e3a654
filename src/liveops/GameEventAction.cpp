/*
 * Gives each game event type its name and builds the action that carries the type and its payload
 * through an action queue. The name becomes the base action's type string, while the enum value is
 * kept beside it, so listeners can compare numbers instead of text.
 */
#include "liveops/GameEventAction.h"

namespace Tillbrook::Game {

std::string_view GameEventTypeName(GameEventType type) {
  // Only the exact values listed have a name. The mask WinLevelEvents is 32 + 64 + 128 = 224 and
  // has its own, but another combination, such as 3 (CollectCard with CollectCardOfRank), matches
  // no case and comes out as "None".
  switch (type) {
    case GameEventType::None: return "None";
    case GameEventType::CollectCard: return "CollectCard";
    case GameEventType::CollectCardOfRank: return "CollectCardOfRank";
    case GameEventType::CollectCardOfColor: return "CollectCardOfColor";
    case GameEventType::CollectCardOfSuit: return "CollectCardOfSuit";
    case GameEventType::StartLevel: return "StartLevel";
    case GameEventType::WinLevel: return "WinLevel";
    case GameEventType::WinLevelBetX2: return "WinLevelBetX2";
    case GameEventType::WinLevelBetX3: return "WinLevelBetX3";
    case GameEventType::WinStreak: return "WinStreak";
    case GameEventType::CollectStreak: return "CollectStreak";
    case GameEventType::CollectStreakWithSize: return "CollectStreakWithSize";
    case GameEventType::CollectUnusedCards: return "CollectUnusedCards";
    case GameEventType::CollectGoldFromLevels: return "CollectGoldFromLevels";
    case GameEventType::CollectStar: return "CollectStar";
    case GameEventType::CollectEventCurrencyDices: return "CollectEventCurrencyDices";
    case GameEventType::CollectEventCurrencySlots: return "CollectEventCurrencySlots";
    case GameEventType::CollectEventCurrencyGemHunt: return "CollectEventCurrencyGemHunt";
    case GameEventType::CollectEventCurrencyVegetables: return "CollectEventCurrencyVegetables";
    case GameEventType::CollectEventCurrencyDecor: return "CollectEventCurrencyDecor";
    case GameEventType::CollectEventCurrencySquirrelMarket: return "CollectEventCurrencySquirrelMarket";
    case GameEventType::WinLevelEvents: return "WinLevelEvents";
    case GameEventType::LiveOpsEvents: return "LiveOpsEvents";
  }
  return "None";
}

// Delegates with a default payload, so an event posted without data still counts as one and
// Payload() has an object to return.
GameEventAction::GameEventAction(GameEventType eventType) : GameEventAction(eventType, GameEventActionPayload{}) {}

// The base is built before eventType_, so the name is taken from the parameter and not from the
// member.
GameEventAction::GameEventAction(GameEventType eventType, GameEventActionPayload data)
    : BaseAction(std::string(GameEventTypeName(eventType)), Priority::MINOR, std::move(data)), eventType_(eventType) {}

}  // namespace Tillbrook::Game
