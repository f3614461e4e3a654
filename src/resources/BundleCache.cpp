/*
 * Maps a bundle name and cache version to one file below the folder, and stores, finds, lists and
 * deletes such files. The name check comes before any disk access: PathOf makes it for single
 * files, CachedVersions for a whole directory. An empty path from PathOf means refusal and must be
 * tested before use. No record of the contents is held in memory, so answers come from the disk as
 * it is at the call.
 */
#include "resources/BundleCache.h"

#include <system_error>

#include "platform/engine/Log.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Files.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

constexpr const char* kExtension = ".bundle";

}  // namespace

std::filesystem::path BundleCache::PathOf(std::string_view name, const Data::Hash128& version) const {
  // The folder is tested too, since joining onto an empty one would give a path relative to the
  // working directory.
  if (folder_.empty() || !Data::IsSafeBundleName(name)) return {};
  return folder_ / std::string(name) / (version.ToString() + kExtension);
}

bool BundleCache::IsCached(std::string_view name, const Data::Hash128& version) const {
  const auto path = PathOf(name, version);
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::vector<Data::Hash128> BundleCache::CachedVersions(std::string_view name) const {
  std::vector<Data::Hash128> out;
  if (folder_.empty() || !Data::IsSafeBundleName(name)) return out;
  std::error_code ec;
  const auto dir = folder_ / std::string(name);
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != kExtension) continue;
    // A stem that does not parse is passed over, so a stray "notes.bundle" is neither listed nor
    // deleted by ClearOtherCachedVersions.
    if (auto h = Data::Hash128::Parse(e.path().stem().string())) out.push_back(*h);
  }
  return out;
}

Platform::Status BundleCache::Store(std::string_view name, const Data::Hash128& version, Platform::ByteSpan bytes) const {
  const auto path = PathOf(name, version);
  if (path.empty()) return Platform::Failure{"bundle name refused for the cache"};
  if (auto s = Platform::EnsureDirectory(path.parent_path()); !s) return s;
  return Platform::WriteFileAtomic(path, bytes);
}

Platform::Status BundleCache::Remove(std::string_view name, const Data::Hash128& version) const {
  const auto path = PathOf(name, version);
  if (path.empty()) return Platform::Failure{"bundle name refused for the cache"};
  std::error_code ec;
  // Removing a file that is not there sets no error, so it counts as success.
  std::filesystem::remove(path, ec);
  if (ec) return Platform::Failure{"cannot delete " + path.string() + ": " + ec.message()};
  return Platform::OkStatus();
}

void BundleCache::ClearOtherCachedVersions(std::string_view name, const Data::Hash128& keep) const {
  for (const auto& v : CachedVersions(name)) {
    if (v == keep) continue;
    if (auto s = Remove(name, v); !s) Platform::Log::Warning("Resources::", s.error);
  }
}

}  // namespace Corvanta::Core::ResourceManagement
