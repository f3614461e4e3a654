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
  // False for an action class whose steps the round's undo walks past without taking them back or
  // letting them stop it (what another table logs on the same queue): its types may be those of
  // the round's own actions, so the types' descriptors cannot tell.
  virtual bool TakesPartInUndo() const { return true; }

  // Appends a sub-action; it travels with this action and is not logged by itself.
  void AddSubAction(ActionPtr action) {
    if (!action) return;
    // A list of the type made already takes it; the others are made when first asked for.
    if (ActionList* ofType = FindType(action->type)) ofType->push_back(action);
    actions.push_back(std::move(action));
  }

  // The first sub-action of the type, or none.
  ActionPtr GetSubActionByType(std::string_view subType) const {
    for (const ActionPtr& action : actions)
      if (action && action->type == subType) return action;
    return nullptr;
  }

  // The sub-actions of the type in the order added; an empty list when there are none. The list
  // stays valid, and takes the type's later sub-actions, as long as the action lives.
  const ActionList& GetSubActionsByType(std::string_view subType) const {
    static const ActionList kEmpty;
    if (const ActionList* ofType = FindType(subType)) return *ofType;
    ActionList found;
    for (const ActionPtr& action : actions)
      if (action && action->type == subType) found.push_back(action);
    if (found.empty()) return kEmpty;
    return actionsByTypes_.emplace_back(std::make_unique<TypeList>(std::string(subType), std::move(found)))->second;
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
  std::string type;
  Priority priority;
  bool IsAnimationShown = false;
  int64_t Id = 0;  // given by the queue when the action is posted
  std::shared_ptr<FeatureActionInfo> featureActionInfo;
  std::any data;

 private:
  // The sub-actions by type, for the types asked for, in the order first asked. One action is
  // made for every tap and most are never asked: a list made when asked costs nothing for those.
  // Each list is held on its own, so that a list handed out stays where it is when another is
  // made.
  using TypeList = std::pair<std::string, ActionList>;
  mutable std::vector<std::unique_ptr<TypeList>> actionsByTypes_;

  ActionList* FindType(std::string_view subType) const {
    for (const auto& ofType : actionsByTypes_)
      if (ofType->first == subType) return &ofType->second;
    return nullptr;
  }
};

}  // namespace Tillbrook::Game
