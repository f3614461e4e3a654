#pragma once
// The developer page over any running tournament (developer builds only): the player's points and
// currency set, a won level's points added, and the run finished at a chosen place so that its end
// and its completion can be watched. The place is checked before anything stops: a place no row
// holds leaves the run going and says so.
#ifdef TILLBROOK_DEV_TOOLS
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "liveops/kits/leaderboards/TickLeaderboard.h"

namespace Tillbrook::Game {

class LiveOpsManager;
class TournamentEventManager;

// Lower place first; equal places by name.
bool SortPlayers(const TournamentPlayerData& x, const TournamentPlayerData& y);
// The rows a finish at a place chooses from, sorted: the competitors with points, and the player.
std::vector<TournamentPlayerData> RowsForPlaceFinish(const TournamentLeaderboardManager::Data& board);
// The first of the sorted rows at `place`; none when no row holds it.
const TournamentPlayerData* RowAtPlace(const std::vector<TournamentPlayerData>& rows, int32_t place);

class AdminPanelTournament {
 public:
  AdminPanelTournament(std::function<LiveOpsManager*()> liveOps, std::function<void()> closePanel);

  std::string playerPointsInput, playerCurrencyInput;
  std::string playerLevelPointsInput = "15";
  std::string playerPlaceInput = "1";
  // Into TournamentTypes().
  int32_t selected = 0;

  // The type names of the game's tournaments.
  std::vector<std::string> TournamentTypes() const;
  std::string GetSelectedTournamentType() const;
  // The selected type's manager when it is a tournament (none otherwise).
  TournamentEventManager* GetSelectedTournament() const;
  // The fields show the selected tournament's points and currency.
  void TargetTournamentWasChanged();
  std::string Status() const;

  // Strict number fields: a text that is no whole number changes nothing (false, logged). Each
  // write is saved at once.
  bool SetPlayerPoints();
  bool SetPlayerCurrency();
  bool SetPointsOnLevelComplete();
  // The running tournament finished at the place of `playerPlaceInput`: the player takes that
  // row's points, the run stops and its completion plays, the panel closes. False, the run going
  // on untouched, for a place that no row of the board holds.
  bool ShowTournamentComplete();

 private:
  std::function<LiveOpsManager*()> liveOps_;
  std::function<void()> closePanel_;
};

}  // namespace Tillbrook::Game
#endif
