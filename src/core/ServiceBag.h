#pragma once
// Services handed over by their type. The composition root provides each feature's services
// record in the bag it hands the module that makes the feature; the feature's maker takes its own
// from there. Nothing keeps them in a class-wide slot, so two runs of the application (a restart,
// a test) never see each other's services.
//
//   ServiceBag bag;
//   bag.Provide(MyEventServices{...});                      // the composition root
//   const MyEventServices* s = bag.Find<MyEventServices>();   // the event's maker
#include <map>
#include <memory>
#include <typeindex>

namespace Tillbrook::Game {

class ServiceBag {
 public:
  // Provides (or replaces) the services of type T.
  template <class T>
  void Provide(T services) {
    entries_[std::type_index(typeid(T))] = std::make_shared<const T>(std::move(services));
  }
  // The services of type T; none when none were provided.
  template <class T>
  const T* Find() const {
    const auto it = entries_.find(std::type_index(typeid(T)));
    return it == entries_.end() ? nullptr : static_cast<const T*>(it->second.get());
  }
  // The services of type T, or T's defaults when none were provided.
  template <class T>
  T Or() const {
    const T* found = Find<T>();
    return found ? *found : T{};
  }

 private:
  std::map<std::type_index, std::shared_ptr<const void>> entries_;
};

}  // namespace Tillbrook::Game
