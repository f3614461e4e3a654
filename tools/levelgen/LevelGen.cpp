// tillbrook_levelgen [assets folder] [--seeds N] [--jobs N]: tunes every level of the map road to
// its target difficulty (TargetWinRate, by playing it: N seeds per rung tried and player, 80 unless given, in
// N worker processes, 6 unless given), then writes the level content into the assets folder (the
// source tree's when none is given), after checking each level with the game's own validator: the level files (levels/), the
// level packs and the tutorial links (levelpacks/), the map's catalog of glades and level steps
// (resources/Config/RadevoLevelMap/1.json) and the repeat point (bundles/main/GameConfigs/LevelRepeatConfig.json). Exits with 1
// when a design fails, and writes nothing then.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelDesigns.h"
#include "Tuning.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/progress/LevelContentManager.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelValidator.h"
#include "tools/leveltools/LevelChecks.h"

namespace {}  // namespace

// How many glades at the end of the road repeat once the player has played every level.
constexpr int kRepeatedGlades = 4;

nlohmann::ordered_json Catalog(const std::vector<int32_t>& counts) {
  nlohmann::ordered_json glades = nlohmann::ordered_json::array();
  int32_t level = 0;
  for (size_t g = 0; g < counts.size(); ++g) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (int32_t k = 0; k < counts[g]; ++k) steps.push_back({{"Id", ++level}, {"version", ""}});
    const int32_t id = static_cast<int32_t>(g) + 1;
    glades.push_back({{"Id", id},
                      {"version", ""},
                      {"Steps", steps},
                      {"Roulettes", nlohmann::ordered_json::array()},
                      {"CompletedRewards", {{{"RewardType", 4}, {"Count", 100 * id}, {"Key", ""}}}},
                      {"GladeType", 0},
                      {"Index", id - 1}});
  }
  return {{"Id", 1}, {"version", ""}, {"Glades", glades}, {"TemplateName", "Map_1"}};
}

std::string Pretty(const std::string& compact) { return nlohmann::ordered_json::parse(compact).dump(1) + "\n"; }

int main(int argc, char** argv) {
  using namespace Tillbrook;
  std::filesystem::path assets(TB_ASSETS_DIR);
  int32_t seeds = 80, jobs = 6;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--seeds" || a == "--jobs") && i + 1 < argc) {
      const int32_t n = std::atoi(argv[++i]);
      if (n < 1) {
        std::fprintf(stderr, "%s needs a number above 0\n", a.c_str());
        return 2;
      }
      (a == "--seeds" ? seeds : jobs) = n;
    } else {
      assets = a;
    }
  }
  const std::filesystem::path folder = assets / "levels";
  auto designs = Tools::MapRoadDesigns();
  const auto tuned = Tools::TuneAll(designs, seeds, jobs);
  if (tuned.size() != designs.size()) {
    std::fprintf(stderr, "the tuning failed (a level did not load or a worker stopped); nothing written\n");
    return 1;
  }
  std::printf("| level | deal kindness | deck | win, both players (tuning) | target |\n|---|---|---|---|---|\n");
  for (size_t i = 0; i < designs.size(); ++i) {
    designs[i] = Tools::AtRung(designs[i], tuned[i].rung);
    std::printf("| %zu | %d | %d | %.2f | %.2f |\n", i + 1, designs[i].kindness, designs[i].deckSize, tuned[i].winRate,
                tuned[i].target);
  }
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  bool failed = false;
  for (const auto& design : designs) {
    const auto level = Tools::BuildLevel(design);
    for (const auto& e : Game::LevelValidator::Validate(*level)) {
      std::fprintf(stderr, "%s: %s\n", design.name.c_str(), e.c_str());
      failed = true;
    }
    // A dressing that found no room leaves its mechanic out: the level would teach nothing.
    for (const auto& [mechanic, cards] : design.dressing) {
      const bool present = std::any_of(level->mechanics.begin(), level->mechanics.end(),
                                       [m = mechanic](const auto& r) { return r && r->MechanicsType() == m; });
      if (!present) {
        std::fprintf(stderr, "%s: the %s is missing\n", design.name.c_str(),
                     std::string(Game::MechanicUtils::GetValueName(mechanic)).c_str());
        failed = true;
      }
    }
    files.emplace_back(folder / (design.name + ".json"), Game::LayoutLevelText(Game::LevelWriter::ToJson(*level, true)));
    std::printf("%s: %zu cards, %zu layers, deck %zu\n", design.name.c_str(), level->cards.size(), level->layers.size(),
                level->deck.size());
  }
  if (failed) return 1;

  // The regular pack covers the whole road; the tutorial pack opens the game with level 1.
  std::vector<std::string> names;
  for (const auto& design : designs) names.push_back(design.name);
  auto regular = Game::LevelContentConfig::Of(Game::LevelContentTypes::Regular, 1, names);
  regular->folder = "levels";
  auto tutorial = Game::LevelContentConfig::Of(Game::LevelContentTypes::Tutorial, 1, {names.front()});
  tutorial->folder = "levels";
  // Each lesson's tutorial level, by mechanic; a mechanic without one answers -1 (its levels play
  // without the swap), which levelgen names so the gap is seen when the mechanic's class arrives.
  Game::TutorialMechanicLevelLinks links;
  for (const auto& lesson : Tools::Lessons()) links.mapLevelButtonIndexToFiles.Set(lesson.mechanic, lesson.level);
  for (int32_t k = 0; k <= 18; ++k) {
    const auto kind = static_cast<Game::Mechanics>(k);
    if (links.mapLevelButtonIndexToFiles.ContainsKey(kind)) continue;
    std::printf("no tutorial level for %s (%s)\n", std::string(Game::MechanicUtils::GetValueName(kind)).c_str(),
                Game::MechanicClasses::Has(kind) ? "its class is built: design its lesson" : "its class is not in this build");
  }
  const auto& counts = Tools::GladeLevelCounts();
  int32_t repeatFrom = 1;
  for (size_t g = 0; g + kRepeatedGlades < counts.size(); ++g) repeatFrom += counts[g];
  Game::LevelRepeatConfig repeat;
  repeat.repeatFromLevel = repeatFrom;
  files.emplace_back(assets / "levelpacks" / "RegularLevels_1.json", Pretty(regular->ToJsonText()));
  files.emplace_back(assets / "levelpacks" / "TutorialLevels.json", Pretty(tutorial->ToJsonText()));
  files.emplace_back(assets / "levelpacks" / "TutorialMechanicLevelLinks.json", Pretty(links.ToJsonText()));
  files.emplace_back(assets / "bundles" / "main" / "GameConfigs" / "LevelRepeatConfig.json", Pretty(repeat.ToJsonText()));
  files.emplace_back(assets / "resources" / "Config" / "RadevoLevelMap" / "1.json", Catalog(counts).dump() + "\n");
  std::printf("%zu levels over %zu glades; play repeats from level %d\n", names.size(), counts.size(), repeatFrom);

  for (const auto& [path, text] : files) std::filesystem::create_directories(path.parent_path());
  for (const auto& [path, text] : files) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return 1;
    }
  }
  return 0;
}
