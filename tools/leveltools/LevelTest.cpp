// tillbrook_leveltest: plays every level file of a folder by the instant bot and writes one row
// per level (per level and predicted outcome under the planned deal) with the statistics of its
// rounds. Run with --help for the options.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "Players.h"
#include "RunnerCsv.h"
#include "game/balance/strategies/GladesBalanceConfig.h"
#include "game/table/LevelLoader.h"
#include "round/endround/CardCoinsManager.h"

namespace {

using namespace Tillbrook::Game;

// Printed to stdout for --help and to stderr when no folder is given. The defaults quoted here are
// plain text: those for users, iterations, seed and deal are whatever TestRunSettings starts with,
// so a change there needs one here too.
constexpr const char* kHelp =
    "usage: tillbrook_leveltest FOLDER [options]\n"
    "Plays each level file (*.json) of FOLDER users x iterations times by the instant bot, with the\n"
    "game's own table rules and deal, and prints a table of win rates; with --out, writes the CSV.\n"
    "\n"
    "  --users N        simulated players per level (default 1); each plays its own rounds\n"
    "  --iterations N   rounds per player and level (default 100)\n"
    "  --seed N         the run's seed (default 1); the same seed gives the same CSV, byte for byte,\n"
    "                   whatever the number of workers\n"
    "  --deal MODE      planned: the predicted-result deal, the rounds spread evenly over the\n"
    "                   predicted outcomes, one row per level and outcome (default);\n"
    "                   neutral: the level's own deal with no predicted outcome, one row per level\n"
    "  --jobs N         worker processes (default: every core)\n"
    "  --card-coins F   put coins on field cards as the configuration F says (the game's is\n"
    "                   assets/bundles/main/GameConfigs/CardCoinsBalance.json); none by default\n"
    "  --glades F N     pay by the prices of glade N of the glades' configuration F (the game's is\n"
    "                   assets/bundles/main/GameConfigs/GladesBalanceConfig.json), as the game's\n"
    "                   round on that glade does; by prices made of each level's own by default\n"
    "  --out FILE       write the CSV (';'-separated, UTF-8) to FILE\n"
    "  --quiet          no progress line\n"
    "\n"
    "A stuck round counts as lost and is replayed from the moment it got stuck with the five extra\n"
    "cards and with a wild card; 'rescued by' is the share of lost rounds that helper would have won.\n"
    "A round pays as the game's round does: the streak's stars, the coins of dropped cards and of the\n"
    "streak, the end bonus and on a won round the unused cards' coins; the score is 0 (a regular round\n"
    "has no star meter).\n"
    "\n"
    "A level with mechanics that have rules of their own (locks, baskets, bombs, doors...) is played\n"
    "on the round's screen, as the game plays it, so that those rules play too.\n"
    "\n"
    "Exit codes: 0 done, 1 a level could not be read or played, 2 wrong\n"
    "arguments.\n";

// Accepts a whole decimal number from 1 to 100000000 and leaves `out` alone on failure. "12x"
// fails because parsing stops before the end of the text, an empty text fails because it reads as
// 0, and a number too large for long is clamped by strtol to a value above the limit.
bool Count(const char* text, int32_t& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || v < 1 || v > 100000000) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

// Runs in three stages: read the options, load every level, then hand the lot to RunLevels. Wrong
// arguments end with 2 before any level is read; trouble with levels, the run or the output file
// ends with 1. Arguments are handled from left to right, so a repeated option overrides its
// earlier value and --help works only if nothing before it was refused.
int main(int argc, char** argv) {
  TestRunSettings settings;
  // hardware_concurrency may return 0 when the number of cores is unknown; the maximum keeps at
  // least one job.
  settings.jobs = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  std::string folder, out;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Moves i onto the option's value, so the loop does not read that value as an argument of its
    // own. It gives null at the end of the line, which each caller has to test for.
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--quiet") {
      quiet = true;
    } else if (a == "--users" || a == "--iterations" || a == "--jobs") {
      const char* v = value();
      // The three counts share one parser and one message; only the field they fill differs.
      int32_t& target = a == "--users" ? settings.users : a == "--iterations" ? settings.iterations : settings.jobs;
      if (!v || !Count(v, target)) {
        std::fprintf(stderr, "%s takes a whole number above 0\n", a.c_str());
        return 2;
      }
    } else if (a == "--seed") {
      const char* v = value();
      char* end = nullptr;
      const unsigned long long s = v ? std::strtoull(v, &end, 10) : 0;
      // The range is tested on the wide type before the cast, so 4294967296 is refused instead of
      // wrapping to 0. Unlike the counts, a seed of 0 is allowed.
      if (!v || !end || *end || s > 0xffffffffull) {
        std::fprintf(stderr, "--seed takes a whole number from 0 to 4294967295\n");
        return 2;
      }
      settings.seed = static_cast<uint32_t>(s);
    } else if (a == "--deal") {
      const char* v = value();
      if (v && std::string(v) == "planned") {
        settings.neutralDeal = false;
      } else if (v && std::string(v) == "neutral") {
        settings.neutralDeal = true;
      } else {
        std::fprintf(stderr, "--deal is planned or neutral\n");
        return 2;
      }
    } else if (a == "--card-coins") {
      const char* v = value();
      // A missing value opens an empty path, which fails, so the single condition below covers a
      // missing name, an unreadable file and a bad configuration.
      std::ifstream in(v ? v : "");
      std::stringstream text;
      text << in.rdbuf();
      auto coins = std::make_shared<CardCoinsBalance>();
      if (!v || !in || !coins->OverwriteFromJson(text.str())) {
        std::fprintf(stderr, "--card-coins takes a readable CardCoinsBalance configuration\n");
        return 2;
      }
      settings.cardCoins = std::move(coins);
    } else if (a == "--glades") {
      // The two values are taken in separate statements because each call advances i: the file
      // must come first, then the number.
      const char* file = value();
      const char* number = value();
      std::ifstream in(file ? file : "");
      std::stringstream text;
      text << in.rdbuf();
      GladesBalanceConfig glades;
      char* end = nullptr;
      const long glade = number ? std::strtol(number, &end, 10) : 0;
      // The order matters: the configuration has to be parsed before Count is asked, and `end` is
      // null unless a number was given, so `number` is tested before `*end`. Glades count from 1,
      // so with 5 glades the numbers 1 to 5 pass while 0 and 6 are refused.
      if (!file || !in || !glades.OverwriteFromJson(text.str()) || glades.Count() < 1 || !number || *end != '\0' || glade < 1 ||
          glade > glades.Count()) {
        std::fprintf(stderr, "--glades takes a readable glades' configuration and one of its glades (from 1)\n");
        return 2;
      }
      settings.gladePrices = std::make_shared<const RadevoPrices>(glades.GetPricesByGlade(static_cast<int32_t>(glade)));
    } else if (a == "--out") {
      const char* v = value();
      if (!v) {
        std::fprintf(stderr, "--out takes a file name\n");
        return 2;
      }
      out = v;
    } else if (!a.empty() && a[0] != '-' && folder.empty()) {
      // Only the first argument without a dash becomes the folder; a second one falls through to
      // the unknown argument message.
      folder = a;
    } else {
      std::fprintf(stderr, "unknown argument '%s' (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (folder.empty()) {
    std::fputs(kHelp, stderr);
    return 2;
  }

  // Every level is read and checked once, before the workers start.
  const LevelTexts texts = LevelLoader::ReadFolder(folder);
  // All reading errors are printed before giving up, so that one run shows every file with
  // trouble. The loading loop further down stops at the first level that fails instead.
  for (const std::string& e : texts.errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!texts.errors.empty()) return 1;
  if (texts.levels.empty()) {
    std::fprintf(stderr, "%s holds no level files\n", folder.c_str());
    return 1;
  }
  std::vector<BotLevel> levels;
  for (size_t i = 0; i < texts.levels.size(); ++i) {
    const auto& [name, text] = texts.levels[i];
    const LevelLoadResult loaded = LevelLoader::Load(text, name);
    if (!loaded.ok()) {
      std::fprintf(stderr, "%s", loaded.ErrorText().c_str());
      return 1;
    }
    // The level's place on the road is the number its file is named by ("level_12"); a file named
    // otherwise takes its place in the folder.
    int32_t place = static_cast<int32_t>(i) + 1;
    // Finds the last character that is not a digit; what follows is the number. For "level_12"
    // that is index 5 of 8 characters, so atoi reads from index 6 and gives 12. The limit of 7
    // counts that character too, so at most six digits are taken, which keeps the value well
    // within int32_t. A name of digits alone has no such character and keeps its place in the
    // folder.
    const size_t digits = name.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < name.size() && name.size() - digits <= 7)
      place = std::atoi(name.c_str() + digits + 1);
    levels.push_back({name, loaded.level, place});
  }

