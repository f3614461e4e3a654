/*
 * Moves a tournament's simulated competitors and ranks them together with the player. The
 * competitors and the player's place live in the record from the world object, while the manager
 * holds the player's row and the strategy holds the lists of active and sleeping ids. A new
 * session re-ranks the board, lets the strategy prepare each competitor's pending step
 * (CurrentTickPoints) and pay steps into points, then ranks again and reports the place before and
 * after. Stopping the tournament follows the same path with its own tick rule. Init must run
 * first, because it creates the strategy.
 */
#include "liveops/kits/leaderboards/TickLeaderboard.h"

#include <algorithm>
#include <set>

#include "core/TimeTools.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

// Splits the competitors into two fixed halves by id: 1, 3 and 5 are active, 2 and 4 sleep. The
// halves step at different moments, so changing the ids changes who moves when.
bool IsActiveId(int32_t id) { return id % 2 != 0; }
}  // namespace

// Returns a reference into the configuration, so the result must not outlive it.
const std::vector<BotProgressData>& TournamentLeaderboardConfig::GetBotsProgressDataList(bool modifiedBots,
                                                                                         bool payingPlayer) const {
  // The default timer list decides for paying players too: while it is empty, modified competitors
  // use the ordinary curves.
  if (modifiedBots && !_botsProgressDefaultTimer.empty())
    return payingPlayer ? _botsProgressPayedTimer : _botsProgressDefaultTimer;
  return payingPlayer ? _botsProgressPayed : _botsProgressDefault;
}

// Timestamps in the record are in these ticks, while the run's start and end come in Unix
// milliseconds; convert before comparing them.
int64_t TournamentWorld::NowTicks() const { return TimeTools::FromUnixMilliseconds(nowMs ? nowMs() : 0).Ticks; }

Platform::RandomGenerator& TournamentWorld::Random() const { return random ? *random : Platform::Random::Global(); }

void TournamentWorld::Send(const Corvanta::Analytics::HACustomEvent& e) const {
  if (send) send(e);
}

// Ids are handed out from 1 in the order the identities arrive. CreateBotsModels later joins
// identities to progress curves by these ids, and 0 stays free for the player's row.
std::vector<TournamentPlayerData> TournamentWorld::RankedBotRows(int32_t amount, float registeredShare) const {
  std::vector<TournamentPlayerData> rows;
  if (!bots) return rows;
  int32_t id = 1;
  for (const auto& [globalId, bot] : bots->GetBots(amount, registeredShare)) {
    TournamentPlayerData row;
    row.Id = id++;
    row.name = bot.name;
    row.avatar = bot.imageUrl;
    rows.push_back(std::move(row));
  }
  // Pointers are taken only once all rows are in place, since a further push_back could move the
  // rows and leave the pointers dangling. The ranks are written through them.
  std::vector<TournamentPlayerData*> pointers;
  for (auto& r : rows) pointers.push_back(&r);
  BotsRankGenerator(ranks, playerRank ? playerRank() : 0, lastRank ? lastRank() : 1, Random()).GenerateRanksForBots(pointers);
  return rows;
}

// Equal points share a place and the next lower score takes the following number: 50, 40, 40, 30
// gives 1, 2, 2, 3. Only the copied pointer list is sorted, so the caller's order stays, but the
// rows themselves are changed. Each call moves the old place into lastPlace, so a second call with
// unchanged points makes the two equal.
void SetDensePlaces(const std::vector<TournamentPlayerData*>& rows) {
  std::vector<TournamentPlayerData*> sorted = rows;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->points > b->points; });
  int32_t place = 1;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i > 0 && sorted[i]->points != sorted[i - 1]->points) ++place;
    sorted[i]->lastPlace = sorted[i]->place;
    sorted[i]->place = place;
  }
}

// --- the strategies ---

void BaseTournamentBotsStrategy::Init() {
  // The saved competitors come back with the record; a record without any has an empty list.
}

