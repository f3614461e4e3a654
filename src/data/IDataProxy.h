#pragma once
// The back-end contract of the storages: a proxy reads and writes whole records of a collection.
// Load, SaveCollection and SaveItem are typed templates over a type-erased core.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/ItemMap.h"
#include "platform/codec/Result.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game::Data {

using RecordFactory = std::function<std::shared_ptr<DataItem>()>;
using LoadCallback = std::function<void(ItemMap<DataItem>)>;

class IDataProxy {
 public:
  virtual ~IDataProxy() = default;

  virtual void Init() = 0;

  // Reads the collection; records are made by `factory` and filled from their texts. The callback
  // gets the records under their own Id (it may come later, for a proxy that must fetch first).
  virtual void LoadRecords(const std::string& collection, const RecordFactory& factory, LoadCallback callback,
                           bool createIfNotExist) = 0;
  // Writes every record given, in order; the callback, when given and when the proxy calls back.
  virtual void SaveRecords(const std::string& collection, const std::vector<std::shared_ptr<DataItem>>& items,
                           std::function<void()> callback) = 0;
  // Writes one record under its own Id (`id` is not used by any proxy). Fails on a proxy that only
  // writes whole collections.
  virtual Platform::Status SaveItem(const std::string& collection, const DataItem& item, int id,
                                    std::function<void()> callback) = 0;
  virtual Platform::Result<bool> IsDataExists() = 0;
  virtual void RemoveAllData(const std::string& collection) = 0;

  Platform::Event<> OnInitialized;

  template <class T>
  void Load(const std::string& collection, std::function<void(ItemMap<T>)> callback, bool createIfNotExist) {
    LoadRecords(
        collection, [] { return std::static_pointer_cast<DataItem>(std::make_shared<T>()); },
        [cb = std::move(callback)](ItemMap<DataItem> items) {
          // Every record was made by the factory above, so each is a T.
          if (cb) cb(std::move(items).template StaticCast<T>());
        },
        createIfNotExist);
  }

  template <class T>
  void SaveCollection(const std::string& collection, const ItemMap<T>& items, std::function<void()> callback) {
    std::vector<std::shared_ptr<DataItem>> all;
    all.reserve(items.size());
    for (const auto& [id, item] : items) all.push_back(item);
    SaveRecords(collection, all, std::move(callback));
  }
};

}  // namespace Tillbrook::Game::Data