  // The progress line redraws itself with a carriage return, which would only clutter a log, so it
  // is shown on a terminal alone.
  const bool showProgress = !quiet && isatty(STDERR_FILENO);
  const auto progress = [showProgress](int64_t done, int64_t all) {
    if (showProgress) std::fprintf(stderr, "\r%lld of %lld rounds", static_cast<long long>(done), static_cast<long long>(all));
  };
  // Results come back as finished texts: `table` for the screen and `csv` for the file. If `error`
  // is set, neither is used.
  const TestRunOutput run = RunLevels(levels, settings, progress);
  if (showProgress) std::fputs("\n", stderr);
  if (!run.error.empty()) {
    std::fprintf(stderr, "%s\n", run.error.c_str());
    return 1;
  }
  // The table is printed before the file is written, so a failed write does not lose the results
  // on screen.
  std::fputs(run.table.c_str(), stdout);
  if (!out.empty()) {
    // Binary mode keeps the bytes as RunLevels made them, without line end conversion.
    std::ofstream file(out, std::ios::binary);
    file << run.csv;
    // Writes are buffered, so a full disk may show only at the flush. A file that could not be
    // opened is caught here too, since its stream has already failed.
    if (!file.flush()) {
      std::fprintf(stderr, "%s could not be written\n", out.c_str());
      return 1;
    }
  }
  return 0;
}