// Replaces the whole field of competitors, which invalidates pointers obtained earlier from
// GetBotPlayersList or Find.
void BaseTournamentBotsStrategy::OnTournamentStart() {
  BaseTournamentDataItem* record = world_.Record();
  if (!record) return;
  record->allBots = CreateBotsModels();
  record->MarkChanged();
}

const std::vector<BotProgressData>& BaseTournamentBotsStrategy::GetBotsProgressDataList() const {
  return config_.GetBotsProgressDataList(false, world_.payingPlayer && world_.payingPlayer());
}

// The share of registered identities is the named part of the total: 10 named and 5 unknown give
// 10/15, about 0.67.
std::vector<TournamentPlayerData> BaseTournamentBotsStrategy::CreateBots(int32_t count, int32_t countUnknown) const {
  if (!world_.bots) return {};
  const int32_t total = count + countUnknown;
  std::vector<TournamentPlayerData> rows = world_.RankedBotRows(total, static_cast<float>(count) / static_cast<float>(total));
  Platform::RandomGenerator& random = world_.Random();
  // A Fisher-Yates shuffle from the end; the upper bound of Range is exclusive, so i + 1 lets a
  // row stay where it is. Ids travel with their rows, so only the order changes, and that order
  // hands out the start points.
  for (int32_t i = static_cast<int32_t>(rows.size()) - 1; i > 0; --i) std::swap(rows[i], rows[random.Range(0, i + 1)]);
  return rows;
}

// Builds one competitor per progress curve by finding the identity with the same id.
std::vector<TournamentBotModel> BaseTournamentBotsStrategy::CreateBotsModels() {
  const std::vector<BotProgressData>& curves = GetBotsProgressDataList();
  // Curves beyond the named count are filled with unknown identities. With fewer curves than named
  // identities the difference is raised to 0, and the surplus identities are simply not matched.
  const auto countUnknown = std::max<int32_t>(static_cast<int32_t>(curves.size()) - BOT_WITH_NAMES_COUNT, 0);
  const std::vector<TournamentPlayerData> rows = CreateBots(BOT_WITH_NAMES_COUNT, countUnknown);
  std::vector<TournamentBotModel> models;
  const std::vector<int32_t>& starts = config_._botsStartPoints;
  for (const BotProgressData& curve : curves) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == curve.Id; });
    if (row == rows.end()) continue;  // a curve whose id no identity took
    TournamentBotModel m;
    m.progressData = curve;
    m.playerData = *row;
    // The start points go by the drawn order, so the field's leaders are not always the same names.
    const auto drawn = static_cast<size_t>(row - rows.begin());
    // With start points {30, 20}, the first drawn row starts at 30, the second at 20 and later
    // ones at 0. Negative values are raised to 0.
    m.playerData.points = drawn < starts.size() ? std::max(starts[drawn], 0) : 0;
    models.push_back(std::move(m));
  }
  return models;
}

// The pointers lead into the record's own list, so writing through them changes the saved
// competitors. They hold only until that list is replaced or resized.
std::vector<TournamentPlayerData*> BaseTournamentBotsStrategy::GetBotPlayersList() const {
  std::vector<TournamentPlayerData*> out;
  if (BaseTournamentDataItem* record = world_.Record())
    for (auto& bot : record->allBots) out.push_back(&bot.playerData);
  return out;
}

// Ranks the player among the competitors by adding the row to a copy of the list; the caller's
// list keeps its length.
void BaseTournamentBotsStrategy::SetPlayersPlaces(TournamentPlayerData& userPlayer,
                                                  const std::vector<TournamentPlayerData*>& players) const {
  std::vector<TournamentPlayerData*> all = players;
  all.push_back(&userPlayer);
  SetDensePlaces(all);
}

int64_t BaseTournamentBotsStrategy::GetTimeFromStartMs() const {
  return (world_.nowMs ? world_.nowMs() : 0) - (world_.runStartMs ? world_.runStartMs() : 0);
}

