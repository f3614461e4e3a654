#pragma once
// Records waiting for the server, kept in files so that a crash or a closed game loses none: one
// record per line, lines joined by LF, gzip-compressed and written whole at every line, at most 100
// lines a file. A line compresses only itself: the file's member grows by the line (GzipAppender),
// so that the hundredth line does not compress the ninety-nine before it again. The files are named by the Unix milliseconds at
// which they were started
// ("cache_<ms>.lg1"), which orders them oldest first and gives each package its id, the same at
// every attempt. A file leaves the folder only once the server has taken it.
//
// A server that refuses for ever must not fill the disk: the number of files, their total size and
// their age are capped; the oldest files go first, and every dropped file is counted and logged.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Gzip.h"

namespace Corvanta::Analytics {

class LogsCache {
 public:
  struct Limits {
    size_t maxFiles = 500;            // 50,000 records
    uint64_t maxBytes = 20ull << 20;  // compressed, all files together
    int64_t maxAgeMs = 30ll * 24 * 3600 * 1000;
  };
  struct Package {
    std::string name;  // the file's path
    std::string data;  // the file's bytes in Base64
    bool compressed = true;
    int64_t timestamp = 0;  // when the file was started, Unix ms: the package's id
  };
  static constexpr size_t kLineLimit = 100;
  static constexpr const char* kExtension = ".lg1";

  // Lists the files left by earlier runs (creating the folder when missing), oldest first, drops
  // those past the caps, and starts a new package.
  explicit LogsCache(std::filesystem::path directory);
  LogsCache(std::filesystem::path directory, Limits limits);

  ~LogsCache();
  LogsCache(const LogsCache&) = delete;
  LogsCache& operator=(const LogsCache&) = delete;

  size_t Size() const { return files_.size(); }
  void AddEvent(const std::string& data);
  // With deferred writes a line is written by the next Flush (once a frame) rather than at once,
  // so that a burst of events costs the frame one write; a closed or taken file is always whole.
  void SetDeferredWrites(bool deferred) { deferred_ = deferred; }
  void Flush();
  // Lines added that the next Flush writes.
  bool HasUnwritten() const { return dirty_; }
  // The oldest waiting file as a package; false when none is left. A listed file that is missing
  // is dropped from the list and the next one is taken. Taking the current file closes it.
  bool GetNextPackage(Package& package);
  void DeletePackage(const std::string& name);
  void StartNewPackage();

  const std::filesystem::path& directory() const { return directory_; }
  const std::vector<std::string>& files() const { return files_; }
  // The records waiting, oldest first: the lines of every listed file (a file that cannot be read
  // gives none).
  std::vector<std::string> Lines() const;
  // Files dropped by the caps since the cache was opened.
  size_t droppedFiles() const { return dropped_; }
  // The package id of a cache file's path (0 when the name is not a cache file's).
  static int64_t TimestampOf(const std::filesystem::path& file);

 private:
  bool WriteCurrent();
  void EnforceLimits(bool atOpen);
  void Drop(size_t index, const char* why);

  std::filesystem::path directory_;
  Limits limits_;
  std::vector<std::string> files_;
  std::string currentFilePath_;
  std::string currentFile_;
  // The current file's compressed member, holding every line of currentFile_.
  std::unique_ptr<Platform::GzipAppender> packed_ = std::make_unique<Platform::GzipAppender>();
  bool packedBroken_ = false;
  size_t lines_ = 0;
  int64_t lastStamp_ = 0;
  size_t dropped_ = 0;
  bool deferred_ = false;
  bool dirty_ = false;
};

}  // namespace Corvanta::Analytics
