#pragma once
// One step on an action queue: a type string naming the step, a priority for the animation
// queues, the id the queue gives it, its sub-actions and an optional payload. Action classes
// derive from it and add their own fields; listeners and class queries match the exact class.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tillbrook::Game {
struct FeatureActionInfo;  // the mechanics' mark on an action (game/mechanics/FeatureActionInfo.h)
}

namespace Tillbrook::Game {

// The queue does not read priorities: a MAJOR action holds back the later animations of its
// action class until its own animation has completed, a MINOR one starts at once.
enum class Priority : int32_t { MAJOR = 0, MINOR = 1 };

class BaseAction {
 public:
  using ActionPtr = std::shared_ptr<BaseAction>;
  using ActionList = std::vector<ActionPtr>;

  BaseAction(std::string type, Priority priority) : type(std::move(type)), priority(priority) {}
  BaseAction(std::string type, Priority priority, std::any data)
      : type(std::move(type)), priority(priority), data(std::move(data)) {}
  virtual ~BaseAction() = default;

  BaseAction(const BaseAction&) = delete;
  BaseAction& operator=(const BaseAction&) = delete;

  const std::string& Type() const { return type; }
  Priority GetPriority() const { return priority; }

  // Appends a sub-action; it travels with this action and is not logged by itself.
  void AddSubAction(ActionPtr action) {
    if (!action) return;
    ActionList* ofType = FindType(action->type);
    if (!ofType) ofType = &actionsByTypes.emplace_back(action->type, ActionList{}).second;
    ofType->push_back(action);
    actions.push_back(std::move(action));
  }

  // The first sub-action of the type, or none.
  ActionPtr GetSubActionByType(std::string_view subType) const {
    const ActionList* ofType = FindType(subType);
    return ofType ? ofType->front() : nullptr;
  }

  // The sub-actions of the type in the order added; an empty list when there are none.
  const ActionList& GetSubActionsByType(std::string_view subType) const {
    static const ActionList kEmpty;
    const ActionList* ofType = FindType(subType);
    return ofType ? *ofType : kEmpty;
  }

  const ActionList& GetActions() const { return actions; }

  // The payload as T, or nullptr when there is none or it holds another type.
  template <class T>
  T* DataAs() {
    return std::any_cast<T>(&data);
  }
  template <class T>
  const T* DataAs() const {
    return std::any_cast<T>(&data);
  }
  bool HasData() const { return data.has_value(); }

  ActionList actions;
  // The sub-actions by type, in the order each type first came. An action has a handful of
  // types at most, and one is made for every tap: a short list read in place costs less than a
  // hashed map's nodes and buckets.
  std::vector<std::pair<std::string, ActionList>> actionsByTypes;
  std::string type;
  Priority priority;
  bool IsAnimationShown = false;
  int64_t Id = 0;  // given by the queue when the action is posted
  std::shared_ptr<FeatureActionInfo> featureActionInfo;
  std::any data;

 private:
  const ActionList* FindType(std::string_view subType) const {
    for (const auto& [type, ofType] : actionsByTypes)
      if (type == subType) return &ofType;
    return nullptr;
  }
  ActionList* FindType(std::string_view subType) {
    return const_cast<ActionList*>(static_cast<const BaseAction*>(this)->FindType(subType));
  }
};

}  // namespace Tillbrook::Game
