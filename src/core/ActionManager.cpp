/*
 * Queues game actions and tells the listeners registered for an action's class when it is handled
 * or taken back. AddAction numbers an action and either handles it at once or leaves it waiting
 * for Drain, which runs on the time manager's update once Start was called. Handling appends the
 * action to the history, if one is kept, and then calls the adding listeners; RemoveLastAction
 * pops it and calls the removing ones. Listener lists are copied on write, so listeners may add or
 * remove listeners while being called.
 */
#include "core/ActionManager.h"

#include <algorithm>
#include <exception>

#include "core/TimeManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kActionManagerArea = "ActionManager:";

bool Contains(const std::vector<std::string>& types, const std::string& t) {
  return std::find(types.begin(), types.end(), t) != types.end();
}
}  // namespace

// Without a time manager no update drains the queue; waiting actions then move only through fast
// mode.
ActionManager::ActionManager(TimeManager* timeManager) {
  if (timeManager) {
    timeManager_ = Platform::SceneObject::HandleOf(timeManager);
    timeManager->OnUpdate.Add(this, &ActionManager::Drain);
    subscribed_ = true;
  }
}

ActionManager::~ActionManager() { Destroy(); }

void ActionManager::Destroy() {
  if (destroyed_) return;
  // Set first, so a repeated call, such as the destructor's after an explicit Destroy, returns
  // early.
  destroyed_ = true;
  if (subscribed_)
    if (auto* tm = timeManager_.get()) tm->OnUpdate.Remove(this, &ActionManager::Drain);
  subscribed_ = false;
  adding_.clear();
  removing_.clear();
  history_.clear();
  waiting_.clear();
  running_ = false;
}

// Gives a list that may be changed. If a listener A removes B during a handling, the snapshot
// makes the use count 2, the change goes to a fresh copy, and B still hears the current action but
// not the next.
ActionManager::List& ActionManager::Writable(ListMap& map, std::type_index cls) {
  auto& slot = map[cls];
  if (!slot) {
    slot = std::make_shared<List>();
  } else if (slot.use_count() > 1) {
    slot = std::make_shared<List>(*slot);  // a handling is walking the old one
  }
  return *slot;
}

ListenerId ActionManager::Add(ListMap& map, std::type_index cls, ActionListener fn, Platform::detail::MethodKey key,
                              bool hasKey) {
  const ListenerId id = nextListenerId_++;
  // An empty listener is not stored, yet it uses up an id; removing that id later returns false.
  if (!fn) return id;
  Writable(map, cls).push_back(Entry{id, std::move(fn), key, hasKey});
  return id;
}

bool ActionManager::RemoveId(ListMap& map, std::type_index cls, ListenerId id) {
  auto it = map.find(cls);
  if (it == map.end() || !it->second) return false;
  auto found = std::find_if(it->second->begin(), it->second->end(), [id](const Entry& e) { return e.id == id; });
  if (found == it->second->end()) return false;
  // The position is kept as an offset because Writable may swap in a copy, which would leave the
  // iterator pointing into the old list.
  const auto offset = found - it->second->begin();
  List& list = Writable(map, cls);
  list.erase(list.begin() + offset);
  return true;
}

bool ActionManager::RemoveKey(ListMap& map, std::type_index cls, const Platform::detail::MethodKey& key) {
  auto it = map.find(cls);
  if (it == map.end() || !it->second) return false;
  // Listeners added without a key are passed over. One call removes one entry, so a method added
  // twice must be removed twice.
  auto found = std::find_if(it->second->begin(), it->second->end(), [&](const Entry& e) { return e.hasKey && e.key == key; });
  if (found == it->second->end()) return false;
  const auto offset = found - it->second->begin();
  List& list = Writable(map, cls);
  list.erase(list.begin() + offset);
  return true;
}

