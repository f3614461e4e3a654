#pragma once
// A bundle file opened for reading: a zip archive (libzip) held in memory. Entry names are paths
// relative to the bundle's root; an entry whose name is absolute, holds a ".." or "." component, a
// backslash, a drive letter or an empty component is refused (left out of the index, with a warning),
// and so is a read of such a path.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/codec/Result.h"

struct zip;

namespace Corvanta::Core::ResourceManagement {

class BundleArchive {
 public:
  // Opens an archive from its bytes (kept by the archive). `label` names it in messages.
  static Platform::Result<std::shared_ptr<BundleArchive>> Open(std::string bytes, std::string label);
  // The archive's size in bytes.
  std::size_t Size() const { return bytes_.size(); }
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  bool Contains(std::string_view path) const;
  // The bytes of one entry as text (any bytes). Safe to call from several threads.
  Platform::Result<std::string> Read(std::string_view path) const;
  // Entry paths in archive order (directories left out).
  const std::vector<std::string>& Entries() const { return order_; }
  std::size_t RefusedEntries() const { return refused_; }
  const std::string& label() const { return label_; }

  // The rule above, as a predicate (also used by the packer).
  static bool IsSafeEntryPath(std::string_view path);

 private:
  BundleArchive() = default;
  std::string bytes_;
  zip* archive_ = nullptr;
  std::string label_;
  std::unordered_map<std::string, std::uint64_t> index_;
  std::vector<std::string> order_;
  std::size_t refused_ = 0;
  mutable std::mutex mutex_;  // libzip handles are not thread-safe
};

}  // namespace Corvanta::Core::ResourceManagement
