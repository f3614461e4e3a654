// A writer killed at an arbitrary moment loses no set that had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>

#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

std::string BigValue(int i) { return std::string(20000 + i % 7, static_cast<char>('a' + i % 26)); }

// The child writes forever: per step a new int key, every tenth step a big text, and an overwrite of
// one counter. Each step is reported through the pipe only after all its sets returned.
[[noreturn]] void WriterChild(const fs::path& file, int first, int reportFd) {
  auto opened = Prefs::Open(file);
  if (!opened) _exit(2);
  Prefs& prefs = **opened;
  for (int i = first;; ++i) {
    if (!prefs.SetInt("k" + std::to_string(i), i)) _exit(3);
    if (i % 10 == 0 && !prefs.SetString("big" + std::to_string(i), BigValue(i))) _exit(3);
    if (!prefs.SetInt("counter", i)) _exit(3);
    if (::write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
  }
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  return result;
}

TEST(PrefsDurability, KilledWriterLosesNoCommittedSet) {
  Testing::TempDir dir;
  const fs::path file = dir / "prefs.db";
  std::vector<int> committed;  // every step reported by any round

  // Kill after different numbers of steps, so the kill lands at different points of a commit.
  for (const int killAfter : {1, 40, 150, 333}) {
    SCOPED_TRACE(killAfter);
    const int first = killAfter * 100000;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      WriterChild(file, first, fds[1]);
    }
    ::close(fds[1]);

    std::vector<int> reported;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int value = 0;
    while (static_cast<int>(reported.size()) < killAfter && std::chrono::steady_clock::now() < deadline &&
           ::read(fds[0], &value, sizeof value) == sizeof value)
      reported.push_back(value);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    // Steps the child reported before it died but that were not read yet.
    while (::read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;
    ASSERT_GE(static_cast<int>(reported.size()), killAfter);

    EXPECT_EQ(IntegrityCheck(file), "ok");
    auto prefs = Prefs::Open(file);
    ASSERT_TRUE(prefs) << prefs.error;
    committed.insert(committed.end(), reported.begin(), reported.end());
    for (int i : committed) {
      ASSERT_EQ((*prefs)->GetInt("k" + std::to_string(i), -1), i);
      if (i % 10 == 0) {
        ASSERT_EQ((*prefs)->GetString("big" + std::to_string(i)), BigValue(i));
      }
    }
    // The counter holds the last reported step, or the next one if the child died after its commit.
    const int counter = (*prefs)->GetInt("counter", -1);
    EXPECT_TRUE(counter == reported.back() || counter == reported.back() + 1) << counter << " vs " << reported.back();
  }
}

}  // namespace
}  // namespace Platform
