#pragma once
// A dictionary that records and configuration assets can store. Live lookups use the dictionary;
// the stored form is two parallel arrays, "m_keys" and "m_values", written from the dictionary in its
// enumeration order (insertion order) and turned back into the dictionary when read (StoredJson.h):
//   - arrays missing or of different lengths: the dictionary keeps what it held;
//   - a duplicate key: the last value wins.
// Every map of the game is a named alias with fixed key and value types.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tillbrook::Game {

class SerializableDictionaryBase {
 public:
  virtual ~SerializableDictionaryBase() = default;
};

template <class K, class V>
class SerializableDictionary : public SerializableDictionaryBase {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = typename std::vector<value_type>::iterator;

  SerializableDictionary() = default;
  SerializableDictionary(std::initializer_list<value_type> pairs) {
    for (const auto& p : pairs) Set(p.first, p.second);
  }
  template <class Map>
  explicit SerializableDictionary(const Map& pairs) {
    CopyFrom(pairs);
  }

  // Empties the dictionary, then sets each pair in order (a later pair replaces an earlier one).
  template <class Map>
  void CopyFrom(const Map& pairs) {
    Clear();
    for (const auto& [k, v] : pairs) Set(k, v);
  }

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }

  // Item get of a missing key fails, as a dictionary lookup does.
  const V& At(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("key not found in dictionary");
    return entries_[it->second].second;
  }
  V& At(const K& key) { return const_cast<V&>(static_cast<const SerializableDictionary&>(*this).At(key)); }

  // Item set: adds or replaces.
  void Set(const K& key, V value) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(value);
      return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }
  // Adds or returns the value under the key (a new one is value-initialised).
  V& operator[](const K& key) {
    auto it = index_.find(key);
    if (it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }
  // Adding a key that is present fails.
  void Add(const K& key, V value) {
    if (ContainsKey(key)) throw std::invalid_argument("an item with the same key has already been added");
    Set(key, std::move(value));
  }
  bool TryGetValue(const K& key, V& out) const {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    out = entries_[it->second].second;
    return true;
  }
  // The key's place in the enumeration order, or nothing.
  std::optional<std::size_t> IndexOf(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    return it->second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t pos = it->second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    index_.erase(it);
    // Only the entries behind the removed one move up a place.
    for (std::size_t i = pos; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    return true;
  }
  // Removes every pair for which drop(key, value) is true, in one pass, keeping the order of the
  // rest; drop sees the pairs in order. Dropping many pairs one Remove at a time would move the
  // pairs behind each one again and again. Returns how many went.
  template <class Drop>
  std::size_t RemoveWhere(Drop drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (drop(std::as_const(entries_[i].first), std::as_const(entries_[i].second))) continue;
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
    const std::size_t removed = entries_.size() - kept;
    if (removed == 0) return 0;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    return removed;
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }

  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(e.first);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(entries_.size());
    for (const auto& e : entries_) values.push_back(e.second);
    return values;
  }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }

  bool operator==(const SerializableDictionary& o) const { return entries_ == o.entries_; }

 private:
  std::vector<value_type> entries_;
  std::map<K, std::size_t> index_;
};

template <class T>
struct IsSerializableDictionary : std::false_type {};
template <class K, class V>
struct IsSerializableDictionary<SerializableDictionary<K, V>> : std::true_type {};

// A dictionary from a run-time type to one object of that type (the card factory keeps one template
// per card kind in it). A missing type is not an error.
template <class T>
class TypeDictionary {
 public:
  template <class X>
  std::shared_ptr<T> Get() const {
    return Get(std::type_index(typeid(X)));
  }
  std::shared_ptr<T> Get(std::type_index type) const {
    auto it = map_.find(type);
    return it == map_.end() ? nullptr : it->second;
  }
  template <class X>
  void Set(std::shared_ptr<T> value) {
    map_[std::type_index(typeid(X))] = std::move(value);
  }
  void Set(std::type_index type, std::shared_ptr<T> value) { map_[type] = std::move(value); }
  std::size_t Count() const { return map_.size(); }
  bool Remove(std::type_index type) { return map_.erase(type) != 0; }
  void Clear() { map_.clear(); }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<T>> map_;
};

// Map types of the shared library and the game used by several features.
using StageRewardValueMap = SerializableDictionary<std::int32_t, std::int32_t>;
using StringToFloatDictionary = SerializableDictionary<std::string, float>;
using StringToIntDictionary = SerializableDictionary<std::string, std::int32_t>;

}  // namespace Tillbrook::Game
