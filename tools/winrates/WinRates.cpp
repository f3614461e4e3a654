// tillbrook_winrates [seeds] [first level] [last level]: plays every shipped level of the map road
// with the level's own deal (as a round whose predicted outcome is Default plays) by two players,
// `seeds` rounds each (1000 when not given), and prints each level's win rate and each glade's mean.
// tillbrook_winrates --glades [seeds] [first glade] [last glade]: `seeds` rounds per glade and
// player, round i playing the glade's level i mod (its level count) with seed i + 1, so each glade's
// rate stands on `seeds` rounds spread evenly over its levels (for when a per-level table over as
// many seeds would take too long).
//   greedy        plays the first playable field card in table order, draws when none fits
//   values-aware  reads the open values: plays the card that starts the longest run through the
//                 face-up free cards, preferring one that uncovers more cards, draws when none fits
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/table/CardModel.h"
#include "game/table/GameResult.h"
#include "game/table/LevelLoader.h"
#include "game/table/UnlockedCardManager.h"
#include "game/table/round/DealSimulation.h"

namespace {

using namespace Tillbrook::Game;

// The longest run of plays from `card` through the free face-up cards, `card` included.
int RunFrom(const CardPtr& card, const UnlockedCardManager& unlocked, std::set<const BaseCard*>& used, int depth) {
  if (depth == 0) return 1;
  used.insert(card.get());
  int best = 0;
  for (const CardPtr& next : unlocked.GetAvailableNeighborCards(card)) {
    if (!next || used.count(next.get())) continue;
    best = std::max(best, RunFrom(next, unlocked, used, depth - 1));
  }
  used.erase(card.get());
  return 1 + best;
}

CardPtr ValuesAware(const CardList& playable, const DealRound& round) {
  const auto& unlocked = round.unlocked();
  if (!unlocked) return nullptr;
  CardPtr best;
  int bestRun = -1;
  size_t bestUncovers = 0;
  for (const CardPtr& card : playable) {
    std::set<const BaseCard*> used;
    const int run = RunFrom(card, *unlocked, used, 6);
    const size_t uncovers = card->Model() ? card->Model()->locks.size() : 0;
    if (run > bestRun || (run == bestRun && uncovers > bestUncovers)) {
      best = card;
      bestRun = run;
      bestUncovers = uncovers;
    }
  }
  return best;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double WinRate(const std::string& text, const std::string& name, int seeds, bool valuesAware, int& unfinished) {
  int wins = 0;
  for (int i = 0; i < seeds; ++i) {
    DealSimulationOptions options;
    options.levelDeal = true;
    options.outcome = GameBalancers::Default;
    options.seed = static_cast<uint32_t>(1 + i);
    if (valuesAware) options.choose = ValuesAware;
    const DealRoundResult r = PlayDealRound(text, name, options);
    if (!r.error.empty() && r.taps == 0) {
      std::fprintf(stderr, "%s: %s\n", name.c_str(), r.error.c_str());
      std::exit(1);
    }
    if (r.result == GameResultTypes::NONE) ++unfinished;
    if (GameResult::IsVictory(r.result)) ++wins;
  }
  return 100.0 * wins / seeds;
}

}  // namespace

// One round of a level by one player: won or not.
bool Won(const std::string& text, const std::string& name, uint32_t seed, bool valuesAware) {
  DealSimulationOptions options;
  options.levelDeal = true;
  options.outcome = GameBalancers::Default;
  options.seed = seed;
  if (valuesAware) options.choose = ValuesAware;
  const DealRoundResult r = PlayDealRound(text, name, options);
  if (!r.error.empty() && r.taps == 0) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), r.error.c_str());
    std::exit(1);
  }
  return GameResult::IsVictory(r.result);
}

struct Road {
  nlohmann::json catalog;
  std::map<int, std::string> files;  // level number -> file name
};

Road ReadRoad(const std::filesystem::path& assets) {
  Road road;
  road.catalog = nlohmann::json::parse(ReadFile(assets / "resources" / "Config" / "RadevoLevelMap" / "1.json"));
  const auto pack = nlohmann::json::parse(ReadFile(assets / "levelpacks" / "RegularLevels_1.json"));
  const auto& keys = pack["mapLevelButtonIndexToFiles"]["m_keys"];
  const auto& values = pack["mapLevelButtonIndexToFiles"]["m_values"];
  for (size_t k = 0; k < keys.size() && k < values.size(); ++k) road.files[keys[k].get<int>()] = values[k].get<std::string>();
  return road;
}

