/*
 * Turns the time since the race began into games due, and those games into wins on the opponents'
 * pending scores. Init fills the type table from which StartRace and ContinueRace build bots_, so
 * it has to run before either. BotsMakeTurn then matches the record's opponents to bots_ by
 * identity, lets each play, copies its count of played games back into the record and checks for
 * finishers. That saved count is what lets ContinueRace resume without playing old games again.
 */
#include "events/racing/RacingBots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/ListExtender.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kRacingBotsArea = "Racing";
constexpr int64_t kMsPerMinute = 60'000;
// Whole minutes of a single-precision value, truncated; what cannot be a time (not finite, not
// above 0) is none, and a value beyond any race is held far inside 64-bit milliseconds.
int64_t WholeMinutes(float minutes) {
  // At this cap the callers' multiplication by 60,000 gives about 6e16 milliseconds, far below the
  // 64-bit limit of about 9.2e18.
  constexpr float kMost = 1e12f;
  if (!std::isfinite(minutes) || minutes <= 0) return 0;
  return static_cast<int64_t>(std::min(minutes, kMost));
}
int32_t SaturatedInt(float value) {
  if (!std::isfinite(value) || value <= 0) return 0;
  // The largest int32 rounds up to 2147483648 as a float, so the comparison must include equality:
  // casting that value would be undefined.
  if (value >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}
// Adds in 64 bits so the sum cannot wrap: 2147483647 + 5 stays 2147483647, and a negative sum
// becomes 0.
int32_t SaturatedAdd(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}
}  // namespace

// --- one bot ---

int64_t RacingBot::CycleMs() const { return WholeMinutes(config_.activeTime + config_.sleepTime) * kMsPerMinute; }

// Example with 10 active minutes, 5 asleep and 3 a game, asked at 38 minutes: the cycle is 15, two
// have passed and 8 minutes remain. Play time is 20 + 8 = 28 minutes, and 28 / 3 truncates to 9
// games.
int32_t RacingBot::GetPlayedGamesAmount(int64_t t) const {
  if (t <= 0) return 0;
  const int64_t cycle = CycleMs();
  // A cycle shorter than one whole minute truncates to 0; the test avoids dividing by it.
  const int64_t cycles = cycle > 0 ? t / cycle : 0;
  const int64_t rest = t - cycles * cycle;
  const int64_t inCycle = std::min(rest, WholeMinutes(config_.activeTime) * kMsPerMinute);
  // Multiplied before truncating, so fractions add up over cycles: 2.5 active minutes over two
  // cycles count as 5, while the current cycle is capped at 2.
  const float doneMinutes = config_.activeTime * static_cast<float>(cycles);
  const int64_t done = WholeMinutes(doneMinutes) * kMsPerMinute;
  const float gameMs = config_.gameTime * static_cast<float>(kMsPerMinute);
  // A game of no time would make every moment a game: such a bot plays none.
  if (!std::isfinite(gameMs) || gameMs <= 0) return 0;
  return SaturatedInt(static_cast<float>(done + inCycle) / gameMs);
}

bool RacingBot::IsOnline(int64_t t) const {
  const int64_t cycle = CycleMs();
  // A time at or before the start counts as the first moment of a cycle, and without a cycle the
  // whole elapsed time is compared, which avoids a modulo by 0.
  const int64_t into = t <= 0 ? 0 : (cycle > 0 ? t % cycle : t);
  const float activeMs = config_.activeTime * static_cast<float>(kMsPerMinute);
  // Strictly greater: with 10 active minutes the bot is online at 599,999 ms and offline at
  // 600,000.
  return static_cast<double>(activeMs) > static_cast<double>(into);
}

int32_t RacingBot::PlayGames(int32_t games, int32_t botWins, int32_t playerWins, Platform::RandomGenerator& random) const {
  int32_t count = 0;
  for (int32_t i = 0; i < games; ++i) {
    // The chance is chosen anew for each game, and a tie still uses the ordinary one. A bot on 4
    // against a player on 5 must win twice (6 > 5) before the leading chance applies. The sum is
    // taken in 64 bits so that it cannot overflow.
    const float p = static_cast<int64_t>(botWins) + count > playerWins ? config_.leadingWinProbability : config_.winProbability;
    // A certain chance wins every game and none loses none, whatever the draw's end value.
    const bool won = p >= 1 || (p > 0 && random.Value() < p);
    if (won) ++count;
  }
  return count;
}

