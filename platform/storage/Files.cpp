/*
 * Reads whole files, replaces them atomically and clears up after writers that died.
 * WriteFileAtomic fills a temporary file whose name carries the process id; RemoveStaleTemporaries
 * later reads that id back to tell an abandoned file from one still being written, so
 * TemporaryName and WriterOf must agree on the format. ReadFile shares only the test hook with
 * SetReadFileHook, under a mutex.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace Platform {
namespace {

std::string SystemError(std::string_view what, const fs::path& path, int err) {
  return std::string(what) + " '" + path.string() + "': " + std::strerror(err);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // close() reports write-back errors of some file systems; they count as a failed write.
  int Close() {
    const int rc = ::close(fd_);
    // Cleared even when close fails, so the destructor does not close a number that another thread
    // may have been given since.
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // One write may take only part of the data, so the loop goes on from where it stopped; an
    // interrupted call is repeated.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::string_view kTemporaryMark = ".tmp-";

// A name no other writer (thread or process) uses at the same time.
fs::path TemporaryName(const fs::path& file) {
  static std::atomic<unsigned> counter{0};
  fs::path p = file;
  p += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return p;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The writer's process id in a temporary file's name, or 0 when the name is not one of ours.
pid_t WriterOf(std::string_view name) {
  // The last mark counts, as the target's own name may hold one. For "a.tmp-412-7" the mark is at
  // 1, the rest is "412-7" and the writer is 412.
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) || !AllDigits(rest.substr(dash + 1))) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // A number too large for pid_t gives 0, so the file counts as not ours.
  return ec == std::errc() && end == rest.data() + dash ? pid : 0;
}

// Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, under
// another user. The pid must be positive, as 0 and negative values address process groups.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

Status WriteFileAtomic(const fs::path& file, std::string_view bytes) {
  mode_t mode = 0600;
  // The mask drops the file type and keeps the permission bits.
  if (struct stat st{}; ::stat(file.c_str(), &st) == 0) mode = st.st_mode & 07777;

  fs::path temp;
  int fd = -1;
  // A dead process with the same id may have left this name behind. Each attempt takes the next
  // counter value, and an error other than EEXIST ends the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryName(file);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return Failure{SystemError("cannot create", temp, errno)};
  }
  if (fd < 0) return Failure{SystemError("cannot create", temp, EEXIST)};
  Fd out(fd);
  auto fail = [&](const char* what, const fs::path& path) -> Status {
    // Saved first, because closing and unlinking may overwrite errno.
    const int err = errno;
    if (out.get() >= 0) out.Close();
    ::unlink(temp.c_str());
    return Failure{SystemError(what, path, err)};
  };
  // open() applied the umask; the intended mode is set explicitly.
  if (::fchmod(out.get(), mode) != 0) return fail("cannot set the mode of", temp);
  if (!WriteAll(out.get(), bytes.data(), bytes.size())) return fail("cannot write", temp);
  // Synced before the rename; otherwise a crash could leave the final name on content that never
  // reached the disk.
  if (::fsync(out.get()) != 0) return fail("cannot sync", temp);
  if (out.Close() != 0) return fail("cannot close", temp);
  if (::rename(temp.c_str(), file.c_str()) != 0) return fail("cannot rename over", file);

  // The rename itself is durable only once the folder is synced.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // From here the file already has its new content, so a failure only means that the rename may
  // not survive a system crash.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return Failure{SystemError("cannot open the folder", folder, errno)};
  // EINVAL: a file system that cannot sync folders (the rename is then as durable as it gets).
  if (::fsync(dir.get()) != 0 && errno != EINVAL) return Failure{SystemError("cannot sync the folder", folder, errno)};
  return OkStatus();
}

Status WriteFileAtomic(const fs::path& file, ByteSpan bytes) {
  return WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Status CreateFileIfMissing(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Whatever is at the path counts as present, a link or a folder included.
    if (errno == EEXIST) return OkStatus();
    return Failure{SystemError("cannot create", file, errno)};
  }
  ::close(fd);
  return OkStatus();
}

Result<int> RemoveStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (ec == std::errc::no_such_file_or_directory) return 0;
    return Failure{"cannot list '" + folder.string() + "': " + ec.message()};
  }
  int removed = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return Failure{"cannot list '" + folder.string() + "': " + ec.message()};
    const pid_t writer = WriterOf(it->path().filename().string());
    // Our own files are skipped because another thread may be writing one now. The test for 0
    // comes before Running, which must not be given it.
    if (writer <= 0 || writer == ::getpid() || Running(writer)) continue;
    if (it->symlink_status(ec).type() != fs::file_type::regular) continue;
    if (::unlink(it->path().c_str()) == 0) {
      // A file that vanished in the meantime, perhaps to another cleaner, is neither counted nor
      // an error.
      ++removed;
    } else if (errno != ENOENT) {
      return Failure{SystemError("cannot remove", it->path(), errno)};
    }
  }
  return removed;
}

namespace {
std::mutex g_readHookMutex;
std::shared_ptr<const std::function<void(const fs::path&)>> g_readHook;
}  // namespace

void SetReadFileHook(std::function<void(const fs::path&)> hook) {
  std::lock_guard lock(g_readHookMutex);
  g_readHook = hook ? std::make_shared<const std::function<void(const fs::path&)>>(std::move(hook)) : nullptr;
}

Result<std::string> ReadFile(const fs::path& file) {
  std::shared_ptr<const std::function<void(const fs::path&)>> hook;
  {
    std::lock_guard lock(g_readHookMutex);
    // The copy keeps the hook alive if it is replaced during the call, and calling it outside the
    // lock lets a slow hook block nobody else.
    hook = g_readHook;
  }
  if (hook) (*hook)(file);
  Fd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) return Failure{SystemError("cannot open", file, errno)};
  struct stat st {};
  if (::fstat(in.get(), &st) != 0) return Failure{SystemError("cannot read", file, errno)};
  // Opening a folder for reading succeeds, so it is refused here.
  if (S_ISDIR(st.st_mode)) return Failure{SystemError("cannot read", file, EISDIR)};
  std::string content;
  // The size is only a hint for the allocation: reading goes on until read returns 0, so a file
  // that grew is still taken to its end.
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure{SystemError("cannot read", file, errno)};
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return content;
}

}  // namespace Platform
