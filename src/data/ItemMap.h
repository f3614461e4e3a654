#pragma once
// A map from record id to record that keeps insertion order (a storage's order is the order its
// records came in).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tillbrook::Game {

template <class T>
class ItemMap {
 public:
  using Entry = std::pair<std::int32_t, std::shared_ptr<T>>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool contains(std::int32_t id) const { return index_.count(id) != 0; }

  std::shared_ptr<T> find(std::int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : entries_[it->second].second;
  }
  // Adds under a new key, or replaces the record under a present key in its place. Returns true
  // when the key was new.
  bool set(std::int32_t id, std::shared_ptr<T> item) {
    auto it = index_.find(id);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(item);
      return false;
    }
    index_.emplace(id, entries_.size());
    entries_.emplace_back(id, std::move(item));
    return true;
  }
  bool erase(std::int32_t id) {
    auto it = index_.find(id);
    if (it == index_.end()) return false;
    const std::size_t pos = it->second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    index_.erase(it);
    for (auto& [k, i] : index_)
      if (i > pos) --i;
    return true;
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  void reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  std::vector<std::shared_ptr<T>> Values() const {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.second);
    return out;
  }

  // The same records seen as a derived type that every record is known to have (made by a typed
  // factory): no run-time check.
  template <class U>
  ItemMap<U> StaticCast() && {
    ItemMap<U> out;
    out.reserve(entries_.size());
    for (auto& [id, item] : entries_) out.set(id, std::static_pointer_cast<U>(std::move(item)));
    clear();
    return out;
  }

  // The same records seen as another record type (a base or, checked, a derived one).
  template <class U>
  ItemMap<U> Cast() const {
    ItemMap<U> out;
    out.reserve(entries_.size());
    for (const auto& [id, item] : entries_) {
      if constexpr (std::is_convertible_v<T*, U*>) {
        out.set(id, item);
      } else {
        if (auto u = std::dynamic_pointer_cast<U>(item)) out.set(id, std::move(u));
      }
    }
    return out;
  }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::int32_t, std::size_t> index_;
};

}  // namespace Tillbrook::Game
