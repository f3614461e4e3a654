#pragma once
// The action types of the dice board's turn, queued on the main action queue for its views; their
// kinds are in DicesActionTypes.cpp. The turn goes on through timed callbacks (FXAction's
// "TIME_INTERVAL_CALLBACK"), so a board without views still completes every turn.
#include <any>
#include <string>

#include "core/BaseAction.h"

namespace Tillbrook::Game::DicesActionTypes {

inline constexpr const char* COUNT_TOURNAMENT_CURRENCY = "COUNT_TOURNAMENT_CURRENCY";
inline constexpr const char* DICES_POINTER_STEP = "DICES_POINTER_STEP";
inline constexpr const char* DICES_STEP_REWARD = "DICES_STEP_REWARD";
inline constexpr const char* DICES_CELL_REWARD = "DICES_CELL_REWARD";
inline constexpr const char* DICES_ROUND_REWARD = "DICES_ROUND_REWARD";
inline constexpr const char* DICES_BETS_HINT_POPUP = "DICES_BETS_HINT_POPUP";
inline constexpr const char* SHOW_LEADERBOARD_UPDATE = "SHOW_LEADERBOARD_UPDATE";
inline constexpr const char* POINTS_ARE_CHANGED = "POINTS_ARE_CHANGED";

}  // namespace Tillbrook::Game::DicesActionTypes

namespace Tillbrook::Game {

// The action class of the board's field animations: the pointer's steps and their points.
class DicesFieldAction : public BaseAction {
 public:
  DicesFieldAction(std::string type, Priority priority, std::any data) : BaseAction(std::move(type), priority, std::move(data)) {}
  bool TakesPartInUndo() const override { return false; }
};

// "DICES_POINTER_STEP": the cell the pointer jumps to. "DICES_STEP_REWARD": the cell and the
// points its step shows.
struct DicesStepData {
  int32_t cellIndex = 0;
  int32_t points = 0;
};

}  // namespace Tillbrook::Game
