#pragma once
// One animation queue per action class T. It watches the round's action log, asks its factory
// for the animation of every action of exactly class T, and plays them in log order: a MAJOR
// action holds back every later action of its class until its animation completes, MINOR ones
// start at once. An action taken back by undo gets a fresh animation played backwards.
//
// Two points differ from a literal reading of the log's answers, on purpose:
//  - when an action of the class leaves the log, the queue's position moves back to the last
//    action of the class still there only when that lies behind it (never forward past actions
//    still waiting behind a MAJOR), and to -1 when none of the class is left;
//  - an undo while another MAJOR plays is shown when the undone action's animation was shown
//    (the playing MAJOR may have been dropped from the log without being undone).
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/ActionManager.h"
#include "core/BaseAction.h"
#include "game/animation/AnimationStopRules.h"
#include "ui/views/BaseAnimation.h"
#include "game/animation/BaseCardAnimation.h"
#include "game/animation/IAnimationFactory.h"
#include "game/table/IUndoManager.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

template <class T>
class BaseAnimationManager {
 public:
  using ActionPtr = std::shared_ptr<T>;
  using Map = std::unordered_map<const BaseAction*, AnimationPtr>;

  // Raised each time an animation of this queue completes, with its action (none when the
  // animation was no longer listed).
  Platform::Event<const ActionPtr&> onNotifierOfAnimationComplete;

  BaseAnimationManager(std::shared_ptr<IUndoManager> undoManager, AnimationFactoryPtr animationFactory)
      : _undoManager(std::move(undoManager)),
        _animationFactory(std::move(animationFactory)),
        _stopRules(std::make_unique<AnimationStopRules>()) {}
  virtual ~BaseAnimationManager() { Destroy(); }
  BaseAnimationManager(const BaseAnimationManager&) = delete;
  BaseAnimationManager& operator=(const BaseAnimationManager&) = delete;

  // Subscribes to the log (adding and removing listeners for class T) and to the undo source.
  void Init(ActionManager& actionManager) {
    if (_log) Unsubscribe();
    _log = &actionManager;
    _log->AddListenerOfAdding<T>(this, &BaseAnimationManager::OnAddedActionSlot);
    _log->AddListenerOfRemoving<T>(this, &BaseAnimationManager::OnRemovedActonSlot);
    if (_undoManager) _undoManager->OnUndoAction.Add(this, &BaseAnimationManager::OnUndoActonSlot);
  }

  virtual void OnAddedAction(const BaseAction::ActionPtr&) { ShowNextAnimation(); }

  void OnRemovedActon(const BaseAction::ActionPtr&) {
    if (!_log) return;
    if (!_log->template GetLastAction<T>()) {
      actionIndex = -1;
      return;
    }
    const int64_t last = _log->template GetIndexLastAction<T>();
    if (last < actionIndex) actionIndex = static_cast<int32_t>(last);
  }

  virtual void OnUndoActon(const BaseAction::ActionPtr& action) {
    if (auto typed = As(action)) ShowUndoAnimation(typed);
  }

  // The hook before each start; the card queue interrupts crossing card animations here.
  virtual void StopCrossingAnimation(const ActionPtr&, BaseCardAnimation*, bool) {}

  void ShowNextAnimation() {
    while (started && !majorAction && _log && !_destroyed) {
      if (actionIndex >= _log->GetActionsCount()) return;
      ActionPtr action = _log->template GetNextAction<T>(actionIndex);
      if (!action) return;
      actionIndex = static_cast<int32_t>(_log->template GetIndexNextAction<T>(actionIndex));
      AnimationPtr animation = _animationFactory ? _animationFactory->CreateAnimationByAction(action) : nullptr;
      if (!animation) animation = MakeFallback();
      const bool major = action->GetPriority() == Priority::MAJOR;
      if (major) majorAction = action;
      RemovePlayingAnimation(action);
      StopCrossingAnimation(action, dynamic_cast<BaseCardAnimation*>(animation.get()), false);
      _animations[action.get()] = animation;
      _actions[animation.get()] = action;
      if (major)
        animation->OnCompletedCallback.Add(this, &BaseAnimationManager::OnMajorAnimationCompleted);
      else
        animation->OnCompletedCallback.Add(this, &BaseAnimationManager::OnAnimationCompleted);
      animation->Start();
      action->IsAnimationShown = true;
      if (major) return;
    }
  }

  void ShowUndoAnimation(const ActionPtr& action) {
    if (!action || _destroyed) return;
    if (majorAction && majorAction.get() == action.get()) {
      majorAction.reset();
    } else if (majorAction && !action->IsAnimationShown) {
      return;  // held back behind the playing MAJOR: it was never animated
    }
    AnimationPtr animation = _animationFactory ? _animationFactory->CreateAnimationByAction(action) : nullptr;
    if (!animation) animation = MakeFallback();
    RemovePlayingAnimation(action);
    StopCrossingAnimation(action, dynamic_cast<BaseCardAnimation*>(animation.get()), true);
    _animations[action.get()] = animation;
    _actions[animation.get()] = action;
    animation->OnCompletedCallback.Add(this, &BaseAnimationManager::OnAnimationCompleted);
    animation->Undo();
  }