int PerGlade(int seeds, int firstGlade, int lastGlade) {
  const std::filesystem::path assets(TB_ASSETS_DIR);
  const Road road = ReadRoad(assets);
  std::printf("| glade | levels | rounds per player | greedy win %% | values-aware win %% |\n|---|---|---|---|---|\n");
  std::vector<std::string> levelRows;
  for (const auto& glade : road.catalog["Glades"]) {
    const int id = glade["Id"].get<int>();
    if (id < firstGlade || id > lastGlade) continue;
    struct Level {
      int number;
      std::string file, text;
      int played = 0, greedy = 0, aware = 0;
    };
    std::vector<Level> levels;
    for (const auto& step : glade["Steps"]) {
      Level l;
      l.number = step["Id"].get<int>();
      const auto it = road.files.find(l.number);
      if (it == road.files.end()) {
        std::fprintf(stderr, "level %d has no file\n", l.number);
        return 1;
      }
      l.file = it->second;
      l.text = ReadFile(assets / "levels" / (l.file + ".json"));
      levels.push_back(std::move(l));
    }
    if (levels.empty()) continue;
    int greedy = 0, aware = 0;
    for (int i = 0; i < seeds; ++i) {
      Level& l = levels[static_cast<size_t>(i) % levels.size()];
      const auto seed = static_cast<uint32_t>(1 + i);
      ++l.played;
      if (Won(l.text, l.file, seed, false)) ++l.greedy, ++greedy;
      if (Won(l.text, l.file, seed, true)) ++l.aware, ++aware;
    }
    std::printf("| %d | %zu | %d | %.1f | %.1f |\n", id, levels.size(), seeds, 100.0 * greedy / seeds, 100.0 * aware / seeds);
    std::fflush(stdout);
    for (const auto& l : levels) {
      char row[160];
      std::snprintf(row, sizeof row, "| %d | %d | %d | %.1f | %.1f |", l.number, id, l.played,
                    l.played ? 100.0 * l.greedy / l.played : 0.0, l.played ? 100.0 * l.aware / l.played : 0.0);
      levelRows.push_back(row);
    }
  }
  std::printf("\n| level | glade | rounds per player | greedy win %% | values-aware win %% |\n|---|---|---|---|---|\n");
  for (const auto& row : levelRows) std::printf("%s\n", row.c_str());
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--glades")
    return PerGlade(argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 1, argc > 4 ? std::atoi(argv[4]) : 1 << 30);
  const int seeds = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::filesystem::path assets(TB_ASSETS_DIR);
  const auto catalog = nlohmann::json::parse(ReadFile(assets / "resources" / "Config" / "RadevoLevelMap" / "1.json"));
  const auto pack = nlohmann::json::parse(ReadFile(assets / "levelpacks" / "RegularLevels_1.json"));
  const auto& keys = pack["mapLevelButtonIndexToFiles"]["m_keys"];
  const auto& files = pack["mapLevelButtonIndexToFiles"]["m_values"];
  const int first = argc > 2 ? std::atoi(argv[2]) : 1;
  const int last = argc > 3 ? std::atoi(argv[3]) : 1 << 30;

  std::printf("| level | glade | cards | deck | greedy win %% | values-aware win %% |\n|---|---|---|---|---|---|\n");
  std::vector<std::string> gladeRows;
  for (const auto& glade : catalog["Glades"]) {
    double greedySum = 0, awareSum = 0;
    int count = 0;
    for (const auto& step : glade["Steps"]) {
      const int level = step["Id"].get<int>();
      if (level < first || level > last) continue;
      std::string file;
      for (size_t k = 0; k < keys.size(); ++k)
        if (keys[k].get<int>() == level) file = files[k].get<std::string>();
      const std::string text = ReadFile(assets / "levels" / (file + ".json"));
      const auto loaded = LevelLoader::Load(text, file);
      if (!loaded.ok()) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), loaded.ErrorText().c_str());
        return 1;
      }
      int unfinished = 0;
      const double greedy = WinRate(text, file, seeds, false, unfinished);
      const double aware = WinRate(text, file, seeds, true, unfinished);
      std::printf("| %d | %d | %zu | %zu | %.1f | %.1f |%s\n", level, glade["Id"].get<int>(), loaded.level->cards.size(),
                  loaded.level->deck.size(), greedy, aware, unfinished ? " (some rounds hit the tap limit)" : "");
      std::fflush(stdout);
      greedySum += greedy;
      awareSum += aware;
      ++count;
    }
    if (count == 0) continue;
    char row[160];
    std::snprintf(row, sizeof row, "| %d | %d | %.1f | %.1f |", glade["Id"].get<int>(), count, greedySum / count,
                  awareSum / count);
    gladeRows.push_back(row);
  }
  std::printf("\n| glade | levels | mean greedy win %% | mean values-aware win %% |\n|---|---|---|---|\n");
  for (const auto& row : gladeRows) std::printf("%s\n", row.c_str());
  return 0;
}
