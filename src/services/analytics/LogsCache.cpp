/*
 * Buffers records in one growing file and serves the files, oldest first, as packages to send.
 * AddEvent appends to the text and to its compressed copy in step, and Flush writes that copy to
 * disk. At the line limit, or when the current file is taken, StartNewPackage closes it and picks
 * a new name. A file taken by GetNextPackage stays listed until DeletePackage, so asking again
 * without deleting gives the same package. files_ must stay oldest first, since the caps and the
 * sending both work from its front.
 */
#include "services/analytics/LogsCache.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "core/TimeManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Gzip.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace Corvanta::Analytics {
namespace fs = std::filesystem;
namespace {
constexpr const char* kArea = "AN:";
constexpr std::string_view kPrefix = "cache_";
}  // namespace

int64_t LogsCache::TimestampOf(const fs::path& file) {
  const std::string name = file.filename().string();
  // "cache_1700000000000.lg1" has 23 characters; less 6 for the prefix and 4 for the extension
  // leaves 13 digits. A bare "cache_.lg1" is too short, and "cache_12x.lg1" gives 0 because
  // parsing stops at the x.
  if (name.size() <= kPrefix.size() + 4 || name.compare(0, kPrefix.size(), kPrefix) != 0 ||
      file.extension().string() != kExtension)
    return 0;
  const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
  int64_t ms = 0;
  const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  return r.ec == std::errc() && r.ptr == digits.data() + digits.size() ? ms : 0;
}

LogsCache::LogsCache(fs::path directory) : LogsCache(std::move(directory), Limits{}) {}

LogsCache::LogsCache(fs::path directory, Limits limits) : directory_(std::move(directory)), limits_(limits) {
  std::error_code ec;
  if (fs::is_directory(directory_, ec)) {
    // Temporaries of a write that a crash cut short are not records.
    Platform::RemoveStaleTemporaries(directory_);
    std::vector<std::pair<int64_t, std::string>> found;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      const int64_t stamp = TimestampOf(entry.path());
      if (stamp > 0) found.emplace_back(stamp, entry.path().string());
    }
    // Sorted by the number, not the name: as text, "cache_1000" would come before "cache_999".
    std::sort(found.begin(), found.end());
    for (auto& [stamp, path] : found) {
      files_.push_back(std::move(path));
      lastStamp_ = std::max(lastStamp_, stamp);
    }
  } else {
    fs::create_directories(directory_, ec);
  }
  EnforceLimits(true);
  StartNewPackage();
}

LogsCache::~LogsCache() { Flush(); }

void LogsCache::Flush() {
  if (!dirty_) return;
  dirty_ = false;
  if (!WriteCurrent()) Platform::Log::Warning(kArea, "the cache file " + currentFilePath_ + " could not be written");
}

void LogsCache::StartNewPackage() {
  // Lines not yet written go out first, while the path and the buffer still belong to the old
  // file.
  Flush();
  // Two files started in one millisecond would share a name, and the second would overwrite the first.
  const int64_t stamp = std::max(Tillbrook::Game::TimeManager::Now(), lastStamp_ + 1);
  // A clock set back does not break the order either: with a last stamp of 5000 and a clock at
  // 4200 the new file gets 5001.
  lastStamp_ = stamp;
  currentFilePath_ = (directory_ / (std::string(kPrefix) + std::to_string(stamp) + kExtension)).string();
  currentFile_.clear();
  packed_->Clear();
  packedBroken_ = false;
  lines_ = 0;
}

bool LogsCache::WriteCurrent() {
  // A member that failed to grow is made again from the text, once.
  if (packedBroken_) {
    packed_->Clear();
    packedBroken_ = !packed_->Append(Platform::AsBytes(currentFile_));
    if (packedBroken_) return false;
  }
  std::error_code ec;
  fs::create_directories(directory_, ec);
  const Platform::Bytes image = packed_->Image();
  return static_cast<bool>(Platform::WriteFileAtomic(currentFilePath_, Platform::ByteSpan(image)));
}