// Closes the statistics of the previous session and opens the next with a raised index. The finish
// event has to go out before the statistics are overwritten. Both the end place and the begin
// place are the stored place, so this must run before the competitors move. While the record is
// still at its first tick no finish event is sent, though the index still counts on.
void BaseTournamentBotsStrategy::StartNewSession() {
  BaseTournamentDataItem* record = world_.Record();
  if (!record) return;
  int32_t previousIndex = 0;
  if (record->currentSessionStats) {
    previousIndex = record->currentSessionStats->sessionIndex;
    if (!record->IsFirstTick()) {
      record->currentSessionStats->sessionEndPlace = record->leaderboardPlace;
      record->Notify();
      world_.Send(TournamentAnalytics::SessionFinish(world_.typeName, *record->currentSessionStats));
    }
  }
  TournamentSessionStatistics stats;
  stats.sessionIndex = previousIndex + 1;
  stats.sessionBeginPlace = record->leaderboardPlace;
  record->currentSessionStats = stats;
  record->lastTournamentPlayedDay = world_.NowTicks();
  record->Notify();
}

// Turns a long absence into at most two extra ticks. With a threshold T, a gap of exactly T gives
// 0, anything above it up to 2T gives 1, and more gives 2. A record without a tick yet gives 0, as
// does a clock set back.
int32_t DefaultTournamentBotsStrategy::ExtraTicksForAbsence(int64_t lastBotTickTicks, int64_t nowTicks) {
  if (lastBotTickTicks <= 0) return 0;
  const int64_t span = nowTicks - lastBotTickTicks;
  constexpr int64_t kThreshold = LAST_TICK_TIMEOUT_THRESHOLD_HOURS * DateTime::kTicksPerHour;
  if (span <= kThreshold) return 0;
  if (span <= 2 * kThreshold) return 1;
  return 2;
}

TournamentBotModel* DefaultTournamentBotsStrategy::Find(int32_t id) const {
  BaseTournamentDataItem* record = world_.Record();
  if (!record) return nullptr;
  for (auto& bot : record->allBots)
    if (bot.Id() == id) return &bot;
  return nullptr;
}

std::vector<int32_t> DefaultTournamentBotsStrategy::ActiveIds() const { return activeBots_; }
std::vector<int32_t> DefaultTournamentBotsStrategy::SleepIds() const { return sleepBots_; }

// Decides how large a competitor's next step is; the points themselves are paid later by
// DoBotsTick or DoBotsPartialTick. With special conditions ignored, it gets one tick whatever the
// player's score.
void DefaultTournamentBotsStrategy::InitPointsAfterTick(TournamentBotModel& bot, int32_t playerTick,
                                                        bool ignoreSpecialConditions) const {
  if (ignoreSpecialConditions) {
    bot.SetPointsAfterTicks(1, -1);
    return;
  }
  const BaseTournamentDataItem* record = world_.Record();
  const int32_t playerPoints = record ? record->currentCollectedPoints : 0;
  const int32_t playerPlace = record ? record->leaderboardPlace : 0;
  // With the player at 100 and a tick of 10, a competitor at 105 with 5 pending reaches 110 and
  // lands here. Its pending points are replaced by the default step, so it slows to that step
  // instead of following its curve.
  if (bot.playerData.points + bot.CurrentTickPoints >= playerTick + playerPoints) {
    // Ahead of the player by a tick or more: it may not move on.
    bot.CurrentTickPoints = defaultBotStep_;
    return;
  }
  const int32_t next = bot.GetNextTickPoints();
  // The limit of two player ticks applies only when the next step plus what is still pending
  // exceeds one: 8 + 4 against a tick of 10 gives a limit of 20. Otherwise -1 is passed in place
  // of a limit.
  const int32_t clampMax = next + bot.CurrentTickPoints > playerTick ? 2 * playerTick : -1;
  const int32_t k = playerPlace == 1 ? 1 : 2;
  // A competitor that would reach the player within k ticks gets one tick's points, a slower one
  // gets two. With the player second at 100, a competitor at 80 that gains 24 in two ticks reaches
  // 104 and gets one. If the player leads, only one tick is looked at, so 80 + 12 falls short and
  // it gets two.
  const int32_t n = bot.playerData.points + bot.GetPointsAfterTick(k, -1) >= playerPoints ? 1 : 2;
  bot.SetPointsAfterTicks(n, clampMax);
}

