// tillbrook_winrates [--seeds N] [--jobs N] [--levels FIRST LAST] [--out FILE]: plays every shipped
// level of the map road with the level's own deal (as a round whose predicted outcome is Default
// plays) by the two players of Players.h, N rounds each (1000 when not given, seeds 1..N), in N
// worker processes (4 unless given), and prints each level's win rate and each glade's mean; with
// --out, the per-level table is written to FILE too. A level with mechanics is played on the game
// screen with its mechanics' rules (marked "screen" in the table).
// tillbrook_winrates --glades [seeds] [first glade] [last glade]: `seeds` rounds per glade and
// player, round i playing the glade's level i mod (its level count) with seed i + 1, so each glade's
// rate stands on `seeds` rounds spread evenly over its levels.
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Players.h"
#include "game/table/LevelLoader.h"

namespace {

using namespace Tillbrook;
using Tools::Player;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Level {
  int number = 0, glade = 0;
  std::string file, text;
  size_t cards = 0, deck = 0;
  bool mechanics = false;
};

// The road in map order: each level's number, glade and file.
bool ReadRoad(const std::filesystem::path& assets, std::vector<Level>& road) {
  const auto catalog = nlohmann::json::parse(ReadFile(assets / "resources" / "Config" / "RadevoLevelMap" / "1.json"));
  const auto pack = nlohmann::json::parse(ReadFile(assets / "levelpacks" / "RegularLevels_1.json"));
  std::map<int, std::string> files;
  const auto& keys = pack["mapLevelButtonIndexToFiles"]["m_keys"];
  const auto& values = pack["mapLevelButtonIndexToFiles"]["m_values"];
  for (size_t k = 0; k < keys.size() && k < values.size(); ++k) files[keys[k].get<int>()] = values[k].get<std::string>();
  for (const auto& glade : catalog["Glades"])
    for (const auto& step : glade["Steps"]) {
      Level l;
      l.number = step["Id"].get<int>();
      l.glade = glade["Id"].get<int>();
      const auto it = files.find(l.number);
      if (it == files.end()) {
        std::fprintf(stderr, "level %d has no file\n", l.number);
        return false;
      }
      l.file = it->second;
      l.text = ReadFile(assets / "levels" / (l.file + ".json"));
      const auto loaded = Game::LevelLoader::Load(l.text, l.file);
      if (!loaded.ok()) {
        std::fprintf(stderr, "%s: %s\n", l.file.c_str(), loaded.ErrorText().c_str());
        return false;
      }
      l.cards = loaded.level->cards.size();
      l.deck = loaded.level->deck.size();
      l.mechanics = Tools::HasMechanics(*loaded.level);
      road.push_back(std::move(l));
    }
  return true;
}

// Wins of one player over seeds 1..seeds; exits on a level that cannot be played.
int Wins(const Level& l, int seeds, Player player, int& unfinished) {
  int wins = 0;
  for (int i = 0; i < seeds; ++i) {
    const auto r = Tools::PlayRound(l.text, l.file, static_cast<uint32_t>(1 + i), player, l.mechanics);
    if (!r.error.empty()) {
      std::fprintf(stderr, "%s: %s\n", l.file.c_str(), r.error.c_str());
      std::exit(1);
    }
    if (!r.finished) ++unfinished;
    if (r.won) ++wins;
  }
  return wins;
}

int PerGlade(const std::vector<Level>& road, int seeds, int firstGlade, int lastGlade) {
  std::printf("| glade | levels | rounds per player | greedy win %% | values-aware win %% |\n|---|---|---|---|---|\n");
  std::map<int, std::vector<const Level*>> glades;
  for (const auto& l : road)
    if (l.glade >= firstGlade && l.glade <= lastGlade) glades[l.glade].push_back(&l);
  for (const auto& [id, levels] : glades) {
    int greedy = 0, aware = 0;
    for (int i = 0; i < seeds; ++i) {
      const Level& l = *levels[static_cast<size_t>(i) % levels.size()];
      const auto seed = static_cast<uint32_t>(1 + i);
      greedy += Tools::PlayRound(l.text, l.file, seed, Player::Greedy, l.mechanics).won;
      aware += Tools::PlayRound(l.text, l.file, seed, Player::ValuesAware, l.mechanics).won;
    }
    std::printf("| %d | %zu | %d | %.1f | %.1f |\n", id, levels.size(), seeds, 100.0 * greedy / seeds, 100.0 * aware / seeds);
    std::fflush(stdout);
  }
  return 0;
}

struct Measured {
  int greedy = 0, aware = 0, unfinished = 0;
};

// Each level's wins over `seeds` seeds, levels shared out over `jobs` worker processes.
bool MeasureAll(const std::vector<Level>& road, int seeds, int jobs, std::vector<Measured>& out) {
  out.assign(road.size(), {});
  std::vector<std::pair<pid_t, int>> workers;
  for (int w = 0; w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(fds[0]);
      FILE* pipeOut = fdopen(fds[1], "w");
      for (size_t i = static_cast<size_t>(w); i < road.size(); i += static_cast<size_t>(jobs)) {
        int unfinished = 0;
        const int greedy = Wins(road[i], seeds, Player::Greedy, unfinished);
        const int aware = Wins(road[i], seeds, Player::ValuesAware, unfinished);
        std::fprintf(pipeOut, "%zu %d %d %d\n", i, greedy, aware, unfinished);
        std::fflush(pipeOut);
        std::fprintf(stderr, "measured %s\n", road[i].file.c_str());
      }
      std::fclose(pipeOut);
      _exit(0);
    }
    close(fds[1]);
    workers.emplace_back(pid, fds[0]);
  }
  bool ok = true;
  size_t got = 0;
  for (const auto& [pid, fd] : workers) {
    FILE* in = fdopen(fd, "r");
    size_t i = 0;
    Measured m;
    while (std::fscanf(in, "%zu %d %d %d", &i, &m.greedy, &m.aware, &m.unfinished) == 4)
      if (i < out.size()) out[i] = m, ++got;
    std::fclose(in);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  return ok && got == road.size();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets(TB_ASSETS_DIR);
  std::vector<Level> road;
  if (!ReadRoad(assets, road)) return 1;
  if (argc > 1 && std::string(argv[1]) == "--glades")
    return PerGlade(road, argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 1,
                    argc > 4 ? std::atoi(argv[4]) : 1 << 30);

  int seeds = 1000, jobs = 4, first = 1, last = 1 << 30;
  std::string outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--seeds" || a == "--jobs") && i + 1 < argc) {
      (a == "--seeds" ? seeds : jobs) = std::atoi(argv[++i]);
    } else if (a == "--levels" && i + 2 < argc) {
      first = std::atoi(argv[++i]);
      last = std::atoi(argv[++i]);
    } else if (a == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (seeds < 1 || jobs < 1) {
    std::fprintf(stderr, "--seeds and --jobs need a number above 0\n");
    return 2;
  }
  std::vector<Level> chosen;
  for (auto& l : road)
    if (l.number >= first && l.number <= last) chosen.push_back(std::move(l));
  std::vector<Measured> measured;
  if (!MeasureAll(chosen, seeds, jobs, measured)) {
    std::fprintf(stderr, "a worker failed\n");
    return 1;
  }

  std::string table =
      "| level | glade | cards | deck | played on | greedy win % | values-aware win % |\n|---|---|---|---|---|---|---|\n";
  struct Sum {
    double greedy = 0, aware = 0;
    int count = 0;
  };
  std::map<int, Sum> glades;
  for (size_t i = 0; i < chosen.size(); ++i) {
    const Level& l = chosen[i];
    const Measured& m = measured[i];
    const double greedy = 100.0 * m.greedy / seeds, aware = 100.0 * m.aware / seeds;
    char row[256];
    std::snprintf(row, sizeof row, "| %d | %d | %zu | %zu | %s | %.1f | %.1f |%s\n", l.number, l.glade, l.cards, l.deck,
                  l.mechanics ? "screen" : "deal round", greedy, aware, m.unfinished ? " (some rounds hit the tap limit)" : "");
    table += row;
    auto& g = glades[l.glade];
    g.greedy += greedy, g.aware += aware, ++g.count;
  }
  std::string summary = "| glade | levels | mean greedy win % | mean values-aware win % |\n|---|---|---|---|\n";
  for (const auto& [id, g] : glades) {
    char row[160];
    std::snprintf(row, sizeof row, "| %d | %d | %.1f | %.1f |\n", id, g.count, g.greedy / g.count, g.aware / g.count);
    summary += row;
  }
  std::printf("%s\n%s", table.c_str(), summary.c_str());
  if (!outPath.empty()) {
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out << "# Win rates of the map road's levels\n\nEach level played " << seeds << " times (seeds 1.." << seeds
        << ") by each player with the level's own deal: `tillbrook_winrates --seeds " << seeds
        << " --out ...` (release build).\n\"screen\": played on the game screen with its mechanics' rules; \"deal round\": "
           "no mechanics, played on the deal round.\n\n"
        << table << "\n"
        << summary;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", outPath.c_str());
      return 1;
    }
  }
  return 0;
}
