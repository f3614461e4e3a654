/*
 * Computes a tournament board from elapsed time instead of stored steps: a competitor's points are
 * a table share of a points base, scaled by how far the run has gone. The base comes from the
 * previous run's result when the manager is built, and one competitor can replay the player's own
 * previous run. Reading the board writes fresh points and places into the shared record, so stored
 * places are only as recent as the last read. At the run's end the result is saved as the basis
 * for a later manager.
 */
#include "liveops/kits/leaderboards/TimeLeaderboard.h"

#include <algorithm>
#include <cmath>

#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(LeaderboardConfig)

bool LeaderboardParams::IsValid() const {
  // The step is a divisor in CurrentPointsForPlace and the shares are divisors in
  // CalculatePointsBase, hence both limits.
  if (MinPointsStep < 1 || DefaultResultsTable.size() < 10) return false;
  return std::all_of(DefaultResultsTable.begin(), DefaultResultsTable.end(),
                     [](float v) { return v > 0.0f && std::isfinite(v); });
}

void LeaderboardConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<LeaderboardConfig>& c) {
  // The message spells out the limits of IsValid, so the two must change together.
  c.That(
      "Params", &LeaderboardConfig::Params, [](const LeaderboardParams& p) { return p.IsValid(); },
      "must hold a results table of 10 or more values above 0 and a points step of 1 or more");
}

