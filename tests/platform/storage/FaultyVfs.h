/*
 * Wraps SQLite's default file layer so that tests can make opens, reads, writes or shared-memory
 * maps fail on demand. SQLite calls the static functions in the two tables; each finds its way
 * back to the FaultyVfs through the vfs or the open file, and the four that can fail first ask
 * whether they should. Other calls go straight to the real layer, and syncs also note their
 * thread. The settings and the noted threads share one mutex, since SQLite may call from several
 * threads.
 */
#pragma once
// A file layer for SQLite over the system's own that fails chosen calls with a chosen code and
// notes which threads sync files. While it lives it is SQLite's default, so every connection opened
// meanwhile goes through it. One at a time.
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace Platform::Testing {

class FaultyVfs {
 public:
  enum class Call { None, Open, Read, Write, ShmMap };

  FaultyVfs() {
    // Must run before the registration below, while the default is still the real layer.
    real_ = sqlite3_vfs_find(nullptr);
    // The copy keeps the real functions for the entries not replaced below, such as sleeping and
    // random bytes.
    vfs_ = *real_;
    vfs_.zName = "tillbrook-faulty";
    // SQLite allocates this many bytes for each open file: the wrapper's part first, then room for
    // the real layer's own file right behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &FaultyVfs::Open;
    // The real layer is handed its own vfs, not this one, whose pAppData points to the FaultyVfs.
    vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) { return Real(v)->xDelete(Real(v), name, syncDir); };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return Real(v)->xAccess(Real(v), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
      return Real(v)->xFullPathname(Real(v), name, n, out);
    };
    // Both tables are filled before registering, because SQLite may use the layer from then on.
    Methods();
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) std::abort();
  }
  // Connections opened through this layer point into vfs_ and methods_, so they must be closed
  // before this object goes.
  ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
  // SQLite holds the address of vfs_, and pAppData points back to this object; a copy would still
  // lead to the first one.
  FaultyVfs(const FaultyVfs&) = delete;
  FaultyVfs& operator=(const FaultyVfs&) = delete;

  // From now on `call` fails with `code` on files whose names end with `suffix` (empty: every file).
  void Fail(Call call, int code, std::string suffix = {}) {
    std::lock_guard lock(mutex_);
    failing_ = call;
    code_ = code;
    suffix_ = std::move(suffix);
  }
  void Heal() { Fail(Call::None, SQLITE_OK); }

  std::set<std::thread::id> SyncingThreads() {
    std::lock_guard lock(mutex_);
    return syncThreads_;
  }
  void ForgetSyncs() {
    std::lock_guard lock(mutex_);
    syncThreads_.clear();
  }

 private:
  // Lies in raw memory that SQLite allocates, so no constructor or destructor runs. `base` has to
  // stay the first member, because SQLite's file pointer is cast straight to File. The name is a
  // pointer for the same reason: Open creates the string and xClose deletes it.
  struct File {
    sqlite3_file base;
    FaultyVfs* owner;
    std::string* name;
    // The real file starts directly behind this struct, in the extra bytes asked for through
    // szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<FaultyVfs*>(v->pAppData)->real_; }
  static File* F(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
  static sqlite3_file* R(sqlite3_file* f) { return F(f)->real(); }

  // True if this kind of call is set to fail and the name ends with the suffix. For "x.db-wal" and
  // "-wal" the comparison starts at 8 - 4 = 4; the size check keeps that subtraction from wrapping
  // on shorter names.
  bool Fails(Call call, const std::string& name) {
    std::lock_guard lock(mutex_);
    return failing_ == call && (suffix_.empty() || (name.size() >= suffix_.size() &&
                                                    name.compare(name.size() - suffix_.size(), suffix_.size(), suffix_) == 0));
  }
  int Code() {
    std::lock_guard lock(mutex_);
    return code_;
  }

  static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<FaultyVfs*>(v->pAppData);
    File* f = F(file);
    // SQLite closes a file after a failed open if pMethods is set. Null means there is nothing to
    // close, so a chosen failure can return at once.
    f->base.pMethods = nullptr;
    // SQLite passes a null name for temporary files; they get an empty path, which only an empty
    // suffix matches.
    const std::string path = name ? name : "";
    if (self->Fails(Call::Open, path)) return self->Code();
    const int rc = self->real_->xOpen(self->real_, name, f->real(), flags, outFlags);
    // Asks whether the real file needs closing, not whether the open succeeded: if the real layer
    // set its methods, the wrapper must be completed so that xClose reaches it.
    if (f->real()->pMethods == nullptr) return rc;
    f->owner = self;
    f->name = new std::string(path);
    f->base.pMethods = &self->methods_;
    return rc;
  }

  void Methods() {
    methods_ = {};
    // Version 3 tells SQLite that the shared-memory and fetch entries are present.
    methods_.iVersion = 3;
    // Deletes the name after the real close; the memory of the file itself belongs to SQLite.
    methods_.xClose = [](sqlite3_file* f) {
      const int rc = R(f)->pMethods->xClose(R(f));
      delete F(f)->name;
      return rc;
    };
    methods_.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
      // A chosen failure returns before the real read, so the buffer is left untouched.
      if (F(f)->owner->Fails(Call::Read, *F(f)->name)) return F(f)->owner->Code();
      return R(f)->pMethods->xRead(R(f), p, n, at);
    };
    methods_.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
      if (F(f)->owner->Fails(Call::Write, *F(f)->name)) return F(f)->owner->Code();
      return R(f)->pMethods->xWrite(R(f), p, n, at);
    };
    methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); };
    // The inner block releases the mutex before the real sync, which can be slow and would
    // otherwise hold up other threads' calls.
    methods_.xSync = [](sqlite3_file* f, int flags) {
      {
        std::lock_guard lock(F(f)->owner->mutex_);
        F(f)->owner->syncThreads_.insert(std::this_thread::get_id());
      }
      return R(f)->pMethods->xSync(R(f), flags);
    };
    methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); };
    methods_.xLock = [](sqlite3_file* f, int level) { return R(f)->pMethods->xLock(R(f), level); };
    methods_.xUnlock = [](sqlite3_file* f, int level) { return R(f)->pMethods->xUnlock(R(f), level); };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); };
    methods_.xSectorSize = [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); };
    // SQLite maps shared memory through the database file's handle, so the suffix is compared with
    // the database's name and not with that of the "-shm" file.
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      if (F(f)->owner->Fails(Call::ShmMap, *F(f)->name)) return F(f)->owner->Code();
      return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) { return R(f)->pMethods->xShmUnmap(R(f), deleteFlag); };
    methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
      return R(f)->pMethods->xFetch(R(f), at, n, out);
    };
    methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) { return R(f)->pMethods->xUnfetch(R(f), at, p); };
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  std::mutex mutex_;
  Call failing_ = Call::None;
  int code_ = SQLITE_OK;
  std::string suffix_;
  std::set<std::thread::id> syncThreads_;
};

}  // namespace Platform::Testing
