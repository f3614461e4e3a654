#pragma once
// The game events a round posts for the live-ops trackers (cards collected by colour, rank and
// suit, streaks, wins). The action's type string is the name of its event type.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/BaseAction.h"

namespace Tillbrook::Game {

enum class GameEventType : int32_t {
  None = 0,
  CollectCard = 1,
  CollectCardOfRank = 2,
  CollectCardOfColor = 4,
  CollectCardOfSuit = 8,
  StartLevel = 16,
  WinLevel = 32,
  WinLevelBetX2 = 64,
  WinLevelBetX3 = 128,
  WinStreak = 256,
  CollectStreak = 512,
  CollectStreakWithSize = 1024,
  CollectEventCurrencyDices = 2048,
  CollectEventCurrencySlots = 4096,
  CollectUnusedCards = 8192,
  CollectEventCurrencyGemHunt = 16384,
  CollectEventCurrencyVegetables = 32768,
  CollectEventCurrencyDecor = 65536,
  CollectGoldFromLevels = 131072,
  CollectStar = 262144,
  CollectEventCurrencySquirrelMarket = 524288,
  // The masks: a win at any bet, and the events' currencies.
  WinLevelEvents = 224,
  LiveOpsEvents = 645120,
};

std::string_view GameEventTypeName(GameEventType type);

struct GameEventActionPayload {
  std::string filter;
  int32_t amount = 1;
};

class GameEventAction : public BaseAction {
 public:
  // {amount 1, empty filter}.
  explicit GameEventAction(GameEventType eventType);
  GameEventAction(GameEventType eventType, GameEventActionPayload data);

  GameEventType EventType() const { return eventType_; }
  const GameEventActionPayload& Payload() const { return *DataAs<GameEventActionPayload>(); }

 private:
  GameEventType eventType_;
};

}  // namespace Tillbrook::Game