// Must run before the DoBots calls that use its results: it refills the id lists, which are not
// part of the record, and sets the pending steps. Without a record both lists end up empty, and
// those calls then do nothing.
void DefaultTournamentBotsStrategy::PrepareBotsOnNewSession(int32_t playerTick, bool ignoreSpecialConditions) {
  activeBots_.clear();
  sleepBots_.clear();
  BaseTournamentDataItem* record = world_.Record();
  if (!record) return;
  for (auto& bot : record->allBots) InitPointsAfterTick(bot, playerTick, ignoreSpecialConditions);
  for (const auto& bot : record->allBots) (IsActiveId(bot.Id()) ? activeBots_ : sleepBots_).push_back(bot.Id());
  record->MarkChanged();
}

// Pays a random part of the pending step and leaves the rest pending. With 6 pending, a draw of 4
// adds 4 and leaves 2, and a draw of 9 adds just the 6. A negative draw or an empty value list
// adds nothing.
void DefaultTournamentBotsStrategy::DoBotsPartialTick(const std::vector<int32_t>& ids) {
  BaseTournamentDataItem* record = world_.Record();
  if (ids.empty() || !record) return;
  record->lastBotTickTimestamp = world_.NowTicks();
  const std::vector<int32_t>& values = config_.GetPartialTickValues();
  Platform::RandomGenerator& random = world_.Random();
  for (int32_t id : ids) {
    TournamentBotModel* bot = Find(id);
    if (!bot) continue;
    const int32_t drawn = values.empty() ? 0 : values[static_cast<size_t>(random.Range(0, static_cast<int32_t>(values.size())))];
    const int32_t p = std::max(0, std::min(bot->CurrentTickPoints, drawn));
    bot->playerData.points += p;
    bot->CurrentTickPoints -= p;
  }
  record->Notify();
}

// An empty id list returns before the timestamp is touched, so the last tick time moves only when
// there were competitors to step.
void DefaultTournamentBotsStrategy::DoBotsTick(const std::vector<int32_t>& ids) {
  BaseTournamentDataItem* record = world_.Record();
  if (ids.empty() || !record) return;
  record->lastBotTickTimestamp = world_.NowTicks();
  for (int32_t id : ids)
    if (TournamentBotModel* bot = Find(id)) bot->ApplyTickPoints();
  record->MarkChanged();
}

