#pragma once
// A table of entries keyed by a type name (an action type, an event type), filled by the units that
// own the types: each registers its entries from its own file, so a feature adds its steps without
// editing the table's owner. The map's steps, the card steps, the tip steps and the event types are
// such tables; `Tag` tells two tables of the same entry type apart.
//
//   struct MapStepTag;
//   using MapSteps = TypeTable<MapStep, MapStepTag>;
//   const MapSteps::Registration kFlight(MyActionTypes::FLYING_POINTS, &FlyingPoints);
//   TB_KEEP_UNIT(MyFeatureMapSteps)   // at the end of the file (core/KeepUnit.h)
//
// A type is taken by one entry: a second registration of it is refused with an error in the log,
// and the first stays. The table is read on the main thread and written during static
// initialisation and by tests' scopes.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace Tillbrook::Game {

template <class Entry, class Tag = Entry>
class TypeTable {
 public:
  // False (logged) when the type has an entry already or is empty.
  static bool Register(std::string_view type, Entry entry) {
    if (type.empty()) {
      Platform::Log::Error("TypeTable", "an entry without a type name is refused");
      return false;
    }
    if (!Entries().emplace(std::string(type), std::move(entry)).second) {
      Platform::Log::Error("TypeTable", std::string(type) + " is registered twice; the first entry stays");
      return false;
    }
    return true;
  }
  static void Unregister(std::string_view type) {
    auto& entries = Entries();
    if (auto it = entries.find(type); it != entries.end()) entries.erase(it);
  }
  // The entry of the exact type name, or none.
  static const Entry* Find(std::string_view type) {
    const auto& entries = Entries();
    const auto it = entries.find(type);
    return it == entries.end() ? nullptr : &it->second;
  }
  // Every registered type name, in order.
  static std::vector<std::string> Types() {
    std::vector<std::string> out;
    for (const auto& [type, entry] : Entries()) out.push_back(type);
    return out;
  }

  // Registers for as long as the object lives: a static object in the owner's file, or a test's
  // scope. An entry it was refused (the type was taken) is not taken away when it goes.
  class Registration {
   public:
    Registration(std::string_view type, Entry entry) : type_(type), registered_(TypeTable::Register(type, std::move(entry))) {}
    ~Registration() {
      if (registered_) TypeTable::Unregister(type_);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    bool registered() const { return registered_; }

   private:
    std::string type_;
    bool registered_;
  };

 private:
  static std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
  }
};

}  // namespace Tillbrook::Game
