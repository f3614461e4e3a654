#pragma once
// The download cache of bundles: one file per (bundle name, cache version) under
// <folder>/<name>/<32 hex digits>.bundle. Names and versions are checked before any path is made,
// so no server-given text reaches the file system unchecked. Files are written whole (temporary
// file, sync, rename): a crash leaves the old state or the new one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/Result.h"
#include "resources/BundleInfo.h"

namespace Corvanta::Core::ResourceManagement {

class BundleCache {
 public:
  explicit BundleCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  // Empty when the name is not in the safe form.
  std::filesystem::path PathOf(std::string_view name, const Data::Hash128& version) const;
  bool IsCached(std::string_view name, const Data::Hash128& version) const;
  std::vector<Data::Hash128> CachedVersions(std::string_view name) const;

  // Any thread (the file operations touch only this entry).
  Platform::Status Store(std::string_view name, const Data::Hash128& version, Platform::ByteSpan bytes) const;
  Platform::Status Remove(std::string_view name, const Data::Hash128& version) const;
  // Deletes every cached version of the name except `keep`.
  void ClearOtherCachedVersions(std::string_view name, const Data::Hash128& keep) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace Corvanta::Core::ResourceManagement
