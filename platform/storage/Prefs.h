#pragma once
// Key-value preferences of the player in one SQLite file (WAL journal). Values are int32, float or
// text (text may be tens of KB and may hold any bytes).
//
// Durability: every Set/Delete is its own committed transaction before it returns, so a process that
// is killed afterwards loses nothing (synchronous=NORMAL: the commit is in the write-ahead log, which
// the next open replays). Save() checkpoints the log into the main file and syncs both to disk, which
// also covers a crash of the whole system.
//
// Reading a key stored with another type answers the default (as a type mismatch does in the engine
// preferences the game was written for). Keys are bound as parameters, never spliced into SQL; a key
// holding a NUL byte is refused.
//
// The file is created readable by its owner only (0600). Main thread only: not for concurrent use.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codec/Result.h"

namespace Platform {

// The store's file name in the persistent data folder.
inline constexpr const char* kPrefsFileName = "prefs.db";

class Prefs {
 public:
  // Opens `file`, creating it and its folder when missing. A file that cannot be read as a sound
  // preferences store (not SQLite, damaged, unreadable, of another shape) is never emptied or
  // overwritten: it is renamed to "<file>.corrupt-<UTC time>" (with its "-wal" log beside it), the
  // move is logged as an error, and a fresh store opens. Fails when the file is locked by another
  // process, the disk is read-only or full, or moving a bad file aside fails.
  static Result<std::unique_ptr<Prefs>> Open(const std::filesystem::path& file);
  // A store that lives in memory only (tests, or a fallback when the data folder is unusable).
  static std::unique_ptr<Prefs> OpenInMemory();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Each returns once the value is committed; failures are also logged. NaN cannot be stored.
  Status SetInt(std::string_view key, std::int32_t value);
  Status SetFloat(std::string_view key, float value);
  Status SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  Status DeleteKey(std::string_view key);
  Status DeleteAll();
  // Every key that begins with `prefix` (byte-wise), in byte order. The prefix is matched literally:
  // '%' and '_' are ordinary characters.
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
  // Every text value whose key begins with `prefix`, as (key, text) in key byte order, read in one
  // query (a collection of records loads without a lookup per key). Values of other types are left
  // out.
  std::vector<std::pair<std::string, std::string>> TextsWithPrefix(std::string_view prefix) const;

  // Moves committed sets from the log into the main file and syncs both to disk.
  Status Save();

  // Empty for an in-memory store.
  const std::filesystem::path& Path() const;

  struct Impl;  // opaque: the connection and its prepared statements

 private:
  explicit Prefs(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
