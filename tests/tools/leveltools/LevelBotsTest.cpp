#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "Players.h"
#include "admin/bots/LevelBots.h"
#include "admin/bots/Statistics.h"
#include "game/balance/GameBalancersName.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/CardValueModel.h"
#include "game/table/GameRules.h"
#include "game/table/GameSessionModel.h"
#include "game/table/LevelLoader.h"
#include "platform/engine/Random.h"
#include "round/endround/CardCoinsManager.h"
#include "round/endround/RadevoCoinsManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/endround/RadevoStreakManager.h"
#include "round/table/DealSimulation.h"
#include "round/table/RoundDriver.h"
#include "round/table/RoundModel.h"
#include "tools/leveltools/RunnerCsv.h"

namespace Tillbrook::Game {
namespace {

std::string LevelBotsShippedText(const std::string& name) {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / (name + ".json"));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

BotLevel Shipped(const std::string& name, int32_t place) {
  const LevelLoadResult loaded = LevelLoader::Load(LevelBotsShippedText(name), name);
  EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
  return {name, loaded.level, place};
}

std::shared_ptr<CardModel> Valued(int32_t id, int rank, int suit = 1) {
  auto m = std::make_shared<CardModel>(id);
  m->SetCardValue(std::make_shared<CardValueModel>(static_cast<CARD_SUIT>(suit), static_cast<CARD_RANK>(rank)));
  return m;
}

// The search as first written: every order, the candidate list copied at every step.
std::vector<const CardModel*> Reference(const CardModel& from, std::vector<const CardModel*> candidates, int depth, int max) {
  std::vector<const CardModel*> best;
  if (depth >= max) return best;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!GameRules::AreNeighbors(from, *candidates[i])) continue;
    std::vector<const CardModel*> rest = candidates;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    std::vector<const CardModel*> chain{candidates[i]};
    const auto tail = Reference(*candidates[i], rest, depth + 1, max);
    chain.insert(chain.end(), tail.begin(), tail.end());
    if (chain.size() > best.size()) best = chain;
  }
  return best;
}

TEST(ChainSearch, TheFirstLongestChainInTableOrder) {
  struct Case {
    std::vector<int> ranks;  // candidates in table order, onto an open 7
    int maxLength;
    int first, length;
  };
  const Case cases[] = {
      {{}, 12, -1, 0},
      {{2, 11}, 12, -1, 0},
      {{8, 6}, 12, 0, 1},           // two chains of one: the earlier card
      {{8, 6, 5}, 12, 1, 2},        // 6 then 5 is longer than 8 alone
      {{6, 8, 9, 10}, 12, 1, 3},    // 8, 9, 10
      {{6, 8, 9, 10}, 2, 1, 2},     // the cap cuts 8, 9, 10 to two
      {{8, 6, 7, 8, 6}, 12, 0, 3},  // 8, 7, 6 and 6, 7, 8 tie: the one that starts earlier
  };
  CardModel open = *Valued(100, 7);
  for (const Case& c : cases) {
    std::vector<std::shared_ptr<CardModel>> owned;
    std::vector<const CardModel*> candidates;
    for (size_t i = 0; i < c.ranks.size(); ++i) {
      owned.push_back(Valued(static_cast<int32_t>(i + 1), c.ranks[i], 1 + static_cast<int>(i % 4)));
      candidates.push_back(owned.back().get());
    }
    const ChainChoice choice = FindFirstOfLongestChain(open, candidates, c.maxLength);
    EXPECT_EQ(choice.first, c.first) << ::testing::PrintToString(c.ranks) << " cap " << c.maxLength;
    EXPECT_EQ(choice.length, c.length) << ::testing::PrintToString(c.ranks) << " cap " << c.maxLength;
  }
}

