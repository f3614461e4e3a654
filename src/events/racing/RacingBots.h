#pragma once
// The race's simulated rivals. A rival plays only in the active part of a cycle of active and sleep
// minutes counted from the race's start, one game every `gameTime` minutes of play, and wins each
// with one chance while it is not ahead of the player and another once it is. Its games are played
// when the event asks (no timer): all the games due since the race began that it has not played
// yet, in one batch, so hours away are caught up at once. The minute arithmetic is that of the
// configuration's single-precision values, step for step:
//   cycle   = trunc(active + sleep) minutes
//   done    = trunc(active x cycles passed) minutes of play in the cycles passed
//   in      = min(time into this cycle, trunc(active) minutes)
//   games   = trunc((done + in) / gameTime)
// Online: inside the active minutes of the current cycle.
//
// The controller makes a race's rivals (one of each configured type but one, in random order; their
// identities and ranks from the competitors' services), rebuilds them from the record after a start
// of the game, plays their turns and reports every racer that reached the target to its finish
// callback (the player first, then the rivals in the record's order).
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "data/RacingRecords.h"
#include "events/racing/RacingConfig.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class RacingBot {
 public:
  using Model = RacingBotModel;
  RacingBot(RacingBotLeagueConfig config, Model model) : config_(config), model(model) {}

  // The games due `timePassedFromStart` ms after the race began.
  int32_t GetPlayedGamesAmount(int64_t timePassedFromStart) const;
  // Inside the active part of the current cycle.
  bool IsOnline(int64_t timePassedFromStart) const;
  // The wins out of `games` new games: the chance is the leading one while the bot's wins so far put
  // it above the player's total (fixed for the batch), the other one otherwise.
  int32_t PlayGames(int32_t games, int32_t botWinsAmount, int32_t playerWinsAmount, Platform::RandomGenerator& random) const;
  // Plays the games due and not played yet; their wins go to the racer's pending score. A clock
  // that went back takes no game away.
  void EvaluateTime(int64_t timePassedFromStart, RacerProfile& racerProfile, int32_t playerWinsAmount,
                    Platform::RandomGenerator& random);
  const RacingBotLeagueConfig& config() const { return config_; }

 private:
  int64_t CycleMs() const;
  RacingBotLeagueConfig config_;

 public:
  Model model;
};

// Where the rivals' faces come from.
struct RacingBotSources {
  // `amount` identity ids, the first ceil(amount x registeredShare) of them registered players'.
  std::function<std::vector<int32_t>(int32_t amount, float registeredShare)> identities;
  // The ranks to hand out among `count` rivals (spread around the player's); may be empty.
  std::function<std::vector<int32_t>(int32_t count)> ranks;
  // The game's global generator when none.
  Platform::RandomGenerator* random = nullptr;
};

class RacingBotsController {
 public:
  static constexpr float kRegisteredShare = 0.75f;
  using WonDelegate = std::function<void(RacerProfile&)>;

  // The type table from the configuration (a type listed twice keeps its first place and its last
  // settings); `wonDelegate` hears every racer that reached the target.
  void Init(const RacingBotsConfig* config, RacingBotSources sources, WonDelegate wonDelegate);
  // Drops the bots and makes a new race's for the record's stage. An identity already taken in this
  // race is not used twice.
  void StartRace(const RacingUserData& racingUserData);
  // Rebuilds the bots from the record's saved models (their played games go on). A model whose
  // type is no longer configured, or whose id came already, has no bot: its racer stays on the
  // track without playing.
  void ContinueRace(const RacingUserData& racingUserData);
  std::vector<RacingBotModel> GetBotModels() const;
  // Every rival still below `requiredPoints` plays its due games (its saved model in the record
  // counts them), each followed by the finish check.
  void BotsMakeTurn(RacingUserData& userData, int64_t timePassedFromStart, int32_t requiredPoints);
  // The player, then each rival in order, whose total reached `target`.
  void CheckWin(RacingUserData& userData, int32_t target);
  // False for an id without a bot.
  bool IsBotOnline(int32_t id, int64_t timePassedFromStart) const;
  // The configured types less one drawn at random, shuffled.
  std::vector<RacingBotType> GenerateBotTypesForRace();
  // The type's settings for the stage (its last league past the list); none for a type not
  // configured.
  std::optional<RacingBotLeagueConfig> GetLeagueConfigForStage(RacingBotType type, int32_t stage) const;
  const RacingBot* BotById(int32_t id) const;
  size_t BotCount() const { return bots_.size(); }

 private:
  Platform::RandomGenerator& Random() const;
  std::vector<std::pair<RacingBotType, RacingBotConfig>> typeToConfig_;
  std::vector<std::pair<int32_t, RacingBot>> bots_;
  RacingBotSources sources_;
  WonDelegate won_;
};

}  // namespace Tillbrook::Game
