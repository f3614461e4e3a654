#include "platform/storage/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

constexpr std::string_view kArea = "Prefs";

std::string SqliteText(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

// Failures of the surroundings (disk full or read-only, permissions, input/output, locks, memory):
// they say nothing about the file's content and must never move a sound file aside.
bool IsEnvironmentFault(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_PROTOCOL: return true;
    case SQLITE_IOERR:
      // A short read is a file that ends too early: its content, not the disk.
      return code != SQLITE_IOERR_SHORT_READ;
    default: return false;
  }
}

// Every log frame beyond this many asks for a checkpoint even when nobody calls Save().
constexpr int kLogFramesBeforeCheckpoint = 1000;
// Between two checkpoints nobody waits for, commits gather: a busy game syncs a few times a second
// at most, not once per change.
constexpr auto kCheckpointSpacing = std::chrono::milliseconds(200);

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Moves the log into the main file and syncs both, on a thread and a connection of its own, so
// that no caller of the store waits for the disk.
class Checkpointer {
 public:
  explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    done_.notify_all();
    thread_.join();
    sqlite3_close_v2(db_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  void Request() {
    {
      std::lock_guard lock(mutex_);
      ++requested_;
    }
    wake_.notify_one();
  }

  // Waits for a checkpoint that starts after this call; its SQLite code.
  int RunAndWait() {
    std::unique_lock lock(mutex_);
    const std::uint64_t wanted = ++requested_;
    ++waiting_;
    wake_.notify_one();
    done_.wait(lock, [&] { return completed_ >= wanted || stop_; });
    --waiting_;
    return completed_ >= wanted ? lastCode_ : SQLITE_MISUSE;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || requested_ > completed_; });
      if (stop_) return;
      const std::uint64_t request = requested_;
      lock.unlock();
      int logFrames = 0;
      int moved = 0;
      const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &moved);
      if (rc == SQLITE_OK && logFrames > 0 && moved == logFrames) RestartLog();
      // One line when syncing starts failing and one when it works again, not one per attempt.
      if (rc != SQLITE_OK && !failing_) {
        Log::Error(kArea, "cannot sync the preferences to disk: " + SqliteText(db_, rc) +
                              "; changes are kept in the log and synced when the disk allows");
      } else if (rc == SQLITE_OK && failing_) {
        Log::Info(kArea, "the preferences are synced to disk again");
      }
      failing_ = rc != SQLITE_OK;
      lock.lock();
      completed_ = request;
      lastCode_ = rc;
      done_.notify_all();
      wake_.wait_for(lock, kCheckpointSpacing, [&] { return stop_ || waiting_ > 0; });
    }
  }

  // Once the whole log is in the main file, the next commit starts the log over and syncs its
  // header (SQLite does so to stay sound after a power loss), inside that commit. A commit of the
  // worker's own takes that sync off the caller: it rewrites a header value of the file with the
  // value it has. When the caller holds the write lock, the worker does not wait for it.
  void RestartLog() {
    sqlite3_stmt* read = nullptr;
    int version = 0;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW)
      version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    const std::string write = "PRAGMA user_version = " + std::to_string(version);
    sqlite3_exec(db_, write.c_str(), nullptr, nullptr, nullptr);
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::uint64_t requested_ = 0;
  std::uint64_t completed_ = 0;
  int lastCode_ = SQLITE_OK;
  int waiting_ = 0;
  bool stop_ = false;
  bool failing_ = false;  // the worker's own
  std::thread thread_;
};

int AskForCheckpoint(void* checkpointer, sqlite3*, const char*, int logFrames) {
  if (logFrames >= kLogFramesBeforeCheckpoint) static_cast<Checkpointer*>(checkpointer)->Request();
  return SQLITE_OK;
}

// Resets a statement after use, whatever path the caller leaves by.
class Use {
 public:
  explicit Use(sqlite3_stmt* s) : s_(s) {}
  ~Use() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

bool ValidKey(std::string_view key) { return key.find('\0') == std::string_view::npos; }

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
  // SQLITE_STATIC: the text outlives the statement's use (reset before returning).
  return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path p = file;
  p += std::string(suffix);
  return p;
}

