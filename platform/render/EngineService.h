#pragma once
// One instance of a platform system per engine: made on first use, dropped when the engine quits
// (before its scenes are torn down, so teardown hooks must look the system up with Find and expect
// nothing). Main thread only.
#include <memory>
#include <unordered_map>

#include "platform/engine/Engine.h"

namespace Platform {

template <class T>
class EngineService {
 public:
  static T& Get(Engine& engine) {
    auto& map = Map();
    auto it = map.find(&engine);
    if (it != map.end()) return *it->second.service;
    Entry entry;
    entry.service = std::make_unique<T>(engine);
    T& ref = *entry.service;
    Engine* key = &engine;
    entry.quit = engine.quitting.Subscribe([key] { Drop(key); });
    map.emplace(key, std::move(entry));
    return ref;
  }
  static T* Find(Engine& engine) {
    auto& map = Map();
    auto it = map.find(&engine);
    return it == map.end() ? nullptr : it->second.service.get();
  }
  static T* FindCurrent() { return Engine::HasCurrent() ? Find(Engine::Current()) : nullptr; }

 private:
  struct Entry {
    std::unique_ptr<T> service;
    Subscription quit;
  };
  static std::unordered_map<Engine*, Entry>& Map() {
    static std::unordered_map<Engine*, Entry> map;
    return map;
  }
  static void Drop(Engine* engine) {
    auto& map = Map();
    auto it = map.find(engine);
    if (it == map.end()) return;
    Entry keep = std::move(it->second);
    map.erase(it);
    keep.service.reset();
  }
};

}  // namespace Platform