// Fields of every kind of card the search classifies (ranks around the king's wrap, wild cards,
// cards of a suit only, and a rank outside the enums, which the search cannot number), one search
// after another, so that what the search keeps between searches is checked too.
TEST(ChainSearch, PruningKeepsTheChoiceOfTheFullSearch) {
  Platform::RandomGenerator random(11);
  const auto card = [&random](int32_t id, bool odd) {
    const int kind = random.Range(0, 12);
    if (kind == 0) {
      auto wild = Valued(id, 1);
      wild->cardType = CARD_TYPE::WILD_CARD;
      return wild;
    }
    if (kind == 1) return Valued(id, 0, random.Range(1, 5));  // a suit only
    if (kind == 2 && odd) return Valued(id, 20);
    return Valued(id, random.Range(1, 14), random.Range(1, 5));
  };
  for (int field = 0; field < 600; ++field) {
    std::vector<std::shared_ptr<CardModel>> owned;
    std::vector<const CardModel*> candidates;
    const int n = random.Range(0, 9);
    const bool odd = field % 5 == 0;
    for (int i = 0; i < n; ++i) {
      owned.push_back(card(i + 1, odd));
      candidates.push_back(owned.back().get());
    }
    const CardModel open = *card(100, odd);
    const int cap = random.Range(1, 8);
    const auto full = Reference(open, candidates, 0, cap);
    const ChainChoice choice = FindFirstOfLongestChain(open, candidates, cap);
    ASSERT_EQ(choice.length, static_cast<int32_t>(full.size())) << "field " << field;
    if (!full.empty()) {
      ASSERT_EQ(candidates[static_cast<size_t>(choice.first)], full.front()) << "field " << field;
    }
  }
}

// Where every card is, with its value, and the random source: the whole moment of a round.
std::string Fingerprint(const CardStorage& storage) {
  std::ostringstream s;
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::DECK, TypesOfCardPlaces::OPEN_DECK}) {
    s << static_cast<int>(place) << ':';
    for (const CardPtr& card : storage.GetCards(place)) {
      const auto& m = *card->Model();
      s << m.id << '/' << (m.cardValue ? static_cast<int>(m.cardValue->rank) * 10 + static_cast<int>(m.cardValue->suit) : -1)
        << ' ';
    }
  }
  const auto state = Platform::Random::Global().GetState();
  for (auto word : state.s) s << '#' << word;
  return s.str();
}

TEST(LevelBots, BothReplaysStartFromTheMomentTheRoundGotStuck) {
  const BotLevel level = Shipped("level_16", 16);
  BotManager bot;
  std::vector<std::pair<std::string, std::string>> starts;
  bot.onReplayStart = [&](const CardStorage& table, const char* replay) { starts.emplace_back(replay, Fingerprint(table)); };
  int stuck = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    BotRoundSettings settings;
    settings.seed = seed;
    settings.outcome = GameBalancers::DefeatWith3OrMoreCards;
    starts.clear();
    ASSERT_TRUE(bot.StartNext(level, settings));
    const ResultOfTestGame& r = bot.GetResults().back();
    if (r.won) {
      EXPECT_TRUE(starts.empty());
      continue;
    }
    ++stuck;
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].first, "extra cards");
    EXPECT_EQ(starts[1].first, "wild card");
    EXPECT_EQ(starts[0].second, starts[1].second) << "seed " << seed;
    // The record is the moment of getting stuck: the deck spent, cards left on the field.
    EXPECT_EQ(r.countOfCardsInHand, 0);
    EXPECT_GT(r.countOfCardsOnField, 0);
    const auto& prices = *level.level->prices;
    EXPECT_EQ(r.spentCoinsOnExtraCardsBooster, r.haveWonAfterUsingAdditionalCards ? prices.addCards.startedPrice : 0);
    EXPECT_EQ(r.spentCoinsOnWCBooster,
              r.haveWonAfterUsingWildCard && !r.haveWonAfterUsingAdditionalCards ? prices.wildCard.startedPrice : 0);
  }
  EXPECT_GT(stuck, 0);
}

TEST(LevelBots, ARecordsChainsAreThoseOfItsOwnPlay) {
  const BotLevel level = Shipped("level_5", 5);
  BotManager bot;
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    BotRoundSettings settings;
    settings.seed = seed;
    settings.outcome = SimulatedOutcomes()[seed % SimulatedOutcomes().size()];
    ASSERT_TRUE(bot.StartNext(level, settings));
  }
  for (const ResultOfTestGame& r : bot.GetResults()) {
    ASSERT_EQ(r.countOfChains, static_cast<int32_t>(r.chains.size()));
    const float played = std::accumulate(r.chains.begin(), r.chains.end(), 0.0f);
    // Only the plain play's drops: never more field cards than the level has.
    EXPECT_LE(played, static_cast<float>(level.level->cards.size()));
    if (r.chains.empty()) continue;
    EXPECT_EQ(r.minLengthChain, *std::min_element(r.chains.begin(), r.chains.end()));
    EXPECT_EQ(r.maxLengthChain, *std::max_element(r.chains.begin(), r.chains.end()));
    EXPECT_FLOAT_EQ(r.avgLengthChain, played / static_cast<float>(r.chains.size()));
    EXPECT_FALSE(r.turnCapReached);
  }
}

