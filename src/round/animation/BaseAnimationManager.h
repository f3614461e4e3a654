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
#include "game/table/IUndoManager.h"
#include "platform/engine/Event.h"
#include "round/animation/AnimationStopRules.h"
#include "round/animation/BaseCardAnimation.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/IAnimationFactory.h"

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
      : undoManager_(std::move(undoManager)),
        animationFactory_(std::move(animationFactory)),
        stopRules_(std::make_unique<AnimationStopRules>()) {}
  virtual ~BaseAnimationManager() { Destroy(); }
  BaseAnimationManager(const BaseAnimationManager&) = delete;
  BaseAnimationManager& operator=(const BaseAnimationManager&) = delete;

  // The factory this queue builds its animations with (none once destroyed).
  const AnimationFactoryPtr& animationFactory() const { return animationFactory_; }

  // Subscribes to the log (adding and removing listeners for class T) and to the undo source.
  void Init(ActionManager& actionManager) {
    if (log_) Unsubscribe();
    log_ = &actionManager;
    log_->AddListenerOfAdding<T>(this, &BaseAnimationManager::OnAddedActionSlot);
    log_->AddListenerOfRemoving<T>(this, &BaseAnimationManager::OnRemovedActonSlot);
    if (undoManager_) undoManager_->OnUndoAction.Add(this, &BaseAnimationManager::OnUndoActonSlot);
  }

  virtual void OnAddedAction(const BaseAction::ActionPtr&) { ShowNextAnimation(); }

  void OnRemovedActon(const BaseAction::ActionPtr&) {
    if (!log_) return;
    if (!log_->template GetLastAction<T>()) {
      actionIndex = -1;
      return;
    }
    const int64_t last = log_->template GetIndexLastAction<T>();
    if (last < actionIndex) actionIndex = static_cast<int32_t>(last);
  }

  virtual void OnUndoActon(const BaseAction::ActionPtr& action) {
    if (auto typed = As(action)) ShowUndoAnimation(typed);
  }

  // The hook before each start; the card queue interrupts crossing card animations here.
  virtual void StopCrossingAnimation(const ActionPtr&, BaseCardAnimation*, bool) {}

  void ShowNextAnimation() {
    while (started && !majorAction && log_ && !destroyed_) {
      if (actionIndex >= log_->GetActionsCount()) return;
      ActionPtr action = log_->template GetNextAction<T>(actionIndex);
      if (!action) return;
      actionIndex = static_cast<int32_t>(log_->template GetIndexNextAction<T>(actionIndex));
      AnimationPtr animation = animationFactory_ ? animationFactory_->CreateAnimationByAction(action) : nullptr;
      if (!animation) animation = MakeFallback();
      const bool major = action->GetPriority() == Priority::MAJOR;
      if (major) majorAction = action;
      RemovePlayingAnimation(action);
      StopCrossingAnimation(action, dynamic_cast<BaseCardAnimation*>(animation.get()), false);
      animations_[action.get()] = animation;
      actions_[animation.get()] = action;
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
    if (!action || destroyed_) return;
    if (majorAction && majorAction.get() == action.get()) {
      majorAction.reset();
    } else if (majorAction && !action->IsAnimationShown) {
      return;  // held back behind the playing MAJOR: it was never animated
    }
    AnimationPtr animation = animationFactory_ ? animationFactory_->CreateAnimationByAction(action) : nullptr;
    if (!animation) animation = MakeFallback();
    RemovePlayingAnimation(action);
    StopCrossingAnimation(action, dynamic_cast<BaseCardAnimation*>(animation.get()), true);
    animations_[action.get()] = animation;
    actions_[animation.get()] = action;
    animation->OnCompletedCallback.Add(this, &BaseAnimationManager::OnAnimationCompleted);
    animation->Undo();
  }

  // Cuts a playing animation short: no completion is reported for it.
  ActionPtr InterruptAnimation(BaseAnimation* animation) {
    auto it = actions_.find(animation);
    if (it == actions_.end()) return nullptr;
    ActionPtr action = it->second;
    AnimationPtr keep = animations_[action.get()];
    Unhook(*keep);
    animations_.erase(action.get());
    actions_.erase(it);
    if (majorAction && majorAction.get() == action.get()) majorAction.reset();
    keep->Interrupt();
    keep->Destroy();
    return action;
  }

  // The actions of class T logged after the last one handed to this queue.
  std::vector<ActionPtr> GetAwaitActions() const {
    std::vector<ActionPtr> out;
    if (!log_) return out;
    auto all = log_->template GetAllActions<T>();
    auto current = log_->GetActionAt(actionIndex);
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

  const Map& GetMapOfCurrentActionsAndAnimations() const { return animations_; }
  bool IsPlaying() const { return !animations_.empty(); }
  size_t PlayingCount() const { return animations_.size(); }
  const ActionPtr& MajorAction() const { return majorAction; }
  int32_t ActionIndex() const { return actionIndex; }
  bool IsStarted() const { return started; }

  void Start() {
    started = true;
    ShowNextAnimation();
  }
  void Stop() { started = false; }

  virtual void Destroy() {
    if (destroyed_) return;
    Stop();
    onNotifierOfAnimationComplete.Clear();
    Unsubscribe();
    auto animations = std::move(animations_);
    animations_.clear();
    actions_.clear();
    for (auto& [action, animation] : animations) {
      Unhook(*animation);
      animation->Destroy();
    }
    if (animationFactory_) animationFactory_->Destroy();
    majorAction.reset();
    undoManager_.reset();
    animationFactory_.reset();
    if (stopRules_) stopRules_->Destroy();
    stopRules_.reset();
    destroyed_ = true;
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

  const AnimationStopRules* stopRules() const { return stopRules_.get(); }
  ActionManager* log() const { return log_; }

  std::shared_ptr<IUndoManager> undoManager_;
  AnimationFactoryPtr animationFactory_;
  Map animations_;
  std::unordered_map<const BaseAnimation*, ActionPtr> actions_;
  std::unique_ptr<AnimationStopRules> stopRules_;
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
    auto it = actions_.find(animation);
    if (it == actions_.end()) return nullptr;
    ActionPtr action = it->second;
    auto found = animations_.find(action.get());
    AnimationPtr keep = found != animations_.end() ? found->second : nullptr;
    actions_.erase(it);
    if (found != animations_.end()) animations_.erase(found);
    if (keep) {
      Unhook(*keep);
      keep->Destroy();  // carried out once the completion raise that brought us here returns
    }
    return action;
  }

  void RemovePlayingAnimation(const ActionPtr& action) {
    auto found = animations_.find(action.get());
    if (found == animations_.end()) return;
    AnimationPtr keep = found->second;
    animations_.erase(found);
    actions_.erase(keep.get());
    Unhook(*keep);
    keep->Destroy();
  }

  void Unsubscribe() {
    if (log_) {
      log_->RemoveListenerOfAdding<T>(this, &BaseAnimationManager::OnAddedActionSlot);
      log_->RemoveListenerOfRemoving<T>(this, &BaseAnimationManager::OnRemovedActonSlot);
    }
    if (undoManager_) undoManager_->OnUndoAction.Remove(this, &BaseAnimationManager::OnUndoActonSlot);
    log_ = nullptr;
  }

  ActionManager* log_ = nullptr;  // the application's main log, which outlives every round
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game

#include "ui/views/DummyAnimation.h"

template <class T>
Tillbrook::Game::AnimationPtr Tillbrook::Game::BaseAnimationManager<T>::MakeFallback() {
  return std::make_shared<DummyAnimation>();
}
