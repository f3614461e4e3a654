#pragma once
// The action types the tournament events log in a round. Each kind's descriptor is in
// TournamentActionTypes.cpp.
namespace Tillbrook::Game::TournamentActionTypes {

inline constexpr const char* TOURNAMENT_POINTS_FOR_DROPPED_CARD = "TOURNAMENT_POINTS_FOR_DROPPED_CARD";
inline constexpr const char* COUNT_TOURNAMENT_POINTS = "COUNT_TOURNAMENT_POINTS";
inline constexpr const char* FLYING_TOURNAMENT_POINTS = "FLYING_TOURNAMENT_POINTS";

}  // namespace Tillbrook::Game::TournamentActionTypes
