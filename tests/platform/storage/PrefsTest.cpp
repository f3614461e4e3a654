/*
 * Tests the key-value store Prefs from the outside: typed reads and writes, pending commits,
 * change detection, and what Open does with a path that holds something unusable. Many tests close
 * the store and reopen it, or read its file through a separate sqlite3 connection, so that they
 * see what reached the file and not only what the object remembers. LogCapture counts the errors
 * reported along the way, and FilesStartingWith finds what was moved aside. OpenOrFail is for
 * opens that must succeed; the lock test calls Prefs::Open directly because it expects a failure.
 */
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/TempDir.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Testing::TempDir;

// A failed open is recorded with EXPECT, which does not stop the test, and null comes back.
// Callers that go on to use the store should assert the pointer first.
std::unique_ptr<Prefs> OpenOrFail(const fs::path& file) {
  auto prefs = Prefs::Open(file);
  EXPECT_TRUE(prefs) << prefs.error;
  return prefs ? std::move(*prefs) : nullptr;
}

// Only the permission bits are kept. A failed stat gives 0, which matches none of the modes
// expected below.
unsigned Mode(const fs::path& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Takes the result without checking it, so the file must exist and be readable.
std::string Bytes(const fs::path& file) { return *ReadFile(file); }

// Files in `folder` whose names begin with `stem` (with or without their "-wal" logs).
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& stem, bool withLogs = false) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The size test keeps compare from starting before the beginning of a short name; a file
    // called just "-wal" does not count as a log.
    const bool log = name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (name.rfind(stem, 0) == 0 && (withLogs || !log)) found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Key and value are std::string and not char pointers, so that they can hold NUL bytes and be
// empty.
struct StringCase {
  const char* name;
  std::string key;
  std::string value;
};

std::vector<StringCase> StringCases() {
  // The explicit length 5 keeps the bytes after the NUL. 0xFF and 0xC0 never occur in valid UTF-8,
  // so the value survives only if it is stored as raw bytes.
  std::string binary("a\0b\xFF\xC0", 5);
  return {
      {"profile-sized JSON", "UserProfile1", "{\"Id\":1,\"version\":\"2.41.7\",\"log\":\"" + std::string(60000, 'x') + "\"}"},
      {"empty value", "Notifications", ""},
      {"any bytes", "binary", binary},
      {"key that looks like SQL", "x'); DROP TABLE prefs; --", "still here"},
      {"wildcards in a key", "50%_off", "sale"},
      {"empty key", "", "empty key is a key"},
      {"non-ASCII key", "\xD1\x81urrentRound", "3"},
  };
}

TEST(Prefs, ValuesOfEveryTypeSurviveAReopen) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  {
    // The inner scope destroys this store before the second open, so the values below come from
    // the file and not from the first object.
    auto prefs = OpenOrFail(file);
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->SetInt("launch_number", 6));
    EXPECT_TRUE(prefs->SetInt("min", std::numeric_limits<std::int32_t>::min()));
    EXPECT_TRUE(prefs->SetInt("max", std::numeric_limits<std::int32_t>::max()));
    EXPECT_TRUE(prefs->SetFloat("timeScale", 0.27f));
    // This rounds to the smallest positive float. The later comparison is exact, so a detour
    // through too few digits or a flush to zero would fail it.
    EXPECT_TRUE(prefs->SetFloat("tiny", 1e-45f));
    EXPECT_TRUE(prefs->SetFloat("inf", std::numeric_limits<float>::infinity()));
    for (const auto& c : StringCases()) EXPECT_TRUE(prefs->SetString(c.key, c.value)) << c.name;
  }
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetInt("launch_number"), 6);
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(prefs->GetFloat("timeScale"), 0.27f);
  EXPECT_EQ(prefs->GetFloat("tiny"), 1e-45f);
  EXPECT_EQ(prefs->GetFloat("inf"), std::numeric_limits<float>::infinity());
  for (const auto& c : StringCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(prefs->HasKey(c.key));
    EXPECT_EQ(prefs->GetString(c.key, "default"), c.value);
  }
}