// The smallest text greater than every text that begins with `prefix`, or empty when there is none.
std::string PrefixEnd(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
  if (!end.empty()) end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

}  // namespace

struct Prefs::Impl {
  fs::path path;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* keysBetween = nullptr;
  sqlite3_stmt* keysFrom = nullptr;
  sqlite3_stmt* copy = nullptr;
  sqlite3_stmt* same = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* dataVersion = nullptr;

  std::unique_ptr<Checkpointer> checkpointer;
  bool pending = false;  // a transaction of Commit::Later writes is open
  // Texts known to be stored, for SetStringIfChanged; valid while no other connection changes the file.
  std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> known;
  std::int64_t seenDataVersion = -1;
  int quietFault = 0;  // the fault of the surroundings last reported

  ~Impl() {
    if (pending) {
      if (Status s = CommitPending(); !s) Log::Error(kArea, "writes still pending at close are lost");
    }
    if (checkpointer) {
      sqlite3_wal_hook(db, nullptr, nullptr);
      checkpointer.reset();
    }
    for (sqlite3_stmt* s :
         {get, set, has, remove, removeAll, keysBetween, keysFrom, copy, same, begin, commit, rollback, dataVersion})
      sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }

  // Runs SQL that may answer rows; the first column of the first row goes to `firstValue`.
  int Exec(const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (first && firstValue) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        *firstValue = text ? text : "";
      }
      first = false;
    }
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // Creates the table when missing and prepares every statement.
  int PrepareAll() {
    if (int rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)"); rc != SQLITE_OK) return rc;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get, "SELECT value FROM prefs WHERE key = ?1"},
        {&set, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
        {&keysBetween, "SELECT key FROM prefs WHERE key >= ?1 AND key < ?2 ORDER BY key"},
        {&keysFrom, "SELECT key FROM prefs WHERE key >= ?1 ORDER BY key"},
        {&copy,
         "INSERT INTO prefs(key, value) SELECT ?2, value FROM prefs WHERE key = ?1 "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&same,
         "SELECT a.value IS b.value AND typeof(a.value) = typeof(b.value) FROM prefs a, prefs b "
         "WHERE a.key = ?1 AND b.key = ?2"},
        {&begin, "BEGIN"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&dataVersion, "PRAGMA data_version"},
    };
    for (const auto& [slot, sql] : statements) {
      if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  Status Fail(std::string_view what, int rc) {
    std::string text = std::string(what) + ": " + SqliteText(db, rc);
    // A full or failing disk fails every write alike: said once, until a write works again.
    if (IsEnvironmentFault(rc) && (rc & 0xFF) != SQLITE_BUSY) {
      if (rc != quietFault) Log::Error(kArea, text + "; changes are not saved until this passes");
      quietFault = rc;
      return Failure{std::move(text)};
    }
    Log::Error(kArea, text);
    return Failure{std::move(text)};
  }

  int StepOnce(sqlite3_stmt* s) {
    Use use(s);
    const int rc = sqlite3_step(s);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }

  // After a failed write SQLite may have rolled the whole open transaction back.
  void NoteLostPending() {
    if (pending && sqlite3_get_autocommit(db)) {
      pending = false;
      known.clear();
      Log::Error(kArea, "writes that were still pending were rolled back");
    }
  }

  Status CommitPending() {
    if (!pending) return OkStatus();
    pending = false;
    if (const int rc = StepOnce(commit); rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) StepOnce(rollback);
      known.clear();
      return Fail("cannot commit the pending writes; they are rolled back", rc);
    }
    return OkStatus();
  }

  // Runs one write statement (bound by `bind`) inside the pending transaction or on its own.
  template <class Bind>
  Status Write(const std::string& what, sqlite3_stmt* s, Commit when, Bind&& bind) {
    if (when == Commit::Later && !pending) {
      if (const int rc = StepOnce(begin); rc != SQLITE_OK) return Fail("cannot start a batch of writes", rc);
      pending = true;
    }
    int rc = SQLITE_OK;
    {
      Use use(s);
      rc = bind(s);
      if (rc == SQLITE_OK) rc = sqlite3_step(s);
    }
    if (rc != SQLITE_DONE) {
      NoteLostPending();
      return Fail(what, rc);
    }
    if (when == Commit::Later) return OkStatus();
    Status committed = CommitPending();
    if (committed) quietFault = 0;
    return committed;
  }

  template <class BindValue>
  Status SetValue(std::string_view key, Commit when, BindValue&& bindValue) {
    if (!ValidKey(key)) return Fail("key with a NUL byte refused", SQLITE_MISUSE);
    Forget(key);
    return Write("cannot set '" + std::string(key) + "'", set, when, [&](sqlite3_stmt* s) {
      int rc = BindText(s, 1, key);
      if (rc == SQLITE_OK) rc = bindValue(s);
      return rc;
    });
  }

  void Forget(std::string_view key) {
    if (auto it = known.find(key); it != known.end()) known.erase(it);
  }

  // The known texts hold only while this connection alone writes the file.
  void ForgetIfChangedElsewhere() {
    std::int64_t version = -1;
    {
      Use use(dataVersion);
      if (sqlite3_step(dataVersion) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion, 0);
    }
    if (version != seenDataVersion || version < 0) known.clear();
    seenDataVersion = version;
  }

  // Steps `get` for the key and hands the value column to `read` when a row exists.
  template <class F>
  void Read(std::string_view key, F&& read) {
    if (!ValidKey(key)) return;
    Use use(get);
    if (BindText(get, 1, key) != SQLITE_OK) return;
    const int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) {
      read(get);
    } else if (rc != SQLITE_DONE) {
      Log::Error(kArea, "cannot read '" + std::string(key) + "': " + SqliteText(db, rc));
    }
  }
};

