#pragma once
// The key-value preferences as the application frame uses them: integers and texts by key, and an
// explicit flush. The storage layer supplies the real store at start-up (Preferences::Use); until
// then an in-memory store serves, which keeps nothing across runs and says so once in the log.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tillbrook::Game {

class IPreferencesStore {
 public:
  virtual ~IPreferencesStore() = default;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Save() = 0;
};

// A store that lives in memory only (tests, and the frame before the real store is in place).
class MemoryPreferencesStore : public IPreferencesStore {
 public:
  bool HasKey(const std::string& key) const override { return ints_.count(key) || strings_.count(key); }
  int32_t GetInt(const std::string& key, int32_t d) const override {
    auto it = ints_.find(key);
    return it == ints_.end() ? d : it->second;
  }
  void SetInt(const std::string& key, int32_t v) override {
    strings_.erase(key);
    ints_[key] = v;
  }
  std::string GetString(const std::string& key, const std::string& d) const override {
    auto it = strings_.find(key);
    return it == strings_.end() ? d : it->second;
  }
  void SetString(const std::string& key, const std::string& v) override {
    ints_.erase(key);
    strings_[key] = v;
  }
  void DeleteKey(const std::string& key) override {
    ints_.erase(key);
    strings_.erase(key);
  }
  void Save() override { ++saves_; }
  int saves() const { return saves_; }

 private:
  std::map<std::string, int32_t> ints_;
  std::map<std::string, std::string> strings_;
  int saves_ = 0;
};

class Preferences {
 public:
  // The store in use.
  static IPreferencesStore& Store();
  // Puts a store in place (nullptr goes back to a fresh in-memory store).
  static void Use(std::shared_ptr<IPreferencesStore> store);

  static int32_t GetInt(const std::string& key, int32_t d = 0) { return Store().GetInt(key, d); }
  static void SetInt(const std::string& key, int32_t v) { Store().SetInt(key, v); }
  static std::string GetString(const std::string& key, const std::string& d = {}) { return Store().GetString(key, d); }
  static void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void Save() { Store().Save(); }
};

}  // namespace Tillbrook::Game