void LogsCache::AddEvent(const std::string& data) {
  // A file is listed with its first line, so a package without lines is never offered or counted.
  if (lines_ == 0) files_.push_back(currentFilePath_);
  // The mark is taken before the LF, so the separator is compressed together with its line: after
  // "a", adding "b" appends the LF and the "b".
  const size_t start = currentFile_.size();
  if (lines_ > 0) currentFile_ += '\n';
  currentFile_ += data;
  ++lines_;
  if (!packedBroken_) packedBroken_ = !packed_->Append(Platform::AsBytes(std::string_view(currentFile_).substr(start)));
  // A failed write is tried again, whole, with the next line.
  dirty_ = true;
  if (!deferred_) Flush();
  if (lines_ >= kLineLimit) StartNewPackage();
  EnforceLimits(false);
}

void LogsCache::Drop(size_t index, const char* why) {
  std::error_code ec;
  fs::remove(files_[index], ec);
  Platform::Log::Warning(kArea, "cache " + directory_.filename().string() + ": " + files_[index] + " dropped unsent (" + why +
                                    "); " + std::to_string(dropped_ + 1) + " dropped so far");
  files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
  ++dropped_;
}

void LogsCache::EnforceLimits(bool atOpen) {
  const int64_t now = Tillbrook::Game::TimeManager::Now();
  // The file receiving lines is never dropped: it holds the newest records.
  const auto isCurrent = [&](size_t i) { return !atOpen && lines_ > 0 && files_[i] == currentFilePath_; };
  // Drop erases the entry, so the next file moves into slot i and i must not advance.
  for (size_t i = 0; i < files_.size();) {
    if (!isCurrent(i) && now - TimestampOf(files_[i]) > limits_.maxAgeMs)
      Drop(i, "too old");
    else
      ++i;
  }
  while (files_.size() > limits_.maxFiles && !isCurrent(0)) Drop(0, "too many files");
  // The sum is taken afresh after each drop. With a cap of 20 and files of 12, 7 and 5, the total
  // of 24 costs the first file, and the remaining 12 fit. The last file left stays whatever its
  // size.
  for (;;) {
    uint64_t total = 0;
    std::error_code ec;
    for (const auto& f : files_) {
      const auto size = fs::file_size(f, ec);
      if (!ec) total += size;
    }
    if (total <= limits_.maxBytes || files_.size() <= 1 || isCurrent(0)) break;
    Drop(0, "too many bytes");
  }
}

bool LogsCache::GetNextPackage(Package& package) {
  while (!files_.empty()) {
    const std::string path = files_.front();
    const bool current = lines_ > 0 && path == currentFilePath_;
    // The current file's text is in memory: a write that failed, or one not yet made, is made now.
    if (current) {
      dirty_ = true;
      Flush();
    }
    auto bytes = Platform::ReadFile(path);
    if (!bytes) {
      // A file that cannot be read must not stall the files behind it.
      Platform::Log::Warning(kArea, "the cache file " + path + " is missing; it is taken off the list");
      files_.erase(files_.begin());
      // The path has left the list, so lines to come need a new file, which AddEvent lists with
      // its first line.
      if (current) StartNewPackage();
      continue;
    }
    package.name = path;
    package.data = Platform::Base64Encode(Platform::AsBytes(*bytes));
    package.compressed = true;
    package.timestamp = TimestampOf(path);
    // Closed once taken, so that later lines go to another file and deleting this one loses none
    // of them.
    if (current) StartNewPackage();
    return true;
  }
  return false;
}

std::vector<std::string> LogsCache::Lines() const {
  std::vector<std::string> out;
  auto split = [&out](std::string_view text) {
    if (text.empty()) return;
    for (size_t start = 0;;) {
      const size_t lf = text.find('\n', start);
      out.emplace_back(text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start));
      if (lf == std::string_view::npos) break;
      start = lf + 1;
    }
  };
  for (const auto& path : files_) {
    if (lines_ > 0 && path == currentFilePath_) {
      // With deferred writes the memory can be ahead of the disk, so the current lines are taken
      // from the buffer.
      split(currentFile_);
      continue;
    }
    auto bytes = Platform::ReadFile(path);
    if (!bytes) continue;
    auto text = Platform::GzipDecompress(Platform::AsBytes(*bytes));
    if (!text) continue;
    split(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  }
  return out;
}

// Expects Package::name, the full path as listed. This is the regular end of a file and does not
// count as dropped.
void LogsCache::DeletePackage(const std::string& name) {
  files_.erase(std::remove(files_.begin(), files_.end(), name), files_.end());
  std::error_code ec;
  fs::remove(name, ec);
}

}  // namespace Corvanta::Analytics