// Returns true only when a tick was made, which tells the manager to rank again and report. The
// tick's origin and the minutes away are stored even when the answer is false.
bool DefaultTournamentBotsStrategy::TryTickOnNewSession(int32_t minutesFromLastSession, int32_t playerTick, int64_t nowTicks,
                                                        std::string& tickFrom) {
  tickFrom = kNewSession;
  lastSessionTimeOutMinutes_ = minutesFromLastSession;
  BaseTournamentDataItem* record = world_.Record();
  if (!record) return false;
  // A short break makes no tick, except for the very first one, which does not wait for the
  // timeout.
  if (!(minutesFromLastSession > LAST_SESSION_TIMEOUT_THRESHOLD_MINUTES || record->IsFirstTick())) return false;
  StartNewSession();
  if (record->IsFirstTick()) {
    // The first tick uses the record's default player tick times the factor instead of the passed
    // one. Active competitors take part of their step at once; sleeping ones join only if the
    // tournament has already run for the set number of hours.
    PrepareBotsOnNewSession(record->DEFAULT_PLAYER_TICK * tickFactor(), false);
    DoBotsPartialTick(activeBots_);
    if (GetTimeFromStartMs() >= int64_t{TOURNAMENT_START_BOTS_AFTER_HOURS} * TimeTools::kMsPerHour) DoBotsTick(sleepBots_);
    record->tournamentTickCount += 1;
    record->Notify();
    return true;
  }
  // Has to be computed before any stepping, because DoBotsTick overwrites the timestamp it
  // measures from.
  const int32_t extra = ExtraTicksForAbsence(record->lastBotTickTimestamp, nowTicks);
  // Each extra tick prepares everyone anew and moves both halves, without regard to the player's
  // score. The steps are prepared again each time because the previous round has just paid them
  // out.
  for (int32_t i = 0; i < extra; ++i) {
    PrepareBotsOnNewSession(playerTick, true);
    DoBotsTick(sleepBots_);
    DoBotsTick(activeBots_);
    tickFrom = kUserOutTime;
  }
  // The regular tick follows the catch-up and does weigh the player's score. Here only the
  // sleeping half steps; the active half is left with its step prepared. The tick count rises by
  // one however many extra ticks were made.
  PrepareBotsOnNewSession(playerTick, false);
  DoBotsTick(sleepBots_);
  record->tournamentTickCount += 1;
  record->Notify();
  return true;
}

// Gives the field a last full tick if it had none shortly before the end; the record must already
// be marked as stopped.
bool DefaultTournamentBotsStrategy::TryTickOnTournamentStop(int32_t playerTick) {
  BaseTournamentDataItem* record = world_.Record();
  if (!record || !record->wasStopped) return false;
  const int64_t endTicks = TimeTools::FromUnixMilliseconds(world_.runEndMs ? world_.runEndMs() : 0).Ticks;
  const int64_t threshold = int64_t{LAST_TICK_BEFORE_END_TIMEOUT_THRESHOLD_HOURS} * DateTime::kTicksPerHour;
  // The gap is measured to the planned end, not to now. Stepping sets the timestamp to the
  // present, so once the end has passed, a repeated call stops here and does not move the field
  // again.
  if (endTicks - record->lastBotTickTimestamp < threshold) return false;
  PrepareBotsOnNewSession(playerTick, true);
  DoBotsTick(sleepBots_);
  DoBotsTick(activeBots_);
  record->Notify();
  return true;
}

// Repeats are removed only if the first id occurs again in the list. Then the earliest entry of
// each id is kept in its order: 1, 2, 3, 1, 2, 3 becomes 1, 2, 3.
void RadevoTournamentBotsStrategy::RemoveDuplicatesAfterCorruptedSave() {
  BaseTournamentDataItem* record = world_.Record();
  if (!record || record->allBots.empty()) return;
  const int32_t first = record->allBots.front().Id();
  if (std::count_if(record->allBots.begin(), record->allBots.end(), [&](const auto& b) { return b.Id() == first; }) <= 1) return;
  std::vector<TournamentBotModel> kept;
  std::set<int32_t> seen;
  for (auto& bot : record->allBots)
    if (seen.insert(bot.Id()).second) kept.push_back(std::move(bot));
  record->allBots = std::move(kept);
  record->MarkChanged();
}

// Duplicates go first, so the tick factor is set only on the competitors that remain.
void RadevoTournamentBotsStrategy::Init() {
  DefaultTournamentBotsStrategy::Init();
  RemoveDuplicatesAfterCorruptedSave();
  if (BaseTournamentDataItem* record = world_.Record())
    for (auto& bot : record->allBots) bot.progressData.SetTickFactor(tickFactor());
}

// --- the manager ---

