#pragma once
// The action types the tournament logs in a round; their kinds are in TournamentActionTypes.cpp.
// The point flights and counters that queue these types fly to the dice board's strip, which comes
// with the dice board's screen; until then nothing queues them.
namespace Tillbrook::Game::TournamentActionTypes {

inline constexpr const char* TOURNAMENT_POINTS_FOR_DROPPED_CARD = "TOURNAMENT_POINTS_FOR_DROPPED_CARD";
inline constexpr const char* COUNT_TOURNAMENT_POINTS = "COUNT_TOURNAMENT_POINTS";
inline constexpr const char* FLYING_TOURNAMENT_POINTS = "FLYING_TOURNAMENT_POINTS";

}  // namespace Tillbrook::Game::TournamentActionTypes
