// Storages over the preferences, backup and catalog proxies: key format, the gap rule, own-Id
// keying, read-only refusals, immediate commits, and damaged texts that never stop a load.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "DataTestSupport.h"
#include "data/DataStorage.h"
#include "data/JsonRestoreDataProxy.h"
#include "data/MapRecords.h"
#include "data/PreferencesDataProxy.h"
#include "data/RecordText.h"
#include "data/ResourcesDataProxy.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tasks.h"
#include "platform/storage/Files.h"

namespace Tillbrook::Game {
namespace {

using Platform::LogCapture;
using Testing::Parse;

// Gives each test a proxy over the preferences and one over backup files, with helpers that write
// raw texts beneath them. Stored texts can thus be damaged or misplaced without going through a
// record.
class StorageTest : public Testing::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    userProxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    // No task pool is passed, so the tests can read a backup file as soon as the save returns.
    backupProxy = std::make_shared<JsonRestoreDataProxy>(BackupFolder(), dir.path(), nullptr);
  }
  template <class T>
  ItemMap<T> Load(Data::IDataProxy& proxy, const std::string& collection) {
    ItemMap<T> loaded;
    // Tells an answer with no records apart from no answer at all; both would leave `loaded`
    // empty.
    bool called = false;
    proxy.Load<T>(
        collection,
        [&](ItemMap<T> items) {
          loaded = std::move(items);
          called = true;
        },
        true);
    EXPECT_TRUE(called) << "every load answers";
    return loaded;
  }
  // A failing ASSERT leaves only this helper, not the test that called it.
  void Put(const std::string& key, const std::string& text) { ASSERT_TRUE(prefs->SetString(key, text)); }
  // Written by hand, so the tests of reading do not depend on how a record writes itself.
  static std::string Glade(int id, int stars) {
    return R"({"Id":)" + std::to_string(id) + R"(,"version":"","starsProgress":)" + std::to_string(stars) + "}";
  }

  std::shared_ptr<PreferencesDataProxy> userProxy;
  std::shared_ptr<JsonRestoreDataProxy> backupProxy;
};

TEST_F(StorageTest, CollectionsAreReadFromOneUntilTheFirstGap) {
  // Keys 1, 2 and 4 exist. Reading starts at 1 and ends at the missing 3, so 4 is not reached.
  Put("UserGlades1", Glade(1, 1));
  Put("UserGlades2", Glade(2, 2));
  Put("UserGlades4", Glade(4, 4));
  auto glades = Load<UserGladeData>(*userProxy, "UserGlades");
  ASSERT_EQ(glades.size(), 2u);
  EXPECT_EQ(glades.find(2)->starsProgress, 2);
  EXPECT_FALSE(glades.contains(4));
}

// Under another key, and none stored under its own: read as its Id's, its text kept aside by name.
TEST_F(StorageTest, ARecordIsKeptUnderItsOwnId) {
  // The key says 1 and the text says 7: the Id in the text decides.
  Put("UserGlades1", Glade(7, 3));
  std::vector<DamagedRecord> reports;
  userProxy->OnDamagedRecord.Add([&](const DamagedRecord& d) { reports.push_back(d); });
  auto glades = Load<UserGladeData>(*userProxy, "UserGlades");
  ASSERT_TRUE(glades.contains(7));
  EXPECT_FALSE(glades.contains(1));
  ASSERT_EQ(reports.size(), 1u);
  // The copy is named after the key the text was found under, not after the record's Id.
  EXPECT_EQ(reports[0].quarantineKey, "UserGlades1.corrupt");
}

TEST_F(StorageTest, SaveItemWritesUnderTheRecordsOwnIdAndCommitsAtOnce) {
  UserGladeData glade;
  glade.Id = 3;
  glade.starsProgress = 9;
  // The 42 has no effect on the key; the record's own Id 3 chooses it.
  ASSERT_TRUE(userProxy->SaveItem("UserGlades", glade, 42, nullptr));
  EXPECT_TRUE(prefs->HasKey("UserGlades3"));
  EXPECT_FALSE(prefs->HasKey("UserGlades42"));
  // Committed: a second connection to the same file sees it.
  auto other = OpenPrefs();
  EXPECT_EQ(Parse(other->GetString("UserGlades3"))["starsProgress"], 9);
}