TEST(LevelBots, ARoundThatCannotMoveEndsAndALongOneIsCapped) {
  // A card held by a mechanic whose rules this round does not play never frees: the round ends as
  // stuck instead of turning without a move.
  BotLevel level = Shipped("level_5", 5);
  for (const auto& c : level.level->cards)
    if (c->lockedBy.empty()) c->features.lockedByFeatures = {Mechanics::LOCK};
  BotManager bot;
  BotRoundSettings settings;
  settings.outcome = GameBalancers::VictoryWith0Cards;
  ASSERT_TRUE(bot.StartNext(level, settings));
  const ResultOfTestGame& stuck = bot.GetResults().back();
  EXPECT_FALSE(stuck.won || stuck.haveWonAfterUsingAdditionalCards || stuck.haveWonAfterUsingWildCard);
  EXPECT_EQ(stuck.countOfCardsOnField, static_cast<int32_t>(level.level->cards.size()));
  EXPECT_FALSE(stuck.turnCapReached);

  settings.maxTurns = 5;
  ASSERT_TRUE(bot.StartNext(Shipped("level_5", 5), settings));
  const ResultOfTestGame& capped = bot.GetResults().back();
  EXPECT_TRUE(capped.turnCapReached);
  EXPECT_FALSE(capped.won);
  EXPECT_EQ(capped.countOfTurns, 5);
}

// The coins of the game's configuration: three covered cards of each table carry coins.
std::shared_ptr<CardCoinsBalance> CardCoins() {
  auto coins = std::make_shared<CardCoinsBalance>();
  coins->amountCardsWithCoins = 3;
  coins->radevoMinRangeOfMultiplier = 0.1f;
  coins->radevoMaxRangeOfMultiplier = 0.2f;
  return coins;
}

// The runner's star and coin columns of a run with the cards' coins, the same at any workers.
TEST(LevelBots, TheRunnersStarAndCoinColumnsAreFilledWhateverTheWorkers) {
  const std::vector<BotLevel> levels = {Shipped("level_5", 5), Shipped("level_16", 16)};
  TestRunSettings settings;
  settings.iterations = 24;
  settings.seed = 7;
  settings.cardCoins = CardCoins();
  settings.jobs = 2;
  const TestRunOutput two = RunLevels(levels, settings);
  ASSERT_TRUE(two.error.empty()) << two.error;
  settings.jobs = 4;
  EXPECT_EQ(RunLevels(levels, settings).csv, two.csv);

  std::istringstream lines(two.csv);
  std::string header;
  std::getline(lines, header);
  const auto split = [](const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ';')) cells.push_back(cell);
    return cells;
  };
  const std::vector<std::string> titles = split(header);
  std::map<std::string, double> sums;
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> cells = split(line);
    for (size_t i = 0; i < titles.size() && i < cells.size(); ++i)
      for (const char* part : {"coins per win", "coins per loss"})
        if (titles[i].find(part) != std::string::npos) sums[part] += std::atof(cells[i].c_str());
    for (size_t i = 0; i < titles.size() && i < cells.size(); ++i)
      if (titles[i].find("звездами 1") != std::string::npos || titles[i].find("звездами 2") != std::string::npos ||
          titles[i].find("звездами 3") != std::string::npos)
        sums["wins with stars"] += std::atof(cells[i].c_str());
  }
  EXPECT_GT(sums["coins per win"] + sums["coins per loss"], 0) << two.csv;
  EXPECT_GT(sums["wins with stars"], 0) << two.csv;
}

// The game's glade prices and coins on the cards, as the shipped configuration gives them.
RadevoPrices ShippedGladePrices() {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "bundles" / "main" / "GameConfigs" /
                   "GladesBalanceConfig.json");
  std::stringstream text;
  text << in.rdbuf();
  GladesBalanceConfig glades;
  EXPECT_TRUE(glades.LoadFromJson(Corvanta::Core::ResourceManagement::Json::parse(text.str())));
  return glades.GetPricesByGlade(1);
}
std::shared_ptr<CardCoinsBalance> ShippedCardCoins() {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "bundles" / "main" / "GameConfigs" /
                   "CardCoinsBalance.json");
  std::stringstream text;
  text << in.rdbuf();
  auto coins = std::make_shared<CardCoinsBalance>();
  EXPECT_TRUE(coins->OverwriteFromJson(text.str()));
  return coins;
}

