/*
 * Plays bot rounds in a nested order: iterations of one player, then players of one level, then
 * levels. In a round, Step lets the player's economics module pick the outcome through a session,
 * passes it to the level's BotManager as the deal, and feeds the record back into the profile and
 * the module before the next pick. StartPlayer makes the profile and the module together, and both
 * are dropped after the player's last round, so each player starts afresh. A failed round sets
 * error_, which ends the run.
 */
#include "admin/bots/LevelsTestRun.h"

#include <algorithm>

#include "data/GameResult.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

// The SplitMix64 step: close inputs give unrelated outputs, and the unsigned overflow wraps by
// definition. Other constants would change every round's seed.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

// Mixing between the folds makes the position count, so level 1 with user 0 and level 0 with user
// 1 take different paths.
uint32_t RoundSeed(uint32_t runSeed, int32_t level, int32_t user, int32_t iteration) {
  uint64_t h = Mix(runSeed);
  h = Mix(h ^ static_cast<uint32_t>(level));
  h = Mix(h ^ static_cast<uint32_t>(user));
  h = Mix(h ^ static_cast<uint32_t>(iteration));
  // The lowest bit is forced on, so the seed is odd and never 0.
  return static_cast<uint32_t>(h) | 1u;
}

// bots_ is sized from the member levels_, which is declared earlier and so is already filled.
LevelsTestRun::LevelsTestRun(std::vector<BotLevel> levels, TestingLevelsConfig config, LevelsTestRunSources sources)
    : levels_(std::move(levels)), config_(std::move(config)), sources_(std::move(sources)), bots_(levels_.size()) {
  // Must agree with the targetIterations and numberOfUsers that Step counts by, or finished()
  // would not turn true as level_ passes the last level.
  total_ = static_cast<int64_t>(levels_.size()) * config_.RoundsPerLevel();
}

LevelsTestRun::~LevelsTestRun() = default;

void LevelsTestRun::StartPlayer() {
  const BotLevel& level = levels_[static_cast<size_t>(level_)];
  profile_ = std::make_shared<TestProfile>("test_user_" + std::to_string(user_ + 1));
  // Dealt as for a player who has just reached this level.
  profile_->amountCompletedLevels = std::max(0, level.globalLevelId - 1);
  if (sources_.gladeId > 0) profile_->currentGladeId = sources_.gladeId;
  if (IsWinTestMode(config_.CurrentMode))
    economics_ = std::make_shared<TestWinGamesEconomicManager>(profile_, nullptr, nullptr, nullptr, nullptr);
  else
    economics_ = std::make_shared<TestEconomicManager>(profile_, nullptr, nullptr, nullptr, nullptr);
  economics_->SetConfigs(sources_.glades, sources_.ribbon, sources_.hard);
  economics_->Init();
}

bool LevelsTestRun::Step(int32_t rounds) {
  // Each bot round seeds the shared random source for itself; the game around the run (a run from
  // the developer panel) draws on as if no round had been played.
  struct KeepRandom {
    // Restored by the destructor, so the failure return puts the state back too.
    Platform::RandomGenerator::State state = Platform::Random::Global().GetState();
    ~KeepRandom() { Platform::Random::Global().SetState(state); }
  } keepRandom;
  for (int32_t n = 0; n < rounds && !finished(); ++n) {
    if (!profile_) StartPlayer();
    const BotLevel& level = levels_[static_cast<size_t>(level_)];
    auto session = std::make_shared<GameSessionModel>(GameType::Regular, level.CopyForRound(), nullptr, level.globalLevelId,
                                                      level.globalLevelId, level.name);
    session->gladeId = profile_->CurrentGladeId();
    const int32_t price = level.level && level.level->prices ? level.level->prices->PriceOfLevel() : 0;
    // The outcome is read from the session after this call, so the order matters.
    economics_->UpdateBalance(*session, price);
    profile_->currentGameSessionModel = session;

    BotRoundSettings round;
    round.seed = RoundSeed(sources_.seed, level_, user_, iteration_);
    round.cardCoins = sources_.cardCoins;
    // The coin flow pays by the prices of the glade the player stands on, as the game's round does.
    if (sources_.glades && sources_.glades->Count() > 0)
      round.gladePrices = std::make_shared<const RadevoPrices>(sources_.glades->GetPricesByGlade(session->gladeId));
    const GameBalancers outcome = session->TypeOfBalancer;
    // A round the balance leaves to the plain deal (a learning level) plays the level's own deal.
    round.neutralDeal = outcome == GameBalancers::None || outcome == GameBalancers::Default;
    if (!round.neutralDeal) round.outcome = outcome;
    BotManager& bot = bots_[static_cast<size_t>(level_)];
    std::string error;
    if (!bot.StartNext(level, round, &error)) {
      // The level name and colon keep error_ non-empty, which finished() relies on.
      error_ = level.name + ": " + (error.empty() ? std::string("the round could not be built") : error);
      return false;
    }
    // Refers into the bot's own list, so it is good only until that bot plays again.
    const ResultOfTestGame& r = bot.GetResults().back();
    ++profile_->NumberOfTrying;
    profile_->GameResults.push_back(r);
    if (!r.won && r.countOfCardsOnField == 1) ++profile_->LoseWithOneCardOnField;
    if (r.won && r.countOfCardsInHand == 0) ++profile_->WinWithZeroCardsInHand;
    economics_->SaveGameResult(GameResult(r.won ? GameResultTypes::VICTORY : GameResultTypes::DEFEAT, GameType::Regular,
                                          GameResultReasonTypes::NONE, level.globalLevelId, false));
    ++done_;
    // With 2 iterations and 2 users, level_ moves on after the fourth round.
    if (++iteration_ >= config_.targetIterations) {
      iteration_ = 0;
      // The empty pointer makes the next round call StartPlayer.
      profile_.reset();
      economics_.reset();
      if (++user_ >= config_.numberOfUsers) {
        user_ = 0;
        ++level_;
      }
    }
  }
  return !finished();
}

}  // namespace Tillbrook::Game
