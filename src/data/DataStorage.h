#pragma once
// A keyed collection of one record type over a proxy. A writable storage listens to every record it
// holds and writes a record through its proxy inside the record's Notify(), so that an announced
// change is stored before the call returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataItem.h"
#include "data/IDataProxy.h"
#include "data/ItemMap.h"

namespace Tillbrook::Game {

namespace detail {
void StorageLog(int level, const std::string& message);  // 1 warning, 2 error
}

// A snapshot of a storage's records taken when it was made: changing the storage while walking it
// does not disturb the walk.
template <class T>
class BaseStorageEnumerator {
 public:
  explicit BaseStorageEnumerator(std::vector<std::shared_ptr<T>> items) : items_(std::move(items)) {}
  bool MoveNext() { return ++pos_ < items_.size(); }
  const std::shared_ptr<T>& Current() const { return items_[pos_]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::shared_ptr<T>> items_;
  std::size_t pos_ = static_cast<std::size_t>(-1);
};

template <class T>
class DataStorage {
 public:
  DataStorage(std::string collectionName, std::shared_ptr<Data::IDataProxy> dbProxy, bool readOnly)
      : dbProxy_(std::move(dbProxy)), ReadOnly_(readOnly), CollectionName_(std::move(collectionName)) {}
  ~DataStorage() { Destroy(); }
  DataStorage(const DataStorage&) = delete;
  DataStorage& operator=(const DataStorage&) = delete;

  std::size_t Count() const { return items_.size(); }
  bool ReadOnly() const { return ReadOnly_; }
  const std::string& CollectionName() const { return CollectionName_; }
  const std::shared_ptr<Data::IDataProxy>& Proxy() const { return dbProxy_; }

  std::shared_ptr<T> operator[](int id) { return Get(id, false); }

  std::shared_ptr<T> Get(int id, bool createIfNotExists) {
    if (auto item = items_.find(id)) return item;
    if (createIfNotExists) {
      auto item = std::make_shared<T>();
      item->Id = id;
      Set(item, 0, false);  // held and listened to, written at its first change
      return item;
    }
    detail::StorageLog(1, "Can't get item from '" + FullTypeName() + "' storage - Id:" + std::to_string(id));
    return nullptr;
  }

  std::vector<std::shared_ptr<T>> GetAll() const { return items_.Values(); }
  std::vector<std::shared_ptr<T>> GetAll(const std::function<bool(const T&)>& condition) const {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& [id, item] : items_)
      if (condition(*item)) out.push_back(item);
    return out;
  }

  // Stores a record: replaces the one under `id` when there is one (keeping the new record's own
  // Id); otherwise gives it `id` when above 0 and adds it under its Id. The callback is accepted
  // for the contract and not called.
  void Set(std::shared_ptr<T> item, int id, bool saveNow, std::function<void()> callback = {}) {
    (void)callback;
    if (ReadOnly_) {
      detail::StorageLog(2, "Can't set data to '" + FullTypeName() + "' readOnly storage - Id:" + std::to_string(id));
      return;
    }
    if (!item) return;
    if (auto previous = items_.find(id)) {
      Detach(*previous);
      items_.set(id, item);
    } else {
      if (id > 0) item->Id = id;
      if (auto clash = items_.find(item->Id)) Detach(*clash);
      items_.set(item->Id, item);
    }
    Attach(*item);
    if (saveNow) SaveData(*item);
  }

  // Writes one record through the proxy.
  void SaveData(const T& item) {
    auto status = dbProxy_->SaveItem(CollectionName_, item, 0, nullptr);
    if (!status)
      detail::StorageLog(2, "Can't save '" + CollectionName_ + "' record " + std::to_string(item.Id) + ": " + status.error);
  }
  // Writes the whole collection through this storage's proxy.
  void SaveData() {
    if (ReadOnly_) {
      detail::StorageLog(2, "Can't write into read only storage: DataStorage<" + std::string(T::kClassName) + ">");
      return;
    }
    dbProxy_->SaveCollection(CollectionName_, items_, nullptr);
  }
  // Writes the whole collection through another proxy (backups and restores).
  void SaveDataTo(Data::IDataProxy& proxy) { proxy.SaveCollection(CollectionName_, items_, nullptr); }

  // Takes the given records as the record set; each is listened to exactly once.
  void SetItems(ItemMap<T> items) {
    for (const auto& [id, item] : items_) Detach(*item);
    items_ = std::move(items);
    for (const auto& [id, item] : items_) {
      Detach(*item);
      Attach(*item);
    }
  }

  // Reads the stored collection afresh; this storage's records do not change.
  void LoadData(std::function<void(ItemMap<T>)> callback) {
    dbProxy_->template Load<T>(CollectionName_, std::move(callback), true);
  }

  void RemoveAllData() {
    for (const auto& [id, item] : items_) Detach(*item);
    items_.clear();
    dbProxy_->RemoveAllData(CollectionName_);
  }

  BaseStorageEnumerator<T> GetEnumerator() const { return BaseStorageEnumerator<T>(items_.Values()); }
  const ItemMap<T>& Items() const { return items_; }

  // Lets go of every record (the storage no longer writes their changes).
  void Destroy() {
    for (const auto& [id, item] : items_) Detach(*item);
  }

 private:
  void Attach(T& item) {
    if (!ReadOnly_) item.OnUpdated.Add(this, &DataStorage::OnItemUpdated);
  }
  void Detach(T& item) {
    if (!ReadOnly_) item.OnUpdated.Remove(this, &DataStorage::OnItemUpdated);
  }
  void OnItemUpdated(DataItem& item) {
    if (auto* record = dynamic_cast<T*>(&item)) SaveData(*record);
  }
  static std::string FullTypeName() { return std::string("Tillbrook::Game::") + T::kClassName; }

  std::shared_ptr<Data::IDataProxy> dbProxy_;
  ItemMap<T> items_;
  bool ReadOnly_;
  std::string CollectionName_;
};

}  // namespace Tillbrook::Game
