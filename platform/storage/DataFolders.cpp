/*
 * Finds the game's data and assets folders and keeps paths that come from data below a given root.
 * Resolve takes each folder from its flag or its default, makes both absolute and creates only the
 * data folder. JoinInside decides on the text of a path alone, and RemoveInside deletes nothing
 * that JoinInside refuses.
 */
#include "platform/storage/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace Platform {
namespace {

constexpr const char* kGameFolder = "tillbrook";

bool Set(const char* value) { return value && *value; }

std::string AccountHome() {
  std::vector<char> buffer(16384);
  passwd pw{};
  passwd* found = nullptr;
  // A return of 0 with a null result means the account has no entry. The home path points into the
  // buffer, so it is returned as a string of its own.
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && Set(found->pw_dir)) return found->pw_dir;
  return {};
}

}  // namespace

Result<fs::path> DefaultDataDir(const char* xdgDataHome, const char* home) {
  // The base-directory rules ignore a relative XDG_DATA_HOME.
  if (Set(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / kGameFolder;
  if (Set(home)) return fs::path(home) / ".local" / "share" / kGameFolder;
  return Failure{"no data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir"};
}

Result<fs::path> DefaultDataDir() {
  const char* home = std::getenv("HOME");
  // The account database is read only when HOME is unset. The result stays in a named variable
  // because the call below uses its c_str(); an empty one counts as unset there.
  const std::string account = Set(home) ? std::string() : AccountHome();
  return DefaultDataDir(std::getenv("XDG_DATA_HOME"), Set(home) ? home : account.c_str());
}

Result<fs::path> DefaultAssetsDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return Failure{"cannot find the executable's folder: " + ec.message() + "; pass --assets"};
  return exe.parent_path() / "assets";
}

Status EnsureDirectory(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return OkStatus();
  if (fs::exists(folder, ec)) return Failure{"the path '" + folder.string() + "' exists and is not a folder"};
  fs::create_directories(folder, ec);
  if (ec) return Failure{"cannot create the folder '" + folder.string() + "': " + ec.message()};
  return OkStatus();
}

Result<DataFolders> DataFolders::Resolve(const fs::path& dataDirFlag, const fs::path& assetsFlag) {
  DataFolders folders;
  if (dataDirFlag.empty()) {
    auto data = DefaultDataDir();
    if (!data) return Failure{data.error};
    folders.data = *data;
  } else {
    folders.data = dataDirFlag;
  }
  if (assetsFlag.empty()) {
    auto assets = DefaultAssetsDir();
    if (!assets) return Failure{assets.error};
    folders.assets = *assets;
  } else {
    folders.assets = assetsFlag;
  }
  std::error_code ec;
  folders.data = fs::absolute(folders.data, ec).lexically_normal();
  if (ec) return Failure{"cannot resolve the data folder: " + ec.message()};
  folders.assets = fs::absolute(folders.assets, ec).lexically_normal();
  if (ec) return Failure{"cannot resolve the assets folder: " + ec.message()};
  // Created last, so a failure to resolve either folder leaves nothing new on disk.
  if (auto made = EnsureDirectory(folders.data); !made) return Failure{made.error};
  return folders;
}

Result<fs::path> JoinInside(const fs::path& root, std::string_view relative) {
  auto refuse = [&](const char* why) {
    return Failure{"path '" + std::string(relative.substr(0, relative.find('\0'))) + "' refused: " + why};
  };
  // System calls stop at a NUL, so the path opened would be shorter than the path checked.
  if (relative.find('\0') != std::string_view::npos) return refuse("it holds a NUL byte");
  const fs::path rel(relative);
  // Joining an absolute path with / would replace the root instead of extending it.
  if (rel.has_root_path()) return refuse("it is absolute");
  const fs::path normal = rel.lexically_normal();
  if (normal.empty() || normal == ".") return refuse("it names the root folder itself");
  // After normalising, a relative path can hold ".." only at its start, so the first part decides:
  // a/../b becomes b and passes, a/../../b becomes ../b and is refused.
  if (*normal.begin() == "..") return refuse("it leads outside its folder");
  return root / normal;
}

Status RemoveInside(const fs::path& root, std::string_view relative) {
  auto target = JoinInside(root, relative);
  if (!target) return Failure{target.error};
  std::error_code ec;
  // A missing target sets no error, and a link is removed itself, not what it points to.
  fs::remove_all(*target, ec);
  if (ec) return Failure{"cannot delete '" + target->string() + "': " + ec.message()};
  return OkStatus();
}

}  // namespace Platform