namespace {

struct Attempt {
  std::unique_ptr<Prefs::Impl> impl;
  std::string error;
  bool badFile = false;  // the failure lies in the file's content: moving it aside may help
};

Attempt Fault(std::string error, bool badFile) { return Attempt{nullptr, std::move(error), badFile}; }

// Creates the file owner-only before SQLite does (SQLite would use 0644), narrows an existing one, and
// refuses a file that does not even start like a database, before SQLite opens (and so touches) it
// or the log beside it. A symbolic link is never followed (its target may lie anywhere).
Attempt PrepareFile(const fs::path& file) {
  struct stat link {};
  if (::lstat(file.c_str(), &link) == 0) {
    if (S_ISLNK(link.st_mode)) return Fault("'" + file.string() + "' is a symbolic link, which is not followed", true);
    if (!S_ISREG(link.st_mode)) return Fault("'" + file.string() + "' is not a regular file", true);
  }
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    const int err = errno;
    // A link put there since the check above; anything else (permissions, a read-only or full disk,
    // input/output) is a fault of the surroundings.
    return Fault("cannot open '" + file.string() + "': " + std::strerror(err), err == ELOOP);
  }
  if (::fchmod(fd, 0600) != 0) Log::Warning(kArea, "cannot make '" + file.string() + "' owner-only: " + std::strerror(errno));
  struct stat st {};
  char header[16] = {};
  const bool empty = ::fstat(fd, &st) == 0 && st.st_size == 0;
  const bool looksRight = empty || (st.st_size >= 512 && ::pread(fd, header, sizeof header, 0) == sizeof header &&
                                    std::memcmp(header, "SQLite format 3", 16) == 0);
  ::close(fd);
  if (!looksRight) return Fault("not an SQLite database", true);
  return {};
}