struct PaidFigures {
  int32_t stars = 0;
  int32_t coins = 0;  // the streak's, the dropped cards' and on a win the unused cards'
  int32_t deck = 0;
  int32_t field = 0;
  bool operator==(const PaidFigures&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PaidFigures& f) {
  return out << f.stars << " stars, " << f.coins << " coins, deck " << f.deck << ", field " << f.field;
}

// The round the game plays: its round screen, with its coin flow, streak and end of round, over
// the same seed, deal, prices and coins on the cards, tapped as the bot tapped.
PaidFigures PlayedOnTheGamesRound(const BotLevel& level, const BotRoundSettings& settings, const std::vector<int32_t>& taps) {
  RoundDriverOptions options;
  options.seed = settings.seed;
  options.balancer = settings.neutralDeal ? GameBalancers::Default : settings.outcome;
  options.animationMode = CardAnimationMode::Instant;
  options.searchBudget = ChainSearchBudget(ChainSearchBudget::kDefaultSteps, std::chrono::hours(24 * 365));
  options.makeScreen = [&settings](Platform::SceneObject& object) -> GameScreen* {
    auto* screen = object.AddComponent<RadevoGameScreen>();
    RadevoRoundServices services;
    services.end.gladePrices = *settings.gladePrices;
    services.end.leave.switchScene = [](const std::string&) {};
    services.end.addProgress = [](const GameSessionModel&) {};
    services.end.leave.addStarsToRoulette = [](int32_t) {};
    services.cardCoinsBalance = settings.cardCoins;
    screen->SetRoundServices(std::move(services));
    return screen;
  };
  RoundDriver driver(options);
  std::string error;
  EXPECT_TRUE(driver.LoadLevelText(LevelBotsShippedText(level.name), level.name, &error)) << error;
  EXPECT_TRUE(driver.Start());
  for (int32_t id : taps) {
    if (id < 0)
      EXPECT_TRUE(driver.TapDeck().delivered());
    else
      EXPECT_TRUE(driver.TapCard(id).delivered()) << "card " << id;
  }
  auto* screen = static_cast<RadevoGameScreen*>(driver.screen());
  PaidFigures f;
  const RadevoStreakManager& streak = *screen->streakManager();
  f.stars = streak.Stars();
  for (const StreakPurposeState& got : streak.streakModel()->RewardsGotten())
    if (got.rewardType == GameRewardTypes::Gold)
      f.coins += got.multiplier * screen->coinsManager()->prices()->amountCoinsInReward;
  f.coins += screen->coinsManager()->CollectedCoins();
  const CardStorage& table = *screen->cardStorage();
  f.field = table.CountCards(TypesOfCardPlaces::FIELD) + table.CountCards(TypesOfCardPlaces::NEXT_PATTERNS);
  // A won round's end has paid for the deck's cards and taken them off the table.
  f.deck = f.field == 0 ? driver.session()->UnusedCards : table.CountCards(TypesOfCardPlaces::DECK);
  return f;
}

// The bot's round pays what the game's round of the same taps pays: the coins on the cards and the
// streak's reward cards draw from the deal's sequence as the game's do, so the two deal alike.
TEST(LevelBots, TheBotsStarsAndCoinsAreThoseOfTheGamesRoundOfTheSameTaps) {
  struct Case {
    const char* level;
    int32_t place;
    bool neutral;
    GameBalancers outcome;
  };
  const Case cases[] = {
      {"level_5", 5, true, GameBalancers::Default},
      {"level_16", 16, false, GameBalancers::VictoryWith1Or2Cards},
      {"level_16", 16, false, GameBalancers::DefeatWith3OrMoreCards},
      {"level_40", 40, false, GameBalancers::VictoryWith4OrMoreCards},
      {"level_60", 60, true, GameBalancers::Default},
      {"level_18", 18, true, GameBalancers::Default},
      {"level_49", 49, false, GameBalancers::VictoryWith0Cards},
  };
  const auto glade = std::make_shared<const RadevoPrices>(ShippedGladePrices());
  const auto cardCoins = ShippedCardCoins();
  int32_t stars = 0, coins = 0, won = 0;
  for (const Case& c : cases) {
    const BotLevel level = Shipped(c.level, c.place);
    for (uint32_t seed = 1; seed <= 3; ++seed) {
      BotManager bot;
      BotRoundSettings settings;
      settings.seed = seed;
      settings.neutralDeal = c.neutral;
      settings.outcome = c.outcome;
      settings.cardCoins = cardCoins;
      settings.gladePrices = glade;
      std::vector<int32_t> taps;
      bot.onRecord = [&taps](const ResultOfTestGame&, const std::vector<int32_t>& played) { taps = played; };
      ASSERT_TRUE(bot.StartNext(level, settings));
      const ResultOfTestGame& r = bot.GetResults().back();
      const PaidFigures botFigures{r.stars, r.collectedCoinsInGame, r.countOfCardsInHand, r.countOfCardsOnField};
      EXPECT_EQ(PlayedOnTheGamesRound(level, settings, taps), botFigures) << c.level << " seed " << seed;
      EXPECT_EQ(r.score, 0) << "a regular round has no star meter";
      EXPECT_EQ(r.spentCoinsInGame, level.level->prices->PriceOfLevel());
      stars += r.stars;
      coins += r.collectedCoinsInGame;
      won += r.won;
    }
  }
  EXPECT_GT(stars, 0);
  EXPECT_GT(coins, 0);
  EXPECT_GT(won, 0);
}

TEST(LevelBots, OneSeedGivesTheSameCsvWhateverTheWorkers) {
  const std::vector<BotLevel> levels = {Shipped("level_5", 5), Shipped("level_16", 16)};
  TestRunSettings settings;
  settings.users = 3;
  settings.iterations = 8;
  settings.seed = 42;
  const TestRunOutput one = RunLevels(levels, settings);
  ASSERT_TRUE(one.error.empty()) << one.error;
  settings.jobs = 3;
  const TestRunOutput three = RunLevels(levels, settings);
  EXPECT_EQ(one.csv, three.csv);
  EXPECT_EQ(one.csv, RunLevels(levels, settings).csv);
  settings.seed = 43;
  EXPECT_NE(one.csv, RunLevels(levels, settings).csv);
  // A header and one row per level and predicted outcome.
  EXPECT_EQ(std::count(one.csv.begin(), one.csv.end(), '\n'), 1 + 2 * static_cast<long>(SimulatedOutcomes().size()));

  std::map<std::string, CsvRow> rows;
  std::string error;
  ASSERT_TRUE(ReadRunnerCsv(one.csv, rows, error)) << error;
  const CsvRow& row = rows.at("level_16;VictoryWith0Cards");
  EXPECT_EQ(row.rounds, 3);
  EXPECT_LE(row.low, row.winRate);
  EXPECT_GE(row.high, row.winRate);
}

TEST(LevelBots, RunnerRatesAgreeWithAutoplayedRounds) {
  // The neutral deal is the level's own deal; the autoplayed rounds take the first fitting card,
  // the bot the first of the longest chain, so the two agree only roughly.
  const std::vector<BotLevel> levels = {Shipped("level_5", 5), Shipped("level_16", 16)};
  TestRunSettings settings;
  settings.neutralDeal = true;
  settings.iterations = 400;
  settings.jobs = 4;
  const TestRunOutput run = RunLevels(levels, settings);
  ASSERT_TRUE(run.error.empty()) << run.error;
  std::map<std::string, CsvRow> rows;
  std::string error;
  ASSERT_TRUE(ReadRunnerCsv(run.csv, rows, error)) << error;
  for (const BotLevel& level : levels) {
    const std::string text = LevelBotsShippedText(level.name);
    int wins = 0;
    const int rounds = 400;
    for (int seed = 1; seed <= rounds; ++seed)
      wins += Tools::PlayRound(text, level.name, static_cast<uint32_t>(seed), Tools::Player::Greedy, false).won;
    const double autoplayed = static_cast<double>(wins) / rounds;
    EXPECT_NEAR(rows.at(level.name + ";neutral").winRate, autoplayed, 0.2) << level.name;
  }
}

// A new player's first round is the opening level under its own deal (no balance strategy is asked
// for it), and the road's win rates fall from there: measured as the levels are tuned (the greedy
// and the values-aware player alike, over the same seeds), the opening level is won at least as
// often as every other level of the first glade.
TEST(LevelBots, TheOpeningLevelIsTheEasiestOfTheFirstGlade) {
  auto rate = [](const std::string& name) {
    const std::string text = LevelBotsShippedText(name);
    const LevelLoadResult loaded = LevelLoader::Load(text, name);
    EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
    const bool mechanics = loaded.ok() && Tools::HasMechanics(*loaded.level);
    constexpr uint32_t kSeeds = 300;
    int wins = 0;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed)
      for (const Tools::Player player : {Tools::Player::Greedy, Tools::Player::ValuesAware}) {
        const Tools::RoundOutcome round = Tools::PlayRound(text, name, seed, player, mechanics);
        EXPECT_TRUE(round.error.empty()) << name << ": " << round.error;
        wins += round.won;
      }
    return static_cast<double>(wins) / (2.0 * kSeeds);
  };
  const double opening = rate("level_1");
  for (const char* level : {"level_2", "level_3", "level_4"}) EXPECT_GE(opening, rate(level)) << level;
}