void RacingBot::EvaluateTime(int64_t t, RacerProfile& racer, int32_t playerWins, Platform::RandomGenerator& random) {
  const int32_t due = GetPlayedGamesAmount(t);
  // Makes repeated calls harmless: with 9 played and 12 due, three games are played, and a second
  // call at the same time plays none.
  if (model.playedGames >= due) return;
  const int32_t wins = PlayGames(due - model.playedGames, racer.TotalScore(), playerWins, random);
  racer.PendingScore = SaturatedAdd(racer.PendingScore, wins);
  model.playedGames = due;
}

// --- the controller ---

Platform::RandomGenerator& RacingBotsController::Random() const {
  // The generator is borrowed, so one passed to Init has to outlive its use here.
  return sources_.random ? *sources_.random : Platform::Random::Global();
}

void RacingBotsController::Init(const RacingBotsConfig* config, RacingBotSources sources, WonDelegate wonDelegate) {
  sources_ = std::move(sources);
  won_ = std::move(wonDelegate);
  // Cleared before the null test, so without a configuration no race can make bots. Bots already
  // racing keep their own copy of their league settings.
  typeToConfig_.clear();
  if (!config) return;
  for (const auto& entry : config->botConfigs) {
    auto it = std::find_if(typeToConfig_.begin(), typeToConfig_.end(), [&](const auto& p) { return p.first == entry.botType; });
    if (it == typeToConfig_.end())
      typeToConfig_.emplace_back(entry.botType, entry);
    else
      it->second = entry;
  }
}

std::optional<RacingBotLeagueConfig> RacingBotsController::GetLeagueConfigForStage(RacingBotType type, int32_t stage) const {
  const auto it = std::find_if(typeToConfig_.begin(), typeToConfig_.end(), [&](const auto& p) { return p.first == type; });
  // An empty list is refused here because it has no last element to fall back on.
  if (it == typeToConfig_.end() || it->second.leaguesConfig.empty()) return std::nullopt;
  return Corvanta::Core::Extensions::ListExtender::GetElementAtIndexOrLast(it->second.leaguesConfig, stage);
}

std::vector<RacingBotType> RacingBotsController::GenerateBotTypesForRace() {
  std::vector<RacingBotType> types;
  for (const auto& [type, config] : typeToConfig_) types.push_back(type);
  if (types.empty()) return types;
  // The draw's upper end must be exclusive, since erasing at size() is undefined; the empty case
  // has already returned. Five types leave four rivals, a single type leaves none.
  types.erase(types.begin() + Random().Range(0, static_cast<int32_t>(types.size())));
  Corvanta::Core::Extensions::ListExtender::Shuffle(types, Random());
  return types;
}