Attempt OpenStore(const fs::path& file) {
  if (Attempt prepared = PrepareFile(file); !prepared.error.empty()) return prepared;
  auto impl = std::make_unique<Prefs::Impl>();
  impl->path = file;
  int rc = sqlite3_open_v2(file.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) return Fault("cannot open: " + SqliteText(impl->db, rc), !IsEnvironmentFault(rc));
  sqlite3_extended_result_codes(impl->db, 1);
  // Until the file has passed its checks, closing must not fold the log into it (or delete the log).
  sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(impl->db, 1000);  // another instance of the game, briefly

  auto step = [&](const char* what, int code) {
    return Fault(std::string(what) + ": " + SqliteText(impl->db, code), !IsEnvironmentFault(code));
  };
  // Everything is checked before the first write, so a file that is not ours is moved aside as it was.
  std::string check;
  if ((rc = impl->Exec("PRAGMA quick_check", &check)) != SQLITE_OK) return step("cannot read the file", rc);
  if (check != "ok") return Fault("the file is damaged: " + check, true);
  std::string columns;
  if ((rc = impl->Exec("SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid)",
                       &columns)) != SQLITE_OK)
    return step("cannot read the file's layout", rc);
  if (!columns.empty() && columns != "key,value") return Fault("the file has an unexpected layout (" + columns + ")", true);

  sqlite3_db_config(impl->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  std::string mode;
  if ((rc = impl->Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return step("cannot switch to WAL", rc);
  if (mode != "wal") return Fault("the write-ahead log is not available here (journal mode '" + mode + "')", false);
  // NORMAL in WAL mode: a commit survives a killed process; the checkpoints sync for system crashes.
  if ((rc = impl->Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return step("cannot set synchronous mode", rc);
  if ((rc = impl->PrepareAll()) != SQLITE_OK) return step("the file has an unexpected layout", rc);
  // A store that opens but cannot take a write (a shared-memory index that cannot be written opens
  // read-only) would fail every set of the session: find out now, once.
  if ((rc = impl->Exec("BEGIN IMMEDIATE")) != SQLITE_OK) return step("the store cannot be written", rc);
  if ((rc = impl->Exec("ROLLBACK")) != SQLITE_OK) return step("the store cannot be written", rc);

  // The checkpoints move to a worker; the caller's connection never runs one by itself.
  sqlite3* worker = nullptr;
  rc = sqlite3_open_v2(file.c_str(), &worker, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(worker, 1);
    sqlite3_exec(worker, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    impl->checkpointer = std::make_unique<Checkpointer>(worker);
    sqlite3_wal_hook(impl->db, AskForCheckpoint, impl->checkpointer.get());
  } else {
    Log::Warning(kArea, "no worker connection (" + SqliteText(worker, rc) + "): Save() checkpoints on the caller's thread");
    sqlite3_close_v2(worker);
    sqlite3_wal_autocheckpoint(impl->db, 0);
  }
  return Attempt{std::move(impl), {}, false};
}

// Whether anything is at the path, a dangling link included (never followed).
bool Present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Renames the bad file and its log to "<file>.corrupt-<stamp>[-n]"; the stale shared-memory index
// is removed so that the fresh store does not read it.
Result<fs::path> MoveAside(const fs::path& file) {
  const std::string stamp = UtcStamp();
  std::error_code ec;
  for (int n = 0; n < 1000; ++n) {
    std::string suffix = ".corrupt-" + stamp;
    if (n > 0) {
      suffix += '-';
      suffix += std::to_string(n);
    }
    const fs::path target = WithSuffix(file, suffix);
    if (Present(target) || Present(WithSuffix(target, "-wal"))) continue;
    fs::rename(file, target, ec);
    if (ec) return Failure{"cannot rename '" + file.string() + "': " + ec.message()};
    const fs::path wal = WithSuffix(file, "-wal");
    if (Present(wal)) {
      fs::rename(wal, WithSuffix(target, "-wal"), ec);
      if (ec && !fs::remove(wal, ec)) return Failure{"cannot move the log '" + wal.string() + "' aside: " + ec.message()};
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return target;
  }
  return Failure{"no free name to move '" + file.string() + "' aside"};
}

}  // namespace

Prefs::Prefs(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Prefs::~Prefs() = default;

Result<std::unique_ptr<Prefs>> Prefs::Open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) return Failure{"cannot create the folder of '" + file.string() + "': " + ec.message()};
  }
  Attempt attempt = OpenStore(file);
  if (!attempt.impl && attempt.badFile) {
    const std::string reason = attempt.error;
    attempt = {};  // closes the connection before the rename
    auto moved = MoveAside(file);
    if (!moved) {
      const std::string text =
          "preferences '" + file.string() + "' are unreadable (" + reason + ") and could not be moved aside: " + moved.error;
      Log::Error(kArea, text);
      return Failure{text};
    }
    Log::Error(kArea, "preferences '" + file.string() + "' are unreadable (" + reason + "); kept as '" + moved->string() +
                          "', starting with empty preferences");
    attempt = OpenStore(file);
  }
  if (!attempt.impl) {
    const std::string text = "cannot open preferences '" + file.string() + "': " + attempt.error +
                             (attempt.badFile ? std::string() : "; the file is left as it is");
    Log::Error(kArea, text);
    return Failure{text};
  }
  return std::unique_ptr<Prefs>(new Prefs(std::move(attempt.impl)));
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
  auto impl = std::make_unique<Impl>();
  // The shape matches the file store; only durability differs.
  if (sqlite3_open_v2(":memory:", &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      impl->PrepareAll() != SQLITE_OK) {
    // Only a failed allocation gets here; there is nothing to run on.
    Log::Exception(kArea, "cannot create in-memory preferences: " + SqliteText(impl->db, SQLITE_NOMEM));
    std::abort();
  }
  return std::unique_ptr<Prefs>(new Prefs(std::move(impl)));
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::int32_t result = defaultValue;
  impl_->Read(key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_INTEGER) return;
    const sqlite3_int64 v = sqlite3_column_int64(s, 0);
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
      result = static_cast<std::int32_t>(v);
  });
  return result;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  float result = defaultValue;
  impl_->Read(key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) == SQLITE_FLOAT) result = static_cast<float>(sqlite3_column_double(s, 0));
  });
  return result;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  std::string result(defaultValue);
  impl_->Read(key, [&](sqlite3_stmt* s) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    result.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
  });
  return result;
}

