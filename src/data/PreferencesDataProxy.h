#pragma once
// The player's records in the key-value preferences: each record is one text under the collection
// name followed by its decimal Id ("UserGlades3"). A collection is read from 1 up to the first
// number without an entry.
//
// A stored text that cannot be read never stops the load: the text is kept aside under a quarantine
// key (key + ".corrupt", then ".corrupt2", ...), reported through OnDamagedRecord, replaced by the
// record's copy in the backup folder when there is one, and the load goes on with the next number.
// The original entry stays where it was until the record is written again, so the ids after it are
// still found on the next start.
//
// A write is committed before the call returns (a killed process keeps it); a record whose text did
// not change is not written again. The flush that follows with forceSave asks the store's worker to
// sync the disk: no call waits for it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/IDataProxy.h"
#include "platform/engine/Event.h"
#include "platform/storage/Prefs.h"

namespace Tillbrook::Game {

class JsonRestoreDataProxy;

struct DamagedRecord {
  std::string collection;
  std::string key;            // where the text is stored
  std::string quarantineKey;  // where its copy is kept aside
  std::string problem;        // why it could not be read (no part of the text itself)
  bool partial = false;       // the record was read, some members kept their defaults
  bool restoredFromBackup = false;
};

class PreferencesDataProxy : public Data::IDataProxy {
 public:
  PreferencesDataProxy(std::shared_ptr<Platform::Prefs> prefs, bool forceSave);

  // Where damaged records are looked up before they are given up: the backup folder's copy.
  void SetBackupSource(std::shared_ptr<JsonRestoreDataProxy> backup) { backup_ = std::move(backup); }

  void Init() override;
  void LoadRecords(const std::string& collection, const Data::RecordFactory& factory, Data::LoadCallback callback,
                   bool createIfNotExist) override;
  void SaveRecords(const std::string& collection, const std::vector<std::shared_ptr<DataItem>>& items,
                   std::function<void()> callback) override;
  Platform::Status SaveItem(const std::string& collection, const DataItem& item, int id, std::function<void()> callback) override;
  // Whether the key "Profile1" exists.
  Platform::Result<bool> IsDataExists() override;
  // Deletes every key that is exactly the collection name followed by digits, gaps or not.
  void RemoveAllData(const std::string& collection) override;

  // Raised for every stored text that could not be read whole.
  Platform::Event<const DamagedRecord&> OnDamagedRecord;

  // Holds the commits: while held, everything this proxy writes or deletes (collections, single
  // records, removals) joins one open transaction, committed and flushed when the last hold is
  // released. A change made of several writes (a restore that deletes the stored collections and
  // writes the restored ones) then lands whole or not at all, even when the process is killed
  // between its writes.
  void HoldCommits() { ++commitHolds_; }
  void ReleaseCommits();
  class CommitHold {
   public:
    explicit CommitHold(PreferencesDataProxy& proxy) : proxy_(proxy) { proxy_.HoldCommits(); }
    ~CommitHold() { proxy_.ReleaseCommits(); }
    CommitHold(const CommitHold&) = delete;
    CommitHold& operator=(const CommitHold&) = delete;

   private:
    PreferencesDataProxy& proxy_;
  };

  static std::string Key(const std::string& collection, std::int32_t id);

 private:
  // The record's text under `key` when it changed: true when written.
  Platform::Result<bool> Write(const std::string& key, const DataItem& item, Platform::Prefs::Commit commit);
  void Commit();
  void Flush();

  std::shared_ptr<Platform::Prefs> prefs_;
  bool forceSave_;
  std::shared_ptr<JsonRestoreDataProxy> backup_;
  std::string scratch_;
  int commitHolds_ = 0;
  bool flushHeld_ = false;  // a flush was asked for while the commits were held
};

}  // namespace Tillbrook::Game