void RacingBotsController::StartRace(const RacingUserData& record) {
  bots_.clear();
  const std::vector<RacingBotType> types = GenerateBotTypesForRace();
  const auto count = static_cast<int32_t>(types.size());
  if (count == 0) return;
  const std::vector<int32_t> ids = sources_.identities ? sources_.identities(count, kRegisteredShare) : std::vector<int32_t>{};
  std::vector<int32_t> ranks = sources_.ranks ? sources_.ranks(count) : std::vector<int32_t>{};
  if (static_cast<int32_t>(ids.size()) < count)
    Platform::Log::Warning(kRacingBotsArea,
                           "the identities gave " + std::to_string(ids.size()) + " rivals of " + std::to_string(count));
  // Stops at the shorter list, so too few identities mean fewer rivals, not made-up ones.
  for (size_t i = 0; i < types.size() && i < ids.size(); ++i) {
    int32_t rank = 0;
    // Each rank is handed out once; when they run out the remaining rivals get 0. The draw
    // precedes the duplicate test, so a skipped identity still uses up its rank.
    if (!ranks.empty()) {
      const auto k = static_cast<size_t>(Random().Range(0, static_cast<int32_t>(ranks.size())));
      rank = ranks[k];
      ranks.erase(ranks.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // The bots are kept by their identity: one that came twice races once.
    if (BotById(ids[i])) {
      Platform::Log::Warning(kRacingBotsArea,
                             "the identity " + std::to_string(ids[i]) + " came twice for one race; it races once");
      continue;
    }
    const std::optional<RacingBotLeagueConfig> league = GetLeagueConfigForStage(types[i], record.CurrentStage);
    if (!league) continue;
    bots_.emplace_back(ids[i], RacingBot(*league, RacingBotModel{ids[i], types[i], 0, rank}));
  }
}

void RacingBotsController::ContinueRace(const RacingUserData& record) {
  bots_.clear();
  // The whole saved model is taken over, played games included, while the league settings are
  // looked up again for the record's current stage.
  for (const auto& model : record.botsData) {
    if (BotById(model.id)) {
      Platform::Log::Warning(kRacingBotsArea, "the saved rival " + std::to_string(model.id) + " came twice; the first one races");
      continue;
    }
    const std::optional<RacingBotLeagueConfig> league = GetLeagueConfigForStage(model.type, record.CurrentStage);
    if (!league) {
      Platform::Log::Warning(kRacingBotsArea, "the saved rival " + std::to_string(model.id) +
                                                  " is of a type no longer configured (" +
                                                  std::to_string(static_cast<int32_t>(model.type)) + "): it stays where it is");
      continue;
    }
    bots_.emplace_back(model.id, RacingBot(*league, model));
  }
}

std::vector<RacingBotModel> RacingBotsController::GetBotModels() const {
  std::vector<RacingBotModel> models;
  models.reserve(bots_.size());
  for (const auto& [id, bot] : bots_) models.push_back(bot.model);
  return models;
}

// The pointer leads into bots_, so it is valid only until StartRace or ContinueRace rebuilds the
// list.
const RacingBot* RacingBotsController::BotById(int32_t id) const {
  const auto it = std::find_if(bots_.begin(), bots_.end(), [&](const auto& p) { return p.first == id; });
  return it == bots_.end() ? nullptr : &it->second;
}

void RacingBotsController::BotsMakeTurn(RacingUserData& record, int64_t t, int32_t requiredPoints) {
  // Read once, so every rival in this turn is measured against the same player total.
  const int32_t playerWins = record.UserProfile ? record.UserProfile->TotalScore() : 0;
  for (size_t i = 0; i < record.Opponents.size(); ++i) {
    RacerProfile& racer = record.Opponents[i];
    // A racer already at the target plays no further games, and its games due stay uncounted.
    if (racer.TotalScore() >= requiredPoints) continue;
    auto it = std::find_if(bots_.begin(), bots_.end(), [&](const auto& p) { return p.first == racer.Id; });
    if (it != bots_.end()) {
      it->second.EvaluateTime(t, racer, playerWins, Random());
      // The record keeps the bot's played games with its wins.
      for (auto& saved : record.botsData)
        if (saved.id == racer.Id) saved.playedGames = it->second.model.playedGames;
    }
    // Checks the whole field, not just this racer, and also runs for a racer without a bot. A
    // finisher can therefore be reported several times in one turn, and the callback has to expect
    // that.
    CheckWin(record, requiredPoints);
  }
}

// Keeps no memory of who was reported. The callback receives the record's own racer while the list
// is being walked, so it must not add or remove opponents.
void RacingBotsController::CheckWin(RacingUserData& record, int32_t target) {
  if (!won_) return;
  if (record.UserProfile && record.UserProfile->TotalScore() >= target) won_(*record.UserProfile);
  for (auto& racer : record.Opponents)
    if (racer.TotalScore() >= target) won_(racer);
}

bool RacingBotsController::IsBotOnline(int32_t id, int64_t t) const {
  const RacingBot* bot = BotById(id);
  return bot && bot->IsOnline(t);
}

}  // namespace Tillbrook::Game
