/*
 * Opens a zip bundle held in memory and reads its entries by path. Open takes over the bytes, has
 * libzip check the archive and builds an index from path to entry number, leaving out folders and
 * refused paths. Read looks a path up there and unpacks the entry under a lock, comparing the
 * result with the declared size. Failures come back as a result with a text that names the bundle.
 */
#include "resources/BundleArchive.h"

#include <zip.h>

#include "platform/engine/Log.h"

namespace Corvanta::Core::ResourceManagement {
namespace {

constexpr std::string_view kBundleArchiveArea = "Resources::";

// Entries above this size are not read into memory: no asset of the game comes near it.
constexpr zip_uint64_t kMaxEntrySize = 64u << 20;

std::string ZipErrorText(zip_error_t* error) {
  const char* s = zip_error_strerror(error);
  return s ? s : "unknown zip error";
}

}  // namespace

// Accepts relative paths with forward slashes whose parts are all real names. "ui/icon.png" is
// split into "ui" and "icon.png" and passes; "ui/../icon.png" fails on its second part, and
// "ui//icon.png" on an empty one.
bool BundleArchive::IsSafeEntryPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // "C:..."
  size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: for "ui/" start becomes 3,
  // the size, and the last part is empty.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
    if (slash == path.size()) break;
  }
  return true;
}

Platform::Result<std::shared_ptr<BundleArchive>> BundleArchive::Open(std::string bytes, std::string label) {
  if (bytes.empty()) return Platform::Failure{"bundle " + label + " is empty"};
  std::shared_ptr<BundleArchive> a(new BundleArchive());
  // Moved into the object before libzip gets the pointer; bytes_ must not be changed or reassigned
  // while the archive is open.
  a->bytes_ = std::move(bytes);
  a->label_ = std::move(label);
  zip_error_t error;
  zip_error_init(&error);
  // The archive reads the bytes where they are: the source does not own them (freep = 0).
  zip_source_t* source = zip_source_buffer_create(a->bytes_.data(), a->bytes_.size(), 0, &error);
  if (!source) {
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    return Platform::Failure{"cannot read bundle " + a->label_ + ": " + text};
  }
  a->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!a->archive_) {
    // libzip takes over the source only when opening succeeds, so on failure it is still ours to
    // free.
    zip_source_free(source);
    std::string text = ZipErrorText(&error);
    zip_error_fini(&error);
    return Platform::Failure{"bundle " + a->label_ + " is not a readable zip archive: " + text};
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(a->archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(a->archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!name) continue;
    std::string_view n(name);
    if (!n.empty() && n.back() == '/') continue;  // a folder
    if (!IsSafeEntryPath(n)) {
      ++a->refused_;
      Platform::Log::Warning(kBundleArchiveArea, "Bundle " + a->label_ + " holds an entry with an unsafe path; it is refused");
      continue;
    }
    // For a repeated name the first entry wins, and order_ lists the path once.
    if (a->index_.emplace(std::string(n), static_cast<zip_uint64_t>(i)).second) a->order_.emplace_back(n);
  }
  return a;
}

BundleArchive::~BundleArchive() {
  // Closes without writing anything back. It runs in the destructor body, before the members are
  // destroyed, so bytes_ still exists while libzip lets go of it.
  if (archive_) zip_discard(archive_);
}

bool BundleArchive::Contains(std::string_view path) const { return index_.count(std::string(path)) != 0; }

Platform::Result<std::string> BundleArchive::Read(std::string_view path) const {
  if (!IsSafeEntryPath(path)) return Platform::Failure{"unsafe asset path refused in bundle " + label_};
  auto it = index_.find(std::string(path));
  if (it == index_.end()) return Platform::Failure{"bundle " + label_ + " has no entry " + std::string(path)};
  // One libzip handle must not be used by several threads at once, so everything from the stat to
  // the close happens under the lock.
  std::lock_guard<std::mutex> lock(mutex_);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return Platform::Failure{"cannot stat " + std::string(path) + " in bundle " + label_};
  // Tested before the buffer is allocated, so a huge declared size costs no memory. The limit is
  // 64 * 1,048,576 = 67,108,864 bytes, and an entry of exactly that size is still read.
  if (st.size > kMaxEntrySize) return Platform::Failure{"entry " + std::string(path) + " of bundle " + label_ + " is too large"};
  zip_file_t* file = zip_fopen_index(archive_, it->second, 0);
  if (!file)
    return Platform::Failure{"cannot open " + std::string(path) + " in bundle " + label_ + ": " +
                             ZipErrorText(zip_get_error(archive_))};
  std::string out(static_cast<size_t>(st.size), '\0');
  zip_int64_t total = 0;
  // zip_fread may deliver less than asked for, hence the loop. Both end of data (0) and an error
  // (negative) stop it, and the short total then counts as a failure.
  while (total < static_cast<zip_int64_t>(st.size)) {
    const zip_int64_t n = zip_fread(file, out.data() + total, st.size - static_cast<zip_uint64_t>(total));
    if (n <= 0) break;
    total += n;
  }
  // Reading past the declared size would mean the archive lies about the entry: refuse it.
  char extra;
  const bool overlong = zip_fread(file, &extra, 1) > 0;
  const bool failed = total != static_cast<zip_int64_t>(st.size) || overlong;
  // The text is fetched before zip_fclose, which frees the file and its error state.
  std::string error = failed ? ZipErrorText(zip_file_get_error(file)) : std::string();
  zip_fclose(file);
  if (failed) return Platform::Failure{"cannot read " + std::string(path) + " in bundle " + label_ + ": " + error};
  return out;
}

}  // namespace Corvanta::Core::ResourceManagement