TEST(Prefs, MissingKeysAndOtherTypesGiveTheDefault) {
  auto prefs = Prefs::OpenInMemory();
  ASSERT_TRUE(prefs->SetString("text", "12"));
  ASSERT_TRUE(prefs->SetInt("int", 12));
  ASSERT_TRUE(prefs->SetFloat("float", 1.5f));
  struct Case {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    const char* asString;
  };
  // One row per stored type: only the getter of that type sees the value, the others return the
  // default passed in. The text "12" is not converted, so GetInt gives -1 for it.
  const Case cases[] = {
      {"missing", -1, -1.0f, "def"}, {"text", -1, -1.0f, "12"}, {"int", 12, -1.0f, "def"}, {"float", -1, 1.5f, "def"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(prefs->GetFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(prefs->GetString(c.key, "def"), c.asString);
  }
  EXPECT_EQ(prefs->GetInt("missing"), 0);
  EXPECT_EQ(prefs->GetFloat("missing"), 0.0f);
  EXPECT_EQ(prefs->GetString("missing"), "");
  // A set replaces the value and its type.
  ASSERT_TRUE(prefs->SetString("int", "now text"));
  // The integer 12 stored earlier under this key must be gone, not merely hidden behind the text.
  EXPECT_EQ(prefs->GetInt("int", -1), -1);
  EXPECT_EQ(prefs->GetString("int"), "now text");
}

TEST(Prefs, DeleteKeyAndDeleteAll) {
  auto prefs = Prefs::OpenInMemory();
  ASSERT_TRUE(prefs->SetInt("a", 1));
  ASSERT_TRUE(prefs->SetString("b", "2"));
  EXPECT_TRUE(prefs->DeleteKey("a"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(prefs->DeleteKey("never there"));
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetInt("a", 9), 9);
  EXPECT_TRUE(prefs->HasKey("b"));
  EXPECT_TRUE(prefs->DeleteAll());
  EXPECT_FALSE(prefs->HasKey("b"));
  EXPECT_TRUE(prefs->KeysWithPrefix("").empty());
}

TEST(Prefs, KeysWithPrefixMatchesBytesLiterally) {
  // In the keys below, the literal is split before "a" because a is a hex digit and would
  // otherwise be read as part of the \xFF escape.
  auto prefs = Prefs::OpenInMemory();
  for (const char* key :
       {"UserLevels1", "UserLevels2", "UserLevels10", "UserLevelMap1", "UserLevels%", "UserLevels_x", "UserLevel", "Other",
        "\xFF\xFF"
        "a",
        "\xFF\xFF", "\xFF"})
    ASSERT_TRUE(prefs->SetInt(key, 1));
  using Keys = std::vector<std::string>;
  // The expected lists are in byte order: '%' (0x25) comes before '1' (0x31), and '_' (0x5F) after
  // the digits, so UserLevels10 stands between UserLevels1 and UserLevels2. "User%" finds nothing
  // because % is no wildcard. The prefix of two 0xFF bytes has no next higher byte, so a range
  // search cannot get its upper end by raising the last one.
  const std::pair<std::string, Keys> cases[] = {
      {"UserLevels", {"UserLevels%", "UserLevels1", "UserLevels10", "UserLevels2", "UserLevels_x"}},
      {"UserLevelMap", {"UserLevelMap1"}},
      {"UserLevel", {"UserLevel", "UserLevelMap1", "UserLevels%", "UserLevels1", "UserLevels10", "UserLevels2", "UserLevels_x"}},
      {"User%", {}},
      {"\xFF\xFF",
       {"\xFF\xFF",
        "\xFF\xFF"
        "a"}},
      {"Nothing", {}},
  };
  for (const auto& [prefix, keys] : cases) EXPECT_EQ(prefs->KeysWithPrefix(prefix), keys) << prefix;
  // The empty prefix matches every key; 11 were set above.
  EXPECT_EQ(prefs->KeysWithPrefix("").size(), 11u);
}

TEST(Prefs, RefusedValuesChangeNothing) {
  auto prefs = Prefs::OpenInMemory();
  LogCapture log;
  // The length 3 carries the NUL into the key; a plain literal would arrive as "a".
  auto nulKey = prefs->SetInt(std::string_view("a\0b", 3), 1);
  ASSERT_FALSE(nulKey);
  EXPECT_NE(nulKey.error.find("NUL"), std::string::npos) << nulKey.error;
  // Had the key been cut at the NUL, the value would now sit under "a".
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_FALSE(prefs->HasKey(std::string_view("a\0b", 3)));

  ASSERT_TRUE(prefs->SetFloat("timeScale", 2.0f));
  auto nan = prefs->SetFloat("timeScale", std::numeric_limits<float>::quiet_NaN());
  ASSERT_FALSE(nan);
  EXPECT_NE(nan.error.find("NaN"), std::string::npos);
  // The refused NaN must leave the earlier 2.0 in place, not delete or replace it.
  EXPECT_EQ(prefs->GetFloat("timeScale"), 2.0f);
  // One error for the NUL key and one for the NaN; the reads and the HasKey calls log none.
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(Prefs, FileIsOwnerOnlyAndItsFolderIsCreated) {
  TempDir dir;
  const fs::path file = dir.path() / "not" / "yet" / "prefs.db";
  {
    auto prefs = OpenOrFail(file);
    ASSERT_TRUE(prefs);
    ASSERT_TRUE(prefs->SetString("Token", "secret"));
    EXPECT_EQ(Mode(file), 0600u);
    // Checked while the store is open, because SQLite normally removes the log when the last
    // connection closes.
    EXPECT_EQ(Mode(fs::path(file.string() + "-wal")), 0600u);
  }
  // A file that someone made readable to others is narrowed again.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  auto prefs = OpenOrFail(file);
  EXPECT_EQ(Mode(file), 0600u);
  EXPECT_EQ(prefs->GetString("Token"), "secret");
}

TEST(Prefs, SyncMovesCommittedSetsIntoTheMainFile) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs);
  ASSERT_TRUE(prefs->SetString("UserProfile1", "{\"Id\":1}"));
  ASSERT_TRUE(prefs->Sync());
  // The main file alone, without its log, already holds the value.
  const fs::path copy = dir / "copy.db";
  // Only the main file is copied. A value still waiting in the "-wal" log would be missing from
  // the copy, so finding the row shows that Sync moved it.
  fs::copy_file(file, copy);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'UserProfile1'", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "{\"Id\":1}");
  sqlite3_finalize(s);
  sqlite3_close(db);
  // A store in memory has no file to write to, yet both calls report success.
  EXPECT_TRUE(Prefs::OpenInMemory()->Save());
  EXPECT_TRUE(Prefs::OpenInMemory()->Sync());
}

// A value as a second connection to the file reads it: what is committed, nothing pending.
std::string CommittedText(const fs::path& file, const char* key) {
  sqlite3* db = nullptr;
  // This text stays the answer whenever a step fails: the open, the prepare, the bind or the
  // search for a row. A test expecting "(missing)" therefore cannot tell an absent key from a file
  // that could not be read.
  std::string value = "(missing)";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // Must come before the close: sqlite3_close refuses a connection that still has unfinalized
    // statements.
    sqlite3_finalize(s);
  }
  // Also runs after a failed open, since SQLite may hand out a handle even then; closing a null
  // one does nothing.
  sqlite3_close(db);
  return value;
}

TEST(Prefs, PendingWritesReadBackAtOnceAndLandTogether) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs->SetString("old", "x"));
  ASSERT_TRUE(prefs->SetString("session", "3", Prefs::Commit::Later));
  ASSERT_TRUE(prefs->DeleteKey("old", Prefs::Commit::Later));
  EXPECT_TRUE(prefs->HasPending());
  // The store answers with its own pending writes, while the second connection below still sees
  // the state before them.
  EXPECT_EQ(prefs->GetString("session"), "3");
  EXPECT_FALSE(prefs->HasKey("old"));
  EXPECT_EQ(CommittedText(file, "session"), "(missing)");
  EXPECT_EQ(CommittedText(file, "old"), "x");
  ASSERT_TRUE(prefs->CommitPending());
  EXPECT_FALSE(prefs->HasPending());
  EXPECT_EQ(CommittedText(file, "session"), "3");
  EXPECT_EQ(CommittedText(file, "old"), "(missing)");

  // A write that commits now takes the pending ones with it.
  ASSERT_TRUE(prefs->SetString("session", "4", Prefs::Commit::Later));
  // Without a Commit argument the write commits at once, and the pending "4" must land with it.
  ASSERT_TRUE(prefs->SetString("UserProfile1", "{}"));
  EXPECT_FALSE(prefs->HasPending());
  EXPECT_EQ(CommittedText(file, "session"), "4");
  // Closing commits what is still pending.
  ASSERT_TRUE(prefs->SetString("session", "5", Prefs::Commit::Later));
  // Destroying the store is the only thing that can commit the "5" here; no commit call comes
  // before it.
  prefs.reset();
  EXPECT_EQ(CommittedText(file, "session"), "5");
}

