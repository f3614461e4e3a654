// The racing rivals alone: the games a rival has due after a time (with the single-precision steps
// of its settings), whether it shows online, the wins of a batch, the race's rivals (types,
// identities, restore after a start of the game) and the rule that shows rivals online when none is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "data/RacingRecords.h"
#include "events/racing/RacingBots.h"
#include "events/racing/RacingDialog.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

constexpr int64_t kMinute = 60'000;

RacingBotLeagueConfig League(float active, float sleep, float game, float win = 0, float leading = 0) {
  return RacingBotLeagueConfig{active, sleep, game, win, leading};
}

RacingBot Bot(RacingBotLeagueConfig league) { return RacingBot(league, RacingBotModel{7, RacingBotType::Leader, 0, 2}); }

// The games due and the online mark after a time, settings by settings. The float rows are where the
// single-precision steps differ from a reading in doubles: 0.7 x 10 cycles is 7 in single precision
// (6.99999988 in double), and 540000 ms over 0.3 x 60000 is 30 games (29.99999881 in double).
struct DueCase {
  const char* why;
  RacingBotLeagueConfig league;
  int64_t ms;
  int32_t games;
  bool online;
};

TEST(RacingBots, TheGamesDueAndTheOnlineMarkFollowTheCycleInSinglePrecision) {
  const std::vector<DueCase> cases{
      {"25 minutes into the first active half hour", League(30, 90, 10), 25 * kMinute, 2, true},
      {"in the rest after the active half hour", League(30, 90, 10), 45 * kMinute, 3, false},
      {"5 minutes into the second cycle", League(30, 90, 10), 125 * kMinute, 3, true},
      {"two whole cycles and 40 minutes", League(30, 90, 10), 280 * kMinute, 9, false},
      {"the race's start", League(30, 90, 10), 0, 0, true},
      {"a clock before the race's start", League(30, 90, 10), -5 * kMinute, 0, true},
      {"30.5 + 89.7 is a cycle of 120 minutes", League(30.5f, 89.7f, 10), 120 * kMinute + 1, 3, true},
      {"the float sum truncated, not the parts", League(30.5f, 89.7f, 10), 119 * kMinute, 3, false},
      {"0.7 active minutes a cycle, times 10 in single precision", League(0.7f, 0.3f, 1), 10 * kMinute, 7, true},
      {"the game's length in single precision", League(9, 0, 0.3f), 9 * kMinute, 30, true},
      {"no cycle: the whole time is the cycle's rest", League(0.5f, 0.4f, 1), 100 * kMinute, 0, false},
  };
  for (const DueCase& c : cases) {
    SCOPED_TRACE(c.why);
    const RacingBot bot = Bot(c.league);
    EXPECT_EQ(bot.GetPlayedGamesAmount(c.ms), c.games);
    EXPECT_EQ(bot.IsOnline(c.ms), c.online);
  }
}