// Every shipped level is measured, those whose mechanics have rules of their own included (they
// play on the round's screen), and the CSV is the same byte for byte whatever the workers.
TEST(LevelBots, EveryShippedLevelIsMeasuredTheSameWhateverTheWorkers) {
  const LevelTexts texts = LevelLoader::ReadFolder((std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels").string());
  ASSERT_TRUE(texts.errors.empty());
  std::vector<BotLevel> levels;
  int32_t withMechanics = 0;
  for (size_t i = 0; i < texts.levels.size(); ++i) {
    const LevelLoadResult loaded = LevelLoader::Load(texts.levels[i].second, texts.levels[i].first);
    ASSERT_TRUE(loaded.ok()) << loaded.ErrorText();
    withMechanics += NeedsMechanicRules(*loaded.level) ? 1 : 0;
    levels.push_back({texts.levels[i].first, loaded.level, static_cast<int32_t>(i) + 1});
  }
  EXPECT_GE(withMechanics, 12) << "the shipped levels with mechanics";
  TestRunSettings settings;
  settings.iterations = 2;
  settings.seed = 7;
  const TestRunOutput one = RunLevels(levels, settings);
  ASSERT_TRUE(one.error.empty()) << one.error;
  settings.jobs = 3;
  const TestRunOutput three = RunLevels(levels, settings);
  ASSERT_TRUE(three.error.empty()) << three.error;
  EXPECT_EQ(one.csv, three.csv);
  std::map<std::string, CsvRow> rows;
  std::string error;
  ASSERT_TRUE(ReadRunnerCsv(one.csv, rows, error)) << error;
  for (const BotLevel& level : levels) {
    double rounds = 0;
    for (GameBalancers outcome : SimulatedOutcomes()) {
      const auto row = rows.find(level.name + ";" + std::string(GameBalancersName(outcome)));
      if (row != rows.end()) rounds += row->second.rounds;
    }
    EXPECT_EQ(rounds, 2) << level.name << " is measured";
  }
}

// The figures of a level with mechanics agree with rounds autoplayed on the game's screen (the
// autoplayed player takes the first fitting card, the bot the first of the longest chain: roughly).
TEST(LevelBots, RunnerRatesOfMechanicLevelsAgreeWithAutoplayedRounds) {
  const std::vector<BotLevel> levels = {Shipped("level_18", 18), Shipped("level_49", 49)};
  for (const BotLevel& level : levels) ASSERT_TRUE(NeedsMechanicRules(*level.level)) << level.name;
  constexpr int kRounds = 60;
  TestRunSettings settings;
  settings.neutralDeal = true;
  settings.iterations = kRounds;
  settings.jobs = 2;
  const TestRunOutput run = RunLevels(levels, settings);
  ASSERT_TRUE(run.error.empty()) << run.error;
  std::map<std::string, CsvRow> rows;
  std::string error;
  ASSERT_TRUE(ReadRunnerCsv(run.csv, rows, error)) << error;
  for (const BotLevel& level : levels) {
    const std::string text = LevelBotsShippedText(level.name);
    int wins = 0;
    for (int seed = 1; seed <= kRounds; ++seed)
      wins += Tools::PlayRound(text, level.name, static_cast<uint32_t>(seed), Tools::Player::Greedy, true).won;
    EXPECT_NEAR(rows.at(level.name + ";neutral").winRate, static_cast<double>(wins) / kRounds, 0.25) << level.name;
  }
}

}  // namespace
}  // namespace Tillbrook::Game