TEST(Prefs, SetStringIfChangedWritesOnlyAnotherText) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs->SetString("UserProfile1", "a"));
  // The star takes the bool out of the result: true if the text was written, false if it was
  // already there. A failure is carried by the result itself.
  EXPECT_FALSE(*prefs->SetStringIfChanged("UserProfile1", "a")) << "compared with what the file holds";
  EXPECT_TRUE(*prefs->SetStringIfChanged("UserProfile1", "b"));
  EXPECT_FALSE(*prefs->SetStringIfChanged("UserProfile1", "b"));
  EXPECT_EQ(CommittedText(file, "UserProfile1"), "b");
  // Any other write or removal of the key, or of everything, is noticed.
  const std::function<void()> otherWrites[] = {
      [&] { ASSERT_TRUE(prefs->SetInt("UserProfile1", 3)); },
      [&] { ASSERT_TRUE(prefs->SetString("UserProfile1", "c", Prefs::Commit::Later)); },
      [&] { ASSERT_TRUE(prefs->DeleteKey("UserProfile1")); },
      [&] { ASSERT_TRUE(prefs->DeleteAll()); },
      [&] { ASSERT_TRUE(prefs->SetString("elsewhere", "z") && prefs->CopyValue("elsewhere", "UserProfile1")); },
  };
  // Each round starts with "b" as the last text written through SetStringIfChanged, so a store
  // that compared only with that memory would wrongly skip the write.
  for (const auto& write : otherWrites) {
    // An ASSERT that fails inside the lambda leaves only the lambda; the loop goes on and the
    // failure is still recorded.
    write();
    EXPECT_TRUE(*prefs->SetStringIfChanged("UserProfile1", "b"));
    // One of the writes is left pending on purpose. Committing here makes sure that the second
    // connection can see the final text.
    ASSERT_TRUE(prefs->CommitPending());
    EXPECT_EQ(CommittedText(file, "UserProfile1"), "b");
  }
  // Another connection changes the file.
  sqlite3* other = nullptr;
  // This change goes round the Prefs object completely. It last wrote "b" and the file now holds
  // "theirs", so the next call must write again to return true.
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "UPDATE prefs SET value = 'theirs' WHERE key = 'UserProfile1'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(*prefs->SetStringIfChanged("UserProfile1", "b"));
  EXPECT_EQ(CommittedText(file, "UserProfile1"), "b");
}

