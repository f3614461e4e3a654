#include "platform/storage/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace Platform {
namespace {

constexpr std::string_view kArea = "Prefs";

std::string SqliteText(sqlite3* db, int code) {
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return text + " (SQLite code " + std::to_string(code) + ")";
}

// Failures that say nothing about the file's content: they must not move a good file aside.
bool IsEnvironmentFault(int code) {
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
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

  ~Impl() {
    for (sqlite3_stmt* s : {get, set, has, remove, removeAll, keysBetween, keysFrom}) sqlite3_finalize(s);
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
    if (int rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)"); rc != SQLITE_OK)
      return rc;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&get, "SELECT value FROM prefs WHERE key = ?1"},
        {&set, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&has, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
        {&keysBetween, "SELECT key FROM prefs WHERE key >= ?1 AND key < ?2 ORDER BY key"},
        {&keysFrom, "SELECT key FROM prefs WHERE key >= ?1 ORDER BY key"},
    };
    for (const auto& [slot, sql] : statements) {
      if (int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr); rc != SQLITE_OK)
        return rc;
    }
    return SQLITE_OK;
  }

  Status Fail(std::string_view what, int rc) {
    std::string text = std::string(what) + ": " + SqliteText(db, rc);
    Log::Error(kArea, text);
    return Failure{std::move(text)};
  }

  template <class BindValue>
  Status SetValue(std::string_view key, BindValue&& bindValue) {
    if (!ValidKey(key)) return Fail("key with a NUL byte refused", SQLITE_MISUSE);
    Use use(set);
    int rc = BindText(set, 1, key);
    if (rc == SQLITE_OK) rc = bindValue(set);
    if (rc == SQLITE_OK) rc = sqlite3_step(set);
    if (rc != SQLITE_DONE) return Fail("cannot set '" + std::string(key) + "'", rc);
    return OkStatus();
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
// or the log beside it.
Attempt PrepareFile(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(file, ec) && !fs::is_regular_file(file, ec))
    return Fault("'" + file.string() + "' is not a regular file", true);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int err = errno;
    return Fault("cannot open '" + file.string() + "': " + std::strerror(err), err == EACCES || err == EPERM);
  }
  if (::fchmod(fd, 0600) != 0) Log::Warning(kArea, "cannot make '" + file.string() + "' owner-only: " + std::strerror(errno));
  struct stat st{};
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
  int rc = sqlite3_open_v2(file.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
  // NORMAL in WAL mode: a commit survives a killed process; Save() syncs for system crashes.
  if ((rc = impl->Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return step("cannot set synchronous mode", rc);
  if ((rc = impl->PrepareAll()) != SQLITE_OK) return step("the file has an unexpected layout", rc);
  return Attempt{std::move(impl), {}, false};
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
    if (fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec)) continue;
    fs::rename(file, target, ec);
    if (ec) return Failure{"cannot rename '" + file.string() + "': " + ec.message()};
    const fs::path wal = WithSuffix(file, "-wal");
    if (fs::exists(wal, ec)) {
      fs::rename(wal, WithSuffix(target, "-wal"), ec);
      if (ec && !fs::remove(wal, ec))
        return Failure{"cannot move the log '" + wal.string() + "' aside: " + ec.message()};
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
      const std::string text = "preferences '" + file.string() + "' are unreadable (" + reason +
                               ") and could not be moved aside: " + moved.error;
      Log::Error(kArea, text);
      return Failure{text};
    }
    Log::Error(kArea, "preferences '" + file.string() + "' are unreadable (" + reason + "); kept as '" +
                          moved->string() + "', starting with empty preferences");
    attempt = OpenStore(file);
  }
  if (!attempt.impl) {
    const std::string text = "cannot open preferences '" + file.string() + "': " + attempt.error;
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

Status Prefs::SetInt(std::string_view key, std::int32_t value) {
  return impl_->SetValue(key, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 2, value); });
}

Status Prefs::SetFloat(std::string_view key, float value) {
  // SQLite would store NaN as NULL, which reads back as "no float here".
  if (std::isnan(value)) return impl_->Fail("cannot set '" + std::string(key) + "' to NaN", SQLITE_MISMATCH);
  return impl_->SetValue(key, [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 2, value); });
}

Status Prefs::SetString(std::string_view key, std::string_view value) {
  return impl_->SetValue(key, [value](sqlite3_stmt* s) { return BindText(s, 2, value); });
}

bool Prefs::HasKey(std::string_view key) const {
  if (!ValidKey(key)) return false;
  Use use(impl_->has);
  if (BindText(impl_->has, 1, key) != SQLITE_OK) return false;
  const int rc = sqlite3_step(impl_->has);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error(kArea, "cannot read '" + std::string(key) + "': " + SqliteText(impl_->db, rc));
  return rc == SQLITE_ROW;
}

Status Prefs::DeleteKey(std::string_view key) {
  if (!ValidKey(key)) return OkStatus();  // such a key cannot exist
  Use use(impl_->remove);
  int rc = BindText(impl_->remove, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(impl_->remove);
  if (rc != SQLITE_DONE) return impl_->Fail("cannot delete '" + std::string(key) + "'", rc);
  return OkStatus();
}

Status Prefs::DeleteAll() {
  Use use(impl_->removeAll);
  if (int rc = sqlite3_step(impl_->removeAll); rc != SQLITE_DONE) return impl_->Fail("cannot delete all preferences", rc);
  return OkStatus();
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
  int logFrames = 0;
  int checkpointed = 0;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
  if (rc != SQLITE_OK) return impl_->Fail("cannot save preferences to disk", rc);
  return OkStatus();
}

const fs::path& Prefs::Path() const { return impl_->path; }

}  // namespace Platform
