/*
 * Lets a developer pick a tournament by name, overwrite its record and force its finish at a
 * chosen place. Text typed into the panel's fields is parsed first, then written to the record of
 * the selected tournament, and Notify follows the writes. The selected manager and its record are
 * looked up afresh by each operation, so nothing is cached between calls and a missing one makes
 * the operation return without a change. The forced finish is the one operation with a strict
 * order: check the place, stop the run, settle the points, then play the completion.
 */
#include "liveops/kits/tournaments/TournamentAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>
#include <cctype>

#include "core/TextNumbers.h"
#include "liveops/EventTypeNames.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kArea = "AdminPanelTournament";

// The cast to unsigned char matters: tolower has undefined behaviour for a negative char, which a
// non-ASCII byte can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool SortPlayers(const TournamentPlayerData& x, const TournamentPlayerData& y) {
  return x.place != y.place ? x.place < y.place : x.name < y.name;
}

// The player is skipped in the loop and added once afterwards, so he is present even with 0
// points. With A at 50, the player at 0 and B at 0, the result holds A and the player.
std::vector<TournamentPlayerData> RowsForPlaceFinish(const TournamentLeaderboardManager::Data& board) {
  std::vector<TournamentPlayerData> rows;
  for (const auto& row : board.players)
    if (row.points > 0 && !row.isUser) rows.push_back(row);
  rows.push_back(board.userPlayer);
  std::stable_sort(rows.begin(), rows.end(), SortPlayers);
  return rows;
}

// The pointer leads into the caller's vector and is valid only while that vector lives unchanged.
const TournamentPlayerData* RowAtPlace(const std::vector<TournamentPlayerData>& rows, int32_t place) {
  const auto at = std::find_if(rows.begin(), rows.end(), [place](const TournamentPlayerData& r) { return r.place == place; });
  return at != rows.end() ? &*at : nullptr;
}

AdminPanelTournament::AdminPanelTournament(std::function<LiveOpsManager*()> liveOps, std::function<void()> closePanel)
    : liveOps_(std::move(liveOps)), closePanel_(std::move(closePanel)) {}

std::vector<std::string> AdminPanelTournament::TournamentTypes() const {
  std::vector<std::string> names;
  LiveOpsManager* liveOps = liveOps_ ? liveOps_() : nullptr;
  if (!liveOps) return names;
  for (const auto& manager : liveOps->GetManagersOfType<TournamentEventManager>(false))
    names.push_back(LiveOpsEventTypeName(manager->EventType()));
  return names;
}

// An index outside the present list, negative or too large, gives an empty name, which the lookup
// below treats as no selection.
std::string AdminPanelTournament::GetSelectedTournamentType() const {
  const auto types = TournamentTypes();
  return selected >= 0 && static_cast<size_t>(selected) < types.size() ? types[selected] : std::string();
}

// Goes from the name back to the event type, ignoring case, then to that type's manager. The cast
// yields null when the manager is of another kind.
TournamentEventManager* AdminPanelTournament::GetSelectedTournament() const {
  LiveOpsManager* liveOps = liveOps_ ? liveOps_() : nullptr;
  const std::string name = Lower(GetSelectedTournamentType());
  if (!liveOps || name.empty()) return nullptr;
  for (LiveOpsEventType type : AllLiveOpsEventTypes())
    if (Lower(LiveOpsEventTypeName(type)) == name)
      return dynamic_cast<TournamentEventManager*>(liveOps->GetManagerByType(type).get());
  return nullptr;
}

// Without a record both fields become empty, so numbers of the formerly selected tournament do not
// linger.
void AdminPanelTournament::TargetTournamentWasChanged() {
  TournamentEventManager* t = GetSelectedTournament();
  BaseTournamentDataItem* record = t ? t->TournamentRecord() : nullptr;
  playerPointsInput = record ? std::to_string(record->currentCollectedPoints) : std::string();
  playerCurrencyInput = record ? std::to_string(record->currentCollectedCurrency) : std::string();
}

std::string AdminPanelTournament::Status() const {
  TournamentEventManager* t = GetSelectedTournament();
  if (!t) return "No tournament chosen";
  BaseTournamentDataItem* record = t->TournamentRecord();
  if (!t->IsCurrentMetaGameEventActive() || !record) return GetSelectedTournamentType() + " is not running";
  return GetSelectedTournamentType() + " runs: points " + std::to_string(record->currentCollectedPoints) + ", currency " +
         std::to_string(record->currentCollectedCurrency) + ", place " + std::to_string(t->PlayerPlace());
}

