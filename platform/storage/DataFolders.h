#pragma once
// The two folders of the game on disk: the persistent data folder (preferences, caches, backups;
// written by the game) and the packaged data folder (assets shipped with the game; read only).
#include <filesystem>
#include <string_view>

#include "platform/codec/Result.h"

namespace Platform {

struct DataFolders {
  std::filesystem::path data;    // persistent, created when missing
  std::filesystem::path assets;  // packaged

  // Resolves the folders from the --data-dir and --assets flags (empty = default), makes them
  // absolute and creates the data folder when missing. Fails when no data folder can be found or
  // created. A missing assets folder is not an error here (the loaders report what they miss).
  static Result<DataFolders> Resolve(const std::filesystem::path& dataDirFlag, const std::filesystem::path& assetsFlag);
};

// $XDG_DATA_HOME/tillbrook when that variable holds an absolute path, else $HOME/.local/share/tillbrook
// (the account's home when HOME is unset).
Result<std::filesystem::path> DefaultDataDir();
// The same rule over given values (null or empty = unset), for tests.
Result<std::filesystem::path> DefaultDataDir(const char* xdgDataHome, const char* home);
// "assets" in the folder of the running executable.
Result<std::filesystem::path> DefaultAssetsDir();

// Creates the folder and its parents when missing; fails when the path exists as something else.
Status EnsureDirectory(const std::filesystem::path& folder);

// Joins a relative path that comes from data (a name from a server, a record or a file) to `root`,
// refusing anything that could leave the root: absolute paths, ".." that climbs above it, NUL bytes,
// and empty or "." paths (which name the root itself). The check is lexical: links inside the root
// are not followed, as the game never creates any.
Result<std::filesystem::path> JoinInside(const std::filesystem::path& root, std::string_view relative);

// Deletes a file or a folder with its content, below `root` only (see JoinInside); the root itself
// is never deleted. A missing path is not an error.
Status RemoveInside(const std::filesystem::path& root, std::string_view relative);

}  // namespace Platform