Status Prefs::SetInt(std::string_view key, std::int32_t value, Commit commit) {
  return impl_->SetValue(key, commit, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

Status Prefs::SetFloat(std::string_view key, float value, Commit commit) {
  // SQLite would store NaN as NULL, which reads back as "no float here".
  if (std::isnan(value)) return impl_->Fail("cannot set '" + std::string(key) + "' to NaN", SQLITE_MISMATCH);
  return impl_->SetValue(key, commit, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
}

Status Prefs::SetString(std::string_view key, std::string_view value, Commit commit) {
  return impl_->SetValue(key, commit, [value](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

Result<bool> Prefs::SetStringIfChanged(std::string_view key, std::string_view value, Commit commit) {
  return WriteIfChanged(key, value, commit, nullptr);
}

Result<bool> Prefs::TakeStringIfChanged(std::string_view key, std::string& text, Commit commit) {
  return WriteIfChanged(key, text, commit, &text);
}

Result<bool> Prefs::WriteIfChanged(std::string_view key, std::string_view value, Commit commit, std::string* taken) {
  if (!ValidKey(key)) return Failure{impl_->Fail("key with a NUL byte refused", SQLITE_MISUSE).error};
  impl_->ForgetIfChangedElsewhere();
  auto known = impl_->known.find(key);
  if (known == impl_->known.end()) {
    // First use of the key: compare with what the file holds (once).
    std::optional<std::string> stored;
    impl_->Read(key, [&](sqlite3_stmt* s) {
      if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      stored.emplace(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
    if (stored) known = impl_->known.emplace(std::string(key), std::move(*stored)).first;
  }
  if (known != impl_->known.end() && known->second == value) return false;
  std::string kept = known != impl_->known.end() ? std::move(known->second) : std::string();
  if (Status s = SetString(key, value, commit); !s) return Failure{s.error};
  // The set forgot the key: remember the new text, in the old one's buffer or as the caller's.
  if (taken)
    kept.swap(*taken);
  else
    kept.assign(value.data(), value.size());
  impl_->known.insert_or_assign(std::string(key), std::move(kept));
  return true;
}

Status Prefs::CommitPending() { return impl_->CommitPending(); }
bool Prefs::HasPending() const { return impl_->pending; }

bool Prefs::HasKey(std::string_view key) const {
  if (!ValidKey(key)) return false;
  Use use(impl_->has);
  if (BindText(impl_->has, 1, key) != SQLITE_OK) return false;
  const int rc = sqlite3_step(impl_->has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error(kArea, "cannot read '" + std::string(key) + "': " + SqliteText(impl_->db, rc));
  return rc == SQLITE_ROW;
}

Status Prefs::DeleteKey(std::string_view key, Commit commit) {
  if (!ValidKey(key)) return OkStatus();  // such a key cannot exist
  impl_->Forget(key);
  return impl_->Write("cannot delete '" + std::string(key) + "'", impl_->remove, commit,
                      [&](sqlite3_stmt* s) { return BindText(s, 1, key); });
}

Status Prefs::DeleteAll() {
  impl_->known.clear();
  return impl_->Write("cannot delete all preferences", impl_->removeAll, Commit::Now, [](sqlite3_stmt*) { return SQLITE_OK; });
}

Status Prefs::CopyValue(std::string_view from, std::string_view to) {
  if (!ValidKey(from) || !ValidKey(to)) return impl_->Fail("key with a NUL byte refused", SQLITE_MISUSE);
  if (!HasKey(from)) return impl_->Fail("cannot copy '" + std::string(from) + "': no such key", SQLITE_NOTFOUND);
  impl_->Forget(to);
  return impl_->Write("cannot copy '" + std::string(from) + "' to '" + std::string(to) + "'", impl_->copy, Commit::Now,
                      [&](sqlite3_stmt* s) {
                        int rc = BindText(s, 1, from);
                        if (rc == SQLITE_OK) rc = BindText(s, 2, to);
                        return rc;
                      });
}

bool Prefs::SameValue(std::string_view a, std::string_view b) const {
  if (!ValidKey(a) || !ValidKey(b)) return false;
  Use use(impl_->same);
  if (BindText(impl_->same, 1, a) != SQLITE_OK || BindText(impl_->same, 2, b) != SQLITE_OK) return false;
  return sqlite3_step(impl_->same) == SQLITE_ROW && sqlite3_column_int(impl_->same, 0) == 1;
}

std::vector<std::string> Prefs::KeysWithPrefix(std::string_view prefix) const {
  std::vector<std::string> keys;
  const std::string end = PrefixEnd(prefix);
  sqlite3_stmt* s = end.empty() ? impl_->keysFrom : impl_->keysBetween;
  Use use(s);
  int rc = BindText(s, 1, prefix);
  if (rc == SQLITE_OK && !end.empty()) rc = BindText(s, 2, end);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    keys.emplace_back(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) Log::Error(kArea, "cannot list keys: " + SqliteText(impl_->db, rc));
  return keys;
}

std::vector<std::pair<std::string, std::string>> Prefs::TextsWithPrefix(std::string_view prefix) const {
  std::vector<std::pair<std::string, std::string>> texts;
  const std::string end = PrefixEnd(prefix);
  const char* sql = end.empty()
                        ? "SELECT key, value FROM prefs WHERE key >= ?1 AND typeof(value) = 'text' ORDER BY key"
                        : "SELECT key, value FROM prefs WHERE key >= ?1 AND key < ?2 AND typeof(value) = 'text' ORDER BY key";
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(impl_->db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = BindText(s, 1, prefix);
  if (rc == SQLITE_OK && !end.empty()) rc = BindText(s, 2, end);
  while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string k(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    texts.emplace_back(std::move(k), std::string(value ? value : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_DONE) Log::Error(kArea, "cannot read texts: " + SqliteText(impl_->db, rc));
  sqlite3_finalize(s);
  return texts;
}

Status Prefs::Save() {
  if (impl_->path.empty()) return OkStatus();
  if (impl_->checkpointer) {
    impl_->checkpointer->Request();
    return OkStatus();
  }
  int logFrames = 0;
  int checkpointed = 0;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
  if (rc != SQLITE_OK) return impl_->Fail("cannot save preferences to disk", rc);
  return OkStatus();
}

Status Prefs::Sync() {
  if (impl_->path.empty()) return OkStatus();
  if (!impl_->checkpointer) return Save();
  if (const int rc = impl_->checkpointer->RunAndWait(); rc != SQLITE_OK)
    return Failure{"cannot sync the preferences to disk: " + SqliteText(nullptr, rc)};
  return OkStatus();
}

const fs::path& Prefs::Path() const { return impl_->path; }

}  // namespace Platform