std::vector<TournamentPlayerData> TournamentLeaderboardManager::Data::OrderedPlayerList() const {
  // Sorts copies by place and puts the player ahead of competitors with the same place. The
  // explicit tie rule is needed because the player is appended last and a stable sort alone would
  // keep that row behind them.
  std::vector<TournamentPlayerData> all = players;
  all.push_back(userPlayer);
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    if (a.place != b.place) return a.place < b.place;
    return a.isUser && !b.isUser;
  });
  return all;
}

int32_t TournamentLeaderboardManager::CurrentCollectedPoints() const {
  const BaseTournamentDataItem* record = world_.Record();
  return record ? record->currentCollectedPoints : 0;
}

std::unique_ptr<BaseTournamentBotsStrategy> TournamentLeaderboardManager::CreateBotsStrategy() {
  return std::make_unique<RadevoTournamentBotsStrategy>(world_, config_, defaultBotStep_);
}

// Rebuilds the row from the record, including the saved place, so the player has a place before
// the first ranking.
void TournamentLeaderboardManager::MakeUserRow() {
  user_ = {};
  user_.Id = 0;
  user_.points = CurrentCollectedPoints();
  user_.isUser = true;
  user_.name = world_.userName ? world_.userName() : std::string();
  user_.Rank = world_.playerRank ? world_.playerRank() : 0;
  if (const BaseTournamentDataItem* record = world_.Record()) user_.place = record->leaderboardPlace;
}

// The strategy repairs the saved field in its own Init, so that runs before any ranking. Until
// this method has run, the ranking methods find no strategy and leave the places alone.
void TournamentLeaderboardManager::Init() {
  strategy_ = CreateBotsStrategy();
  if (BaseTournamentDataItem* record = world_.Record()) {
    record->botStrategy = strategy_->GetStrategyType();
    record->MarkChanged();
  }
  strategy_->Init();
  MakeUserRow();
}

void TournamentLeaderboardManager::OnTournamentStart() {
  if (strategy_) strategy_->OnTournamentStart();
}

void TournamentLeaderboardManager::Recalculate() {
  if (world_.Record() && strategy_) Refresh(CurrentCollectedPoints(), false);
}

// Writes the player's place back to the record, where the strategy reads it when it sets the next
// steps.
void TournamentLeaderboardManager::CalculatePlaces() {
  if (!strategy_) return;
  strategy_->SetPlayersPlaces(user_, strategy_->GetBotPlayersList());
  // The competitors' places move with the player's: the board is stored with the record's next save.
  if (BaseTournamentDataItem* record = world_.Record()) {
    record->leaderboardPlace = user_.place;
    record->MarkChanged();
  }
}

// The new points must be in the player's row before the places are calculated from it.
void TournamentLeaderboardManager::Refresh(int32_t userPoints, bool /*onlyPlayer*/) {
  user_.points = userPoints;
  user_.Rank = world_.playerRank ? world_.playerRank() : 0;
  if (strategy_) strategy_->Recalculate();
  CalculatePlaces();
}

