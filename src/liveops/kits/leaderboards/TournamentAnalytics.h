#pragma once
// The tournaments' analytics events, with their keys in the order they are set.
#include <cstdint>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Tillbrook::Game::TournamentAnalytics {

using Corvanta::Analytics::HACustomEvent;

HACustomEvent GetPoints(int32_t pointsAdd, int32_t place, bool triedGiveUp, const std::string& type);
HACustomEvent SessionFinish(const std::string& type, const TournamentSessionStatistics& stats);
// The record form (its result place and points); the players list sorted by place, equal places in
// their given order.
HACustomEvent Results(const ILeaderboardUserData& record, int32_t prizes, const std::vector<TournamentPlayerData>& players,
                      const std::string& type, const PreviousLbData& previous, int32_t desiredPlace, int32_t tournamentIndex);
HACustomEvent BotTick(const std::string& from, int32_t points, int32_t playerTick, int32_t placeBefore, int32_t placeAfter,
                      const std::string& type);
HACustomEvent GetReward(int32_t value, const std::string& from, const std::string& type);
// A step of the tournament's teaching: one of the steps below, or a caller's own.
HACustomEvent Learning(const std::string& step, const std::string& type);
HACustomEvent LeagueChanged(LeagueType league, int32_t place);
const char* LeagueName(LeagueType league);

inline constexpr const char* kFromPlaceReward = "PlaceReward";
inline constexpr const char* kFromStageReward = "StageReward";
inline constexpr const char* WELCOME_DIALOG = "welcome_dialog";
inline constexpr const char* FIRST_PRIZE = "first_prize";
inline constexpr const char* INTRODUCE_LEADERBOARD = "introduce_leaderboard";
inline constexpr const char* TOURNAMENT_END = "tournament_end";

}  // namespace Tillbrook::Game::TournamentAnalytics