TEST_F(StorageTest, SetWithoutSaveWritesNothingUntilTheFirstChange) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  auto glade = std::make_shared<UserGladeData>();
  glade->Id = 7;
  // Id 0 leaves the record's 7 alone, and false holds back the write. The storage now listens to
  // the record.
  storage.Set(glade, 0, false);
  EXPECT_FALSE(prefs->HasKey("UserGlades7"));
  glade->starsProgress = 5;
  glade->Notify();
  // The change is stored before Notify returns.
  EXPECT_EQ(Parse(prefs->GetString("UserGlades7"))["starsProgress"], 5);
}

TEST_F(StorageTest, SetRules) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  auto a = std::make_shared<UserGladeData>();
  a->Id = 2;
  // Place 5 is free, so the record takes the Id 5 in place of its 2.
  storage.Set(a, 5, false);
  EXPECT_EQ(a->Id, 5) << "a new id above 0 becomes the record's Id";
  auto b = std::make_shared<UserGladeData>();
  b->Id = 8;
  // Place 5 is taken now. The new record goes in there but keeps Id 8, so it is found at 5 and
  // stored under "UserGlades8".
  storage.Set(b, 5, false);
  EXPECT_EQ(b->Id, 8) << "replacing keeps the new record's own Id";
  EXPECT_EQ(storage[5], b);
  EXPECT_EQ(storage.Count(), 1u);
  // The replaced record is no longer listened to.
  a->Notify();
  EXPECT_FALSE(prefs->HasKey("UserGlades5"));
  b->Notify();
  EXPECT_TRUE(prefs->HasKey("UserGlades8"));
}

TEST_F(StorageTest, GetCreatesOnlyWhenAsked) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  LogCapture log;
  // Without leave to create, a missing record gives null and a log line, so callers have to check
  // the result.
  EXPECT_EQ(storage.Get(9, false), nullptr);
  EXPECT_TRUE(log.Contains("Can't get item from 'Tillbrook::Game::UserGladeData' storage - Id:9"));
  // The created record gets the asked-for Id and is kept, so the next Get returns the same object.
  // Creating it writes nothing; the first change will.
  auto created = storage.Get(9, true);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Id, 9);
  EXPECT_EQ(storage.Get(9, false), created);
  EXPECT_FALSE(prefs->HasKey("UserGlades9"));
}

TEST_F(StorageTest, ReadOnlyStoragesRefuseWrites) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, true);
  LogCapture log;
  auto glade = std::make_shared<UserGladeData>();
  glade->Id = 4;
  // The refusal comes before the record is kept, so the count stays 0 and the attempt shows only
  // in the log.
  storage.Set(glade, 4, true);
  EXPECT_TRUE(log.Contains("Can't set data to 'Tillbrook::Game::UserGladeData' readOnly storage - Id:4"));
  EXPECT_EQ(storage.Count(), 0u);
  storage.SaveData();
  EXPECT_TRUE(log.Contains("Can't write into read only storage: DataStorage<UserGladeData>"));
  // A created record is handed out but not kept, and not listened to.
  auto made = storage.Get(6, true);
  ASSERT_TRUE(made);
  EXPECT_EQ(storage.Count(), 0u);
  ItemMap<UserGladeData> items;
  items.set(4, glade);
  // Loaded records may still be put into a read-only storage. They are not listened to, so the
  // Notify below does not reach the preferences.
  storage.SetItems(items);
  glade->Notify();
  EXPECT_FALSE(prefs->HasKey("UserGlades4"));
}

TEST_F(StorageTest, SetItemsListensToEachRecordOnce) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  auto glade = std::make_shared<UserGladeData>();
  glade->Id = 1;
  ItemMap<UserGladeData> items;
  items.set(1, glade);
  storage.SetItems(items);
  // Setting the same records again must replace the earlier listener; with two of them each change
  // would be handled twice.
  storage.SetItems(items);
  EXPECT_EQ(glade->OnUpdated.Count(), 1u);
  // The record outlives its place in the storage, because the test holds it too, so the listener
  // must be taken off it.
  storage.Destroy();
  EXPECT_EQ(glade->OnUpdated.Count(), 0u);
}

TEST_F(StorageTest, EnumerationWalksASnapshot) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  storage.Get(1, true);
  storage.Get(2, true);
  int seen = 0;
  for (const auto& glade : storage.GetEnumerator()) {
    ++seen;
    // Adds records 11 and 12 during the walk. The loop runs over a copy, so it still sees two
    // records and is not upset by the insertions.
    storage.Get(glade->Id + 10, true);
  }
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(storage.Count(), 4u);
}