// A taken text is remembered as a copied one is; the caller keeps a buffer for its next text.
TEST(Prefs, TakeStringIfChangedRemembersTheTakenText) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  auto prefs = OpenOrFail(file);
  std::string text = "a";
  EXPECT_TRUE(*prefs->TakeStringIfChanged("UserProfile1", text));
  // After a take, the content of the buffer is not relied on; assign sets it afresh whatever it
  // holds.
  text.assign("a");
  EXPECT_FALSE(*prefs->TakeStringIfChanged("UserProfile1", text));
  EXPECT_EQ(text, "a") << "a text not written stays the caller's";
  text.assign("b");
  EXPECT_TRUE(*prefs->TakeStringIfChanged("UserProfile1", text));
  // The text taken by one method must be known to the other, so the same "b" is not written twice.
  EXPECT_FALSE(*prefs->SetStringIfChanged("UserProfile1", "b"));
  EXPECT_EQ(CommittedText(file, "UserProfile1"), "b");
}

TEST(Prefs, CopyValueKeepsTheStoredType) {
  auto prefs = Prefs::OpenInMemory();
  ASSERT_TRUE(prefs->SetInt("n", 42));
  ASSERT_TRUE(prefs->CopyValue("n", "n.copy"));
  EXPECT_EQ(prefs->GetInt("n.copy", -1), 42);
  EXPECT_TRUE(prefs->SameValue("n", "n.copy"));
  ASSERT_TRUE(prefs->SetString("t", "42"));
  // Both would read as 42 when printed, so the comparison has to include the stored type.
  EXPECT_FALSE(prefs->SameValue("n", "t")) << "the text 42 is not the integer 42";
  EXPECT_FALSE(prefs->CopyValue("missing", "x"));
  // The failed copy must not leave an empty value behind under the target key.
  EXPECT_FALSE(prefs->HasKey("x"));
}

// Writes a real store with enough rows to span several pages, then closes it.
void WriteStore(const fs::path& file) {
  auto prefs = OpenOrFail(file);
  // 200 values of 300 bytes are 60,000 bytes, about 15 pages of 4096, which gives the damage below
  // something to hit. An ASSERT here leaves only this function, not the test that called it.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(prefs->SetString("UserLevels" + std::to_string(i), std::string(300, 'a')));
}

// A plain function pointer is enough because the lambdas in the table capture nothing.
struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
};

