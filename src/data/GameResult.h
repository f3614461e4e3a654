#pragma once
// The compact result of a finished round as the profile keeps it (its last three games), and the
// classifiers of results and predicted outcomes that other features use. Its JSON form for the round
// lives with the round (game/table/GameResult.h).
#include <cstdint>

#include "data/GameBalancers.h"

namespace Tillbrook::Game {

enum class GameType : int32_t { Regular = 0, PvP = 1, Hard = 2 };

enum class GameResultTypes : int32_t {
  NONE = 0,
  VICTORY = 1,
  DEFEAT = 2,
  VICTORY_WITH_BOOSTER = 3,
  DEFEAT_WITH_BOOSTER = 4,
};

enum class GameResultReasonTypes : int32_t {
  NONE = 0,
  PLAYER_DISCONNECTED = 1,
  OPPONENT_DISCONNECTED = 2,
  PLAYER_COLLECTED_ALL_CARDS = 3,
  OPPONENT_COLLECTED_ALL_CARDS = 4,
  PLAYER_LEFT_GAME = 5,
  OPPONENT_LEFT_GAME = 6,
  TIME_OUT = 7,
  PLAYER_DESCISION = 8,
  OPPONENT_DESCISION = 9,
};

enum class Decision : int32_t { NONE = 0, PLAY_AGAIN = 1, PLAY_NEXT = 2, GO_TO_MAP = 3 };

enum class PrestigeLevelType : int32_t { None = 0, Level_1 = 1, Level_2 = 2, Level_3 = 3, Level_4 = 4, Level_5 = 5 };

class GameResult {
 public:
  GameResult() = default;
  GameResult(GameResultTypes result, GameType gameType, GameResultReasonTypes pvpGameResultReasonTypes, int32_t globalLevelId,
             bool replay)
      : result(result),
        globalLevelId(globalLevelId),
        gameType(gameType),
        replay(replay),
        pvpGameResultReasonTypes(pvpGameResultReasonTypes) {}

  GameResultTypes result = GameResultTypes::NONE;
  int32_t globalLevelId = 0;
  PrestigeLevelType prestigeLevelType = PrestigeLevelType::None;
  GameType gameType = GameType::Regular;
  bool replay = false;
  GameResultReasonTypes pvpGameResultReasonTypes = GameResultReasonTypes::NONE;

  bool operator==(const GameResult&) const = default;

  static bool IsPureVictory(GameResultTypes r) { return r == GameResultTypes::VICTORY; }
  static bool IsVictory(GameResultTypes r) { return r == GameResultTypes::VICTORY || r == GameResultTypes::VICTORY_WITH_BOOSTER; }
  static bool IsDefeat(GameResultTypes r) { return r == GameResultTypes::DEFEAT || r == GameResultTypes::DEFEAT_WITH_BOOSTER; }
  static bool IsPositivePrediction(GameBalancers b);
  static bool IsNegativePrediction(GameBalancers b);
};

// The profile's form: the six field names as keys, enumerations as integers. Reading keeps the
// defaults of absent keys and throws std::runtime_error naming the place of a wrong value.

}  // namespace Tillbrook::Game
