/*
 * Mirrors the packaged tree level by level, with real folders only for the root, `Resources` and
 * `Temp`, and writes the record found in `Temp` with the caller's changes merged over it.
 */
#pragma once
// A copy of the packaged data whose build record differs (real payments, the servers of a test):
// everything but the record is linked, not copied.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace TillbrookTest {

// Nothing is cleared here, so `out` must not hold these entries yet: linking over an existing name
// throws.
inline void CopyPackagedDataWithRecord(const std::filesystem::path& packaged, const std::filesystem::path& out,
                                       const nlohmann::json& changes) {
  namespace fs = std::filesystem;
  fs::create_directories(out / "Resources" / "Temp");
  for (const auto& entry : fs::directory_iterator(packaged))
    if (entry.path().filename() != "Resources") fs::create_directory_symlink(entry.path(), out / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(packaged / "Resources"))
    if (entry.path().filename() != "Temp")
      fs::create_directory_symlink(entry.path(), out / "Resources" / entry.path().filename());
  nlohmann::json record;
  for (const auto& entry : fs::directory_iterator(packaged / "Resources" / "Temp")) {
    if (entry.path().filename() == "GameConfig.json") {
      std::ifstream in(entry.path());
      record = nlohmann::json::parse(in, nullptr, false);
      // Left unlinked, so that the write at the end creates a new file instead of following a link
      // into the packaged data.
      continue;
    }
    const fs::path link = out / "Resources" / "Temp" / entry.path().filename();
    if (entry.is_directory())
      fs::create_directory_symlink(entry.path(), link);
    else
      fs::create_symlink(entry.path(), link);
  }
  if (!record.is_object()) record = nlohmann::json::object();
  // Merges top-level keys only: {"target": 1} over {"target": 0, "a": 2} gives {"target": 1, "a":
  // 2}, while a nested object is replaced whole.
  record.update(changes);
  std::ofstream(out / "Resources" / "Temp" / "GameConfig.json") << record.dump();
}

}  // namespace TillbrookTest