TEST_F(StorageTest, SaveCollectionLeavesHigherKeysAndRemoveAllDeletesExactlyTheCollection) {
  Put("UserLevels1", "{}");
  Put("UserLevels2", "{}");
  Put("UserLevels5", "{}");    // after a gap
  Put("UserLevelMap1", "{}");  // another collection sharing a prefix
  Put("UserLevels", "x");      // not a record key
  Put("UserLevels1.corrupt", "x");
  // Nothing was loaded, so the storage does not know of the keys above.
  DataStorage<UserLevelStepData> storage("UserLevels", userProxy, false);
  storage.Get(1, true)->progress = 2;
  // Writes only the record the storage holds. Keys 2 and 5 stay as they are, since saving is not a
  // removal.
  storage.SaveData();
  EXPECT_EQ(Parse(prefs->GetString("UserLevels1"))["progress"], 2);
  EXPECT_TRUE(prefs->HasKey("UserLevels2"));

  // Works on the stored keys and not on the records held, so key 5 beyond the gap goes as well.
  // Names that are not the collection's name followed by a number are kept.
  storage.RemoveAllData();
  EXPECT_EQ(storage.Count(), 0u);
  for (const char* gone : {"UserLevels1", "UserLevels2", "UserLevels5"}) EXPECT_FALSE(prefs->HasKey(gone)) << gone;
  for (const char* kept : {"UserLevelMap1", "UserLevels", "UserLevels1.corrupt"}) EXPECT_TRUE(prefs->HasKey(kept)) << kept;
}

TEST_F(StorageTest, BackupFilesHoldTheWholeCollection) {
  auto empty = Load<UserGladeData>(*backupProxy, "UserGlades");
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(std::filesystem::exists(BackupFolder() + "UserGlades.json")) << "a missing file is created empty";

  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  // An empty storage still writes a file, with an empty list in it.
  storage.SaveDataTo(*backupProxy);
  EXPECT_EQ(*Platform::ReadFile(BackupFolder() + "UserGlades.json"), R"({"content":[]})");

  // Record 3 is made before record 1, so a file sorted by Id would differ from one in storage
  // order.
  storage.Get(3, true)->starsProgress = 3;
  storage.Get(1, true);
  storage.SaveDataTo(*backupProxy);
  const Json file = Parse(*Platform::ReadFile(BackupFolder() + "UserGlades.json"));
  ASSERT_EQ(file["content"].size(), 2u);
  EXPECT_EQ(file["content"][0]["Id"], 3) << "storage order";
  auto back = Load<UserGladeData>(*backupProxy, "UserGlades");
  EXPECT_EQ(back.find(3)->starsProgress, 3);
  // A backup file holds a whole collection, so saving a single record into it is refused.
  EXPECT_FALSE(backupProxy->SaveItem("UserGlades", *storage.Get(3, false), 3, nullptr).ok());
}