TEST(RacingBots, SettingsThatCannotBePlayedGiveNoGamesAndNoUndefinedArithmetic) {
  // A game of no time, of a negative time, and values past any int: nothing due, no overflow (the
  // sanitizers of the test build fail on an undefined float-to-integer conversion).
  EXPECT_EQ(Bot(League(30, 90, 0)).GetPlayedGamesAmount(600 * kMinute), 0);
  EXPECT_EQ(Bot(League(30, 90, -2)).GetPlayedGamesAmount(600 * kMinute), 0);
  const float huge = std::numeric_limits<float>::max();
  EXPECT_GE(Bot(League(huge, huge, 1)).GetPlayedGamesAmount(std::numeric_limits<int64_t>::max() / 2), 0);
  EXPECT_GE(Bot(League(30, 0, 1e-30f)).GetPlayedGamesAmount(600 * kMinute), 0);
  EXPECT_EQ(Bot(League(std::numeric_limits<float>::quiet_NaN(), 1, 1)).GetPlayedGamesAmount(600 * kMinute), 0);

  // The configuration refuses them when it loads: the nearest usable league races in their place,
  // and a type with none is left out.
  RacingBotsConfig config;
  config.botConfigs = {{RacingBotType::Leader, {League(30, 90, 10, 0.5f, 0.3f), League(30, 90, 0), League(40, 80, 8, 2, 0)}},
                       {RacingBotType::Outsider, {League(30, 90, 0)}},
                       {RacingBotType::Equal1, {League(-1, 90, 10), League(20, 100, 12)}}};
  EXPECT_GT(config.Validate(), 0);
  ASSERT_EQ(config.botConfigs.size(), 2u);
  EXPECT_EQ(config.botConfigs[0].leaguesConfig.size(), 3u) << "a league keeps its place in the list";
  EXPECT_EQ(config.botConfigs[0].leaguesConfig[1].gameTime, 10);
  EXPECT_EQ(config.botConfigs[0].leaguesConfig[2].activeTime, 30);
  EXPECT_EQ(config.botConfigs[1].botType, RacingBotType::Equal1);
  EXPECT_EQ(config.botConfigs[1].leaguesConfig[0].activeTime, 20) << "the first usable league after a bad first one";
}

// A batch's wins by the two chances: behind the player the first, once ahead the second, for the
// rest of the batch (the player's total stays as it was).
struct BatchCase {
  const char* why;
  float win, leading;
  int32_t games, botTotal, playerTotal;
  int32_t wins;
};

TEST(RacingBots, ABatchWinsByTheChanceOfBeingBehindUntilTheBotLeads) {
  const std::vector<BatchCase> cases{
      {"never a win", 0, 0, 40, 0, 5, 0},
      {"every game", 1, 1, 40, 0, 5, 40},
      {"behind wins, ahead loses: one past the player", 1, 0, 40, 2, 5, 4},
      {"ahead from the start: the leading chance", 1, 0, 10, 6, 5, 0},
      {"level with the player is not ahead", 0, 1, 10, 5, 5, 0},
      {"fewer games than the way to the lead", 1, 0, 2, 0, 5, 2},
  };
  Platform::RandomGenerator random(3);
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.why);
    const RacingBot bot = Bot(League(60, 0, 1, c.win, c.leading));
    EXPECT_EQ(bot.PlayGames(c.games, c.botTotal, c.playerTotal, random), c.wins);
  }
}

TEST(RacingBots, PlayedGamesGrowWithTheClockOnlyAndTheirWinsArePending) {
  Platform::RandomGenerator random(11);
  RacingBot bot = Bot(League(30, 90, 10, 1, 1));
  RacerProfile racer{7, 3, 0, 0, 2};
  const std::vector<std::pair<int64_t, int32_t>> steps{
      {25 * kMinute, 2}, {45 * kMinute, 3}, {20 * kMinute, 3}, {125 * kMinute, 3}, {150 * kMinute, 6}};
  for (const auto& [ms, played] : steps) {
    SCOPED_TRACE(ms / kMinute);
    bot.EvaluateTime(ms, racer, 0, random);
    EXPECT_EQ(bot.model.playedGames, played) << "a clock that went back takes no game away";
    EXPECT_EQ(racer.PendingScore, played) << "every game is won and waits to be shown";
    EXPECT_EQ(racer.CurrentScore, 3);
  }
}

// --- the race's rivals ---

RacingBotsConfig FiveTypes() {
  RacingBotsConfig c;
  for (int32_t t = 0; t <= kLastRacingBotType; ++t)
    c.botConfigs.push_back(
        {static_cast<RacingBotType>(t), {League(30, 90, 10, 0.5f, 0.3f), League(40.f + t, 80, 8, 0.6f, 0.4f)}});
  return c;
}

struct Finished {
  std::vector<int32_t> ids;
};

