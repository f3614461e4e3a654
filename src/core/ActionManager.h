#pragma once
// The ordered log through which nearly everything that must happen in sequence passes. AddAction gives
// the next id (from 0, never reset) and queues the action; the queue handles it at its next per-frame
// step (normal mode) or before AddAction returns (fast mode). Handling appends the action to the
// history and calls the listeners registered for its exact class. RemoveLastAction pops the history for
// undo and calls the removal listeners of the popped action's class.
//
// Listener lists are walked over a copy, for adding and for removing alike: listeners added or removed
// while a list is being called take effect from the next action.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/BaseAction.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class TimeManager;

using ActionListener = std::function<void(const BaseAction::ActionPtr&)>;
using ListenerId = uint64_t;

class ActionManager {
 public:
  using ActionPtr = BaseAction::ActionPtr;

  // Subscribes its per-frame step to the time module's OnUpdate. Without a time module the owner
  // drives it by calling Update() once a frame.
  explicit ActionManager(TimeManager* timeManager = nullptr);
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Raised after every AddAction.
  Platform::Event<> AddedEvent;

  void AddAction(ActionPtr action, bool executeImmediate = false);
  // What AddAction(action, true) does for an action nobody would read (Heard answers false for its
  // class and the poster has no listener of its own for it): the poster need not make it, and the
  // log gives it its id all the same, so that every later action gets the id a full log gives it.
  // `type` names it in the log's error on a destroyed queue. Inline where nothing listens to the
  // adding, as in a bot's round, which posts one at every drop and draw.
  void AddUnheard(const char* type) {
    if (destroyed_ || !AddedEvent.Empty())
      AddUnheardAndTell(type);
    else
      ++idCounter_;
  }
  void AddActions(const std::vector<ActionPtr>& actions, bool executeImmediate = false);
  // Inserts the list into the history just after the last animated action of the first action's
  // class (or at the start) and calls their listeners at once. An empty list does nothing.
  void AddImmediateActions(const std::vector<ActionPtr>& actions);

  // Listeners by exact action class. The id form is removed by id; the (object, method) form by naming
  // the same object and method again (its first registration goes).
  ListenerId AddListenerOfAdding(std::type_index actionClass, ActionListener listener);
  bool RemoveListenerOfAdding(std::type_index actionClass, ListenerId id);
  ListenerId AddListenerOfRemoving(std::type_index actionClass, ActionListener listener);
  bool RemoveListenerOfRemoving(std::type_index actionClass, ListenerId id);

  template <class TAction>
  ListenerId AddListenerOfAdding(ActionListener listener) {
    return AddListenerOfAdding(typeid(TAction), std::move(listener));
  }
  template <class TAction>
  ListenerId AddListenerOfRemoving(ActionListener listener) {
    return AddListenerOfRemoving(typeid(TAction), std::move(listener));
  }
  template <class TAction, class T, class R>
  void AddListenerOfAdding(T* obj, R (T::*method)(const ActionPtr&)) {
    Add(
        adding_, typeid(TAction), [obj, method](const ActionPtr& a) { (obj->*method)(a); },
        Platform::detail::MakeKey(obj, method), true);
  }
  template <class TAction, class T, class R>
  bool RemoveListenerOfAdding(T* obj, R (T::*method)(const ActionPtr&)) {
    return RemoveKey(adding_, typeid(TAction), Platform::detail::MakeKey(obj, method));
  }
  template <class TAction, class T, class R>
  void AddListenerOfRemoving(T* obj, R (T::*method)(const ActionPtr&)) {
    Add(
        removing_, typeid(TAction), [obj, method](const ActionPtr& a) { (obj->*method)(a); },
        Platform::detail::MakeKey(obj, method), true);
  }
  template <class TAction, class T, class R>
  bool RemoveListenerOfRemoving(T* obj, R (T::*method)(const ActionPtr&)) {
    return RemoveKey(removing_, typeid(TAction), Platform::detail::MakeKey(obj, method));
  }

  void RemoveLastAction();

  // Takes the log's counters of the same round's moment in another log built as this one was;
  // false when the source holds what a copy does not take (a kept history, waiting actions,
  // listeners other than this log's own).
  bool CopyStateFrom(const ActionManager& source);
  int64_t NextActionId() const { return idCounter_; }

  bool HasActions() const { return !history_.empty(); }
  ActionPtr GetLastAction() const { return history_.empty() ? nullptr : history_.back(); }
  ActionPtr GetActionAt(int64_t index) const;
  int64_t GetActionsCount() const { return static_cast<int64_t>(history_.size()); }
  // 0 when the class has no action in the history (0, not -1).
  int64_t GetIndexLastAction(std::type_index actionClass) const;
  int64_t FindNextIndex(std::type_index actionClass, int64_t last) const;  // -1 when none

  template <class TAction>
  std::shared_ptr<TAction> GetLastAction() const {
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
      if (IsExactly<TAction>(*it)) return std::static_pointer_cast<TAction>(*it);
    return nullptr;
  }
  template <class TAction>
  std::vector<std::shared_ptr<TAction>> GetAllActions() const {
    std::vector<std::shared_ptr<TAction>> out;
    for (const auto& a : history_)
      if (IsExactly<TAction>(a)) out.push_back(std::static_pointer_cast<TAction>(a));
    return out;
  }
  template <class TAction>
  int64_t GetIndexLastAction() const {
    return GetIndexLastAction(typeid(TAction));
  }
  // The first action of exactly TAction after index `last` whose animation is not shown, or none.
  template <class TAction>
  std::shared_ptr<TAction> GetNextAction(int64_t last) const {
    const int64_t i = FindNextIndex(typeid(TAction), last);
    return i < 0 ? nullptr : std::static_pointer_cast<TAction>(history_[static_cast<size_t>(i)]);
  }
  // Its index, or `last` itself when there is none.
  template <class TAction>
  int64_t GetIndexNextAction(int64_t last) const {
    const int64_t i = FindNextIndex(typeid(TAction), last);
    return i < 0 ? last : i;
  }