ListenerId ActionManager::AddListenerOfAdding(std::type_index cls, ActionListener l) {
  return Add(adding_, cls, std::move(l), {}, false);
}
bool ActionManager::RemoveListenerOfAdding(std::type_index cls, ListenerId id) { return RemoveId(adding_, cls, id); }
ListenerId ActionManager::AddListenerOfRemoving(std::type_index cls, ActionListener l) {
  return Add(removing_, cls, std::move(l), {}, false);
}
bool ActionManager::RemoveListenerOfRemoving(std::type_index cls, ListenerId id) { return RemoveId(removing_, cls, id); }

void ActionManager::CallListeners(const ListMap& map, const ActionPtr& action) {
  // The lookup uses the exact dynamic class: a listener registered for a base class does not hear
  // derived actions.
  auto it = map.find(std::type_index(typeid(*action)));
  if (it == map.end() || !it->second || it->second->empty()) return;
  const std::shared_ptr<List> snapshot = it->second;  // the copy this handling walks
  for (const Entry& e : *snapshot) {
    try {
      e.fn(action);
    } catch (const std::exception& ex) {
      // One failing listener must not keep the others of the action from hearing it.
      Platform::Log::Exception(kActionManagerArea, "listener of " + action->type + " failed: " + ex.what());
    }
  }
}

bool ActionManager::HasListenerOfAdding(std::type_index cls) const {
  const auto it = adding_.find(cls);
  return it != adding_.end() && it->second && !it->second->empty();
}

void ActionManager::Handle(const ActionPtr& action) {
  // The history is extended before the listeners run, so they find the action already at its end.
  if (keepHistory_) history_.push_back(action);
  CallListeners(adding_, action);
}

void ActionManager::Drain() {
  // Both conditions are read again after each action, so actions queued by a listener are handled
  // in this same pass, and a Destroy from a listener ends it.
  while (!waiting_.empty() && running_) {
    // The action leaves the queue before it is handled, so a listener may clear or extend the
    // queue freely.
    ActionPtr a = std::move(waiting_.front());
    waiting_.pop_front();
    Handle(a);
  }
}

void ActionManager::AddAction(ActionPtr action, bool executeImmediate) {
  if (!action) {
    Platform::Log::Error(kActionManagerArea, "AddAction with no action");
    return;
  }
  if (destroyed_) {
    Platform::Log::Error(kActionManagerArea, "AddAction on a destroyed queue: " + action->type);
    return;
  }
  // Ids follow the order of adding, not of handling: if one action waits with Id 4 and the next is
  // immediate, Id 5 enters the history first.
  action->Id = idCounter_++;
  if (executeImmediate) {
    Handle(action);
  } else {
    waiting_.push_back(action);
    // Before Start this drains nothing, and the action stays waiting.
    if (fast_) Drain();
  }
  AddedEvent.Invoke();
}

// Counts an action without creating one: the next Id moves on and AddedEvent fires, but neither
// the history nor the listeners see anything.
void ActionManager::AddUnheardAndTell(const char* type) {
  if (destroyed_) {
    Platform::Log::Error(kActionManagerArea, std::string("AddAction on a destroyed queue: ") + type);
    return;
  }
  ++idCounter_;
  AddedEvent.Invoke();
}

void ActionManager::AddActions(const std::vector<ActionPtr>& actions, bool executeImmediate) {
  for (const auto& a : actions) AddAction(a, executeImmediate);
}

// Inserts the actions behind the last shown one of the first action's class, or at the front if
// there is none. With history A (shown), B, A (not shown), a new A goes to index 1.
void ActionManager::AddImmediateActions(const std::vector<ActionPtr>& actions) {
  if (actions.empty() || !actions.front()) return;
  const std::type_index cls(typeid(*actions.front()));
  size_t at = 0;
  for (size_t i = history_.size(); i-- > 0;) {
    const auto& h = history_[i];
    if (h->IsAnimationShown && std::type_index(typeid(*h)) == cls) {
      at = i + 1;
      break;
    }
  }
  std::vector<ActionPtr> list;
  for (const auto& a : actions)
    if (a) list.push_back(a);
  history_.insert(history_.begin() + static_cast<std::ptrdiff_t>(at), list.begin(), list.end());
  // Listeners are called after the whole group is in the history, so the first one already sees
  // the later ones.
  for (const auto& a : list) CallListeners(adding_, a);
}