RacingBotSources Sources(std::vector<int32_t> ids, std::vector<int32_t> ranks, Platform::RandomGenerator& random) {
  RacingBotSources s;
  s.identities = [ids](int32_t amount, float share) {
    EXPECT_FLOAT_EQ(share, 0.75f);
    return std::vector<int32_t>(ids.begin(), ids.begin() + std::min<size_t>(ids.size(), static_cast<size_t>(amount)));
  };
  s.ranks = [ranks](int32_t) { return ranks; };
  s.random = &random;
  return s;
}

TEST(RacingBots, ARaceHasOneRivalOfEachTypeButOneWithItsOwnIdentityAndARankOfTheSpread) {
  const RacingBotsConfig config = FiveTypes();
  std::set<std::vector<RacingBotType>> orders;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Platform::RandomGenerator random(seed);
    RacingBotsController bots;
    bots.Init(&config, Sources({11, 12, 13, 14}, {3, 3, 4, 5}, random), nullptr);
    RacingUserData record;
    record.CurrentStage = 1;
    bots.StartRace(record);
    const auto models = bots.GetBotModels();
    ASSERT_EQ(models.size(), 4u);
    std::set<RacingBotType> types;
    std::vector<int32_t> ranks;
    std::vector<RacingBotType> order;
    for (size_t i = 0; i < models.size(); ++i) {
      EXPECT_EQ(models[i].id, 11 + static_cast<int32_t>(i));
      EXPECT_EQ(models[i].playedGames, 0);
      types.insert(models[i].type);
      order.push_back(models[i].type);
      ranks.push_back(models[i].Rank);
      EXPECT_EQ(bots.BotById(models[i].id)->config().activeTime, 40.f + static_cast<float>(models[i].type))
          << "stage 1's settings";
    }
    EXPECT_EQ(types.size(), 4u) << "four types, each once";
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<int32_t>{3, 3, 4, 5})) << "each rank of the spread handed out once";
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 5u) << "the types come in random orders";
}

TEST(RacingBots, AnIdentityThatComesTwiceRacesOnceAndRestoredRivalsKeepWhatTheyHad) {
  const RacingBotsConfig config = FiveTypes();
  Platform::RandomGenerator random(5);
  RacingBotsController bots;
  bots.Init(&config, Sources({21, 22, 21, 23}, {}, random), nullptr);
  RacingUserData record;
  bots.StartRace(record);
  const auto models = bots.GetBotModels();
  ASSERT_EQ(models.size(), 3u);
  EXPECT_EQ((std::vector<int32_t>{models[0].id, models[1].id, models[2].id}), (std::vector<int32_t>{21, 22, 23}));
  EXPECT_EQ(models[0].Rank, 0) << "no rank spread: rank 0";

  // After a start of the game: the saved models as they were, a type no longer configured without
  // a bot (it stays where it is), a second model of one id left out.
  RacingBotsConfig fewer = FiveTypes();
  fewer.botConfigs.pop_back();
  RacingBotsController again;
  again.Init(&fewer, Sources({}, {}, random), nullptr);
  record.CurrentStage = 7;
  record.botsData = {{31, RacingBotType::Leader, 9, 4}, {32, RacingBotType::Outsider, 3, 2}, {31, RacingBotType::Equal1, 1, 1}};
  again.ContinueRace(record);
  const auto restored = again.GetBotModels();
  ASSERT_EQ(restored.size(), 1u);
  EXPECT_EQ(restored[0], (RacingBotModel{31, RacingBotType::Leader, 9, 4}));
  EXPECT_EQ(again.BotById(31)->config().activeTime, 41.f) << "stage 7 races the last league configured";
  EXPECT_FALSE(again.IsBotOnline(32, 0)) << "no bot: never online";
}