  // Over the history and then the waiting queue: A = the first not yet animated action whose type is
  // in typesFirst, B the same for typesSecond; true when B exists and either no A exists or A's id is
  // below B's.
  bool GetExistActionABeforeBOrder(const std::vector<std::string>& typesFirst, const std::vector<std::string>& typesSecond) const;

  void Start(bool fast);
  void Stop() { running_ = false; }
  // A queue whose log nobody reads (a headless round played by a bot, with no undo, no
  // animations and no driver reading back what happened) keeps no history: each action is handled
  // by its listeners and let go. The history queries then answer as for an empty log.
  void KeepHistory(bool keep) { keepHistory_ = keep; }
  bool KeepsHistory() const { return keepHistory_; }
  // Whether an action of the class posted now would be read by anything: the history, or a
  // listener of adding of that exact class. Posters of purely informative actions may skip what
  // nobody would hear. A bot's round asks this at every drop and draw and listens to nothing: it is
  // answered inline, without a lookup of the class.
  bool Heard(std::type_index actionClass) const { return keepHistory_ || (!adding_.empty() && HasListenerOfAdding(actionClass)); }
  // Forgets listeners, history and waiting actions; the id counter and the flags stay.
  void Drop();
  // Unsubscribes from the time module and releases everything; the queue is not used afterwards.
  void Destroy();

  // The per-frame step: handles the waiting actions.
  void Update() { Drain(); }

  bool IsRunning() const { return running_; }
  bool IsFast() const { return fast_; }
  size_t WaitingCount() const { return waiting_.size(); }
  int64_t NextId() const { return idCounter_; }

 private:
  struct Entry {
    ListenerId id;
    ActionListener fn;
    Platform::detail::MethodKey key;
    bool hasKey;
  };
  using List = std::vector<Entry>;
  // Copy on write: a handling walks a snapshot while registrations change the live list.
  using ListMap = std::unordered_map<std::type_index, std::shared_ptr<List>>;

  template <class TAction>
  static bool IsExactly(const ActionPtr& a) {
    return a && std::type_index(typeid(*a)) == std::type_index(typeid(TAction));
  }
  // Heard's answer from the listeners of adding.
  bool HasListenerOfAdding(std::type_index actionClass) const;
  // AddUnheard with its error or its listeners of AddedEvent.
  void AddUnheardAndTell(const char* type);
  ListenerId Add(ListMap& map, std::type_index cls, ActionListener fn, Platform::detail::MethodKey key, bool hasKey);
  bool RemoveId(ListMap& map, std::type_index cls, ListenerId id);
  bool RemoveKey(ListMap& map, std::type_index cls, const Platform::detail::MethodKey& key);
  static List& Writable(ListMap& map, std::type_index cls);
  void CallListeners(const ListMap& map, const ActionPtr& action);
  void Handle(const ActionPtr& action);
  void Drain();

  Platform::Handle<TimeManager> timeManager_;
  bool subscribed_ = false;
  std::vector<ActionPtr> history_;
  std::deque<ActionPtr> waiting_;
  ListMap adding_;
  ListMap removing_;
  bool running_ = true;
  int64_t idCounter_ = 0;
  bool fast_ = false;
  ListenerId nextListenerId_ = 1;
  bool destroyed_ = false;
  bool keepHistory_ = true;
};

// Counts the handled actions of class TAction with one type string, and counts them down when they are
// removed from the history.
template <class TAction>
class ActionCounter {
 public:
  ActionCounter(ActionManager& queue, std::string actionName) : queue_(&queue), actionName_(std::move(actionName)) {
    addId_ = queue_->AddListenerOfAdding<TAction>([this](const BaseAction::ActionPtr& a) {
      if (a->type == actionName_) {
        ++Count;
        OnCountIncrease();
      }
    });
    removeId_ = queue_->AddListenerOfRemoving<TAction>([this](const BaseAction::ActionPtr& a) {
      if (a->type == actionName_) --Count;
    });
  }
  virtual ~ActionCounter() { Destroy(); }
  ActionCounter(const ActionCounter&) = delete;
  ActionCounter& operator=(const ActionCounter&) = delete;

  virtual void Destroy() {
    if (!queue_) return;
    queue_->RemoveListenerOfAdding(typeid(TAction), addId_);
    queue_->RemoveListenerOfRemoving(typeid(TAction), removeId_);
    queue_ = nullptr;
  }

  int32_t Count = 0;

 protected:
  virtual void OnCountIncrease() {}

 private:
  ActionManager* queue_;
  std::string actionName_;
  ListenerId addId_ = 0, removeId_ = 0;
};

// The action types on which a mechanic acts.
struct ActionTriggersSet {
  bool isTouchUnlocked = false;
  std::vector<std::string> ActionCompleteTriggers;
  std::vector<std::string> ActionTriggers;
  // The shared marker for "no overriding set".
  static const ActionTriggersSet& EmptyTriggerSet() {
    static const ActionTriggersSet empty;
    return empty;
  }
};

}  // namespace Tillbrook::Game
