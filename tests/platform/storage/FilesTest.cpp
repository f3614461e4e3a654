/*
 * Exercises WriteFileAtomic and ReadFile on real files, with a new temporary folder for each test.
 * Content, permission bits and error texts are checked, and a listing of the folder shows whether
 * a temporary outlived a success, a failure or a race. The last two tests run writers in parallel
 * or kill one, then read the file back and require one of the complete texts that were written.
 */
#include "platform/storage/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "platform/storage/TempDir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

// Gives 0 when stat fails, so a missing file cannot pass for one with mode 0600 or 0644.
unsigned FilesMode(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Sorted because directory_iterator promises no order; callers compare the result with literal
// lists.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, WholeContentRoundTripsAndReplacesTheOldOne) {
  TempDir dir;
  const fs::path file = dir / "UserProfile.json";
  // The order matters: "x" follows the 1 MB text, so bytes left over from the longer content would
  // show. The NUL case passes its length, 4, since a plain literal would end at its first byte.
  const std::pair<const char*, std::string> cases[] = {
      {"text", "{\"content\":[]}"},
      {"bytes with NUL", std::string("\0\x01\xFF\n", 4)},
      {"1 MB", std::string(1 << 20, 'q')},
      {"shorter than before", "x"},
      {"empty", ""},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(WriteFileAtomic(file, content));
    auto back = ReadFile(file);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back, content);
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"UserProfile.json"});  // no temporary left
  const Platform::Bytes bytes{1, 2, 3};
  ASSERT_TRUE(WriteFileAtomic(file, ByteSpan(bytes)));
  EXPECT_EQ(*ReadFile(file), "\x01\x02\x03");
}

TEST(Files, NewFilesAreOwnerOnlyAndExistingOnesKeepTheirMode) {
  TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir / "new.json", "{}"));
  EXPECT_EQ(FilesMode(dir / "new.json"), 0600u);
  std::ofstream(dir / "shared.txt") << "old";
  ASSERT_EQ(::chmod((dir / "shared.txt").c_str(), 0644), 0);
  ASSERT_TRUE(WriteFileAtomic(dir / "shared.txt", "new"));
  EXPECT_EQ(FilesMode(dir / "shared.txt"), 0644u);
}

TEST(Files, FailuresNameThePathAndTheReason) {
  TempDir dir;
  auto noFolder = WriteFileAtomic(dir / "missing" / "a.json", "{}");
  ASSERT_FALSE(noFolder);
  EXPECT_NE(noFolder.error.find("missing"), std::string::npos) << noFolder.error;
  EXPECT_NE(noFolder.error.find("No such file or directory"), std::string::npos) << noFolder.error;

  auto noFile = ReadFile(dir / "absent.json");
  ASSERT_FALSE(noFile);
  EXPECT_NE(noFile.error.find("absent.json"), std::string::npos);
  EXPECT_NE(noFile.error.find("No such file or directory"), std::string::npos) << noFile.error;

  auto folder = ReadFile(dir.path());
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.error.find("Is a directory"), std::string::npos) << folder.error;

  fs::create_directory(dir / "taken");
  auto overFolder = WriteFileAtomic(dir / "taken", "x");
  ASSERT_FALSE(overFolder);
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"taken"});  // the temporary was removed
}

TEST(Files, ConcurrentWritersOfOneFileEachLandWhole) {
  TempDir dir;
  const fs::path file = dir / "backup.json";
  std::set<std::string> written;
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    // Length and letter identify each text: t = 2, n = 3 gives 3003 times 'c'. A mix of two writes
    // therefore matches nothing in the set.
    for (int n = 0; n < 10; ++n) written.insert(std::string(1000 * (t + 1) + n, static_cast<char>('a' + t)));
    threads.emplace_back([&file, t] {
      for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(WriteFileAtomic(file, std::string(1000 * (t + 1) + n, static_cast<char>('a' + t))));
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(written.count(*ReadFile(file)), 1u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"backup.json"});
}

TEST(Files, AWriterKilledMidWriteLeavesTheOldOrTheNewContent) {
  TempDir dir;
  const fs::path file = dir / "UserLevels.json";
  const std::string a(300000, 'A');
  const std::string b(200000, 'B');
  ASSERT_TRUE(WriteFileAtomic(file, a));
  for (const int delayUs : {0, 300, 2000, 7000}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child starts with b (i = 0) and alternates until killed. It leaves only through _exit,
      // which skips destructors, so it cannot remove the folder the parent still uses.
      for (int i = 0;; ++i)
        if (!WriteFileAtomic(file, i % 2 ? a : b)) _exit(3);
    }
    ::usleep(static_cast<useconds_t>(delayUs + 1000));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child whose write failed would have exited with 3 and not by a signal, so this tells a
    // kill from a failed write.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    const std::string content = *ReadFile(file);
    EXPECT_TRUE(content == a || content == b) << "partial file of " << content.size() << " bytes";
  }
}

}  // namespace
}  // namespace Platform