// Points are held in several places, so the new value goes to the record, to the player's own row
// when there is one, and to the leaderboard manager. Notify comes last, once they agree.
bool AdminPanelTournament::SetPlayerPoints() {
  TournamentEventManager* t = GetSelectedTournament();
  BaseTournamentDataItem* record = t ? t->TournamentRecord() : nullptr;
  int32_t n = 0;
  // A null manager gives a null record, so passing this test also proves that t can be used below.
  if (!record || !ReadWholeNumber(playerPointsInput, kArea, "SetPlayerPoints", n)) return false;
  // Negative input is held at 0: -5 stores 0.
  record->currentCollectedPoints = std::max(0, n);
  if (record->tournamentPlayerData) record->tournamentPlayerData->points = record->currentCollectedPoints;
  t->SetPointsToLeaderboardManager(record->currentCollectedPoints);
  record->Notify();
  return true;
}

bool AdminPanelTournament::SetPlayerCurrency() {
  TournamentEventManager* t = GetSelectedTournament();
  BaseTournamentDataItem* record = t ? t->TournamentRecord() : nullptr;
  int32_t n = 0;
  if (!record || !ReadWholeNumber(playerCurrencyInput, kArea, "SetPlayerCurrency", n)) return false;
  record->currentCollectedCurrency = std::max(0, n);
  record->Notify();
  return true;
}

bool AdminPanelTournament::SetPointsOnLevelComplete() {
  TournamentEventManager* t = GetSelectedTournament();
  BaseTournamentDataItem* record = t ? t->TournamentRecord() : nullptr;
  int32_t n = 0;
  if (!record || !ReadWholeNumber(playerLevelPointsInput, kArea, "SetPointsOnLevelComplete", n)) return false;
  // Adds to the present points instead of replacing them: 40 with 15 gives 55, and 40 with -50 is
  // held at 0.
  record->currentCollectedPoints = std::max(0, record->currentCollectedPoints + n);
  record->Notify();
  return true;
}

// Everything that can refuse the request, which is a bad number, no running tournament or an
// unheld place, is tested before StopEvent, since the stop is not undone here.
bool AdminPanelTournament::ShowTournamentComplete() {
  int32_t place = 0;
  if (!ReadWholeNumber(playerPlaceInput, kArea, "ShowTournamentComplete", place)) return false;
  TournamentEventManager* t = GetSelectedTournament();
  BaseTournamentDataItem* record = t ? t->TournamentRecord() : nullptr;
  if (!record || !t->IsCurrentMetaGameEventActive()) {
    Platform::Log::Error(kArea, "ShowTournamentComplete: no running tournament chosen; nothing changed");
    return false;
  }
  TournamentLeaderboardManager* tick = t->TickManager();
  // The place is checked on the board as it stands before anything stops: a place that no row
  // holds leaves the run going.
  if (tick) tick->Refresh(record->currentCollectedPoints, false);
  const auto before = RowsForPlaceFinish(t->GetLeaderboardData());
  const TournamentPlayerData* row = RowAtPlace(before, place);
  if (!row) {
    Platform::Log::Error(kArea, "ShowTournamentComplete: no row holds place " + std::to_string(place) + " of " +
                                    std::to_string(before.size()) + "; the tournament goes on");
    return false;
  }
  // Copied now as the fallback: if no row holds the place once the run has stopped, the player
  // still gets the points seen before the stop.
  int32_t points = row->points;
  t->StopEvent();
  if (tick) tick->Refresh(record->currentCollectedPoints, false);
  // The stop's last step may move the competitors: the row at the place after it, when one holds it.
  const auto after = RowsForPlaceFinish(t->GetLeaderboardData());
  // Example: place 3 had 120 points before the stop and 130 after it, so the player takes 130;
  // were place 3 empty afterwards, he would take 120.
  if (const TournamentPlayerData* now = RowAtPlace(after, place)) points = now->points;
  record->currentCollectedPoints = points;
  record->Notify();
  // Comes after the points are in the record, so the stop step and the completion run with the
  // final value in place.
  if (tick) tick->OnTournamentStop();
  // Passes the place that was asked for, not one computed again from the board.
  t->ShowTournamentCompleteAnimations(place);
  if (closePanel_) closePanel_();
  return true;
}

}  // namespace Tillbrook::Game
#endif
