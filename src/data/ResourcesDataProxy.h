#pragma once
// Read-only catalogs from the application's packaged resources: every text file of the folder
// root + collection ("Config/Profile") is one record text. Writes do nothing.
#include <filesystem>
#include <string>

#include "data/IDataProxy.h"

namespace Tillbrook::Game::Data {

class ResourcesDataProxy : public IDataProxy {
 public:
  static constexpr const char* kClassName = "Tillbrook::Game::Data::ResourcesDataProxy";

  // `resources` is the folder of the application's resources; `rootDirectoryPath` the prefix of
  // the catalog folders inside it ("Config/").
  ResourcesDataProxy(std::filesystem::path resources, std::string rootDirectoryPath);

  void Init() override;
  // Files are read in name order. An empty text is skipped with a warning (the load still answers),
  // a text that is not a record is skipped with an error.
  void LoadRecords(const std::string& collection, const RecordFactory& factory, LoadCallback callback,
                   bool createIfNotExist) override;
  void SaveRecords(const std::string& collection, const std::vector<std::shared_ptr<DataItem>>& items,
                   std::function<void()> callback) override;
  Platform::Status SaveItem(const std::string& collection, const DataItem& item, int id, std::function<void()> callback) override;
  // Not answerable for packaged resources: refused.
  Platform::Result<bool> IsDataExists() override;
  void RemoveAllData(const std::string& collection) override;

 private:
  std::filesystem::path resources_;
  std::string rootDirectoryPath_;
};

}  // namespace Tillbrook::Game::Data
