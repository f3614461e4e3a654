#pragma once
// A keyed finite-state machine: switching exits the current state and enters the new one. States are
// shared objects, so a state released from the machine stays valid for whoever still holds it; the
// machine itself clears its current state on Release, so it never names a released state.
#include <map>
#include <memory>
#include <vector>

namespace Tillbrook::Game {

template <class TKey>
class IStateMachine {
 public:
  virtual ~IStateMachine() = default;
};

template <class T>
class BaseState {
 public:
  explicit BaseState(T key) : Key(std::move(key)) {}
  virtual ~BaseState() = default;

  const T Key;

  void SetOwner(IStateMachine<T>* machine) { parent_ = machine; }
  IStateMachine<T>* Owner() const { return parent_; }

  virtual void OnEnterState(bool resetState) {
    if (resetState) ResetStateValues();
  }
  virtual void OnExitStateByUndo() {}
  virtual void OnEnterStateByUndo() {}
  virtual void ResetStateValues() {}
  virtual void OnExitState() {}
  // Forgets the owner, then resets the values.
  virtual void Destroy() {
    parent_ = nullptr;
    ResetStateValues();
  }

 private:
  IStateMachine<T>* parent_ = nullptr;
};

template <class TKey, class TState = BaseState<TKey>>
class StateMachine : public IStateMachine<TKey> {
 public:
  using StatePtr = std::shared_ptr<TState>;

  std::shared_ptr<TState> CurrentState;

  virtual void SetState(const TKey& key, bool restartCurrentState = false, bool resetState = false) {
    if (!restartCurrentState && CurrentState && CurrentState->Key == key) return;
    StatePtr next = GetNewState(key);
    if (!next) return;  // a key without a state: the current state stays
    if (CurrentState) CurrentState->OnExitState();
    CurrentState = std::move(next);
    CurrentState->OnEnterState(resetState);
  }

  // Registers the state under its key unless one is there already; the registered state is owned.
  void Add(StatePtr state) {
    if (!state) return;
    auto it = states_.try_emplace(state->Key, state).first;
    it->second->SetOwner(this);
  }
  void Remove(const TKey& key) {
    auto it = states_.find(key);
    if (it == states_.end()) return;
    StatePtr state = it->second;
    states_.erase(it);
    state->Destroy();
  }
  // Removes every registered state (over a copy of the keys) and forgets the current one.
  void Release() {
    std::vector<TKey> keys;
    for (const auto& [k, s] : states_) keys.push_back(k);
    for (const auto& k : keys) Remove(k);
    CurrentState.reset();
  }

  // Undo back to an earlier state object: the current state leaves by undo, the earlier one comes back
  // by undo (no plain exit or enter hooks). Machines that keep a stack of earlier states use it.
  void UndoTo(StatePtr previous) {
    if (!previous) return;
    if (CurrentState) CurrentState->OnExitStateByUndo();
    CurrentState = std::move(previous);
    CurrentState->OnEnterStateByUndo();
  }
  void UndoToState(const TKey& key) { UndoTo(GetState(key)); }

  StatePtr GetState(const TKey& key) const {
    auto it = states_.find(key);
    return it == states_.end() ? nullptr : it->second;
  }
  size_t Count() const { return states_.size(); }

 protected:
  // The state to enter for a key: by default the registered one. A derived machine may make a new one.
  virtual StatePtr GetNewState(const TKey& key) { return GetState(key); }

 private:
  std::map<TKey, StatePtr> states_;
};

}  // namespace Tillbrook::Game
