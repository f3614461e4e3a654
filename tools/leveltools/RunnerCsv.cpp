/*
 * Plays bot rounds for every level, user and iteration in forked worker processes, sums them up as
 * a CSV and a terminal table, and parses such a CSV back into rows. RunLevels cuts the run into
 * units of one level and one user; each child sends its share through PlayUnits, which writes
 * Encode lines to that child's temporary file. The parent waits for the children, reads the lines
 * back with Decode into one slot per unit, and only then builds the rows. Encode and Decode must
 * keep the same field order.
 */
#include "RunnerCsv.h"

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "admin/bots/Statistics.h"
#include "game/balance/GameBalancersName.h"
#include "round/table/DealSimulation.h"

namespace Tillbrook::Game {

namespace {

// These follow CalculatorOfResult's own columns, so their order must match the values RunLevels
// writes after GetResultInRow. ReadRunnerCsv looks up the three win rate titles by exact text.
constexpr const char* kExtraColumns[] = {"win rate",      "win rate 95% low", "win rate 95% high", "rescued by 5 cards",
                                         "rescued by WC", "coins per win",    "coins per loss",    "turn cap reached"};

// The rounds of one (level, user): the unit of work a worker takes.
struct Unit {
  int32_t level = 0, user = 0;
};

// Hands the outcomes out in turn over a user's rounds and on into the next user's: with 100
// iterations, user 2 and iteration 5 give k = 205. RunLevels calls this again to group the
// results, so the same arguments must keep giving the same outcome.
GameBalancers OutcomeOf(const TestRunSettings& s, int32_t user, int32_t iteration) {
  const auto& outcomes = SimulatedOutcomes();
  const size_t k = static_cast<size_t>(user) * static_cast<size_t>(s.iterations) + static_cast<size_t>(iteration);
  return outcomes[k % outcomes.size()];
}

// A record as one text line (the fields the statistics read), and back. The line is written with
// the integer conversion rather than a string stream: a stream costs a worker more than a round's
// teardown, and the text is the same (booleans as 0 and 1).
std::string Encode(const ResultOfTestGame& r) {
  std::string o;
  o.reserve(96 + 8 * r.chains.size());
  const auto add = [&o](int64_t v) {
    // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room;
    // it writes no terminating zero, hence the append by range.
    char buf[24];
    if (!o.empty()) o += ' ';
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    o.append(buf, end);
  };
  const auto addFloat = [&o](float v) {
    o += ' ';
    o += FloatText(v);
  };
  add(r.won);
  add(r.haveWonAfterUsingWildCard);
  add(r.haveWonAfterUsingAdditionalCards);
  add(r.winningTurn);
  add(r.countOfChains);
  add(r.minLengthChain);
  add(r.maxLengthChain);
  addFloat(r.avgLengthChain);
  add(r.countOfCardsOnField);
  add(r.countOfCardsInHand);
  add(r.countOfTurns);
  add(r.stars);
  add(r.score);
  add(r.collectedCoinsInGame);
  add(r.spentCoinsInGame);
  add(r.gotCoinBonusForLevel);
  add(r.spentCoinsOnWCBooster);
  add(r.spentCoinsOnExtraCardsBooster);
  add(r.makeLose);
  add(r.mechanic);
  add(r.turnCapReached);
  add(static_cast<int64_t>(r.chains.size()));
  for (float c : r.chains) addFloat(c);
  return o;
}

bool Decode(const std::string& line, ResultOfTestGame& r) {
  std::istringstream i(line);
  size_t n = 0;
  i >> r.won >> r.haveWonAfterUsingWildCard >> r.haveWonAfterUsingAdditionalCards >> r.winningTurn >> r.countOfChains >>
      r.minLengthChain >> r.maxLengthChain >> r.avgLengthChain >> r.countOfCardsOnField >> r.countOfCardsInHand >>
      r.countOfTurns >> r.stars >> r.score >> r.collectedCoinsInGame >> r.spentCoinsInGame >> r.gotCoinBonusForLevel >>
      r.spentCoinsOnWCBooster >> r.spentCoinsOnExtraCardsBooster >> r.makeLose >> r.mechanic >> r.turnCapReached >> n;
  // Checked before the resize, so a damaged count cannot ask for a huge allocation. After a false
  // return r may be partly filled.
  if (!i || n > 100000) return false;
  r.chains.resize(n);
  for (float& c : r.chains) i >> c;
  return static_cast<bool>(i);
}

// Plays the units of one worker (every `jobs`-th from `first`), writing "unit index" lines and
// record lines; false on a level that cannot be played.
bool PlayUnits(const std::vector<BotLevel>& levels, const std::vector<Unit>& units, const TestRunSettings& s, size_t first,
               std::ostream& out, std::string& error, const std::function<void(int64_t, int64_t)>& progress) {
  const int64_t all = static_cast<int64_t>(units.size()) * s.iterations;
  int64_t done = 0;
  // With 3 jobs, worker 1 takes units 1, 4, 7 and so on, so the shares never overlap. A stride of
  // 0 would never end, which is why RunLevels keeps jobs at 1 or more.
  for (size_t u = first; u < units.size(); u += static_cast<size_t>(s.jobs)) {
    const Unit& unit = units[u];
    BotManager bot;
    for (int32_t it = 0; it < s.iterations; ++it) {
      BotRoundSettings round;
      // The seed comes from the run, level, user and iteration, not from the worker, so a round
      // gets the same one whatever the number of jobs.
      round.seed = RoundSeed(s.seed, unit.level, unit.user, it);
      round.neutralDeal = s.neutralDeal;
      round.cardCoins = s.cardCoins;
      round.gladePrices = s.gladePrices;
      round.outcome = s.neutralDeal ? GameBalancers::Default : OutcomeOf(s, unit.user, it);
      if (!bot.StartNext(levels[static_cast<size_t>(unit.level)], round, &error)) {
        error = levels[static_cast<size_t>(unit.level)].name + ": " + error;
        return false;
      }
    }
    // Written after the unit's last round, so a unit whose level fails leaves no records.
    // RunLevels takes a record's place below this line as its iteration number.
    out << "unit " << u << '\n';
    for (const ResultOfTestGame& r : bot.GetResults()) out << Encode(r) << '\n';
    // Scales this worker's rounds up to the whole run. With 10 units, 100 iterations and 4 jobs,
    // worker 0 reports 400, 800 and then 1200, cut to 1000.
    done += s.iterations * s.jobs;
    if (progress) progress(std::min(done, all), all);
  }
  return true;
}

std::string DealName(const TestRunSettings& s, GameBalancers outcome) {
  return s.neutralDeal ? "neutral" : std::string(GameBalancersName(outcome));
}

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

}  // namespace

TestRunOutput RunLevels(const std::vector<BotLevel>& levels, const TestRunSettings& settings,
                        const std::function<void(int64_t, int64_t)>& progress) {
  TestRunOutput out;
  TestRunSettings s = settings;
  s.jobs = std::max(1, s.jobs);
  std::vector<Unit> units;
  for (int32_t l = 0; l < static_cast<int32_t>(levels.size()); ++l)
    for (int32_t u = 0; u < s.users; ++u) units.push_back({l, u});
  s.jobs = std::min<int32_t>(s.jobs, std::max<int32_t>(1, static_cast<int32_t>(units.size())));

  // Each worker writes its records to a file of its own; the levels were read before the fork,
  // so no worker reads a level again.
  std::vector<std::string> files;
  std::vector<pid_t> workers;
  for (int32_t w = 0; w < s.jobs; ++w) {
    char name[] = "/tmp/tillbrook_leveltest_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
      out.error = "no temporary file for a worker";
      break;
    }
    close(fd);
    files.push_back(name);
    // Empties the stdio buffers first; otherwise the child would inherit pending text and could
    // print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      std::ofstream file(name, std::ios::binary);
      std::string error;
      // The progress callback runs inside the first child, so what it changes in ordinary memory
      // does not reach the parent; terminal output does.
      const bool ok = PlayUnits(levels, units, s, static_cast<size_t>(w), file, error, w == 0 ? progress : nullptr);
      if (!ok) file << "error " << error << '\n';
      file.flush();
      // _exit skips destructors and the parent's exit handlers, so the file is flushed by hand
      // above. A failed write also makes the exit status 1.
      _exit(ok && file ? 0 : 1);
    }
    if (pid < 0) {
      out.error = "a worker could not be started";
      break;
    }
    workers.push_back(pid);
  }
  // Workers already started are waited for even after a failed start, so no file is read while a
  // child still writes it.
  bool failed = !out.error.empty();
  for (pid_t pid : workers) {
    int status = 0;
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }

  std::vector<std::vector<ResultOfTestGame>> byUnit(units.size());
  for (const std::string& name : files) {
    std::ifstream file(name, std::ios::binary);
    std::string line;
    // One past the last unit stands for no unit yet, so records before the first unit line are
    // skipped.
    size_t unit = units.size();
    while (std::getline(file, line)) {
      if (line.rfind("unit ", 0) == 0) {
        unit = static_cast<size_t>(std::strtoull(line.c_str() + 5, nullptr, 10));
      } else if (line.rfind("error ", 0) == 0) {
        out.error = line.substr(6);
      } else if (unit < units.size()) {
        ResultOfTestGame r;
        if (Decode(line, r)) byUnit[unit].push_back(std::move(r));
      }
    }
    std::remove(name.c_str());
  }
  if (failed) {
    if (out.error.empty()) out.error = "a worker failed";
    return out;
  }

  // Rows in level order, and under the planned deal in the order of the outcomes.
  std::ostringstream csv, table;
  bool header = false;
  char line[256];
  std::snprintf(line, sizeof line, "%-28s %-24s %7s %7s %17s %8s %8s\n", "level", "deal", "rounds", "win %", "95% interval",
                "+5 save", "WC save");
  table << line;
  const std::vector<GameBalancers> deals =
      s.neutralDeal ? std::vector<GameBalancers>{GameBalancers::Default} : SimulatedOutcomes();
  for (int32_t l = 0; l < static_cast<int32_t>(levels.size()); ++l)
    for (GameBalancers deal : deals) {
      std::vector<ResultOfTestGame> results;
      for (size_t u = 0; u < units.size(); ++u) {
        if (units[u].level != l) continue;
        // A record's index is its iteration, so OutcomeOf names the outcome the round was played
        // with.
        for (size_t it = 0; it < byUnit[u].size(); ++it)
          if (s.neutralDeal || OutcomeOf(s, units[u].user, static_cast<int32_t>(it)) == deal) results.push_back(byUnit[u][it]);
      }
      // An outcome that no round was given gets no row, as when a level has fewer rounds than
      // there are outcomes.
      if (results.empty()) continue;
      const CalculatorOfResult calc(results);
      if (!header) {
        // Puts the deal column second: the first title is cut off GetTitles by its byte length and
        // written again with the deal title after it. A run without results never gets here and
        // gives an empty CSV.
        csv << "Файл уровня;Сделка" << calc.GetTitles().substr(std::string("Файл уровня").size());
        for (const char* c : kExtraColumns) csv << ';' << c;
        csv << '\n';
        header = true;
      }
      const int64_t n = calc.totalCountOfTrying, wins = calc.countOfVictories, losses = n - wins;
      const auto [low, high] = WilsonInterval(wins, n);
      double perWin = 0, perLoss = 0;
      int64_t capped = 0;
      for (const auto& r : results) {
        const double economy = r.collectedCoinsInGame + r.gotCoinBonusForLevel - r.spentCoinsInGame;
        (r.won ? perWin : perLoss) += economy;
        capped += r.turnCapReached;
      }
      const double rate = n ? static_cast<double>(wins) / static_cast<double>(n) : 0.0;
      // Set against the lost rounds, not all rounds: 12 such wins beside 40 losses give 0.3.
      const double rescue5 = losses ? static_cast<double>(calc.countOfWinningAfterUsingAdditionalCards) / losses : 0.0;
      const double rescueWc = losses ? static_cast<double>(calc.countOfWinningAfterUsingWildCard) / losses : 0.0;
      const std::string dealName = DealName(s, deal);
      csv << levels[static_cast<size_t>(l)].name << ';' << dealName << ';' << calc.GetResultInRow() << ';' << Number(rate) << ';'
          << Number(low) << ';' << Number(high) << ';' << Number(rescue5) << ';' << Number(rescueWc) << ';'
          << Number(wins ? perWin / wins : 0.0) << ';' << Number(losses ? perLoss / losses : 0.0) << ';' << capped << '\n';
      std::snprintf(line, sizeof line, "%-28s %-24s %7lld %6.1f%% %7.1f%% – %5.1f%% %7.1f%% %7.1f%%\n",
                    levels[static_cast<size_t>(l)].name.c_str(), dealName.c_str(), static_cast<long long>(n), 100 * rate,
                    100 * low, 100 * high, 100 * rescue5, 100 * rescueWc);
      table << line;
    }
  out.csv = csv.str();
  out.table = table.str();
  return out;
}

