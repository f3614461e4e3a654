/*
 * Turns tournament moments into analytics events: each builder starts an event under a fixed name,
 * adds its parameters and returns it by value, leaving the caller to send it. The builders share
 * no state and change none of their inputs. Parameters are added in a fixed sequence, so moving an
 * AddParams line changes the event's key order. Strings and flags go through two small local
 * helpers, while whole numbers are handed to the event directly.
 */
#include "liveops/kits/leaderboards/TournamentAnalytics.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace Tillbrook::Game::TournamentAnalytics {
namespace {
using Corvanta::Analytics::AnalyticsJson;
using Corvanta::Analytics::AnalyticsValue;
// Wraps the text in an AnalyticsValue explicitly, so the builders below need not repeat the
// conversion.
void StringParam(HACustomEvent& e, const std::string& key, const std::string& value) { e.AddParams(key, AnalyticsValue(value)); }
void Flag(HACustomEvent& e, const std::string& key, bool value) { e.AddParams(key, AnalyticsValue(value)); }
}  // namespace

HACustomEvent GetPoints(int32_t pointsAdd, int32_t place, bool triedGiveUp, const std::string& type) {
  HACustomEvent e("tournamentGetPoints");
  e.AddParams("pointsAdd", pointsAdd);
  e.AddParams("place", place);
  Flag(e, "triedGiveUp", triedGiveUp);
  StringParam(e, "type", type);
  return e;
}

HACustomEvent SessionFinish(const std::string& type, const TournamentSessionStatistics& stats) {
  HACustomEvent e("tournamentSessionFinish");
  StringParam(e, "type", type);
  e.AddParams("sessionIndex", stats.sessionIndex);
  e.AddParams("sessionPoints", stats.sessionPoints);
  e.AddParams("sessionBeginPlace", stats.sessionBeginPlace);
  e.AddParams("sessionEndPlace", stats.sessionEndPlace);
  return e;
}

// Place and points come from the finished record, while previousPoints and previousPlace come from
// the separate result passed in beside it, so the two runs must not be swapped by the caller.
HACustomEvent Results(const ILeaderboardUserData& record, int32_t prizes, const std::vector<TournamentPlayerData>& players,
                      const std::string& type, const PreviousLbData& previous, int32_t desiredPlace, int32_t tournamentIndex) {
  HACustomEvent e("tournamentResults");
  e.AddParams("place", record.ResultPlace());
  e.AddParams("points", record.ResultPoints());
  StringParam(e, "type", type);
  e.AddParams("rewards", prizes);
  e.AddParams("previousPoints", previous.Points);
  e.AddParams("previousPlace", previous.Place);
  e.AddParams("desiredPlace", desiredPlace);
  e.AddParams("tournamentIndex", tournamentIndex);
  // Sorts a copy, because the caller's list is const and keeps its own order.
  std::vector<TournamentPlayerData> sorted = players;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.place < b.place; });
  // Starting from an explicit array makes an empty player list go out as [] and not as null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // Rows at places 2 and 1 with 50 and 80 points become
  // [{"place":1,"points":80},{"place":2,"points":50}]; the ordered JSON type keeps "place" ahead
  // of "points". Names are left out.
  for (const auto& p : sorted) list.push_back({{"place", p.place}, {"points", p.points}});
  e.AddParams("playersList", AnalyticsValue(AnalyticsJson::Of(std::move(list))));
  return e;
}

HACustomEvent BotTick(const std::string& from, int32_t points, int32_t playerTick, int32_t placeBefore, int32_t placeAfter,
                      const std::string& type) {
  HACustomEvent e("tournamentBotTick");
  StringParam(e, "from", from);
  e.AddParams("points", points);
  e.AddParams("playerTick", playerTick);
  e.AddParams("placeBefore", placeBefore);
  e.AddParams("placeAfter", placeAfter);
  StringParam(e, "type", type);
  return e;
}

HACustomEvent GetReward(int32_t value, const std::string& from, const std::string& type) {
  HACustomEvent e("tournamentGetReward");
  e.AddParams("value", value);
  StringParam(e, "from", from);
  StringParam(e, "type", type);
  return e;
}

HACustomEvent Learning(const std::string& step, const std::string& type) {
  HACustomEvent e("tournamentLearning");
  StringParam(e, "tournamentStep", step);
  StringParam(e, "type", type);
  return e;
}

const char* LeagueName(LeagueType league) {
  switch (league) {
    case LeagueType::Wood: return "Wood";
    case LeagueType::Bronze: return "Bronze";
    case LeagueType::Silver: return "Silver";
    case LeagueType::Gold: return "Gold";
    case LeagueType::Diamond: return "Diamond";
    case LeagueType::None: break;
  }
  // Reached by None and also by a number outside the enumerators, so the result is never null.
  return "None";
}

HACustomEvent LeagueChanged(LeagueType league, int32_t place) {
  HACustomEvent e("leagueChanged");
  StringParam(e, "league", LeagueName(league));
  e.AddParams("place", place);
  return e;
}

}  // namespace Tillbrook::Game::TournamentAnalytics
