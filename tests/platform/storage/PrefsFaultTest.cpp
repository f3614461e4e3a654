// The store's surroundings failing (disk full, input/output, permissions, a shared index that cannot
// be written, links), and the store keeping the disk off its caller's thread.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/engine/Log.h"
#include "platform/storage/FaultyVfs.h"
#include "platform/storage/Files.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Testing::FaultyVfs;
using Testing::TempDir;

unsigned PrefsFaultMode(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(entry.path());
  return found;
}

// A sound store holding a profile, closed.
void WriteSoundStore(const fs::path& file) {
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  ASSERT_TRUE((*prefs)->SetString("UserProfile1", "{\"Id\":1,\"coins\":5000}"));
  ASSERT_TRUE((*prefs)->SetInt("launches", 12));
}

struct EnvironmentFault {
  const char* name;
  FaultyVfs::Call call;
  int code;
  const char* file;  // the end of the failing file's name
};

class PrefsEnvironmentFault : public ::testing::TestWithParam<EnvironmentFault> {};

// A fault of the surroundings says nothing about the file: the open fails and says so, the file is
// not moved, and once the fault is gone the store opens as it was.
TEST_P(PrefsEnvironmentFault, NeverMovesASoundStoreAside) {
  const EnvironmentFault& fault = GetParam();
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  WriteSoundStore(file);
  {
    FaultyVfs vfs;
    vfs.Fail(fault.call, fault.code, fault.file);
    LogCapture log;
    auto prefs = Prefs::Open(file);
    EXPECT_FALSE(prefs);
    EXPECT_NE(prefs.error.find("left as it is"), std::string::npos) << prefs.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(MovedAside(dir.path()).empty());
  }
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  EXPECT_EQ((*prefs)->GetString("UserProfile1"), "{\"Id\":1,\"coins\":5000}");
  EXPECT_EQ((*prefs)->GetInt("launches"), 12);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsEnvironmentFault,
    ::testing::Values(EnvironmentFault{"NoSpaceForTheSharedIndex", FaultyVfs::Call::ShmMap, SQLITE_IOERR_SHMSIZE, ""},
                      EnvironmentFault{"DiskFullMappingTheSharedIndex", FaultyVfs::Call::ShmMap, SQLITE_FULL, ""},
                      EnvironmentFault{"ReadError", FaultyVfs::Call::Read, SQLITE_IOERR_READ, "prefs.db"},
                      EnvironmentFault{"LogCannotBeOpened", FaultyVfs::Call::Open, SQLITE_CANTOPEN, "-wal"},
                      EnvironmentFault{"NoPermission", FaultyVfs::Call::Open, SQLITE_PERM, "prefs.db"},
                      EnvironmentFault{"ReadOnlyDisk", FaultyVfs::Call::Open, SQLITE_READONLY, "prefs.db"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsFaults, ASharedIndexThatCannotBeWrittenFailsTheOpenOnceAndMovesNothing) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  WriteSoundStore(file);
  fs::create_directory(dir / "prefs.db-shm");
  {
    LogCapture log;
    auto prefs = Prefs::Open(file);
    ASSERT_FALSE(prefs);
    EXPECT_NE(prefs.error.find("cannot be written"), std::string::npos) << prefs.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(MovedAside(dir.path()).empty());
  }
  fs::remove(dir / "prefs.db-shm");
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  EXPECT_EQ((*prefs)->GetInt("launches"), 12);
}

TEST(PrefsFaults, ADiskThatFillsDuringTheSessionIsReportedOnceAndLosesNothingCommitted) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  WriteSoundStore(file);
  FaultyVfs vfs;
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  vfs.Fail(FaultyVfs::Call::Write, SQLITE_FULL, "-wal");
  LogCapture log;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE((*prefs)->SetString("UserProfile1", std::string(5000, 'a' + i)));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ((*prefs)->GetString("UserProfile1"), "{\"Id\":1,\"coins\":5000}");
  vfs.Heal();
  EXPECT_TRUE((*prefs)->SetString("UserProfile1", "{\"Id\":1,\"coins\":6000}"));
  prefs->reset();
  auto reopened = Prefs::Open(file);
  ASSERT_TRUE(reopened) << reopened.error;
  EXPECT_EQ((*reopened)->GetString("UserProfile1"), "{\"Id\":1,\"coins\":6000}");
}

TEST(PrefsFaults, AFileWithoutPermissionIsLeftAlone) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  WriteSoundStore(file);
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  EXPECT_FALSE(Prefs::Open(file));
  EXPECT_TRUE(MovedAside(dir.path()).empty());
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  EXPECT_EQ((*prefs)->GetInt("launches"), 12);
}

// A disk that really is full: a small memory file system, where one can be mounted.
TEST(PrefsFaults, AFullDiskLeavesTheStoreAsItWas) {
  TempDir dir;
  const fs::path mountPoint = dir / "small";
  fs::create_directory(mountPoint);
  if (::mount("tillbrook-test", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint};
  const fs::path file = mountPoint / "prefs.db";
  WriteSoundStore(file);
  // Fill the disk to the last byte.
  {
    std::ofstream filler(mountPoint / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
  }
  {
    auto prefs = Prefs::Open(file);
    if (prefs) {
      // The index and log fitted: the store works until it needs more room.
      (*prefs)->SetString("big", std::string(300000, 'y'));
    }
    EXPECT_TRUE(MovedAside(mountPoint).empty());
  }
  fs::remove(mountPoint / "filler");
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  EXPECT_EQ((*prefs)->GetInt("launches"), 12);
  EXPECT_TRUE(MovedAside(mountPoint).empty());
}

// A link at the store's path is not followed: whatever it points to keeps its mode and content.
TEST(PrefsFaults, ALinkOutOfTheDataFolderIsNeverFollowed) {
  TempDir dir;
  TempDir elsewhere;
  const fs::path target = elsewhere / "notes.txt";
  std::ofstream(target) << "someone else's file";
  ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
  const fs::path file = dir / "prefs.db";
  fs::create_symlink(target, file);

  LogCapture log;
  auto prefs = Prefs::Open(file);
  ASSERT_TRUE(prefs) << prefs.error;
  EXPECT_EQ(PrefsFaultMode(target), 0644u);
  EXPECT_EQ(*ReadFile(target), "someone else's file");
  EXPECT_TRUE(log.Contains("symbolic link"));
  const auto aside = MovedAside(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(fs::is_symlink(aside[0]));
  // The fresh store is a file of its own.
  ASSERT_TRUE((*prefs)->SetInt("fresh", 1));
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(*ReadFile(target), "someone else's file");
}

// Commits and flush requests, each followed by a checkpoint that takes the whole log into the main
// file (so that every next commit starts the log over): no file is synced on the caller's thread;
// the store's worker does it.
TEST(PrefsFaults, TheCallerNeverWaitsForTheDisk) {
  TempDir dir;
  FaultyVfs vfs;
  auto prefs = Prefs::Open(dir / "prefs.db");
  ASSERT_TRUE(prefs) << prefs.error;
  vfs.ForgetSyncs();
  const std::string profile(90000, 'p');
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE((*prefs)->SetString("UserProfile1", profile + std::to_string(i)));
    ASSERT_TRUE((*prefs)->Save());
    ASSERT_TRUE((*prefs)->Sync());
  }
  EXPECT_FALSE(vfs.SyncingThreads().empty()) << "the worker synced";
  EXPECT_EQ(vfs.SyncingThreads().count(std::this_thread::get_id()), 0u);
}

}  // namespace
}  // namespace Platform