const BadFile kBadFiles[] = {
    {"text instead of a database",
     [](const fs::path& f) { std::ofstream(f) << "{\"this\":\"is not a database\"}" << std::string(5000, ' '); }},
    {"truncated database",
     [](const fs::path& f) {
       // The extra 100 bytes make the cut fall inside a page: a file of 65,536 bytes becomes
       // 32,868, which is 8 pages of 4096 and a remainder.
       WriteStore(f);
       fs::resize_file(f, fs::file_size(f) / 2 + 100);
     }},
    {"damaged page",
     [](const fs::path& f) {
       WriteStore(f);
       // Opening for both reading and writing keeps the existing content; opening for output alone
       // would empty the file.
       std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
       // With 4096-byte pages this is offset 8202, just inside the third page. The 3000 bytes end
       // at 11,202, before the page does at 12,288, so the header on page one stays intact.
       io.seekp(4096 * 2 + 10);
       const std::string junk(3000, '\xA5');
       io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"SQLite file of another shape",
     [](const fs::path& f) {
       sqlite3* db = nullptr;
       sqlite3_open(f.c_str(), &db);
       // The file is a valid database and even has a prefs table, but without the columns key and
       // value that the store's rows use.
       sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
};

TEST(Prefs, UnreadableFilesAreMovedAsideAndReportedThenAFreshStoreOpens) {
  for (const auto& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    bad.make(file);
    // Read before the open, as afterwards the path holds the fresh store.
    const std::string original = Bytes(file);
    LogCapture log;
    auto prefs = OpenOrFail(file);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("kept as"));

    const auto aside = FilesStartingWith(dir.path(), "prefs.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(Bytes(aside[0]) == original) << "the file moved aside was changed";  // never emptied or overwritten
    EXPECT_TRUE(prefs->KeysWithPrefix("").empty());
    ASSERT_TRUE(prefs->SetInt("fresh", 1));
    // Closes the fresh store, so that the next open has to judge its file anew.
    prefs.reset();

    // The fresh store is sound: it opens again without being moved.
    log.Clear();
    prefs = OpenOrFail(file);
    EXPECT_EQ(prefs->GetInt("fresh"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Still the one file from the first open; a second would mean that the fresh store had been
    // taken for a bad one.
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.db.corrupt-").size(), 1u);
  }
}

TEST(Prefs, TheLogOfABadFileMovesAsideWithIt) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  std::ofstream(file) << std::string(8192, 'x');
  std::ofstream(dir / "prefs.db-wal") << "log of the bad file";
  LogCapture log;
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs);
  // The last argument lets the log into the list, which otherwise leaves it out.
  const auto aside = FilesStartingWith(dir.path(), "prefs.db.corrupt-", true);
  ASSERT_EQ(aside.size(), 2u);
  // In sorted order a name comes before the same name with "-wal" added, so entry 0 is the
  // database and entry 1 its log. Sharing the stem keeps the pair recognizable.
  EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
  EXPECT_EQ(Bytes(aside[1]), "log of the bad file");
  ASSERT_TRUE(prefs->SetInt("fresh", 1));
  EXPECT_EQ(prefs->GetInt("fresh"), 1);
}

TEST(Prefs, SomethingElseAtThePathIsMovedAsideToo) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  fs::create_directory(file);
  // A file inside shows that the folder is moved with its contents and not deleted or recreated.
  std::ofstream(file / "inside.txt") << "kept";
  LogCapture log;
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs);
  const auto aside = FilesStartingWith(dir.path(), "prefs.db.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Bytes(aside[0] / "inside.txt"), "kept");
  EXPECT_TRUE(log.Contains("not a regular file"));
}

TEST(Prefs, AnEmptyFileIsAnEmptyStoreNotACorruptOne) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Creates a file of zero bytes and closes it at once. The braces are needed: with parentheses
  // this statement would declare a new variable called file.
  std::ofstream{file};
  LogCapture log;
  auto prefs = OpenOrFail(file);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
}

TEST(Prefs, AFileLockedByAnotherProcessIsLeftAlone) {
  TempDir dir;
  const fs::path file = dir / "prefs.db";
  // Another program holds the file in rollback-journal mode with an exclusive lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // The open transaction holds the exclusive lock for as long as it lasts, so it has to stay
  // uncommitted until Open has been tried.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  LogCapture log;
  auto prefs = Prefs::Open(file);
  EXPECT_FALSE(prefs);
  EXPECT_NE(prefs.error.find("locked"), std::string::npos) << prefs.error;
  // A lock says nothing about the state of the file, so it must stay where the other connection is
  // using it.
  EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.db.corrupt-").empty());
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace
}  // namespace Platform