TEST(RacingBots, TheTurnPlacesThePlayerFirstThenTheRivalsInOrderAndFinishedRivalsStopPlaying) {
  RacingBotsConfig config;
  config.botConfigs = {{RacingBotType::Leader, {League(600, 0, 1, 1, 1)}},
                       {RacingBotType::Equal1, {League(600, 0, 1, 1, 1)}},
                       {RacingBotType::Outsider, {League(600, 0, 1, 0, 0)}}};
  Platform::RandomGenerator random(2);
  std::vector<int32_t> finished;
  RacingBotsController bots;
  RacingUserData record;
  bots.Init(&config, Sources({41, 42}, {}, random), [&](RacerProfile& r) {
    finished.push_back(r.Id);
    if (r.PlaceInRace == 0) r.PlaceInRace = static_cast<int32_t>(finished.size());
  });
  bots.StartRace(record);
  record.UserProfile = RacerProfile{0, 8, 2, 0, 1};
  for (const auto& m : bots.GetBotModels()) record.Opponents.push_back({m.id, 0, 0, 0, m.Rank});
  record.botsData = bots.GetBotModels();
  // Ten minutes: ten won games each for the two winning types; the target is 10.
  bots.BotsMakeTurn(record, 10 * kMinute, 10);
  ASSERT_FALSE(finished.empty());
  EXPECT_EQ(finished.front(), 0) << "the player at the target is examined first";
  int32_t wins = 0;
  for (const auto& o : record.Opponents) wins += o.PendingScore;
  EXPECT_GT(wins, 0);
  for (const auto& saved : record.botsData) EXPECT_EQ(saved.playedGames, 10) << "the record keeps the played games";
  // Rivals at the target play no more; their wins beyond it stay.
  const auto before = record.Opponents;
  bots.BotsMakeTurn(record, 100 * kMinute, 10);
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].TotalScore() >= 10) {
      EXPECT_EQ(record.Opponents[i].PendingScore, before[i].PendingScore);
    }
  }
}

// --- who shows online ---

TEST(RacingOnline, WithNoRivalOnlineOneOrTwoShowOnlineTheSameWithinFiveMinutes) {
  // Known answers of the rule (xorshift 13, 17, 5 over the five-minute period's number).
  struct Known {
    int64_t ms;
    std::vector<bool> four, two;
  };
  const std::vector<Known> known{{1798809351000, {false, true, false, false}, {false, true}},
                                 {1798811451000, {true, false, true, false}, {true, false}},
                                 {1798811751000, {false, false, true, false}, {true, false}}};
  for (const Known& k : known) {
    SCOPED_TRACE(k.ms);
    EXPECT_EQ(RacingOnlineFlags(std::vector<bool>(4, false), k.ms), k.four);
    EXPECT_EQ(RacingOnlineFlags(std::vector<bool>(2, false), k.ms), k.two) << "fewer rivals: the marks wrap";
  }
  // Within one period every opening shows the same; over many periods one or two show, each rival
  // in its turn.
  const int64_t period = 1798809300000;
  const auto first = RacingOnlineFlags(std::vector<bool>(4, false), period);
  EXPECT_EQ(RacingOnlineFlags(std::vector<bool>(4, false), period + 299'999), first);
  std::set<int> counts;
  std::set<size_t> shown;
  for (int p = 0; p < 200; ++p) {
    const auto flags = RacingOnlineFlags(std::vector<bool>(4, false), period + 300'000LL * p);
    const int count = static_cast<int>(std::count(flags.begin(), flags.end(), true));
    counts.insert(count);
    for (size_t i = 0; i < flags.size(); ++i)
      if (flags[i]) shown.insert(i);
  }
  EXPECT_EQ(counts, (std::set<int>{1, 2}));
  EXPECT_EQ(shown.size(), 4u);
  // A rival online by its own cycle: the marks are its own.
  const std::vector<bool> own{false, false, true, false};
  EXPECT_EQ(RacingOnlineFlags(own, period), own);
  EXPECT_TRUE(RacingOnlineFlags({}, period).empty());
  EXPECT_EQ(RacingOnlineFlags(std::vector<bool>(1, false), period), std::vector<bool>(1, true));
}

}  // namespace
}  // namespace Tillbrook::Game