  // Cuts a playing animation short: no completion is reported for it.
  ActionPtr InterruptAnimation(BaseAnimation* animation) {
    auto it = _actions.find(animation);
    if (it == _actions.end()) return nullptr;
    ActionPtr action = it->second;
    AnimationPtr keep = _animations[action.get()];
    Unhook(*keep);
    _animations.erase(action.get());
    _actions.erase(it);
    if (majorAction && majorAction.get() == action.get()) majorAction.reset();
    keep->Interrupt();
    keep->Destroy();
    return action;
  }

  // The actions of class T logged after the last one handed to this queue.
  std::vector<ActionPtr> GetAwaitActions() const {
    std::vector<ActionPtr> out;
    if (!_log) return out;
    auto all = _log->template GetAllActions<T>();
    auto current = _log->GetActionAt(actionIndex);
    size_t start = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      if (current && all[i].get() == current.get()) {
        start = i + 1;
        break;
      }
    }
    out.assign(all.begin() + static_cast<std::ptrdiff_t>(start), all.end());
    return out;
  }

  const Map& GetMapOfCurrentActionsAndAnimations() const { return _animations; }
  bool IsPlaying() const { return !_animations.empty(); }
  size_t PlayingCount() const { return _animations.size(); }
  const ActionPtr& MajorAction() const { return majorAction; }
  int32_t ActionIndex() const { return actionIndex; }
  bool IsStarted() const { return started; }

  void Start() {
    started = true;
    ShowNextAnimation();
  }
  void Stop() { started = false; }

  virtual void Destroy() {
    if (_destroyed) return;
    Stop();
    onNotifierOfAnimationComplete.Clear();
    Unsubscribe();
    auto animations = std::move(_animations);
    _animations.clear();
    _actions.clear();
    for (auto& [action, animation] : animations) {
      Unhook(*animation);
      animation->Destroy();
    }
    if (_animationFactory) _animationFactory->Destroy();
    majorAction.reset();
    _undoManager.reset();
    _animationFactory.reset();
    if (_stopRules) _stopRules->Destroy();
    _stopRules.reset();
    _destroyed = true;
  }

 protected:
  static ActionPtr As(const BaseAction::ActionPtr& action) {
    if (!action || typeid(*action) != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(action);
  }

  void OnAnimationCompleted(BaseAnimation* animation) {
    ActionPtr action = TakeOut(animation);
    onNotifierOfAnimationComplete.Invoke(action);
  }

  void OnMajorAnimationCompleted(BaseAnimation* animation) {
    majorAction.reset();
    ActionPtr action = TakeOut(animation);
    onNotifierOfAnimationComplete.Invoke(action);
    ShowNextAnimation();
  }

  const AnimationStopRules* stopRules() const { return _stopRules.get(); }
  ActionManager* log() const { return _log; }

  std::shared_ptr<IUndoManager> _undoManager;
  AnimationFactoryPtr _animationFactory;
  Map _animations;
  std::unordered_map<const BaseAnimation*, ActionPtr> _actions;
  std::unique_ptr<AnimationStopRules> _stopRules;
  int32_t actionIndex = -1;
  ActionPtr majorAction;
  bool started = true;

 private:
  void OnAddedActionSlot(const BaseAction::ActionPtr& action) { OnAddedAction(action); }
  void OnRemovedActonSlot(const BaseAction::ActionPtr& action) { OnRemovedActon(action); }
  void OnUndoActonSlot(const BaseAction::ActionPtr& action) { OnUndoActon(action); }

  static AnimationPtr MakeFallback();

  void Unhook(BaseAnimation& animation) {
    animation.OnCompletedCallback.Remove(this, &BaseAnimationManager::OnAnimationCompleted);
    animation.OnCompletedCallback.Remove(this, &BaseAnimationManager::OnMajorAnimationCompleted);
  }

  // Takes the animation out of the maps and destroys it; its action, or none when not listed.
  ActionPtr TakeOut(BaseAnimation* animation) {
    auto it = _actions.find(animation);
    if (it == _actions.end()) return nullptr;
    ActionPtr action = it->second;
    auto found = _animations.find(action.get());
    AnimationPtr keep = found != _animations.end() ? found->second : nullptr;
    _actions.erase(it);
    if (found != _animations.end()) _animations.erase(found);
    if (keep) {
      Unhook(*keep);
      keep->Destroy();  // carried out once the completion raise that brought us here returns
    }
    return action;
  }

  void RemovePlayingAnimation(const ActionPtr& action) {
    auto found = _animations.find(action.get());
    if (found == _animations.end()) return;
    AnimationPtr keep = found->second;
    _animations.erase(found);
    _actions.erase(keep.get());
    Unhook(*keep);
    keep->Destroy();
  }

  void Unsubscribe() {
    if (_log) {
      _log->RemoveListenerOfAdding<T>(this, &BaseAnimationManager::OnAddedActionSlot);
      _log->RemoveListenerOfRemoving<T>(this, &BaseAnimationManager::OnRemovedActonSlot);
    }
    if (_undoManager) _undoManager->OnUndoAction.Remove(this, &BaseAnimationManager::OnUndoActonSlot);
    _log = nullptr;
  }

  ActionManager* _log = nullptr;  // the application's main log, which outlives every round
  bool _destroyed = false;
};

}  // namespace Tillbrook::Game

#include "game/animation/DummyAnimation.h"

template <class T>
Tillbrook::Game::AnimationPtr Tillbrook::Game::BaseAnimationManager<T>::MakeFallback() {
  return std::make_shared<DummyAnimation>();
}
