// A backup file of the player's data as it lies in the backup folder ({"content": [...]}): reading
// it never fails hard, a damaged file is kept aside, and what could be read is found by id.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "data/JsonRestoreDataProxy.h"
#include "data/UserProfileData.h"

namespace {

namespace fs = std::filesystem;

// One folder per process, in memory where the machine has it: the loader syncs what it writes.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("tillbrook-fuzz-backup-" + std::to_string(::getpid()));
    fs::create_directories(f / "Backup", ec);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tillbrook::Game;
  TillbrookFuzz::QuietLog();
  const fs::path backups = Folder() / "Backup";
  std::error_code ec;
  fs::remove(backups / "UserProfile.json.corrupt", ec);
  {
    std::ofstream out(backups / "UserProfile.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  JsonRestoreDataProxy proxy(backups.string() + "/", Folder(), nullptr);
  proxy.Load<UserProfileData>(
      "UserProfile", [](ItemMap<UserProfileData>) {}, false);
  (void)proxy.FindRecord("UserProfile", 1);
  return 0;
}