// Adds to rows without clearing it, and after an error the rows read so far stay in it. Columns
// are found by title, so others may move as long as level and deal stay first. A repeated level
// and deal replaces the earlier row.
bool ReadRunnerCsv(const std::string& text, std::map<std::string, CsvRow>& rows, std::string& error) {
  std::istringstream in(text);
  std::string line;
  const auto split = [](const std::string& l) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream s(l);
    while (std::getline(s, cell, ';')) cells.push_back(cell);
    return cells;
  };
  if (!std::getline(in, line)) {
    error = "the file is empty";
    return false;
  }
  const std::vector<std::string> head = split(line);
  int rounds = -1, rate = -1, low = -1, high = -1;
  for (int i = 0; i < static_cast<int>(head.size()); ++i) {
    if (head[static_cast<size_t>(i)] == "002. Попытки") rounds = i;
    if (head[static_cast<size_t>(i)] == "win rate") rate = i;
    if (head[static_cast<size_t>(i)] == "win rate 95% low") low = i;
    if (head[static_cast<size_t>(i)] == "win rate 95% high") high = i;
  }
  if (head.size() < 2 || head[1] != "Сделка" || rounds < 0 || rate < 0 || low < 0 || high < 0) {
    error = "the header is not a level test runner's";
    return false;
  }
  for (int number = 2; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    const std::vector<std::string> cells = split(line);
    // Equal counts make the column indexes found in the header valid for this row.
    if (cells.size() != head.size()) {
      error = "line " + std::to_string(number) + " has " + std::to_string(cells.size()) + " cells, the header " +
              std::to_string(head.size());
      return false;
    }
    CsvRow row;
    row.level = cells[0];
    row.deal = cells[1];
    char* end = nullptr;
    // The whole cell must be a number, so 12x is refused. An empty cell needs its own test, since
    // strtod then stops right at the terminator.
    const auto num = [&](int col, double& v) {
      v = std::strtod(cells[static_cast<size_t>(col)].c_str(), &end);
      return end && *end == '\0' && !cells[static_cast<size_t>(col)].empty();
    };
    if (!num(rounds, row.rounds) || !num(rate, row.winRate) || !num(low, row.low) || !num(high, row.high)) {
      error = "line " + std::to_string(number) + " has a cell that is no number";
      return false;
    }
    rows[row.level + ";" + row.deal] = row;
  }
  return true;
}

}  // namespace Tillbrook::Game