TEST_F(StorageTest, BackupWritesOnWorkersLandWholeAndInOrder) {
  // With four workers the writes could finish in any order, which is what the proxy has to
  // prevent.
  Platform::TaskPool pool(4);
  JsonRestoreDataProxy proxy(BackupFolder(), dir.path(), &pool);
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  auto glade = storage.Get(1, true);
  for (int i = 0; i < 50; ++i) {
    // The record changes again as soon as the previous request returns, while its write may still
    // be under way.
    glade->starsProgress = i;
    storage.SaveDataTo(proxy);
  }
  // The file may be read only after this, as requests return before their writes are done.
  proxy.WaitForWrites();
  const Json file = Parse(*Platform::ReadFile(BackupFolder() + "UserGlades.json"));
  EXPECT_EQ(file["content"][0]["starsProgress"], 49) << "the last asked-for backup is the one on disk";
  for (const auto& entry : std::filesystem::directory_iterator(BackupFolder()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left";
}

TEST_F(StorageTest, BackupFolderRemovalStaysInsideTheDataFolder) {
  Platform::Testing::TempDir outside;
  std::filesystem::create_directories(outside.path() / "UserDataBackup");
  // The second argument names the data folder, and this backup folder lies outside it. Removal is
  // refused and logged even though the folder has the usual name.
  JsonRestoreDataProxy foreign((outside.path() / "UserDataBackup").string() + "/", dir.path(), nullptr);
  LogCapture log;
  foreign.RemoveAllData("UserGlades");
  EXPECT_TRUE(std::filesystem::exists(outside.path() / "UserDataBackup"));
  EXPECT_TRUE(log.Contains("Refused to delete the backup folder"));
  // Here the backup folder is the data folder itself. Only a folder below it may be removed, or
  // every other file of the game would go too.
  JsonRestoreDataProxy root(dir.path().string() + "/", dir.path(), nullptr);
  root.RemoveAllData("UserGlades");
  EXPECT_TRUE(std::filesystem::exists(dir.path())) << "the data folder itself is never removed";

  // Loading creates the missing file and its folder, so there is something to remove.
  Load<UserGladeData>(*backupProxy, "UserGlades");
  ASSERT_TRUE(std::filesystem::exists(BackupFolder()));
  backupProxy->RemoveAllData("UserGlades");
  EXPECT_FALSE(std::filesystem::exists(BackupFolder()));
}

TEST_F(StorageTest, ADamagedRecordIsKeptAsideAndTheLoadGoesOn) {
  Put("UserGlades1", Glade(1, 1));
  // Cut off in the middle of a name, as half a record. A damaged entry is not a gap: reading goes
  // on to record 3.
  Put("UserGlades2", R"({"Id":2,"starsProgr)");
  Put("UserGlades3", Glade(3, 3));
  std::vector<DamagedRecord> reports;
  userProxy->OnDamagedRecord.Add([&](const DamagedRecord& d) { reports.push_back(d); });
  LogCapture log;
  auto glades = Load<UserGladeData>(*userProxy, "UserGlades");
  EXPECT_TRUE(glades.contains(1));
  EXPECT_FALSE(glades.contains(2));
  EXPECT_TRUE(glades.contains(3)) << "records after the damaged one still load";
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].quarantineKey, "UserGlades2.corrupt");
  EXPECT_EQ(prefs->GetString("UserGlades2.corrupt"), R"({"Id":2,"starsProgr)");
  EXPECT_TRUE(prefs->HasKey("UserGlades2")) << "the entry stays, so later ids are found next time too";
  EXPECT_FALSE(log.Contains("starsProgr")) << "the stored text itself is not logged";

  // The next start finds the same text: no second copy.
  Load<UserGladeData>(*userProxy, "UserGlades");
  EXPECT_FALSE(prefs->HasKey("UserGlades2.corrupt2"));
}

TEST_F(StorageTest, ARecordKeyHoldingANonTextValueIsKeptAsideAsItWasStored) {
  Put("UserGlades1", Glade(1, 1));
  // Numbers under record keys cannot be read as records, but they still count as present, so
  // record 4 is reached.
  ASSERT_TRUE(prefs->SetInt("UserGlades2", 42));
  ASSERT_TRUE(prefs->SetFloat("UserGlades3", 2.5f));
  Put("UserGlades4", Glade(4, 4));
  LogCapture log;
  auto glades = Load<UserGladeData>(*userProxy, "UserGlades");
  EXPECT_TRUE(glades.contains(1) && glades.contains(4));
  // The fallback of -1 would show if the copy were missing or had been turned into text.
  EXPECT_EQ(prefs->GetInt("UserGlades2.corrupt", -1), 42);
  EXPECT_EQ(prefs->GetFloat("UserGlades3.corrupt", -1.0f), 2.5f);
  // Kept once: the next load finds the same value already aside.
  Load<UserGladeData>(*userProxy, "UserGlades");
  EXPECT_FALSE(prefs->HasKey("UserGlades2.corrupt2"));
}

// A second connection to the store's file, as another program would have.
class OtherConnection {
 public:
  explicit OtherConnection(const std::filesystem::path& file) {
    // Opens the file without leave to create it, so the store must have made it already.
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    // The game's connection may be writing at that moment (its writes are not all on this thread).
    sqlite3_busy_timeout(db_, 10000);
  }
  ~OtherConnection() { sqlite3_close(db_); }
  // Changes whenever another connection commits a change to the file.
  std::int64_t DataVersion() {
    // A query that gives no row is answered with -1.
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &s, nullptr);
    const std::int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    // The statement is released before the connection closes, since SQLite will not close one with
    // open statements.
    sqlite3_finalize(s);
    return v;
  }
  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK); }

 private:
  sqlite3* db_ = nullptr;
};

