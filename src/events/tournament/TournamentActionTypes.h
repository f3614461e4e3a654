#pragma once
// The action types the tournament logs in a round; their kinds are in TournamentActionTypes.cpp.
// The tournament's manager, steps and dialogs join this folder when the tournament is built; until
// then no tournament runs and nothing queues these types.
namespace Tillbrook::Game::TournamentActionTypes {

inline constexpr const char* TOURNAMENT_POINTS_FOR_DROPPED_CARD = "TOURNAMENT_POINTS_FOR_DROPPED_CARD";
inline constexpr const char* COUNT_TOURNAMENT_POINTS = "COUNT_TOURNAMENT_POINTS";
inline constexpr const char* FLYING_TOURNAMENT_POINTS = "FLYING_TOURNAMENT_POINTS";

}  // namespace Tillbrook::Game::TournamentActionTypes