void ActionManager::RemoveLastAction() {
  if (history_.empty()) return;
  ActionPtr last = std::move(history_.back());
  // Removed before the listeners are told, so they see the history as it is without the action.
  history_.pop_back();
  CallListeners(removing_, last);
}

ActionManager::ActionPtr ActionManager::GetActionAt(int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(history_.size())) return nullptr;
  return history_[static_cast<size_t>(index)];
}

int64_t ActionManager::GetIndexLastAction(std::type_index cls) const {
  for (size_t i = history_.size(); i-- > 0;)
    if (std::type_index(typeid(*history_[i])) == cls) return static_cast<int64_t>(i);
  // Zero is returned both for a match at the front and for no match.
  return 0;
}

int64_t ActionManager::FindNextIndex(std::type_index cls, int64_t last) const {
  // The search starts behind last: 2 starts at 3, and a negative value starts at 0.
  const int64_t from = last < 0 ? 0 : last + 1;
  for (int64_t i = from; i < static_cast<int64_t>(history_.size()); ++i) {
    const auto& a = history_[static_cast<size_t>(i)];
    if (!a->IsAnimationShown && std::type_index(typeid(*a)) == cls) return i;
  }
  return -1;
}

bool ActionManager::GetExistActionABeforeBOrder(const std::vector<std::string>& typesFirst,
                                                const std::vector<std::string>& typesSecond) const {
  const BaseAction* a = nullptr;
  const BaseAction* b = nullptr;
  auto look = [&](const ActionPtr& x) {
    if (x->IsAnimationShown) return;
    if (!a && Contains(typesFirst, x->type)) a = x.get();
    if (!b && Contains(typesSecond, x->type)) b = x.get();
  };
  for (const auto& x : history_) look(x);
  for (const auto& x : waiting_) look(x);
  // Compares the first unshown action of each group by Id. Ids 3 and 5 give true, 7 and 5 false;
  // without a second-group action it is false, without a first-group one true.
  return b && (!a || a->Id < b->Id);
}

// Starting handles nothing by itself; waiting actions go at the next update or, in fast mode, at
// the next queued add.
void ActionManager::Start(bool fast) {
  running_ = true;
  fast_ = fast;
}

// Unlike Destroy, this keeps the update subscription, the running state and the Id counter, so the
// queue can be used again.
void ActionManager::Drop() {
  adding_.clear();
  removing_.clear();
  history_.clear();
  waiting_.clear();
}

namespace {
// Compares the number of listeners per class, not which they are. The second loop catches classes
// known only to b.
template <class Map>
bool SameListeners(const Map& a, const Map& b) {
  // A class whose listeners have all gone has none, like a class that never had one.
  const auto count = [](const Map& m, const auto& cls) -> size_t {
    const auto it = m.find(cls);
    return it == m.end() || !it->second ? 0 : it->second->size();
  };
  for (const auto& [cls, list] : a)
    if (count(a, cls) != count(b, cls)) return false;
  for (const auto& [cls, list] : b)
    if (count(a, cls) != count(b, cls)) return false;
  return true;
}
}  // namespace

// Takes over only the two counters, and only between queues that already match and hold no
// actions. The checks come first, so a refusal changes nothing.
bool ActionManager::CopyStateFrom(const ActionManager& source) {
  if (!source.history_.empty() || !history_.empty() || !source.waiting_.empty() || !waiting_.empty()) return false;
  if (source.running_ != running_ || source.fast_ != fast_ || source.keepHistory_ != keepHistory_ || source.destroyed_ ||
      destroyed_)
    return false;
  if (!SameListeners(source.adding_, adding_) || !SameListeners(source.removing_, removing_)) return false;
  idCounter_ = source.idCounter_;
  nextListenerId_ = source.nextListenerId_;
  return true;
}

}  // namespace Tillbrook::Game
