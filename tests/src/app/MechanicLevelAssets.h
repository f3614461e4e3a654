/*
 * Builds in `out` a tree that stands in for the packaged data: links to the packaged entries, real
 * folders only on the path down to the levels, and two files of its own, the first level and the
 * build record.
 */
#pragma once
// The packaged data read as loose files (the embedded mode), with a starter level of the mechanics
// (assets/mechaniclevels) as the first level: the mechanics' assembled-game tests play it.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace TillbrookTest {

// `packaged` should be absolute: a link keeps its target as given, and a relative one would
// resolve from the link's own folder.
inline std::filesystem::path AssetsWithFirstLevel(const std::filesystem::path& packaged, const std::filesystem::path& out, const std::string& level) {
  // Creating a link throws when the name exists, so an earlier run's tree goes first; removal
  // deletes the links, not what they point to.
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out / "Resources" / "Temp" / "LevelAsset");
  for (const auto& entry : std::filesystem::directory_iterator(packaged))
    if (entry.path().filename() != "Resources") std::filesystem::create_directory_symlink(entry.path(), out / entry.path().filename());
  for (const auto& entry : std::filesystem::directory_iterator(packaged / "Resources"))
    if (entry.path().filename() != "Temp") std::filesystem::create_directory_symlink(entry.path(), out / "Resources" / entry.path().filename());
  for (const auto& entry : std::filesystem::directory_iterator(packaged / "Resources" / "Temp")) {
    const std::filesystem::path name = entry.path().filename();
    // Both are made separately below; writing the record through a link would change the packaged
    // one.
    if (name == "GameConfig.json" || name == "LevelAsset") continue;
    if (entry.is_directory())
      std::filesystem::create_directory_symlink(entry.path(), out / "Resources" / "Temp" / name);
    else
      std::filesystem::create_symlink(entry.path(), out / "Resources" / "Temp" / name);
  }
  for (const auto& entry : std::filesystem::directory_iterator(packaged / "Resources" / "Temp" / "LevelAsset"))
    if (entry.path().filename() != "level_1.json")
      std::filesystem::create_symlink(entry.path(), out / "Resources" / "Temp" / "LevelAsset" / entry.path().filename());
  std::filesystem::copy_file(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "mechaniclevels" / (level + ".json"),
                out / "Resources" / "Temp" / "LevelAsset" / "level_1.json");
  std::ifstream in(packaged / "Resources" / "Temp" / "GameConfig.json");
  // With exceptions off, a missing or malformed record parses to a discarded value, which the next
  // line turns into an empty object.
  nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
  if (!record.is_object()) record = nlohmann::json::object();
  record["resources"] = 0;  // the loose files, not the bundles
  std::ofstream(out / "Resources" / "Temp" / "GameConfig.json") << record.dump();
  return out;
}

}  // namespace TillbrookTest
