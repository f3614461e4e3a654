#pragma once
// Key-value preferences of the player in one SQLite file (WAL journal). Values are int32, float or
// text (text may be tens of KB and may hold any bytes).
//
// Durability. A write that commits now (the default) is a committed transaction in the write-ahead
// log before it returns: a process that is killed afterwards, at any moment, loses nothing (the next
// open replays the log). The commit itself does not wait for the disk (synchronous=NORMAL): the
// store's own worker thread, on a connection of its own, checkpoints the log into the main file and
// syncs both, after Save() and whenever the log grows long; only then does a change also survive a
// crash of the whole system or a power loss. A power loss before that loses the changes since the
// last checkpoint and never the store itself. No checkpoint ever runs on the caller's thread, apart
// from the last one when the store closes.
//
// Writes that may wait for the end of the frame (Commit::Later) join one open transaction: they
// are read back at once, and land with CommitPending() or with the next write that commits now.
//
// Reading a key stored with another type answers the caller's default, as a missing key does; the
// stored value is left as it is. Keys are bound as parameters, never spliced into SQL; a key
// holding a NUL byte is refused.
//
// The file is created readable by its owner only (0600); a symbolic link at its path is never
// followed. One thread only (the caller's): not for concurrent use.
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
  // preferences store (not SQLite, damaged, of another shape, or not a regular file: a folder, a
  // symbolic link) is never emptied or overwritten: it is renamed to "<file>.corrupt-<UTC time>"
  // (with its "-wal" log beside it), the move is logged as an error, and a fresh store opens.
  // A fault of the surroundings says nothing about the file and never moves it: the disk full or
  // read-only, no permission, an input/output error, a shared-memory index ("-shm") that cannot be
  // written, a lock held by another process. Open then fails, and the file stays as it was for the
  // next start. Open also fails when moving a bad file aside fails.
  static Result<std::unique_ptr<Prefs>> Open(const std::filesystem::path& file);
  // A store that lives in memory only (tests, or a fallback when the data folder is unusable).
  static std::unique_ptr<Prefs> OpenInMemory();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Now: the write is committed, with every write still pending, before the call returns.
  // Later: the write joins the pending transaction (see CommitPending).
  enum class Commit { Now, Later };

  // Failures are also logged. NaN cannot be stored.
  Status SetInt(std::string_view key, std::int32_t value, Commit commit = Commit::Now);
  Status SetFloat(std::string_view key, float value, Commit commit = Commit::Now);
  Status SetString(std::string_view key, std::string_view value, Commit commit = Commit::Now);
  // Writes the text only when the key does not hold exactly this text already: true when it
  // wrote. The store remembers the texts it wrote or compared this way (one copy each), and forgets
  // them when the key is written otherwise or another connection changes the file.
  Result<bool> SetStringIfChanged(std::string_view key, std::string_view value, Commit commit = Commit::Now);
  // The same, but a text it writes is taken over as the remembered one instead of copied: `text` is
  // then left holding the buffer of the text it replaced (its content unspecified), for the
  // caller's next text. For large texts written again and again.
  Result<bool> TakeStringIfChanged(std::string_view key, std::string& text, Commit commit = Commit::Now);

  bool HasKey(std::string_view key) const;
  Status DeleteKey(std::string_view key, Commit commit = Commit::Now);
  Status DeleteAll();
  // Copies the value of `from` to `to` as it is stored, whatever its type. Fails when `from` is
  // missing.
  Status CopyValue(std::string_view from, std::string_view to);
  // Whether both keys exist and hold the same value of the same type.
  bool SameValue(std::string_view a, std::string_view b) const;

  // Commits the writes made with Commit::Later. On failure they are all rolled back (and logged).
  Status CommitPending();
  bool HasPending() const;
  // Every key that begins with `prefix` (byte-wise), in byte order. The prefix is matched literally:
  // '%' and '_' are ordinary characters.
  std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
  // Every text value whose key begins with `prefix`, as (key, text) in key byte order, read in one
  // query (a collection of records loads without a lookup per key). Values of other types are left
  // out.
  std::vector<std::pair<std::string, std::string>> TextsWithPrefix(std::string_view prefix) const;

  // Asks the store's worker to move committed sets from the log into the main file and sync both
  // to disk; returns at once. Writes still pending are not part of it.
  Status Save();
  // The same, waiting until the worker has done it; its outcome. For shutdown and tests.
  Status Sync();

  // Empty for an in-memory store.
  const std::filesystem::path& Path() const;

  struct Impl;  // opaque: the connection and its prepared statements

 private:
  explicit Prefs(std::unique_ptr<Impl> impl);
  // The common part of the two above: with `taken`, the written text is swapped into the store.
  Result<bool> WriteIfChanged(std::string_view key, std::string_view value, Commit commit, std::string* taken);
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
