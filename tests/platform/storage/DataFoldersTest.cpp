/*
 * Checks how the data and assets folders are chosen and how relative names are kept inside a root
 * folder. The default folder is worked out from two strings passed in, so those cases need no
 * change to the environment. The tests that touch the disk work in a temporary folder, while those
 * for joining paths only compare text. Failures are checked by a word in the error message, so
 * changing those messages can break these tests.
 */
#include "platform/storage/DataFolders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/storage/TempDir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

TEST(DataFolders, DefaultDataFolderFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;  // nullptr: no folder
  };
  // The first path wins only if it is absolute; a relative, empty or null one falls back to the
  // home folder. With neither usable there is no folder, and the error must name the option that
  // sets one.
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/tillbrook"},
      {"relative/data", "/home/p", "/home/p/.local/share/tillbrook"},
      {"", "/home/p", "/home/p/.local/share/tillbrook"},
      {nullptr, "/home/p", "/home/p/.local/share/tillbrook"},
      {"/xdg", nullptr, "/xdg/tillbrook"},
      {nullptr, nullptr, nullptr},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    auto r = DefaultDataDir(c.xdg, c.home);
    if (c.expected) {
      ASSERT_TRUE(r) << r.error;
      EXPECT_EQ(*r, fs::path(c.expected));
    } else {
      ASSERT_FALSE(r);
      EXPECT_NE(r.error.find("--data-dir"), std::string::npos);
    }
  }
}

TEST(DataFolders, ResolveCreatesAMissingDataFolderAndMakesPathsAbsolute) {
  TempDir dir;
  const fs::path data = dir.path() / "deep" / "data";
  // The assets path goes in with a ".." and must come out without it. That folder is never created
  // here, so a missing one is no error.
  auto folders = DataFolders::Resolve(data, dir.path() / "assets" / ".." / "assets");
  ASSERT_TRUE(folders) << folders.error;
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_EQ(folders->data, data);
  EXPECT_EQ(folders->assets, dir.path() / "assets");

  // The working directory belongs to the whole process, so it is put back before the first ASSERT,
  // which would leave the test early on failure.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path());
  auto relative = DataFolders::Resolve("rel", "pack");
  fs::current_path(cwd);
  ASSERT_TRUE(relative) << relative.error;
  EXPECT_EQ(relative->data, dir.path() / "rel");
  EXPECT_TRUE(fs::is_directory(dir.path() / "rel"));
  EXPECT_EQ(relative->assets, dir.path() / "pack");
}

TEST(DataFolders, ResolveFailsWhenTheDataPathIsAFile) {
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Resolve looks at it.
  std::ofstream(dir / "file") << "x";
  auto folders = DataFolders::Resolve(dir / "file", dir / "assets");
  ASSERT_FALSE(folders);
  EXPECT_NE(folders.error.find("not a folder"), std::string::npos) << folders.error;
}

TEST(DataFolders, DefaultAssetsFolderIsBesideTheExecutable) {
  auto assets = DefaultAssetsDir();
  ASSERT_TRUE(assets) << assets.error;
  EXPECT_EQ(*assets, fs::read_symlink("/proc/self/exe").parent_path() / "assets");
}

TEST(DataFolders, JoinInsideKeepsPathsBelowTheRoot) {
  const fs::path root = "/data/tillbrook";
  // A ".." is fine as long as the result stays below the root, and "..name" is an ordinary name
  // that merely starts with dots.
  const std::pair<std::string, const char*> accepted[] = {
      {"UserProfile.json", "/data/tillbrook/UserProfile.json"},
      {"Cache/background_pack_3", "/data/tillbrook/Cache/background_pack_3"},
      {"a/../b", "/data/tillbrook/b"},
      {"./a//b", "/data/tillbrook/a/b"},
      {"..name", "/data/tillbrook/..name"},
  };
  for (const auto& [relative, expected] : accepted) {
    auto r = JoinInside(root, relative);
    ASSERT_TRUE(r) << relative << ": " << r.error;
    EXPECT_EQ(*r, fs::path(expected));
  }
  // "a/../../x" enters one folder and leaves two, so it ends above the root. The last name is
  // built with its length, 3, because a plain literal would stop at the NUL and become "a".
  const std::pair<std::string, const char*> refused[] = {
      {"", "root folder itself"},
      {".", "root folder itself"},
      {"a/..", "root folder itself"},
      {"..", "outside"},
      {"../x", "outside"},
      {"a/../../x", "outside"},
      {"/etc/passwd", "absolute"},
      {"//server/share", "absolute"},
      {std::string("a\0b", 3), "NUL"},
  };
  for (const auto& [relative, why] : refused) {
    auto r = JoinInside(root, relative);
    ASSERT_FALSE(r) << relative;
    EXPECT_NE(r.error.find(why), std::string::npos) << r.error;
  }
}

TEST(DataFolders, RemoveInsideDeletesBelowTheRootOnly) {
  TempDir dir;
  fs::create_directories(dir.path() / "UserDataBackup" / "sub");
  std::ofstream(dir.path() / "UserDataBackup" / "sub" / "UserLevels.json") << "{}";
  std::ofstream(dir.path() / "keep.txt") << "keep";
  EXPECT_TRUE(RemoveInside(dir.path(), "UserDataBackup"));
  EXPECT_FALSE(fs::exists(dir.path() / "UserDataBackup"));
  EXPECT_TRUE(RemoveInside(dir.path(), "UserDataBackup"));  // already gone
  // The root here is a folder "x" inside the temporary one, so a ".." that got through would
  // delete the folder holding keep.txt, which the last check would notice.
  for (const char* bad : {"", ".", "..", "../x", "/"}) EXPECT_FALSE(RemoveInside(dir.path() / "x", bad)) << bad;
  EXPECT_TRUE(fs::exists(dir.path() / "keep.txt"));
}

}  // namespace
}  // namespace Platform