// A change announced without changing the text writes nothing; a real change, or a text that
// another write put in its place meanwhile, is written.
TEST_F(StorageTest, ARecordWhoseTextDidNotChangeIsNotWrittenAgain) {
  DataStorage<UserGladeData> storage("UserGlades", userProxy, false);
  auto glade = storage.Get(1, true);
  glade->starsProgress = 3;
  // Stores the text once, so the next Notify has an identical text to compare with.
  glade->Notify();
  OtherConnection other(dir / "prefs.db");
  // The store's sync after the write commits a header rewrite of its own on its worker's
  // connection, which the version counts too: it lands before the count is taken.
  ASSERT_TRUE(prefs->Sync());

  // The number means something only against another reading on this same connection.
  const std::int64_t before = other.DataVersion();
  glade->Notify();
  EXPECT_EQ(other.DataVersion(), before) << "the same text was written again";

  glade->starsProgress = 4;
  glade->Notify();
  EXPECT_NE(other.DataVersion(), before);
  const std::string changed = prefs->GetString("UserGlades1");
  EXPECT_EQ(Parse(changed)["starsProgress"], 4);

  // Another write of the key through the store, then the record's own text again.
  ASSERT_TRUE(prefs->SetString("UserGlades1", "written otherwise"));
  glade->Notify();
  EXPECT_EQ(prefs->GetString("UserGlades1"), changed);
  // Another program changes the file: what the store remembered no longer counts.
  other.Exec("UPDATE prefs SET value = 'changed elsewhere' WHERE key = 'UserGlades1'");
  glade->Notify();
  EXPECT_EQ(prefs->GetString("UserGlades1"), changed);
}

TEST_F(StorageTest, ADamagedProfileComesBackFromItsBackupAndTheOnlyCopyIsNeverLost) {
  // Its 777 coins differ from the backup's 500, so the two sources cannot be confused.
  const std::string damaged = R"({"Id":1,"coins":777,"completeLevelsAmou)";
  UserProfileData saved;
  saved.Id = 1;
  saved.coins = 500;
  saved.completeLevelsAmount = 12;
  ItemMap<UserProfileData> backup;
  // The record lives on the stack, so the pointer gets a deleter that does nothing; the map must
  // not outlive it.
  backup.set(1, std::shared_ptr<UserProfileData>(&saved, [](UserProfileData*) {}));
  backupProxy->SaveCollection("UserProfile", backup, nullptr);
  Put("UserProfile1", damaged);

  // Must be set before the load, which is when a damaged record is looked up in the backup.
  userProxy->SetBackupSource(backupProxy);
  std::vector<DamagedRecord> reports;
  userProxy->OnDamagedRecord.Add([&](const DamagedRecord& d) { reports.push_back(d); });
  auto profiles = Load<UserProfileData>(*userProxy, "UserProfile");
  ASSERT_TRUE(profiles.contains(1));
  EXPECT_EQ(profiles.find(1)->completeLevelsAmount, 12);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].restoredFromBackup);
  // The damaged text is put aside before the restored profile takes its key, so both exist
  // afterwards.
  EXPECT_EQ(prefs->GetString("UserProfile1.corrupt"), damaged);
  EXPECT_EQ(Parse(prefs->GetString("UserProfile1"))["completeLevelsAmount"], 12);
}

TEST_F(StorageTest, WithoutABackupAFreshProfilesFirstWriteKeepsTheDamagedText) {
  const std::string damaged = "not json at all";
  Put("UserProfile1", damaged);
  DataStorage<UserProfileData> storage("UserProfile", userProxy, false);
  // The damaged profile gives no record, so the storage starts empty and a fresh one is made.
  storage.SetItems(Load<UserProfileData>(*userProxy, "UserProfile"));
  EXPECT_EQ(storage.Count(), 0u);
  auto fresh = storage.Get(1, true);
  // The first write of the fresh profile replaces the damaged text, which by now must be aside.
  fresh->SetCoins(10);
  EXPECT_EQ(Parse(prefs->GetString("UserProfile1"))["coins"], 10);
  EXPECT_EQ(prefs->GetString("UserProfile1.corrupt"), damaged);
}

TEST_F(StorageTest, APartlyDamagedRecordLoadsAndItsTextIsKept) {
  // Valid JSON with one field of the wrong type. coins falls back to 0 while stars is read as 4.
  // The whole text is kept, since the next save would lose the original value.
  const std::string text = R"({"Id":1,"version":"2.41.7","coins":"lots","stars":4})";
  Put("UserProfile1", text);
  auto profiles = Load<UserProfileData>(*userProxy, "UserProfile");
  ASSERT_TRUE(profiles.contains(1));
  EXPECT_EQ(profiles.find(1)->stars, 4);
  EXPECT_EQ(profiles.find(1)->coins, 0);
  EXPECT_EQ(prefs->GetString("UserProfile1.corrupt"), text);
}

