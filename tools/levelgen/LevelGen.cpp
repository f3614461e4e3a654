// tillbrook_levelgen [folder]: writes the starter levels into the folder (assets/levels when
// none is given), after checking each with the game's own validator. Exits with 1 when a design
// fails, and writes nothing then.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "LevelDesigns.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelValidator.h"

namespace {

// One member a line, and each element of a list of records on its own line.
std::string Layout(const nlohmann::ordered_json& level) {
  std::string out = "{\n";
  bool firstMember = true;
  for (auto it = level.begin(); it != level.end(); ++it) {
    if (!firstMember) out += ",\n";
    firstMember = false;
    out += "  " + nlohmann::ordered_json(it.key()).dump() + ": ";
    const auto& v = it.value();
    if (v.is_array() && !v.empty() && v.front().is_object()) {
      out += "[\n";
      for (size_t i = 0; i < v.size(); ++i) out += "    " + v[i].dump() + (i + 1 < v.size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += v.dump();
    }
  }
  return out + "\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace Tillbrook;
  const std::filesystem::path folder = argc > 1 ? argv[1] : std::filesystem::path(TB_LEVELS_DIR);
  const auto designs = Tools::StarterDesigns();
  std::vector<std::pair<std::filesystem::path, std::string>> files;
  bool failed = false;
  for (const auto& design : designs) {
    const auto level = Tools::BuildLevel(design);
    for (const auto& e : Game::LevelValidator::Validate(*level)) {
      std::fprintf(stderr, "%s: %s\n", design.name.c_str(), e.c_str());
      failed = true;
    }
    files.emplace_back(folder / (design.name + ".json"), Layout(Game::LevelWriter::ToJson(*level, true)));
    std::printf("%s: %zu cards, %zu layers, deck %zu\n", design.name.c_str(), level->cards.size(), level->layers.size(),
                level->deck.size());
  }
  if (failed) return 1;
  std::filesystem::create_directories(folder);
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
