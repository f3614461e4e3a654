#pragma once
// Backups: one JSON file per collection, folder + collection + ".json", holding {"content":[...]}
// with every record of the collection in storage order.
//
// Files are written whole on a worker task through a temporary file, a sync and a rename, so a
// crash leaves the old or the new backup, never a part of one; writes of one file run one at a
// time, and a write asked for while another is running replaces any write still waiting.
// A backup file that cannot be read is kept aside as "<file>.corrupt" and reads as empty.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/IDataProxy.h"

namespace Platform {
class TaskPool;
}

namespace Tillbrook::Game {

class JsonRestoreDataProxy : public Data::IDataProxy {
 public:
  static constexpr const char* kClassName = "Tillbrook::Game::JsonRestoreDataProxy";

  // `directoryPath` ends with a path separator. `dataRoot` is the persistent data folder that the
  // backup folder must lie in for RemoveAllData. Without a task pool, files are written at once on
  // the calling thread.
  JsonRestoreDataProxy(std::string directoryPath, std::filesystem::path dataRoot, Platform::TaskPool* tasks);
  ~JsonRestoreDataProxy() override;

  // Clears the temporary files of backup writes whose process ended before they landed.
  void Init() override;
  void LoadRecords(const std::string& collection, const Data::RecordFactory& factory, Data::LoadCallback callback,
                   bool createIfNotExist) override;
  // The text is built on the calling thread; the file is written by a worker.
  void SaveRecords(const std::string& collection, const std::vector<std::shared_ptr<DataItem>>& items,
                   std::function<void()> callback) override;
  // Backups are only ever written whole: refused.
  Platform::Status SaveItem(const std::string& collection, const DataItem& item, int id, std::function<void()> callback) override;
  Platform::Result<bool> IsDataExists() override;
  // Deletes the backup folder with its content; refused for a folder outside the data folder.
  void RemoveAllData(const std::string& collection) override;

  // Reads the text of a backup file into `records` (made by `factory`, each under its own Id, the
  // first of an Id kept). Empty when the text was read whole, otherwise what was wrong with it;
  // records that could be read are given either way. For loads and for probing the reader.
  static std::string ReadBackupText(std::string_view text, const Data::RecordFactory& factory, ItemMap<DataItem>& records);

  // The stored object of one record of a collection's backup, when the file holds it.
  std::optional<Json> FindRecord(const std::string& collection, std::int32_t id) const;
  // Whether a collection's backup file exists.
  bool HasBackup(const std::string& collection) const;
  // Blocks until every backup write asked for so far has landed (tests, shutdown).
  void WaitForWrites();

  std::string PathOf(const std::string& collection) const { return directoryPath_ + collection + ".json"; }

 private:
  struct Writes;
  void EnsureFile(const std::string& path) const;
  static void WriteLoop(std::shared_ptr<Writes> writes, std::string path, std::string text);

  std::string directoryPath_;
  std::filesystem::path dataRoot_;
  Platform::TaskPool* tasks_;
  std::shared_ptr<Writes> writes_;
};

}  // namespace Tillbrook::Game