// A write killed halfway leaves its temporary file; the next start clears those of processes that
// are gone, and nothing else.
TEST_F(StorageTest, BackupTemporariesOfEndedProcessesGoAtStart) {
  std::filesystem::create_directories(BackupFolder());
  const pid_t ended = fork();
  // Ends the child without running the exit handlers or flushing the output buffers it copied from
  // the test.
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  // Until it is waited for, an ended child still holds its process id and would look as if it were
  // running.
  waitpid(ended, nullptr, 0);
  // The number after "tmp-" is the id of the writing process, which decides whether the file may
  // go.
  const std::string stale = BackupFolder() + "UserProfile.json.tmp-" + std::to_string(ended) + "-0";
  const std::string ours = BackupFolder() + "UserProfile.json.tmp-" + std::to_string(getpid()) + "-7";
  // Process 1 runs as long as the system does, so its file stands for another live writer.
  const std::string running = BackupFolder() + "UserProfile.json.tmp-1-3";
  const std::string backup = BackupFolder() + "UserProfile.json";
  for (const auto& f : {stale, ours, running, backup}) ASSERT_TRUE(Platform::WriteFileAtomic(f, std::string("{}")));
  // The clearing happens here, so all four files must be in place before the call.
  backupProxy->Init();
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(ours)) << "a write of this process may be running";
  EXPECT_TRUE(std::filesystem::exists(running)) << "the process that writes it still runs";
  EXPECT_TRUE(std::filesystem::exists(backup));
}

TEST_F(StorageTest, ADamagedBackupReadsEmptyAndIsKeptAside) {
  std::filesystem::create_directories(BackupFolder());
  // The list breaks off after its first record. That record is not salvaged: the collection reads
  // as empty and the file is copied aside.
  ASSERT_TRUE(Platform::WriteFileAtomic(BackupFolder() + "UserGlades.json", std::string(R"({"content":[{"Id":1},)")));
  ASSERT_TRUE(
      Platform::WriteFileAtomic(BackupFolder() + "UserLevels.json", std::string(R"({"content":[{"Id":1,"progress":2}]})")));
  LogCapture log;
  EXPECT_TRUE(Load<UserGladeData>(*backupProxy, "UserGlades").empty());
  EXPECT_EQ(*Platform::ReadFile(BackupFolder() + "UserGlades.json.corrupt"), R"({"content":[{"Id":1},)");
  EXPECT_EQ(Load<UserLevelStepData>(*backupProxy, "UserLevels").find(1)->progress, 2) << "the other backups load";
}

TEST_F(StorageTest, CatalogsReadEveryTextOfTheirFolder) {
  // The proxy joins its root, "Config/" and the collection's name to find this folder.
  const auto folder = dir.path() / "res" / "Config" / "Profile";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a.json") << R"({"Id":1,"version":"","coins":300,"selectedStepIndex":1})";
  std::ofstream(folder / "b.json") << "";
  // An empty list adds no record, and neither does the empty file above, so only a.json counts.
  std::ofstream(folder / "c.json") << "[]";
  Data::ResourcesDataProxy catalog(dir.path() / "res", "Config/");
  LogCapture log;
  auto records = Load<ProfileData>(catalog, "Profile");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.find(1)->coins, 300);
  EXPECT_TRUE(log.Contains(" : empty json data file in : Profile"));
  EXPECT_FALSE(catalog.IsDataExists().ok());
}

TEST_F(StorageTest, LoadDataReadsAfreshWithoutTouchingTheStorage) {
  Put("UserLevels1", R"({"Id":1,"progress":3})");
  DataStorage<UserLevelStepData> storage("UserLevels", userProxy, false);
  ItemMap<UserLevelStepData> read;
  // The records go to the callback alone; a caller who wants them in the storage has to set them.
  storage.LoadData([&](ItemMap<UserLevelStepData> items) { read = std::move(items); });
  EXPECT_EQ(read.find(1)->progress, 3);
  EXPECT_EQ(storage.Count(), 0u);
}

}  // namespace
}  // namespace Tillbrook::Game
