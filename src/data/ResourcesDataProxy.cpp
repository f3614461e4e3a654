/*
 * Lists the .json and .txt files of one catalog folder, reads them in turn into records made by
 * the caller's factory, and hands over a map keyed by record Id. All of this runs inside the
 * LoadRecords call, and a file that cannot be used costs only its own record. The methods that
 * would write or remove data leave the files alone.
 */
#include "data/ResourcesDataProxy.h"

#include <algorithm>
#include <system_error>

#include "data/RecordText.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace Tillbrook::Game::Data {
namespace fs = std::filesystem;

ResourcesDataProxy::ResourcesDataProxy(fs::path resources, std::string rootDirectoryPath)
    : resources_(std::move(resources)), rootDirectoryPath_(std::move(rootDirectoryPath)) {}

void ResourcesDataProxy::Init() { OnInitialized.Invoke(); }

void ResourcesDataProxy::LoadRecords(const std::string& collection, const RecordFactory& factory, LoadCallback callback,
                                     bool createIfNotExist) {
  ItemMap<DataItem> result;
  // Prefix and collection are joined as plain text, so the prefix must end with its own separator:
  // "Config/" and "Profile" give Config/Profile.
  const fs::path folder = resources_ / (rootDirectoryPath_ + collection);
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error_code forms a file system error ends the listing instead of throwing; a folder
  // that cannot be opened gives the callback an empty map.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string ext = it->path().extension().string();
    if (ext == ".json" || ext == ".txt") files.push_back(it->path());
  }
  // Directory iteration has no fixed order.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    auto text = Platform::ReadFile(file);
    if (!text) {
      Platform::Log::Error("DATA", text.error);
      continue;
    }
    if (text->empty()) {
      // An empty catalog text is skipped rather than ending the load without an answer, which
      // would hold start-up on the loading screen.
      if (createIfNotExist)
        Platform::Log::Warning("DATA", std::string(kClassName) + " : empty json data file in : " + collection);
      continue;
    }
    auto item = factory();
    auto outcome = ReadRecordText(*text, *item);
    if (!outcome.Usable()) {
      Platform::Log::Error(
          "DATA", "Catalog text " + file.filename().string() + " of '" + collection + "' is not a record: " + outcome.problem);
      continue;
    }
    // A partial record is still added below.
    if (outcome.kind == RecordReadOutcome::Kind::Partial)
      Platform::Log::Warning("DATA", "Catalog text " + file.filename().string() + ": " + outcome.problem);
    {
      // Read before the move: within one call the pointer could be emptied before its Id is read.
      const std::int32_t id = item->Id;
      result.set(id, std::move(item));
    }
  }
  if (callback) callback(std::move(result));
}

void ResourcesDataProxy::SaveRecords(const std::string&, const std::vector<std::shared_ptr<DataItem>>&, std::function<void()>) {}

Platform::Status ResourcesDataProxy::SaveItem(const std::string&, const DataItem&, int, std::function<void()>) {
  return Platform::OkStatus();  // catalogs are never written
}

Platform::Result<bool> ResourcesDataProxy::IsDataExists() {
  return Platform::Failure{"IsDataExists is not implemented for packaged resources"};
}

void ResourcesDataProxy::RemoveAllData(const std::string&) {}

}  // namespace Tillbrook::Game::Data