namespace {
// The results table's share at i: its last value beyond its end, 1 for a negative index, an empty
// table or a value that is not above 0.
float ShareAt(const std::vector<float>& table, int32_t i) {
  if (table.empty() || i < 0) return 1.0f;
  // With a table of 10 values, indexes 9 to 28 all take the last one, so those competitors get
  // equal points.
  const float v = table[static_cast<size_t>(std::min<int32_t>(i, static_cast<int32_t>(table.size()) - 1))];
  return v > 0.0f && std::isfinite(v) ? v : 1.0f;
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int32_t RoundHalfEven(float v) {
  // NaN would slip past both range checks below, and casting it to an integer is undefined.
  // Infinity also gives 0 instead of a limit.
  if (!std::isfinite(v)) return 0;
  const float r = std::nearbyint(v);
  // 2147483520 is the largest float below 2^31; anything above it would overflow the cast.
  if (r >= 2147483520.0f) return INT32_MAX;
  if (r <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(r);
}
}  // namespace

LeaderboardManager::LeaderboardManager(LeaderboardParams params, LeaderboardTime time, TournamentWorld world)
    : params_(std::move(params)), time_(time), world_(std::move(world)) {
  ILeaderboardUserData* record = Record();
  if (record && record->PreviousLb().IsEmpty()) {
    record->PreviousLb() = PreviousLbData{params_.DefaultPlayerPoints, std::max(params_.DefaultPlayerPlace - 1, 0), {}};
    record->SaveBoard();
  }
  // Must follow the seeding above, since the base is read from PreviousLb. It isn't recalculated
  // after a later save.
  pointsBase_ = CalculatePointsBase();
  // A stored row not flagged as the user's is replaced too, which resets its points to 0.
  if (record && (!record->PlayerRow() || !record->PlayerRow()->isUser)) InitPlayer();
}

void LeaderboardManager::InitPlayer() {
  ILeaderboardUserData* record = Record();
  if (!record) return;
  TournamentPlayerData row;
  row.Id = 0;
  row.points = 0;
  row.isUser = true;
  row.name = world_.userName ? world_.userName() : std::string();
  row.Rank = world_.playerRank ? world_.playerRank() : 0;
  record->PlayerRow() = row;
  record->SaveBoard();
}

int32_t LeaderboardManager::CalculateDesiredPlayerPlace(int32_t previousPlace) {
  const int32_t d = previousPlace < MAX_DESIRED_PLACE ? previousPlace + DOWN_PLACE_SHIFT : previousPlace - UP_PLACE_SHIFT;
  // The result serves as a zero-based index into the results table, so it may not be negative.
  return std::clamp(d, 0, MAX_DESIRED_PLACE);
}

int32_t LeaderboardManager::CalculatePointsBase() const {
  ILeaderboardUserData* record = Record();
  if (!record) return 0;
  const int32_t d = CalculateDesiredPlayerPlace(record->PreviousLb().Place);
  // Inverts the share: 500 previous points at a share of 0.5 give a base of 1000, so the
  // competitor at the desired index heads for about the player's old score.
  return RoundHalfEven(static_cast<float>(record->PreviousLb().Points) / ShareAt(params_.DefaultResultsTable, d));
}

float LeaderboardManager::TimePassedPercent() const {
  const int64_t now = world_.nowMs ? world_.nowMs() : 0;
  // Growth completes FINAL_BEFORE_END_MS before the end; after that the clamp holds the fraction
  // at 1.
  const int64_t span = time_.EndTime - time_.StartTime - FINAL_BEFORE_END_MS;
  // A run no longer than that final stretch has no growth phase: the fraction jumps from 0 to 1 at
  // the start, and the division is avoided.
  if (span <= 0) return now >= time_.StartTime ? 1.0f : 0.0f;
  const float share = static_cast<float>(now - time_.StartTime) / static_cast<float>(span);
  return std::clamp(share, 0.0f, 1.0f);
}

bool LeaderboardManager::IsMinThresholdPassed() const {
  ILeaderboardUserData* record = Record();
  return record && record->PlayerRow() && record->PlayerRow()->points >= params_.MinPointsToCountAsPlayed;
}

int32_t LeaderboardManager::CurrentPointsForPlace(int32_t index) const {
  const float share = ShareAt(params_.DefaultResultsTable, index);
  const float fraction = TimePassedPercent();
  // One operation at a time, each rounded to single precision.
  const float grown = fraction * 0.9f;
  const float progress = MIN_PERCENT + grown;
  const float scaled = share * static_cast<float>(pointsBase_);
  const int32_t raw = RoundHalfEven(scaled * progress);
  if (params_.MinPointsStep == 0) return 0;
  // Integer division drops the remainder: 1234 with a step of 50 gives 24 * 50 = 1200.
  return (raw / params_.MinPointsStep) * params_.MinPointsStep;
}

void LeaderboardManager::SortPlayersAndSetPlaces(std::vector<TournamentPlayerData*>& rows) {
  // Points are whole numbers, so the extra half only breaks ties: a player with 200 ranks above a
  // competitor with 200 but below one with 201.
  const auto key = [](const TournamentPlayerData* r) { return static_cast<double>(r->points) + (r->isUser ? 0.5 : 0.0); };
  std::stable_sort(rows.begin(), rows.end(), [&](const auto* a, const auto* b) { return key(a) > key(b); });
  for (size_t i = 0; i < rows.size(); ++i) {
    // Each sort shifts the old place here, so two sorts with unchanged points leave both places
    // equal.
    rows[i]->lastPlace = rows[i]->place;
    rows[i]->place = static_cast<int32_t>(i) + 1;
  }
}

std::vector<TournamentPlayerData> LeaderboardManager::GetLeaderboardDataForCurrentTime() {
  ILeaderboardUserData* record = Record();
  if (!record) return {};
  if (record->BotsList().empty()) CreateNewBotsAndTimePointsMap();
  if (!record->PlayerRow()) InitPlayer();
  std::vector<TournamentPlayerData*> rows;
  for (size_t i = 0; i < record->BotsList().size(); ++i) {
    record->BotsList()[i].points = CurrentPointsForPlace(static_cast<int32_t>(i));
    // These pointers reach into the record's list, which must not be resized until the rows are
    // copied out.
    rows.push_back(&record->BotsList()[i]);
  }
  if (!rows.empty()) rows.pop_back();  // the board shows 29 competitors
  if (!rows.empty() && IsMinThresholdPassed()) {
    // The competitor: what the player had at this moment of his previous run.
    const float fraction = TimePassedPercent();
    // With entries of 30 points at 0.2 and 50 at 0.6, a fraction of 0.5 sums to 30. An empty map
    // gives 0.
    int32_t sum = 0;
    for (const auto& pair : record->PreviousLb().TimePointsMap)
      if (pair.Time <= fraction) sum += pair.Points;
    rows.back()->points = sum;
  }
  record->PlayerRow()->Rank = world_.playerRank ? world_.playerRank() : 0;
  rows.push_back(&*record->PlayerRow());
  SortPlayersAndSetPlaces(rows);
  // The board of this moment: stored with the record's next save.
  record->MarkBoardChanged();
  std::vector<TournamentPlayerData> out;
  out.reserve(rows.size());
  for (const auto* r : rows) out.push_back(*r);
  return out;
}

void LeaderboardManager::Refresh() {
  // Called for its side effect: the sort sets the place that is copied below.
  GetLeaderboardDataForCurrentTime();
  ILeaderboardUserData* record = Record();
  if (!record || !record->PlayerRow()) return;
  record->LeaderboardPlace() = record->PlayerRow()->place;
  record->SaveBoard();
}

TournamentLeaderboardManager::Data LeaderboardManager::LeaderboardDataOld() {
  Refresh();
  TournamentLeaderboardManager::Data d;
  ILeaderboardUserData* record = Record();
  if (!record) return d;
  d.LastShownLBPlace = record->LastShownLBPlace();
  d.LastShownLBPoints = record->LastShownLBPoints();
  // The competitors only, as the views take them; the player's row goes apart.
  for (auto& row : GetLeaderboardDataForCurrentTime())
    if (!row.isUser) d.players.push_back(std::move(row));
  if (record->PlayerRow()) d.userPlayer = *record->PlayerRow();
  return d;
}

void LeaderboardManager::AddPlayerPoints(int32_t amount) {
  ILeaderboardUserData* record = Record();
  if (amount == 0 || !record) return;
  if (!record->PlayerRow()) InitPlayer();
  record->PlayerRow()->points += amount;
  // These entries become the next run's replay once TrySaveDataToPreviousLb stores them, with time
  // kept as a fraction of the run.
  record->CurrentTimePointsMap().push_back(TimePointsPair{TimePassedPercent(), amount});
  record->SaveBoard();
}

void LeaderboardManager::SetPlayerPoints(int32_t amount) {
  ILeaderboardUserData* record = Record();
  if (!record) return;
  if (!record->PlayerRow()) InitPlayer();
  record->PlayerRow()->points = amount;
  record->SaveBoard();
}

void LeaderboardManager::CreateNewBotsAndTimePointsMap() {
  ILeaderboardUserData* record = Record();
  if (!record) return;
  record->BotsList() = world_.RankedBotRows(BOTS_AMOUNT, REGISTERED_UNKNOWN_RATIO);
  record->CurrentTimePointsMap().clear();
  record->SaveBoard();
}

void LeaderboardManager::TrySaveDataToPreviousLb() {
  ILeaderboardUserData* record = Record();
  if (!record || !IsMinThresholdPassed()) return;
  // The place is the one from the last sort, so refresh the board first. A run below the threshold
  // leaves the earlier result standing.
  record->PreviousLb() = PreviousLbData{record->PlayerRow()->points, record->PlayerRow()->place, record->CurrentTimePointsMap()};
  record->TournamentIndex() += 1;
  record->SaveBoard();
}

void LeaderboardManager::SendTournamentResultEvent(int32_t prizes, const std::string& type) {
  ILeaderboardUserData* record = Record();
  if (!record) return;
  // Built before the event so that the record's points and places are current. PreviousLb is read
  // as it stands, so saving this run first changes what is reported.
  const auto board = GetLeaderboardDataForCurrentTime();
  world_.Send(TournamentAnalytics::Results(*record, prizes, board, type, record->PreviousLb(),
                                           CalculateDesiredPlayerPlace(record->PreviousLb().Place), record->TournamentIndex()));
}

int32_t LeaderboardManager::GetPlayerPlace() {
  ILeaderboardUserData* record = Record();
  if (!record) return 0;
  if (!record->PlayerRow()) InitPlayer();
  return record->PlayerRow()->place;
}

}  // namespace Tillbrook::Game