// Runs at most once per game session. The index is remembered only after the refresh, so a session
// that began before the tournament did can still get its tick once it starts. It is also
// remembered when the break was too short for one.
void TournamentLeaderboardManager::TryRefreshBotsOnNewSession() {
  const BaseTournamentDataItem* record = world_.Record();
  if (!record || !record->wasStarted || record->wasStopped) return;
  const int32_t index = world_.sessionIndex ? world_.sessionIndex() : 0;
  if (lastGameSessionIndex_ == index) return;
  const int64_t ms = world_.msSinceLastSessionEnd ? world_.msSinceLastSessionEnd() : 0;
  // Whole minutes, rounded down: 90,000 ms gives 1. The cap keeps a very long absence from
  // overflowing the 32-bit value.
  const auto minutes = static_cast<int32_t>(std::min<int64_t>(ms / 60'000, INT32_MAX));
  RefreshBotsTick(minutes, GetPlayerTick(), world_.NowTicks());
  lastGameSessionIndex_ = index;
}

void TournamentLeaderboardManager::SendBotTick(const std::string& from, int32_t playerTick, int32_t before, int32_t after) const {
  world_.Send(TournamentAnalytics::BotTick(from, user_.points, playerTick, before, after, world_.typeName));
}

// The first refresh brings the player's latest points and place into the record, so the strategy
// judges the current standing and the reported earlier place excludes the competitors' new steps.
void TournamentLeaderboardManager::RefreshBotsTick(int32_t minutes, int32_t playerTick, int64_t nowTicks) {
  Refresh(CurrentCollectedPoints(), false);
  if (!strategy_) return;
  std::string from;
  if (!strategy_->TryTickOnNewSession(minutes, playerTick, nowTicks, from)) return;
  const int32_t before = user_.place;
  CalculatePlaces();
  SendBotTick(from, playerTick, before, user_.place);
}

// Ranks the final points even if no last tick follows; the event is sent only when one was made.
void TournamentLeaderboardManager::OnTournamentStop() {
  Refresh(CurrentCollectedPoints(), false);
  if (!strategy_) return;
  const int32_t playerTick = GetPlayerTick();
  if (!strategy_->TryTickOnTournamentStop(playerTick)) return;
  const int32_t before = user_.place;
  CalculatePlaces();
  SendBotTick(kTournamentStop, playerTick, before, user_.place);
}

// Integer division drops the remainder: 100 points in 3 sessions give 33. Zero sessions give 0
// instead of a division by zero.
int32_t TournamentLeaderboardManager::GetAveragePointsPerSession() const {
  const BaseTournamentDataItem* record = world_.Record();
  if (!record || record->tournamentSessionCount < 1) return 0;
  return record->currentCollectedPoints / record->tournamentSessionCount;
}

int32_t TournamentLeaderboardManager::GetAverageCurrencyPerSession() const {
  const BaseTournamentDataItem* record = world_.Record();
  if (!record || record->tournamentSessionCount < 1) return 0;
  return record->totalCollectedCurrency / record->tournamentSessionCount;
}

// Returns copies, competitors first in record order and the player last, not sorted by place.
std::vector<TournamentPlayerData> TournamentLeaderboardManager::PlayerList() const {
  std::vector<TournamentPlayerData> out;
  if (strategy_)
    for (const auto* row : strategy_->GetBotPlayersList()) out.push_back(*row);
  out.push_back(user_);
  return out;
}

TournamentLeaderboardManager::Data TournamentLeaderboardManager::GetLeaderboardData() const {
  Data d;
  if (strategy_)
    for (const auto* row : strategy_->GetBotPlayersList()) d.players.push_back(*row);
  d.userPlayer = user_;
  const BaseTournamentDataItem* record = world_.Record();
  const int32_t shown = record ? record->lastShownLBPlace : 0;
  // A stored place below 1 means none was shown yet; the current place then stands in, so
  // comparing the two shows no move.
  d.LastShownLBPlace = shown < 1 ? user_.place : shown;
  d.LastShownLBPoints = record ? record->lastShownLBPoints : 0;
  return d;
}

// The snapshot comes from the player's row, so points and place must be refreshed beforehand.
void TournamentLeaderboardManager::TrySaveDataToPreviousLb() {
  BaseTournamentDataItem* record = world_.Record();
  if (!record) return;
  record->previousLbData = PreviousLbData{user_.points, user_.place, {}};
  record->tournamentIndex += 1;
  record->Notify();
}

// Reads the stored snapshot and tournament index as they are at the call; after
// TrySaveDataToPreviousLb that means the new snapshot and the raised index.
void TournamentLeaderboardManager::SendTournamentResultEvent(int32_t prizes, const std::string& type) {
  const BaseTournamentDataItem* record = world_.Record();
  if (!record) return;
  world_.Send(
      TournamentAnalytics::Results(*record, prizes, PlayerList(), type, record->previousLbData, -1, record->tournamentIndex));
}

}  // namespace Tillbrook::Game
