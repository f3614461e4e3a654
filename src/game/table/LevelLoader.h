#pragma once
// Loading levels: a level text is read and validated, and a level that fails either is refused
// with every error listed. A folder of level files can be read whole for tests and tools.
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/table/LevelModel.h"

namespace Tillbrook::Game {

struct LevelLoadResult {
  LevelModelPtr level;              // none when refused
  std::vector<std::string> errors;  // every fault, each naming the level
  bool ok() const { return level != nullptr; }
  std::string ErrorText() const;  // the errors, one a line
};

// Name and text of each level file of a folder.
struct LevelTexts {
  std::vector<std::pair<std::string, std::string>> levels;  // sorted by name
  std::vector<std::string> errors;                          // files that could not be read
};

class LevelLoader {
 public:
  static LevelLoadResult Load(std::string_view text, std::string_view levelName);
  // Every "*.json" file of the folder (not its subfolders), named by its file name without the
  // extension.
  static LevelTexts ReadFolder(const std::filesystem::path& folder);
};

}  // namespace Tillbrook::Game
